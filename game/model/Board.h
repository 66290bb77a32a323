#pragma once

#include <array>
#include <optional>
#include <vector>

// The board of the game in progress as a plain value: 10 x 10 colours (1 to 5, 0 for no cat) and
// the order in which the cats arrived on their cells, which is the order of the game's board
// dictionary and of its saved form. It answers the rules of play; each operation changes the value
// and returns what changed as data (cells taken, moves from one cell to another, swaps, a new colour), for
// the game to apply to its cats and for the board view to animate. Nothing here draws on screen or takes a
// random number.
class Board {
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 10;
    static constexpr int kColors = 5;

    // Column 0 is the left column, row 0 the bottom row.
    struct Cell {
        int column = 0;
        int row = 0;
        bool operator==(const Cell&) const = default;
    };
    struct Move {
        Cell from;
        Cell to;
        bool operator==(const Move&) const = default;
    };
    // The cats of two cells exchange them: the one from `second` arrives at `first`, then the one
    // from `first` at `second`.
    struct Swap {
        Cell first;
        Cell second;
        bool operator==(const Swap&) const = default;
    };
    // Cats taken off the board, in the order they go.
    struct Removal {
        std::vector<Cell> cells;
        // The columns the cats left, each once, in the order first left: where the cats above fall.
        std::vector<int> columns;
        // The points the removal earns.
        int score = 0;
    };
    // A cat takes another colour where it stands, keeping its place in the order.
    struct Recolour {
        Cell cell;
        int colour = 0;
        bool operator==(const Recolour&) const = default;
    };
    struct Shuffle {
        // In the order they are made; applied in that order they give the board's new order too.
        std::vector<Swap> swaps;
        // Where each cat that changed cell went, in the board's order before the shuffle.
        std::vector<Move> moves;
        // Where the cat of the cell went (the cell itself when it stayed).
        Cell destinationOf(Cell from) const;
    };

    // A group of n popped by touch scores 5·n², each cat showing 5·n; a prop scores 5 a cat.
    static constexpr int groupScore(int count) { return 5 * count * count; }
    static constexpr int propScore(int count) { return 5 * count; }

    // 0 for an empty cell or a cell off the board.
    int colourAt(Cell cell) const;
    // Puts a cat of that colour on the cell as the last to arrive; colour 0 empties the cell.
    // Nothing for a cell off the board.
    void put(Cell cell, int colour);
    // The cells with a cat, in the order their cats arrived.
    std::vector<Cell> order() const;
    // Same colours on the same cells, arrived in the same order.
    bool operator==(const Board& other) const;

    // The cat's group of same-coloured orthogonal neighbours, in the order a touch collects it: the
    // cat, its new neighbours left, right, up and down, then on from each of those depth first. Empty
    // for an empty cell, the cat alone when it has no same-coloured neighbour.
    std::vector<Cell> groupAt(Cell cell) const;
    // The sizes of all groups of 2 or more cats.
    std::vector<int> groupSizes() const;
    // True when no two orthogonal neighbours share a colour.
    bool hasNoMoveLeft() const;

    // Pops the group at the cell when it has 2 or more cats; takes nothing otherwise.
    Removal pop(Cell cell);
    // The rocket: every cat of the column, bottom to top.
    Removal clearColumn(int column);
    // The bomb: every cat of the 3 x 3 block around the cell, row by row from the bottom, each row
    // from the left.
    Removal bomb(Cell centre);
    // The magic fish: the cat of the cell takes the colour, even its own. None for an empty cell, a
    // cell off the board or a colour that is not a cat's.
    std::optional<Recolour> recolour(Cell cell, int colour);
    // The cats of the column fall into its gaps, bottom up.
    std::vector<Move> fall(int column);
    // Empty columns close to the left: each cat moves left by the number of empty columns left of
    // it, column by column from the left, each from the bottom.
    std::vector<Move> closeColumns();
    // Regroups the colours by swapping cells, drawing nothing at random: for each cat in the
    // board's order, every later cat of its colour that is not yet its neighbour swaps with the
    // cat of the first of its left, right and lower cells that no cat was brought to in this pass
    // and whose cat is not a same-coloured neighbour of the later one.
    Shuffle shuffle();

private:
    static bool isOnBoard(Cell cell);
    static int indexOf(Cell cell) { return cell.column * kRows + cell.row; }
    static Cell cellOf(int index) { return {index / kRows, index % kRows}; }
    static bool areNeighbours(Cell a, Cell b);
    Removal take(const std::vector<Cell>& cells, int score);
    Move moveCat(Cell from, Cell to);
    void swapCats(const Swap& swap);
    void collectGroup(Cell from, std::vector<Cell>& group, std::array<bool, kColumns * kRows>& inGroup) const;

    std::array<int, kColumns * kRows> _colours{};
    // When each cat arrived; larger is later.
    std::array<int, kColumns * kRows> _arrivals{};
    int _nextArrival = 0;
};
