// The deal of the Stones games: the faces and colours of the stones, in the draw order that makes
// a deal number reproducible, the stones that start on the grid and the stock.
#include "games/puzzle/stones/clStonesBoard.h"

#include "framework/clTilePiece.h"
#include "games/puzzle/clPuzzleRules.h"
#include "library/core/clRandom.h"

#include <cstring>
#include <utility>

bool clStonesBoard::SharesWithFirst(u32 stone, u32 count) const
{
    for (u32 k = 0; k < count; ++k) {
        if (faces[k] == faces[stone] || colours[k] == colours[stone])
            return true;
    }
    return false;
}

void clStonesBoard::BuildFaceDeck(i32 tileSetType)
{
    const u32 range = tileSetType == kStonesShortTileSet ? 36 : kFaceCount;
    u32 chosen[kStonesMaxGroups];
    auto taken = [&chosen](u32 face, u32 count) {
        for (u32 k = 0; k < count; ++k) {
            if (chosen[k] == face)
                return true;
        }
        return false;
    };
    for (u32 g = 0; g < groupCount; ++g)
        chosen[g] = DrawFreeFace(range, [&](u32 face) { return taken(face, g); });
    for (u32 g = 0; tileSetType == kStonesShortTileSet && g < groupCount; ++g) {
        if (chosen[g] == 35)
            chosen[g] = 38;
    }
    u32 id = 0;
    for (u32 colour = 1; colour <= groupCount; ++colour) {
        for (u32 k = 0; k < groupCount; ++k) {
            for (u32 twice = 0; twice < 2; ++twice, ++id) {
                faces[id] = chosen[k];
                colours[id] = colour;
            }
        }
    }
    for (u32 k = stoneCount; k >= 1; --k) {
        const u32 j = PuzzleDraw(k);
        std::swap(faces[k - 1], faces[j]);
        std::swap(colours[k - 1], colours[j]);
    }
    // The replacements come from a running position that starts at the last stone and only moves
    // down; reaching stone 0 takes stone 0.
    fixUpReachedZero = false;
    u32 position = stoneCount - 1;
    for (u32 i = 1; i < groupCount; ++i) {
        if (!SharesWithFirst(i, i))
            continue;
        while (position > 0 && SharesWithFirst(--position, i)) { }
        fixUpReachedZero |= position == 0;
        std::swap(faces[i], faces[position]);
        std::swap(colours[i], colours[position]);
    }
}

void clStonesBoard::LayOut()
{
    std::memset(grid, kStonesNone, sizeof grid);
    std::memset(stock, kStonesNone, sizeof stock);
    const u32 last = gridColumns - 1;
    const u32 bottom = gridRows - 1;
    const u32 cells[kStonesMaxGroups][2] = { { 0, 0 }, { last, 0 }, { 0, bottom }, { last, bottom },
        { groupCount == 5 ? 4u : 5u, 3 }, { 6, 4 } };
    for (u32 stone = 0; stone < groupCount; ++stone)
        grid[cells[stone][0]][cells[stone][1]] = u8(stone);
    u32 slot = 0;
    for (u32 stone = groupCount; stone < stoneCount; ++stone)
        stock[slot++] = u8(stone);
    stockIndex = slot - 1;
    currentStone = stock[stockIndex];
}

void clStonesBoard::Deal(u32 dealNumber, i32 tileSetType)
{
    number = dealNumber;
    gRandom.Seed(dealNumber);
    BuildFaceDeck(tileSetType);
    LayOut();
    CountStatus();
}
