// The path search of the Four Rivers games. The order in which candidates are tried decides which
// path is drawn, so it is fixed: direct, then the two corners, then three segments inside, then
// outward.
#include "games/puzzle/fourrivers/clRiversBoard.h"

#include <algorithm>

bool clRiversBoard::IsOpen(i32 column, i32 row) const
{
    if (column < 0 || row < 0 || column >= i32(gridColumns) || row >= i32(gridRows))
        return true;
    return grid[path.layer][column][row] == kRiversNoTile;
}

bool clRiversBoard::RowClear(i32 row, i32 c1, i32 c2) const
{
    for (i32 x = std::min(c1, c2) + 1; x < std::max(c1, c2); ++x) {
        if (!IsOpen(x, row))
            return false;
    }
    return true;
}

bool clRiversBoard::ColumnClear(i32 column, i32 r1, i32 r2) const
{
    for (i32 y = std::min(r1, r2) + 1; y < std::max(r1, r2); ++y) {
        if (!IsOpen(column, y))
            return false;
    }
    return true;
}

// The candidate in `path`: corners inside the grid empty, every segment straight, within the ring
// and clear.
bool clRiversBoard::TestPath(u32 segments)
{
    path.segments = segments;
    for (u32 k = 1; k < segments; ++k) {
        if (!IsOpen(path.column[k], path.row[k]))
            return false;
    }
    for (u32 k = 0; k < segments; ++k) {
        const i32 x1 = path.column[k], y1 = path.row[k];
        const i32 x2 = path.column[k + 1], y2 = path.row[k + 1];
        for (i32 v : { x1, x2 }) {
            if (v < -1 || v > i32(gridColumns))
                return false;
        }
        for (i32 v : { y1, y2 }) {
            if (v < -1 || v > i32(gridRows))
                return false;
        }
        if (y1 == y2) {
            if (!RowClear(y1, x1, x2))
                return false;
        } else if (x1 == x2) {
            if (!ColumnClear(x1, y1, y2))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Straight down the column, or a U through a column further out on either side, nearest first.
bool clRiversBoard::SameColumnPath(u32 column, u32 r1, u32 r2)
{
    const i32 c = i32(column);
    const bool adjacent = std::max(r1, r2) - std::min(r1, r2) <= 1;
    if (adjacent ? AdjacentConnects() : ColumnClear(c, i32(r1), i32(r2)))
        return true;
    bool left = true, right = true;
    for (i32 k = 1; left || right; ++k) {
        for (i32 side : { -1, 1 }) {
            bool& open = side < 0 ? left : right;
            if (!open)
                continue;
            const i32 x = c + side * k;
            path.segments = 3;
            path.column[1] = path.column[2] = x;
            path.row[1] = i32(r1);
            path.row[2] = i32(r2);
            path.column[3] = c;
            path.row[3] = i32(r2);
            if (x < 0 || x >= i32(gridColumns))
                return true;
            if (!IsOpen(x, i32(r1)) || !IsOpen(x, i32(r2)))
                open = false;
            else if (ColumnClear(x, i32(r1), i32(r2)))
                return true;
        }
    }
    path.segments = 1;
    return false;
}

// Straight along the row, or a U through a row further out above or below, nearest first.
bool clRiversBoard::SameRowPath(u32 row, u32 c1, u32 c2)
{
    const i32 r = i32(row);
    const bool adjacent = std::max(c1, c2) - std::min(c1, c2) <= 1;
    if (adjacent ? AdjacentConnects() : RowClear(r, i32(c1), i32(c2)))
        return true;
    bool up = true, down = true;
    for (i32 k = 1; up || down; ++k) {
        for (i32 side : { -1, 1 }) {
            bool& open = side < 0 ? up : down;
            if (!open)
                continue;
            const i32 y = r + side * k;
            path.segments = 3;
            path.row[1] = path.row[2] = y;
            path.column[1] = i32(c1);
            path.column[2] = i32(c2);
            path.column[3] = i32(c2);
            path.row[3] = r;
            if (y < 0 || y >= i32(gridRows))
                return true;
            if (!IsOpen(i32(c1), y) || !IsOpen(i32(c2), y))
                open = false;
            else if (RowClear(y, i32(c1), i32(c2)))
                return true;
        }
    }
    path.segments = 1;
    return false;
}

bool clRiversBoard::CornerPath(u32 c1, u32 r1, u32 c2, u32 r2)
{
    const i32 corners[2][2] = { { i32(c1), i32(r2) }, { i32(c2), i32(r1) } };
    for (const auto& corner : corners) {
        path.column[1] = corner[0];
        path.row[1] = corner[1];
        path.column[2] = i32(c2);
        path.row[2] = i32(r2);
        if (TestPath(2))
            return true;
    }
    return false;
}

namespace {

// The places an end sees along one line through open places, the ring included: every place
// strictly between `low` and `high` except the end's own.
struct Reach {
    i32 low;
    i32 high;
    i32 from;
    bool Holds(i32 at) const { return low < at && at < high && at != from; }
};

template <class Open> Reach ReachAlong(i32 from, i32 count, Open open)
{
    Reach reach { from - 1, from + 1, from };
    while (reach.low >= 0 && open(reach.low))
        --reach.low;
    if (reach.low < 0)
        reach.low = -2;
    while (reach.high < count && open(reach.high))
        ++reach.high;
    if (reach.high >= count)
        reach.high = count + 1;
    return reach;
}

} // namespace

// A candidate's corners lie in what both ends see along their row (middle segment vertical) or
// their column (horizontal) exactly when its outer segments are clear, the test TestPath(3) makes
// walking them; so only the middle segment is walked, in the same order of candidates.
bool clRiversBoard::ThreeSegmentPath(u32 c1, u32 r1, u32 c2, u32 r2)
{
    path.column[3] = i32(c2);
    path.row[3] = i32(r2);
    const i32 columns = i32(gridColumns), rows = i32(gridRows);
    const Reach row1 = ReachAlong(i32(c1), columns, [&](i32 x) { return IsOpen(x, i32(r1)); });
    const Reach row2 = ReachAlong(i32(c2), columns, [&](i32 x) { return IsOpen(x, i32(r2)); });
    const Reach column1 = ReachAlong(i32(r1), rows, [&](i32 y) { return IsOpen(i32(c1), y); });
    const Reach column2 = ReachAlong(i32(r2), rows, [&](i32 y) { return IsOpen(i32(c2), y); });
    // Middle segment vertical at column x, or horizontal at row y.
    auto viaColumn = [&](i32 x) {
        path.segments = 3;
        path.column[1] = path.column[2] = x;
        path.row[1] = i32(r1);
        path.row[2] = i32(r2);
        return row1.Holds(x) && row2.Holds(x) && ColumnClear(x, i32(r1), i32(r2));
    };
    auto viaRow = [&](i32 y) {
        path.segments = 3;
        path.row[1] = path.row[2] = y;
        path.column[1] = i32(c1);
        path.column[2] = i32(c2);
        return column1.Holds(y) && column2.Holds(y) && RowClear(y, i32(c1), i32(c2));
    };
    const i32 left = i32(std::min(c1, c2)), right = i32(std::max(c1, c2));
    const i32 top = i32(std::min(r1, r2)), bottom = i32(std::max(r1, r2));
    for (i32 x = left + 1; x < right; ++x) {
        if (viaColumn(x))
            return true;
    }
    for (i32 y = top + 1; y < bottom; ++y) {
        if (viaRow(y))
            return true;
    }
    const i32 outerColumn = i32(gridColumns), outerRow = i32(gridRows);
    for (i32 k = 1;; ++k) {
        bool tried = false;
        if (left - k >= -1) {
            tried = true;
            if (viaColumn(left - k))
                return true;
        }
        if (right + k <= outerColumn) {
            tried = true;
            if (viaColumn(right + k))
                return true;
        }
        if (top - k >= -1) {
            tried = true;
            if (viaRow(top - k))
                return true;
        }
        if (bottom + k <= outerRow) {
            tried = true;
            if (viaRow(bottom + k))
                return true;
        }
        if (!tried)
            return false;
    }
}

bool clRiversBoard::FindPath(u32 c1, u32 r1, u32 c2, u32 r2, u32 layer)
{
    path.segments = 1;
    path.layer = layer < kRiversMaxLayers ? layer : 0;
    path.column[0] = i32(c1);
    path.row[0] = i32(r1);
    path.column[1] = i32(c2);
    path.row[1] = i32(r2);
    if (c1 >= gridColumns || c2 >= gridColumns || r1 >= gridRows || r2 >= gridRows || layer >= gridLayers)
        return false;
    bool found;
    if (c1 == c2)
        found = SameColumnPath(c1, r1, r2);
    else if (r1 == r2)
        found = SameRowPath(r1, c1, c2);
    else
        found = CornerPath(c1, r1, c2, r2) || ThreeSegmentPath(c1, r1, c2, r2);
    if (!found) {
        path.segments = 1;
        path.column[1] = i32(c2);
        path.row[1] = i32(r2);
    }
    return found;
}
