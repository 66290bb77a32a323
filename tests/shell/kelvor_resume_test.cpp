#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/BoardFixture.h"
#include "game/model/Board.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "services/localization/QVLanguage.h"
#include "shell/returning_player.h"
#include "shell/run_command.h"

USING_NS_CC;

namespace {

// Half the default frame (540 x 960) draws fast and keeps its layout; the points below are in the
// default frame and halved in the scripts.
constexpr double kScale = 0.5;
constexpr const char* kFrame = "270x480";

// The menu's Continue is tapped at 3 s; the board takes touches from about 9 s.
constexpr double kContinueAt = 3.0;
constexpr double kBoardReadyAt = 10.0;
constexpr double kContinueX = 270, kContinueY = 580;

// The bottom bar's prop buttons, by prop type.
constexpr double kPropButtonY = 918;
double propButtonX(int prop) {
    const double xs[] = {212, 305, 398, 491};
    return xs[prop - kFirstPropId];
}

// The magic fish's picker, opened on the bottom-left cat: its third colour.
constexpr double kPickerColourX = 274, kPickerColourY = 710;
constexpr int kPickerColour = 3;

struct Point {
    double x;
    double y;
};

// The centre of a cell (row 0 at the bottom) in the default frame.
Point cellPoint(int column, int row) {
    return {1.125 * (2 + 47.75 * column + 23.875), 960 - 1.125 * (86.875 + 47.75 * row + 23.875)};
}

std::string tapAt(double at, Point point) {
    return std::to_string(at) + " tap " + std::to_string(point.x * kScale) + " " +
           std::to_string(point.y * kScale) + "\n";
}

// Columns in same-coloured pairs, so every prop leaves moves.
std::vector<std::string> pairedColumns() {
    std::vector<std::string> rows;
    for (int row = Board::kRows - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < Board::kColumns; ++column)
            line += static_cast<char>('1' + (column / 2 * 3 + row * 7) % 5);
        rows.push_back(line);
    }
    return rows;
}

// Lone cats of two colours from the bottom-left, row by row: no move, and a bonus only when fewer
// than ten are left.
std::vector<std::string> loneCats(int count) {
    std::vector<std::string> rows(Board::kRows, "..........");
    for (int i = 0; i < count; ++i) {
        const int column = i % Board::kColumns;
        const int row = i / Board::kColumns;
        rows[Board::kRows - 1 - row][column] = static_cast<char>('1' + (column + row) % 2);
    }
    return rows;
}

// The cats fall into the removal's columns and emptied columns close, as the game settles.
void settle(Board& board, const Board::Removal& removal) {
    for (int column : removal.columns)
        board.fall(column);
    board.closeColumns();
}

// What a save holds of a game in progress and of the prop that acts on it.
struct Saved {
    std::vector<std::string> board;
    int score = 0;
    int charges = 0;
    bool operator==(const Saved&) const = default;
};

void PrintTo(const Saved& saved, std::ostream* out) {
    *out << "score " << saved.score << ", " << saved.charges << " left, board";
    for (const std::string& row : saved.board)
        *out << " " << row;
}

// The real program from a prepared save: a game in progress resumed with Continue, a prop used on
// it or a move made, the run ended by a close or by a kill at a moment of game time.
class KelvorResume : public ProgramFolderTest {
protected:
    // A fresh folder holding a returning player's game on this board, with three of each prop,
    // every prop unlocked and its lesson seen.
    void prepare(const std::vector<std::string>& board, int score) {
        DataSource::destroyInstance();
        std::filesystem::remove_all(path("data"));
        std::filesystem::create_directories(path("data"));
        prepareGame(board, 0)->setScore(score);
        for (int prop = kFirstPropId; prop <= kLastPropId; ++prop) {
            PropData* data = player()->getPropData(prop);
            data->setPropState(PropData::kUnlocked);
            data->setDidShowUnlock(true);
            data->setPropDidGuide(true);
            data->setPropCount(3);
        }
        player()->setMagicFishGuideDone(true);
        DataSource::saveShared();
        DataSource::destroyInstance();
    }

