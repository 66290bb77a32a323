// The rules of play on the board value, as pictures in and out; no director, no sprites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"

USING_NS_CC;

namespace {

using Cell = Board::Cell;
using Move = Board::Move;

// Cells print as the game's star keys, "column_row", so expectations read like the game's keys.
std::string text(Cell cell) {
    return StarData::keyFor(cell.column, cell.row);
}

// Items of a list, space-separated: cells as "column_row", moves as "from>to".
template <typename Item, typename Text> std::string joined(const std::vector<Item>& items, Text itemText) {
    std::string all;
    for (const Item& item : items) {
        if (!all.empty()) all += ' ';
        all += itemText(item);
    }
    return all;
}

std::string text(const std::vector<Cell>& cells) {
    return joined(cells, [](Cell cell) { return text(cell); });
}

std::string text(const std::vector<Move>& moves) {
    return joined(moves, [](const Move& move) { return text(move.from) + ">" + text(move.to); });
}

std::string text(const std::vector<int>& columns) {
    return joined(columns, [](int column) { return std::to_string(column); });
}

// Pictures of any height compared as whole boards.
void expectPicture(const Board& board, const std::vector<std::string>& expected, const std::string& label) {
    EXPECT_EQ(pictureOf(board), pictureOf(boardOf(expected))) << label;
}

// Rows in pictures read top first, so in the first case row 1 is "111" and the touched cat is its
// middle 1.
TEST(BoardValue, AGroupIsCollectedInTheOrderATouchFindsIt) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Cell touched;
        std::string group;
    } cases[] = {
        {"neighbours left, right, up, down, then depth first",
         {"11.", //
          "111", //
          "21."},
         {1, 1},
         "1_1 0_1 2_1 1_2 1_0 0_2"},
        {"a lone cat is a group of one", {"12", "21"}, {0, 0}, "0_0"},
        {"an empty cell has no group", {"1.", "11"}, {1, 1}, ""},
        {"off the board", {"11"}, {-1, 0}, ""},
        {"diagonals do not join", {"21", "12"}, {0, 0}, "0_0"},
        {"around a corner", {"1..", "111", "..1"}, {2, 0}, "2_0 2_1 1_1 0_1 0_2"},
    };
    for (const Case& c : cases) {
        const Board board = boardOf(c.picture);
        // groupAt returns the cells in the order it collects them, and the joined text keeps that
        // order.
        EXPECT_EQ(text(board.groupAt(c.touched)), c.group) << c.name;
    }
}

// A pop empties the group's cells but leaves the cats above hanging, since falling is a separate
// step.
TEST(BoardValue, APopTakesTheGroupAndScoresFiveTimesItsSizeSquared) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        Cell touched;
        std::vector<std::string> after;
        std::string cells;
        std::string columns;
        int score;
    } cases[] = {
        {"a pair across two columns", {"2.", "11", "34"}, {1, 1}, {"2.", "..", "34"}, "1_1 0_1", "1 0", 20},
        {"five in a row",
         {"22232.", "111113"},
         {2, 0},
         {"22232.", ".....3"},
         "2_0 1_0 3_0 0_0 4_0",
         "2 1 3 0 4",
         125},
        {"a lone cat stays", {"12", "21"}, {0, 1}, {"12", "21"}, "", "", 0},
        {"an empty cell", {"1.", "11"}, {1, 1}, {"1.", "11"}, "", "", 0},
    };
    for (const Case& c : cases) {
        Board board = boardOf(c.before);
        // The score is 5 n²: a pair scores 20 and five in a row 125, while lone cats and empty
        // cells score 0 and change nothing.
        const Board::Removal pop = board.pop(c.touched);
        expectPicture(board, c.after, c.name);
        EXPECT_EQ(text(pop.cells), c.cells) << c.name;
        // Columns appear in the order of the first taken cell in each: 2 1 3 0 4 for the row of
        // five.
        EXPECT_EQ(text(pop.columns), c.columns) << c.name;
        EXPECT_EQ(pop.score, c.score) << c.name;
    }
}

