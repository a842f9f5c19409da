// FreeCell's move finders: the best place in a column, the foundations, the click move, the
// automatic moves and the six-phase hint. Every candidate goes through IsLegal.
#include "games/solitaire/freecell/clFreeCellRules.h"

#include <algorithm>

// Walks up the column from the last row with a level that only grows: the first place offered
// is the one after the column's level-0 run, then places on the levels above it.
bool clFreeCellRules::TryColumn(clMoveStep* step, u32 tile, const clMove& source, u32 column) const
{
    if (column >= kColumns)
        return false;
    u32 level = 0;
    for (u32 row = variant.rows; row-- > 0;) {
        while (level < kLevels && tableau[level][column][row] != kNoTile)
            ++level;
        if (level == kLevels)
            return false;
        if (row > 0 && tableau[level][column][row - 1] == kNoTile)
            continue;
        clMove to;
        to.SetCell(column, row, level);
        if (finders.TryPlace(step, tile, source, to))
            return true;
    }
    return false;
}

bool clFreeCellRules::FindAutoDestination(
    clMoveStep* step, u32 tile, const clMove& source, clRotation& nextColumn) const
{
    if (finders.FindFoundationMove(step, tile, source))
        return true;
    if (nextColumn.Search(kColumns, [&](u32 column) { return TryColumn(step, tile, source, column); }))
        return true;
    return finders.FindCellMove(step, tile, source);
}

bool clFreeCellRules::RetryDrop(clMoveStep* step) const
{
    return finders.RetryDrop(
        step, kColumns, [this](clMoveStep* retried, u32 tile, const clMove& source, u32 column) {
            return TryColumn(retried, tile, source, column);
        });
}

bool clFreeCellRules::FindAutoMove(clMoveStep* step) const
{
    for (u32 cell = 0; cell < kCells; ++cell) {
        clMove source;
        source.SetFreeCell(cell);
        if (freeCells[cell] != kNoTile && finders.FindFoundationMove(step, freeCells[cell], source))
            return true;
    }
    return ForTopTiles(true, false,
        [&](u16 tile, const clMove& source) { return finders.FindFoundationMove(step, tile, source); });
}

// Already in order: a higher-level tile or a column head at row 0, or a tile that follows the
// one before it.
bool clFreeCellRules::IsInOrder(u32 column, u32 row, int level) const
{
    const u16 tile = tableau[level][column][row];
    if (row == 0)
        return level > 0 || IsTableauHead(tile);
    return CanStack(tile, tableau[level][column][row - 1]);
}

// Visits the top tile of every occupied place, rows from the top (or from the last row), within a
// row columns 0 to 15, until `visit` answers true.
template <class Visit>
bool clFreeCellRules::ForTopTiles(bool lastRowFirst, bool skipInOrder, Visit&& visit) const
{
    for (u32 i = 0; i < variant.rows; ++i) {
        const u32 row = lastRowFirst ? variant.rows - 1 - i : i;
        for (u32 column = 0; column < kColumns; ++column) {
            const int level = TopLevel(column, row);
            if (level < 0 || (skipInOrder && IsInOrder(column, row, level)))
                continue;
            clMove source;
            source.SetCell(column, row, u32(level));
            // IsLegal would refuse every destination of a tile that cannot be picked up.
            if (CanPick(source) && visit(tableau[level][column][row], source))
                return true;
        }
    }
    return false;
}

bool clFreeCellRules::FindHint(clMoveStep* step) const
{
    const auto toTableau = [&](u16 tile, const clMove& source) {
        for (u32 column = 0; column < kColumns; ++column) {
            if (TryColumn(step, tile, source, column))
                return true;
        }
        return false;
    };
    const auto toCell
        = [&](u16 tile, const clMove& source) { return finders.FindCellMove(step, tile, source); };
    if (FindAutoMove(step))
        return true;
    for (u32 cell = 0; cell < kCells; ++cell) {
        clMove source;
        source.SetFreeCell(cell);
        if (freeCells[cell] != kNoTile && toTableau(freeCells[cell], source))
            return true;
    }
    return ForTopTiles(false, true, toTableau) || ForTopTiles(true, true, toCell)
        || ForTopTiles(false, false, toTableau) || ForTopTiles(true, false, toCell);
}

