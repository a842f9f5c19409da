// Reads arbitrary bytes as a deal and a step list of one of the ten Four Rivers and Wall games and
// verifies it as a saved game would be. A list that verifies must replay to the same position.
//
// Bytes: game (mod 10: Four Rivers variants 0-6, then the three Walls), tile-set type of the Walls,
// the deal number (u32, little-endian), the cursor rule (1: one past the steps, 2: half way, else at
// the end), then 4 bytes a step: kind mod 4 (0 pair, 1 marker, 2 from-only cell, 3 compound move)
// and three operands.
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/wall/clWallBoard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

clMoveList ReadSteps(const uint8_t* data, size_t size, uint8_t cursorRule)
{
    clMoveList moves;
    for (size_t at = 0; at + 4 <= size && moves.count < 600; at += 4) {
        const uint8_t* b = data + at;
        clMove from, to;
        switch (b[0] % 4) {
        case 0:
            moves.PushPair(b[1] | u32(b[3] & 0x3) << 8, b[2] | u32(b[3] & 0xC) << 6);
            break;
        case 1:
            moves.PushMarker();
            break;
        case 2:
            from.SetCell(b[1], b[2], b[3]);
            moves.PushFrom(&from);
            break;
        default:
            from.SetCell(b[1], b[2], b[3]);
            to.SetCell(b[2], b[1], 0);
            moves.PushMove(b[1], &from, &to);
            break;
        }
    }
    if (cursorRule == 1)
        moves.cursor = moves.count + 1;
    else if (cursorRule == 2)
        moves.cursor = moves.count / 2;
    return moves;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 7)
        return 0;
    const u32 game = data[0] % 10;
    const i32 tileSetType = data[1] == kWallShortTileSet ? kWallShortTileSet : 0;
    u32 deal;
    std::memcpy(&deal, data + 2, sizeof deal);
    const clMoveList moves = ReadSteps(data + 7, size - 7, data[6]);
    if (game < kRiversVariantCount) {
        clRiversBoard verified(kRiversVariants[game]);
        if (verified.Verify(deal, moves)) {
            // The rebuild keeps the dealt layout and replays the steps on it.
            clRiversBoard replayed = verified;
            replayed.RebuildTo(deal, moves);
            if (replayed.Dump() != verified.Dump())
                std::abort();
        }
    } else {
        const clWallVariant& variant = kWallVariants[game - kRiversVariantCount];
        clWallBoard verified(variant);
        clWallBoard replayed(variant);
        if (verified.Verify(deal, tileSetType, moves)) {
            replayed.RebuildTo(deal, tileSetType, moves);
            if (replayed.Dump() != verified.Dump())
                std::abort();
        }
    }
    return 0;
}