// In the two-gap case the 3 drops one row, the 4 one and the 5 two, each by the gaps below it;
// moves are listed bottom up.
TEST(BoardValue, CatsFallIntoTheGapsOfTheirColumnBottomUp) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        int column;
        std::vector<std::string> after;
        std::string moves;
    } cases[] = {
        {"one row", {"2.", "..", "34"}, 0, {"2.", "34"}, "0_2>0_1"},
        {"two gaps, each cat by the gaps below it",
         {"5", ".", "4", "3", ".", "1"},
         0,
         {"5", "4", "3", "1"},
         "0_2>0_1 0_3>0_2 0_5>0_3"},
        {"a gap at the bottom", {"2", "1", "."}, 0, {"2", "1"}, "0_1>0_0 0_2>0_1"},
        {"only the column asked for", {"1.", ".2", "3."}, 1, {"1.", "..", "32"}, "1_1>1_0"},
        {"nothing to fall", {"1", "2"}, 0, {"1", "2"}, ""},
        {"off the board", {"1", "."}, 10, {"1", "."}, ""},
    };
    for (const Case& c : cases) {
        Board board = boardOf(c.before);
        // fall moves cats only in the given column and returns nothing for a column off the board.
        EXPECT_EQ(text(board.fall(c.column)), c.moves) << c.name;
        expectPicture(board, c.after, c.name);
    }
}

// In the first case columns 2 and 5 are empty, so columns 3 and 4 shift one left and column 6
// shifts two, to column 4.
TEST(BoardValue, EmptyColumnsCloseToTheLeft) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
        std::string moves;
    } cases[] = {
        {"each column by the empty columns left of it",
         {"12.34.1", //
          "21.43.2"},
         {"12341", "21432"},
         "3_0>2_0 3_1>2_1 4_0>3_0 4_1>3_1 6_0>4_0 6_1>4_1"},
        {"an empty first column", {".1", ".2"}, {"1", "2"}, "1_0>0_0 1_1>0_1"},
        {"nothing empty", {"12", "34"}, {"12", "34"}, ""},
        {"empty columns at the right only", {"1.", "2."}, {"1", "2"}, ""},
    };
    for (const Case& c : cases) {
        Board board = boardOf(c.before);
        EXPECT_EQ(text(board.closeColumns()), c.moves) << c.name;
        expectPicture(board, c.after, c.name);
    }
}

// Each case checks five points per taken cat, so a bomb of nine scores 45 and a rocket of four
// scores 20.
TEST(BoardValue, ARocketClearsItsColumnAndABombItsBlockScoringFiveACat) {
    const std::vector<std::string> block = {"1234", //
                                            "2345", //
                                            "3451", //
                                            "4512"};
    struct Case {
        const char* name;
        std::vector<std::string> before;
        bool rocket;
        Cell cell;
        std::vector<std::string> after;
        std::string cells;
        std::string columns;
    } cases[] = {
        {"a rocket, bottom to top",
         block,
         true,
         {1, 0},
         {"1.34", "2.45", "3.51", "4.12"},
         "1_0 1_1 1_2 1_3",
         "1"},
        {"a rocket on an empty column", {"1.2"}, true, {1, 0}, {"1.2"}, "", ""},
        {"a bomb, row by row from the bottom left",
         block,
         false,
         {2, 1},
         {"1234", "2...", "3...", "4..."},
         "1_0 2_0 3_0 1_1 2_1 3_1 1_2 2_2 3_2",
         "1 2 3"},
        {"a bomb in a corner",
         block,
         false,
         {0, 0},
         {"1234", "2345", "..51", "..12"},
         "0_0 1_0 0_1 1_1",
         "0 1"},
        {"a bomb over gaps",
         {"1..", ".2.", "..3"},
         false,
         {1, 1},
         {"...", "...", "..."},
         "2_0 1_1 0_2",
         "2 1 0"},
    };
    for (const Case& c : cases) {
        Board board = boardOf(c.before);
        // A rocket uses only the cell's column; a bomb takes the 3 × 3 block around the cell, cut
        // at the board edges.
        const Board::Removal removal = c.rocket ? board.clearColumn(c.cell.column) : board.bomb(c.cell);
        expectPicture(board, c.after, c.name);
        EXPECT_EQ(text(removal.cells), c.cells) << c.name;
        EXPECT_EQ(text(removal.columns), c.columns) << c.name;
        EXPECT_EQ(removal.score, 5 * static_cast<int>(removal.cells.size())) << c.name;
    }
}

