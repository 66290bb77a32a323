/*
 * Implements the board value with two flat arrays indexed column-major, so a cell's index is
 * column*10+row: one array holds the colours, the other arrival stamps. Only put writes stamps,
 * each one fresh, while take and recolour leave stamps alone. order() therefore lists the cats by
 * when they last arrived. Every rule reads and writes these arrays and returns its change as data.
 * Moves go through moveCat, which puts the cat at its new cell as the newest arrival before
 * emptying the old one.
 */
#include "game/model/Board.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCells = Board::kColumns * Board::kRows;

} // namespace

// Searches the moves linearly. A cat with no move stayed put, so its own cell comes back.
Board::Cell Board::Shuffle::destinationOf(Cell from) const {
    for (const Move& move : moves) {
        if (move.from == from) return move.to;
    }
    return from;
}

bool Board::isOnBoard(Cell cell) {
    return cell.column >= 0 && cell.column < kColumns && cell.row >= 0 && cell.row < kRows;
}

// Neighbours are orthogonal only: a diagonal gives a gap sum of 2 and the same cell gives 0.
bool Board::areNeighbours(Cell a, Cell b) {
    const int columnGap = std::abs(a.column - b.column);
    const int rowGap = std::abs(a.row - b.row);
    return columnGap + rowGap == 1;
}

int Board::colourAt(Cell cell) const {
    // Off-board cells read as 0, so the neighbour probes throughout can step past the edges
    // without their own bounds checks.
    return isOnBoard(cell) ? _colours[indexOf(cell)] : 0;
}

void Board::put(Cell cell, int colour) {
    if (!isOnBoard(cell)) return;
    _colours[indexOf(cell)] = colour;
    // Each put takes the next stamp, so putting onto an occupied cell restamps it as the latest
    // arrival.
    _arrivals[indexOf(cell)] = _nextArrival++;
}

std::vector<Board::Cell> Board::order() const {
    std::vector<int> indexes;
    for (int index = 0; index < kCells; ++index) {
        if (_colours[index] != 0) indexes.push_back(index);
    }
    // std::sort is not stable, but no two cats share a stamp, since each put takes a new one, so
    // the order is fully determined.
    std::sort(indexes.begin(), indexes.end(), [this](int a, int b) { return _arrivals[a] < _arrivals[b]; });
    std::vector<Cell> cells;
    cells.reserve(indexes.size());
    for (int index : indexes)
        cells.push_back(cellOf(index));
    return cells;
}

bool Board::operator==(const Board& other) const {
    // Raw stamps differ between boards built in different ways, so the comparison looks only at
    // the colours and the relative order.
    return _colours == other._colours && order() == other.order();
}

std::vector<Board::Cell> Board::groupAt(Cell cell) const {
    if (colourAt(cell) == 0) return {};
    std::vector<Cell> group = {cell};
    // Marks the cells already in the group so that the recursion adds each cell once.
    std::array<bool, kCells> inGroup{};
    inGroup[indexOf(cell)] = true;
    collectGroup(cell, group, inGroup);
    return group;
}

// Appends all new same-coloured neighbours of from (left, right, up, down) before expanding any of
// them. For example, with (2,2) matching (1,2) and (2,3), the group is (2,2), (1,2), (2,3), then
// the cells found from (1,2), then those from (2,3).
void Board::collectGroup(Cell from, std::vector<Cell>& group, std::array<bool, kCells>& inGroup) const {
    const int colour = colourAt(from);
    const Cell neighbours[] = {{from.column - 1, from.row},
                               {from.column + 1, from.row},
                               {from.column, from.row + 1},
                               {from.column, from.row - 1}};
    std::vector<Cell> added;
    for (const Cell& neighbour : neighbours) {
        // The colour test comes first: an off-board neighbour reads 0, unlike the group's non-zero
        // colour, so indexOf is never reached for it.
        if (colourAt(neighbour) != colour || inGroup[indexOf(neighbour)]) continue;
        inGroup[indexOf(neighbour)] = true;
        group.push_back(neighbour);
        added.push_back(neighbour);
    }
    for (const Cell& neighbour : added)
        collectGroup(neighbour, group, inGroup);
}