    // Plays the script, which ends the run, over the saved records; the records are read back
    // afresh afterwards. True when the run ended as expected: killed, or closed with status 0.
    bool play(const std::string& script, bool killed) {
        writeFile("script.txt", script);
        const Outcome outcome = run("env -u KELVOR_SAVE_KEY -u KELVOR_CONFIG_URL " KELVOR_BINARY_DIR
                                    "/kelvor --headless --draw-only-screenshots --seed 1 --frame-size " +
                                    std::string(kFrame) + " --seconds 100 --data-dir " + path("data") +
                                    " --script " + path("script.txt"));
        DataSource::destroyInstance();
        const int status = outcome.status;
        // The shell reports a child killed by a signal as 128 and the signal.
        const bool wasKilled = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                               (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
        EXPECT_TRUE(killed ? wasKilled : status == 0) << status << "\n" << outcome.output;
        return killed ? wasKilled : status == 0;
    }

    static Saved saved(int prop) {
        QVGameData* game = player()->getCurrentGame();
        EXPECT_NE(game, nullptr);
        if (!game) return {};
        return {boardPicture(game), game->getScore(), player()->getPropCount(prop)};
    }

    static std::string continueTap() { return tapAt(kContinueAt, {kContinueX, kContinueY}); }
};

// A game saved with no move left, before its stage end (the program killed, or closed, between the
// last move and the end), comes back to its stage end: the bonus and the next stage, or "Try
// again?" and game over. One such save is made by the program itself: a rocket takes the last pair
// and the program is killed 0.1 s later.
TEST_F(KelvorResume, AGameSavedWithNoMoveLeftGoesToItsStageEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        // Played and killed before the resumed run; none when the board is prepared as it ends.
        std::string lastMove;
        std::function<void(QVGameData*)> expectEnded;
    };
    const double rocketAt = kBoardReadyAt + 0.5;
    const Case cases[] = {
        {"three cats left: the bonus clears the stage", loneCats(3), "",
         [](QVGameData* game) {
             // 5 points, and 1820 for three cats left, against a target of 1000.
             EXPECT_EQ(game->getStage(), 2);
             EXPECT_EQ(game->getScore(), 5 + QVGameData::getStageEndBonus(3));
             EXPECT_FALSE(game->isGameOver());
             EXPECT_EQ(player()->getHighLevel(), 2);
         }},
        {"a hundred cats left: no bonus, game over", loneCats(100), "",
         [](QVGameData* game) {
             EXPECT_EQ(game->getStage(), 1);
             EXPECT_EQ(game->getScore(), 5);
             EXPECT_TRUE(game->isGameOver()) << "at the \"Try again?\" question";
         }},
        {"a rocket takes the last pair, killed 0.1 s after",
         {"1.........", //
          "121......."},
         continueTap() + tapAt(kBoardReadyAt, {propButtonX(kPropRocket), kPropButtonY}) +
             tapAt(rocketAt, cellPoint(0, 0)) + std::to_string(rocketAt + 0.1) + " kill\n",
         [](QVGameData* game) {
             EXPECT_EQ(game->getStage(), 2);
             EXPECT_EQ(game->getScore(), 5 + Board::propScore(2) + QVGameData::getStageEndBonus(2));
             EXPECT_EQ(player()->getPropCount(kPropRocket), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.board, 5);
        if (!c.lastMove.empty()) {
            ASSERT_TRUE(play(c.lastMove, true));
            ASSERT_TRUE(player()->getCurrentGame()->hasNoMoveLeft());
        }
        ASSERT_TRUE(play(continueTap() + "20 event close\n", false));
        QVGameData* game = player()->getCurrentGame();
        ASSERT_NE(game, nullptr);
        c.expectEnded(game);
    }
}

// That stage end refuses the top bar as a live one does: the gold button tapped while the left-over
// cats burst opens no store, and "Try again?" takes the touch on its free Continue that follows.
TEST_F(KelvorResume, AResumedStageEndRefusesTheGoldButton) {
    const Point goldButton{470, 118};
    const Point tryAgainContinue{232, 482};
    prepare(loneCats(100), 5);
    ASSERT_TRUE(play(continueTap() + tapAt(kBoardReadyAt + 0.5, goldButton) + tapAt(16.5, tryAgainContinue) +
                         "20 event close\n",
                     false));
    QVGameData* game = player()->getCurrentGame();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isGameOver()) << "played on from \"Try again?\"";
    EXPECT_FALSE(game->hasNoMoveLeft()) << "on a new board";
    EXPECT_EQ(player()->getGold(), 0);
}

// What a prop does reaches the disk with its charge: the program killed at any moment after the
// use keeps the game before it (the prop and the untouched board) or the settled game after it
// (one prop fewer, the board it leaves with its cats fallen and its columns closed, the points),
// never one in between; resumed, the game goes on. Each prop is killed 0.1, 0.4 and 1.0 s after
// the touch that uses it: the fish, the shuffle and the rocket act at their touch, the bomb goes off
// 0.4 s after it (a kill at that moment comes first).
TEST_F(KelvorResume, APropKilledAnyMomentAfterItsUseResumesBeforeItOrSettledAfterIt) {
    static constexpr double moments[] = {0.1, 0.4, 1.0};
    enum Found { kBefore, kAfter };
    struct Use {
        const char* name;
        int prop;
        Point on;
        // The board the prop leaves, settled, and the points it earns.
        std::function<int(Board&)> act;
        // The game a kill at each moment leaves.
        Found found[std::size(moments)];
    };
    const Point middle = cellPoint(5, 5);
    const Use uses[] = {
        {"the magic fish",
         kPropMagicFish,
         cellPoint(0, 0),
         [](Board& board) {
             board.put({0, 0}, kPickerColour);
             return 0;
         },
         {kAfter, kAfter, kAfter}},
        {"the shuffle",
         kPropShuffle,
         middle,
         [](Board& board) {
             board.shuffle();
             return 0;
         },
         {kAfter, kAfter, kAfter}},
        {"the rocket",
         kPropRocket,
         middle,
         [](Board& board) {
             const Board::Removal removal = board.clearColumn(5);
             settle(board, removal);
             return removal.score;
         },
         {kAfter, kAfter, kAfter}},
        {"the bomb",
         kPropBomb,
         middle,
         [](Board& board) {
             const Board::Removal removal = board.bomb({5, 5});
             settle(board, removal);
             return removal.score;
         },
         {kBefore, kBefore, kAfter}},
    };
    const double usedAt = kBoardReadyAt + 0.5;
    for (const Use& use : uses) {
        Board after = boardOf(pairedColumns());
        const int points = use.act(after);
        const Saved before{pairedColumns(), 0, 3};
        const Saved settled{pictureOf(after), points, 2};
        ASSERT_NE(before.board, settled.board) << use.name;
        std::string script = continueTap() + tapAt(kBoardReadyAt, {propButtonX(use.prop), kPropButtonY});
        double lastTapAt = usedAt;
        script += tapAt(usedAt, use.on);
        if (use.prop == kPropMagicFish) {
            lastTapAt = usedAt + 0.5;
            script += tapAt(lastTapAt, {kPickerColourX, kPickerColourY});
        }
        {
            SCOPED_TRACE(std::string(use.name) + " left to settle");
            prepare(pairedColumns(), 0);
            ASSERT_TRUE(play(script + std::to_string(lastTapAt + 3) + " event close\n", false));
            EXPECT_EQ(saved(use.prop), settled);
        }
        for (size_t m = 0; m < std::size(moments); ++m) {
            SCOPED_TRACE(std::string(use.name) + " killed " + std::to_string(moments[m]) + " s after");
            prepare(pairedColumns(), 0);
            ASSERT_TRUE(play(script + std::to_string(lastTapAt + moments[m]) + " kill\n", true));
            const Saved found = saved(use.prop);
            EXPECT_EQ(found, use.found[m] == kAfter ? settled : before);

            // Resumed, the game goes on: the first group of the saved board pops.
            const Board resumed = boardOf(found.board);
            std::vector<Board::Cell> group;
            for (int column = 0; column < Board::kColumns && group.size() < 2; ++column) {
                for (int row = 0; row < Board::kRows && group.size() < 2; ++row)
                    group = resumed.groupAt({column, row});
            }
            ASSERT_GE(group.size(), 2u);
            const Point cell = cellPoint(group.front().column, group.front().row);
            ASSERT_TRUE(play(continueTap() + tapAt(kBoardReadyAt, cell) + tapAt(kBoardReadyAt + 0.3, cell) +
                                 std::to_string(kBoardReadyAt + 3) + " event close\n",
                             false));
            const Saved played = saved(use.prop);
            EXPECT_EQ(played.score, found.score + Board::groupScore(static_cast<int>(group.size())));
            EXPECT_EQ(played.charges, found.charges);
        }
    }
}

} // namespace