TEST(BoardValue, TheMagicFishRecoloursACatWhereItStands) {
    struct Case {
        const char* name;
        Cell cell;
        int colour;
        std::vector<std::string> after; // the picture when the recolour is refused is the one before
        bool recoloured;
    } cases[] = {
        {"another colour", {0, 0}, 3, {"2.", "31"}, true},
        {"its own colour", {1, 0}, 1, {"2.", "11"}, true},
        {"an empty cell", {1, 1}, 3, {"2.", "11"}, false},
        {"off the board", {-1, 0}, 3, {"2.", "11"}, false},
        {"no colour", {0, 0}, 0, {"2.", "11"}, false},
        {"a colour past the last", {0, 0}, Board::kColors + 1, {"2.", "11"}, false},
    };
    for (const Case& c : cases) {
        Board board = boardOf({"2.", //
                               "11"});
        const std::vector<Cell> order = board.order();
        // recolour answers nullopt for an empty or off-board cell and for a colour outside 1 to
        // kColors, leaving the board as it was; the cat's own colour is accepted.
        const std::optional<Board::Recolour> recolour = board.recolour(c.cell, c.colour);
        expectPicture(board, c.after, c.name);
        EXPECT_EQ(board.order(), order) << c.name << ": the cat keeps its place in the order";
        const std::optional<Board::Recolour> expected =
            c.recoloured ? std::optional(Board::Recolour{c.cell, c.colour}) : std::nullopt;
        EXPECT_EQ(recolour, expected) << c.name;
    }
}

// In "12...1" the 1 at 5_0 is swapped into 1_0, beside the first 1 at 0_0, and the 2 goes to 5_0.
TEST(BoardValue, AShuffleSwapsLaterCatsBesideTheFirstOfTheirColour) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
        std::string moves;
        std::string orderAfter;
    } cases[] = {
        {"a match brought to the right of its anchor",
         {"12...1"},
         {"11...2"},
         "1_0>5_0 5_0>1_0",
         "0_0 5_0 1_0"},
        {"neighbours already together stay", {"2", "1", "1"}, {"2", "1", "1"}, "", "0_0 0_1 0_2"},
        {"a cell a match was brought to is not taken again",
         {"3..", "1.1", "21."},
         {"3..", "1.1", "12."},
         "0_0>1_0 1_0>0_0",
         "0_1 0_2 2_1 1_0 0_0"},
    };
    for (const Case& c : cases) {
        Board board = boardOf(c.before);
        const Board::Shuffle shuffle = board.shuffle();
        expectPicture(board, c.after, c.name);
        EXPECT_EQ(text(shuffle.moves), c.moves) << c.name;
        EXPECT_EQ(text(board.order()), c.orderAfter) << c.name;
        for (const Move& move : shuffle.moves)
            EXPECT_EQ(shuffle.destinationOf(move.from), move.to) << c.name;
        // A cell that no move touches maps to itself.
        EXPECT_EQ(shuffle.destinationOf({9, 9}), (Cell{9, 9})) << c.name;
    }
}

// A board as play leaves it: columns of random heights packed to the left, few or many colours,
// each cat often taking the colour of the cat below so that groups of every size come up.
Board settledRandomBoard(std::mt19937& random) {
    Board board;
    // The generator uses 2 to 5 colours, 1 to kColumns columns and 1 to kRows cats per column, all
    // packed from column 0 and row 0.
    const int colours = 2 + static_cast<int>(random() % 4);
    const int columns = 1 + static_cast<int>(random() % Board::kColumns);
    for (int column = 0; column < columns; ++column) {
        const int height = 1 + static_cast<int>(random() % Board::kRows);
        for (int row = 0; row < height; ++row) {
            const int below = board.colourAt({column, row - 1});
            // About one cat in three copies the colour below when there is a cat below, which
            // grows larger groups.
            const bool likeBelow = below != 0 && random() % 3 == 0;
            board.put({column, row}, likeBelow ? below : 1 + static_cast<int>(random() % colours));
        }
    }
    return board;
}