std::vector<int> Board::groupSizes() const {
    std::vector<int> sizes;
    std::array<bool, kCells> seen{};
    for (int index = 0; index < kCells; ++index) {
        // Each cat is marked seen once its group is collected, so every group is counted once.
        // Lone cats are marked but not listed.
        if (seen[index] || _colours[index] == 0) continue;
        const std::vector<Cell> group = groupAt(cellOf(index));
        for (const Cell& cell : group)
            seen[indexOf(cell)] = true;
        if (group.size() >= 2) sizes.push_back(static_cast<int>(group.size()));
    }
    return sizes;
}

bool Board::hasNoMoveLeft() const {
    for (int index = 0; index < kCells; ++index) {
        const Cell cell = cellOf(index);
        const int colour = _colours[index];
        // Checking only the right and upper neighbours covers every adjacent pair once. Off-board
        // probes read 0, which never matches a cat.
        if (colour != 0 && (colourAt({cell.column + 1, cell.row}) == colour ||
                            colourAt({cell.column, cell.row + 1}) == colour))
            return false;
    }
    return true;
}

// Empties the cells but leaves their stamps; order() skips empty cells. Columns are kept once each
// in first-seen order: cells (3,0), (3,1), (4,1) give columns 3 then 4.
Board::Removal Board::take(const std::vector<Cell>& cells, int score) {
    Removal removal;
    removal.cells = cells;
    removal.score = score;
    for (const Cell& cell : cells) {
        _colours[indexOf(cell)] = 0;
        if (std::find(removal.columns.begin(), removal.columns.end(), cell.column) == removal.columns.end())
            removal.columns.push_back(cell.column);
    }
    return removal;
}

Board::Removal Board::pop(Cell cell) {
    const std::vector<Cell> group = groupAt(cell);
    // An empty cell or a lone cat leaves the board unchanged and returns no cells and score 0. A
    // group of 4 scores 80.
    if (group.size() < 2) return {};
    return take(group, groupScore(static_cast<int>(group.size())));
}

// A column off the board reads all 0, so it yields no cells and scores 0.
Board::Removal Board::clearColumn(int column) {
    std::vector<Cell> cells;
    for (int row = 0; row < kRows; ++row) {
        if (colourAt({column, row}) != 0) cells.push_back({column, row});
    }
    return take(cells, propScore(static_cast<int>(cells.size())));
}

std::optional<Board::Recolour> Board::recolour(Cell cell, int colour) {
    // Only colours 1 to kColors are accepted. A cat may take its own colour again, and its stamp
    // is kept.
    if (colourAt(cell) == 0 || colour < 1 || colour > kColors) return std::nullopt;
    _colours[indexOf(cell)] = colour;
    return Recolour{cell, colour};
}

// At an edge, the off-board cells of the 3x3 block read 0 and are skipped. Centred on (0,0), at
// most 4 cats go, for 20 points.
Board::Removal Board::bomb(Cell centre) {
    std::vector<Cell> cells;
    for (int row = centre.row - 1; row <= centre.row + 1; ++row) {
        for (int column = centre.column - 1; column <= centre.column + 1; ++column) {
            if (colourAt({column, row}) != 0) cells.push_back({column, row});
        }
    }
    return take(cells, propScore(static_cast<int>(cells.size())));
}

Board::Move Board::moveCat(Cell from, Cell to) {
    // The cat is put first, so it arrives at to with a fresh stamp; then from is emptied.
    put(to, colourAt(from));
    _colours[indexOf(from)] = 0;
    return {from, to};
}

