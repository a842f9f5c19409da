// All cells one cell is joined to, at once. For cells that are not side by side FindPath tries every
// path of up to three straight segments through empty cells and the ring, so the answer is the set
// of occupied cells that rays turning at most twice at empty cells reach first; side by side cells
// keep FindPath, whose direct segment depends on the game.
#include "games/puzzle/fourrivers/clRiversBoard.h"

#include <cstring>

namespace {

constexpr i32 kSteps[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };

} // namespace

void clRiversBoard::JoinedCells(u32 layer, u32 cell, bool joined[])
{
    const i32 columns = i32(gridColumns), rows = i32(gridRows);
    const u32 perLayer = gridColumns * gridRows;
    std::memset(joined, 0, perLayer);
    // Ring coordinates: x from -1 to columns, y from -1 to rows.
    constexpr i32 kSpan = kRiversMaxColumns + 2;
    // The fewest segments that end at an empty place moving along an axis (0 across, 1 down).
    u8 reached[kSpan][kRiversMaxRows + 2][2];
    std::memset(reached, 0xFF, sizeof reached);
    struct Place {
        i32 x, y;
        u8 axis;
    };
    Place frontier[2][kSpan * (kRiversMaxRows + 2) * 2];
    u32 frontierSize[2] = { 0, 0 };
    auto occupied = [&](i32 x, i32 y) {
        return x >= 0 && y >= 0 && x < columns && y < rows && grid[layer][x][y] != kRiversNoTile;
    };
    auto walk = [&](i32 x, i32 y, u32 direction, u8 segments) {
        const u8 axis = direction < 2 ? 0 : 1;
        for (;;) {
            x += kSteps[direction][0];
            y += kSteps[direction][1];
            if (x < -1 || y < -1 || x > columns || y > rows)
                return;
            if (occupied(x, y)) {
                const u32 target = u32(x) * gridRows + u32(y);
                if (target != cell)
                    joined[target] = true;
                return;
            }
            u8& best = reached[x + 1][y + 1][axis];
            if (best <= segments)
                continue;
            best = segments;
            if (segments < 3)
                frontier[segments - 1][frontierSize[segments - 1]++] = { x, y, axis };
        }
    };
    const i32 sx = i32(cell / gridRows), sy = i32(cell % gridRows);
    for (u32 direction = 0; direction < 4; ++direction)
        walk(sx, sy, direction, 1);
    for (u8 segments = 2; segments <= 3; ++segments) {
        const u32 level = segments - 2u;
        for (u32 k = 0; k < frontierSize[level]; ++k) {
            const Place& place = frontier[level][k];
            // A turn: the other axis.
            const u32 first = place.axis == 0 ? 2 : 0;
            walk(place.x, place.y, first, segments);
            walk(place.x, place.y, first + 1, segments);
        }
    }
    // Side by side cells follow the game's rule for the direct segment.
    for (u32 direction = 0; direction < 4; ++direction) {
        const i32 x = sx + kSteps[direction][0], y = sy + kSteps[direction][1];
        if (occupied(x, y))
            joined[u32(x) * gridRows + u32(y)] = FindPath(u32(sx), u32(sy), u32(x), u32(y), layer);
    }
}