bool hasSameColouredNeighboursByBruteForce(const Board& board) {
    // Cells are numbered column-major, with a / kRows the column and a % kRows the row, and every
    // ordered pair is checked.
    for (int a = 0; a < Board::kColumns * Board::kRows; ++a) {
        for (int b = 0; b < Board::kColumns * Board::kRows; ++b) {
            const Cell first{a / Board::kRows, a % Board::kRows};
            const Cell second{b / Board::kRows, b % Board::kRows};
            // A Manhattan distance of 1 means left, right, up or down neighbours, never diagonals.
            const int gap = std::abs(first.column - second.column) + std::abs(first.row - second.row);
            if (gap == 1 && board.colourAt(first) != 0 && board.colourAt(first) == board.colourAt(second))
                return true;
        }
    }
    return false;
}

// The removal is the touched cat's whole group: one colour, connected, and closed under
// same-coloured neighbours on the board it was taken from.
void expectWholeGroup(const Board& before, Cell touched, const Board::Removal& pop,
                      const std::string& label) {
    const int colour = before.colourAt(touched);
    std::set<std::pair<int, int>> taken;
    for (const Cell& cell : pop.cells) {
        EXPECT_EQ(before.colourAt(cell), colour) << label << " " << text(cell);
        taken.insert({cell.column, cell.row});
    }
    EXPECT_EQ(taken.size(), pop.cells.size()) << label << ": a cat taken twice";
    // An independent flood fill from the touched cell finds the group the pop must equal.
    std::set<std::pair<int, int>> reached = {{touched.column, touched.row}};
    std::vector<Cell> frontier = {touched};
    while (!frontier.empty()) {
        const Cell cell = frontier.back();
        frontier.pop_back();
        for (const Cell& next : {Cell{cell.column - 1, cell.row}, Cell{cell.column + 1, cell.row},
                                 Cell{cell.column, cell.row - 1}, Cell{cell.column, cell.row + 1}}) {
            // Any cell not of the touched colour stops the fill, and reached keeps a cell from
            // being visited twice.
            if (before.colourAt(next) != colour || reached.count({next.column, next.row})) continue;
            reached.insert({next.column, next.row});
            frontier.push_back(next);
        }
    }
    EXPECT_EQ(taken, reached) << label;
}

void expectSettled(const Board& board, const std::string& label) {
    for (int column = 0; column < Board::kColumns; ++column) {
        // Starting at row 1, each cat must stand on a cat or on row 0.
        for (int row = 1; row < Board::kRows; ++row) {
            const bool gapUnderACat =
                board.colourAt({column, row}) != 0 && board.colourAt({column, row - 1}) == 0;
            EXPECT_FALSE(gapUnderACat) << label << ": a gap under " << column << "_" << row;
        }
        const bool emptyOnTheLeft =
            column > 0 && board.colourAt({column, 0}) != 0 && board.colourAt({column - 1, 0}) == 0;
        EXPECT_FALSE(emptyOnTheLeft) << label << ": an empty column left of " << column;
    }
}

std::map<int, int> colourCounts(const Board& board) {
    std::map<int, int> counts;
    // Counts over order(), so a cat dropped from the order or listed in it twice changes the
    // counts.
    for (const Cell& cell : board.order())
        ++counts[board.colourAt(cell)];
    return counts;
}

// The game's board takes the value's answers and keeps the value's cells, colours and order.
void putOnGame(QVGameData* game, const Board& board) {
    // Cleared first and filled in the value's order, so the game's star order starts equal to the
    // value's.
    game->getStars()->removeAllObjects();
    for (const Cell& cell : board.order())
        putStarAt(game, board.colourAt(cell), cell.column, cell.row);
}

class BoardValueProperties : public GameModelTest {};