// Every movable tile to a foundation, the first place each column offers, and a free cell.
void clFreeCellRules::ListMoves(std::vector<clMoveStep>& out) const
{
    const auto list = [&](u16 tile, const clMove& source) {
        // A run of several tiles goes to a column only: IsLegal would refuse every foundation
        // and free cell, and asking it for each costs a search most of its time.
        u32 column = 0, row = 0, level = 0;
        const bool single = !source.GetCell(&column, &row, &level) || RunLength(level, column, row) == 1;
        clMoveStep step;
        if (single && finders.FindFoundationMove(&step, tile, source))
            out.push_back(step);
        for (u32 to = 0; to < kColumns; ++to) {
            if (TryColumn(&step, tile, source, to))
                out.push_back(step);
        }
        if (single && finders.FindCellMove(&step, tile, source))
            out.push_back(step);
        return false;
    };
    for (u32 cell = 0; cell < kCells; ++cell) {
        clMove source;
        source.SetFreeCell(cell);
        if (freeCells[cell] != kNoTile)
            list(freeCells[cell], source);
    }
    ForTopTiles(false, false, list);
}

// Faces by place, so that positions differing only in which copy of a face lies where are one.
u64 clFreeCellRules::PositionKey() const
{
    u64 hash = 14695981039346656037ull;
    const auto mix = [&hash, this](u16 tile) {
        hash = (hash ^ (tile == kNoTile ? 0xFFu : faces[tile])) * 1099511628211ull;
    };
    for (u32 level = 0; level < kLevels; ++level) {
        for (u32 column = 0; column < kColumns; ++column) {
            for (u32 row = 0; row < variant.rows; ++row)
                mix(tableau[level][column][row]);
        }
    }
    for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile)
        mix(u16(foundations.Height(pile)));
    u32 cells[kCells];
    for (u32 cell = 0; cell < kCells; ++cell)
        cells[cell] = freeCells[cell] == kNoTile ? 0xFFu : faces[freeCells[cell]];
    std::sort(std::begin(cells), std::end(cells));
    for (u32 face : cells)
        hash = (hash ^ face) * 1099511628211ull;
    return hash;
}

// The foundation tiles, the empty cells, and how deep the tiles the foundations want next lie.
i64 clFreeCellRules::SearchValue() const
{
    bool wanted[kFaceLimit] = {};
    for (u32 group = 0; group < clFoundationGroups::kGroups; ++group) {
        const u32 level = foundations.GroupNextLevel(group);
        for (u32 face = 0; face < kFaceLimit; ++face) {
            for (u32 member = 0; member < clFoundationGroups::kGroupSize && !wanted[face]; ++member) {
                wanted[face] = CanPlaceOnGroupedFoundation(foundations, faces.data(), face,
                    group * clFoundationGroups::kGroupSize + member, level, foundationRule);
            }
        }
    }
    i64 depth = 0;
    for (u32 level = 0; level < kLevels; ++level) {
        for (u32 column = 0; column < kColumns; ++column) {
            for (u32 row = 0; row < variant.rows; ++row) {
                const u16 tile = tableau[level][column][row];
                if (tile == kNoTile || !wanted[faces[tile]])
                    continue;
                depth += RunLength(level, column, row) - 1;
                for (u32 above = level + 1; above < kLevels && tableau[above][column][row] != kNoTile;
                     ++above)
                    depth += 1 + RunLength(above, column, row + 1);
            }
        }
    }
    return i64(Score()) * 1000 + i64(EmptyCells()) * 30 - depth * 10;
}