// gap counts the empty cells met so far, and each cat drops by that many rows. With rows 0 and 2
// empty, the cat at row 1 goes to 0 and the cat at row 3 goes to 1.
std::vector<Board::Move> Board::fall(int column) {
    std::vector<Move> moves;
    int gap = 0;
    for (int row = 0; row < kRows; ++row) {
        if (colourAt({column, row}) == 0) {
            ++gap;
        } else if (gap > 0) {
            moves.push_back(moveCat({column, row}, {column, row - gap}));
        }
    }
    return moves;
}

// emptyColumns counts the empty columns found so far to the left. Moves only write to columns
// already scanned, so each column is still checked for emptiness as it was.
std::vector<Board::Move> Board::closeColumns() {
    std::vector<Move> moves;
    int emptyColumns = 0;
    for (int column = 0; column < kColumns; ++column) {
        bool empty = true;
        for (int row = 0; row < kRows; ++row) {
            if (colourAt({column, row}) == 0) continue;
            empty = false;
            // Until an empty column has been seen, nothing needs to move. Setting empty to false
            // before this break keeps the column from being counted as empty.
            if (emptyColumns == 0) break;
            moves.push_back(moveCat({column, row}, {column - emptyColumns, row}));
        }
        if (empty) ++emptyColumns;
    }
    return moves;
}

// As the game's dictionary does it: both cats leave, then the second arrives at the first's cell
// and the first at the second's.
void Board::swapCats(const Swap& swap) {
    // Both colours are read before either cell is written. The cat from second is put first, so it
    // gets the earlier of the two new stamps.
    const int first = colourAt(swap.first);
    const int second = colourAt(swap.second);
    put(swap.first, second);
    put(swap.second, first);
}

Board::Shuffle Board::shuffle() {
    Shuffle shuffle;
    // Taken before any swap, so the anchors are visited, and the moves listed, in the order from
    // before the shuffle.
    const std::vector<Cell> cells = order();
    // The cells a matched cat was brought to in this pass.
    std::array<bool, kCells> brought{};
    // For each cell, the cell its cat stood on before the shuffle.
    std::array<Cell, kCells> cameFrom{};
    // Starts as the identity: every cat comes from its own cell.
    for (int index = 0; index < kCells; ++index)
        cameFrom[index] = cellOf(index);

    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell anchor = cells[i];
        const int colour = colourAt(anchor);
        if (colour == 0) continue;
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const Cell match = cells[j];
            // Skips cats of other colours and cats that already touch the anchor.
            if (colourAt(match) != colour || areNeighbours(anchor, match)) continue;
            // The anchor's left, right and lower cells (row-1 is lower, since row 0 is at the
            // bottom). Swapping the match into one of them brings it beside the anchor.
            const Cell candidates[] = {{anchor.column - 1, anchor.row},
                                       {anchor.column + 1, anchor.row},
                                       {anchor.column, anchor.row - 1}};
            for (const Cell& target : candidates) {
                // The target must hold a cat and must not have received one already in this pass.
                // A same-coloured cat already beside the match is left alone.
                if (colourAt(target) == 0 || brought[indexOf(target)] ||
                    (colourAt(target) == colour && areNeighbours(match, target)))
                    continue;
                const Swap swap{match, target};
                swapCats(swap);
                // Swaps the origins along with the cats, so cameFrom still names each cat's first
                // cell after several swaps.
                std::swap(cameFrom[indexOf(match)], cameFrom[indexOf(target)]);
                brought[indexOf(target)] = true;
                shuffle.swaps.push_back(swap);
                break;
            }
        }
    }

    std::array<Cell, kCells> wentTo{};
    for (int index = 0; index < kCells; ++index)
        wentTo[indexOf(cameFrom[index])] = cellOf(index);
    for (const Cell& from : cells) {
        if (!(wentTo[indexOf(from)] == from)) shuffle.moves.push_back({from, wentTo[indexOf(from)]});
    }
    return shuffle;
}