TEST_F(BoardValueProperties, PlayedToTheEndGeneratedBoardsKeepTheRules) {
    // A fixed seed makes the 200 generated boards the same on every run.
    std::mt19937 random(2027);
    for (int boardNumber = 0; boardNumber < 200; ++boardNumber) {
        Board board = settledRandomBoard(random);
        putOnGame(game, board);
        const std::string label = "board " + std::to_string(boardNumber);

        const auto coloursBefore = colourCounts(board);
        const Board::Shuffle shuffle = board.shuffle();
        // The game applies the value's swaps and must then hold the same board.
        game->swapCats(shuffle.swaps);
        EXPECT_EQ(colourCounts(board), coloursBefore) << label;
        EXPECT_EQ(game->getBoard(), board) << label << " after the shuffle";

        for (int step = 0;; ++step) {
            const std::string at = label + " step " + std::to_string(step);
            const bool noMove = board.hasNoMoveLeft();
            // hasNoMoveLeft must agree with the brute-force neighbour search, and the game's own
            // check must agree with both.
            ASSERT_EQ(noMove, !hasSameColouredNeighboursByBruteForce(board)) << at;
            EXPECT_EQ(game->hasNoMoveLeft(), noMove) << at;
            if (noMove) break;

            std::vector<Cell> playable;
            for (const Cell& cell : board.order()) {
                // Playable cells are those whose group has at least two cats; the loop ends above
                // once none are left.
                if (board.groupAt(cell).size() >= 2) playable.push_back(cell);
            }
            ASSERT_FALSE(playable.empty()) << at;
            // The touched cat is drawn at random from the playable ones, so each board is played
            // down a different path.
            const Cell touched = playable[random() % playable.size()];
            const Board before = board;
            const Board::Removal pop = board.pop(touched);
            const int n = static_cast<int>(pop.cells.size());
            expectWholeGroup(before, touched, pop, at);
            // A pop of n cats scores 5 n², and the game's score table agrees; for example, 3 cats
            // score 45.
            EXPECT_EQ(pop.score, 5 * n * n) << at;
            EXPECT_EQ(pop.score, QVGameData::getScoreForStars(n)) << at;
            // The game takes each answer in the same order as the value: remove, then fall per
            // column, then close.
            game->removeCats(pop.cells);

            for (int column : pop.columns) {
                const std::vector<Move> falls = board.fall(column);
                for (const Move& fall : falls) {
                    // Falls stay in their column and only go down; slides stay in their row and
                    // only go left.
                    EXPECT_EQ(fall.to.column, fall.from.column) << at;
                    EXPECT_LT(fall.to.row, fall.from.row) << at;
                }
                game->moveCats(falls);
            }
            const std::vector<Move> slides = board.closeColumns();
            for (const Move& slide : slides) {
                EXPECT_EQ(slide.to.row, slide.from.row) << at;
                EXPECT_LT(slide.to.column, slide.from.column) << at;
            }
            game->moveCats(slides);

            expectSettled(board, at);
            // The board lost exactly the popped cats, no more.
            EXPECT_EQ(board.order().size(), before.order().size() - pop.cells.size()) << at;
            EXPECT_EQ(game->getBoard(), board) << at;
        }
    }
}

// Picture rows read top down: popping the 1s of row 1 lets the 2 at 0_2 fall to 0_1, while the 3
// and 4 stay.
TEST_F(GameModelTest, TheGameMovesItsOwnCatsAsTheValueAnswers) {
    setBoard({"2.", //
              "11", //
              "34"});
    // Pointers to the cats are kept to show that moves re-key the same objects.
    StarData* top = game->getStarAt(0, 2);
    StarData* right = game->getStarAt(1, 0);
    // The value is read from the game, so both start alike.
    Board board = game->getBoard();
    game->removeCats(board.pop({0, 1}).cells);
    game->moveCats(board.fall(0));
    game->moveCats(board.fall(1));
    EXPECT_EQ(game->getStarAt(0, 1), top) << "the same cat, re-keyed";
    EXPECT_EQ(top->getKey(), "0_1");
    EXPECT_EQ(game->getStarAt(1, 0), right);
    EXPECT_EQ(keyOrder(), (std::vector<std::string>{"0_0", "1_0", "0_1"})) << "a moved cat arrives last";
    EXPECT_EQ(game->getBoard(), board);

    const std::optional<Board::Recolour> recolour = board.recolour({0, 0}, 4);
    ASSERT_TRUE(recolour.has_value());
    game->recolourCat(*recolour);
    EXPECT_EQ(game->getStarAt(0, 0)->getStarValue(), 4);
    EXPECT_EQ(keyOrder(), (std::vector<std::string>{"0_0", "1_0", "0_1"}))
        << "a recoloured cat keeps its place";
    EXPECT_EQ(game->getBoard(), board);

    // Answers for cells the game has no cat on change nothing.
    game->moveCats({{{5, 5}, {5, 4}}});
    game->swapCats({{{5, 5}, {0, 0}}});
    game->removeCats({{7, 7}});
    game->recolourCat({{7, 7}, 2});
    EXPECT_EQ(game->getBoard(), board);
}

} // namespace
