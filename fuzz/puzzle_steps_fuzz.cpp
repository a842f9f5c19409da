// Reads arbitrary bytes as a deal and a step list of one of the 23 puzzle games and verifies it as
// a saved game would be. A list that verifies must replay to the same position, and in the games
// that take steps back one at a time (Pelmanism, Stones) each undo must give the position of the
// shorter list.
//
// Bytes: game (mod 23: Four Rivers variants 0-6, the three Walls, Waterfall and Cumberland, Wall
// Pairs, the four Pelmanism games, the six Stones games), the tile-set type (3 the short set; the
// lowest bit is Pelmanism's keep option), the deal number (u32, little-endian; a number that can be
// dealt again is folded to one of 16, so that each deal is made once), the cursor rule (1:
// one past the steps, 2: half way, else at the end), then 4 bytes a step: kind mod 4 (0 pair, 1
// marker, 2 from-only cell, 3 compound move to a cell of the level in bits 2-3) and three operands.
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/pelmanism/clPelmanismBoard.h"
#include "games/puzzle/stones/clStonesBoard.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "games/puzzle/wallpairs/clWallPairsBoard.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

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
            // From a stock slot, or with the top bit from a cell.
            if (b[3] & 0x80)
                from.SetCell(b[1], b[2], b[3] & 0x3);
            else
                from.SetStock(b[3]);
            to.SetCell(b[1], b[2], (b[0] >> 2) & 0x3);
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

// Verified and replayed boards of one game must dump alike.
template <class Board, class... Deal>
void CheckReplay(Board& verified, Board& replayed, const clMoveList& moves, Deal... deal)
{
    if (!verified.Verify(deal..., moves))
        return;
    replayed.RebuildTo(deal..., moves);
    if (replayed.Dump() != verified.Dump())
        std::abort();
}

// Every step taken back from the end, one at a time, against the list replayed up to it.
template <class Board, class... Deal>
void CheckUndo(Board& verified, Board& replayed, clMoveList moves, Deal... deal)
{
    if (!verified.Verify(deal..., moves))
        return;
    while (const clMoveStep* step = moves.Undo()) {
        const clMoveStep undone = *step;
        verified.UndoMove(&undone);
        replayed.RebuildTo(deal..., moves);
        if constexpr (requires { verified.CountStatus(); })
            verified.CountStatus();
        if (replayed.Dump() != verified.Dump())
            std::abort();
    }
}

// Dealing a Four Rivers board searches the paths of its whole layout and costs far more than
// checking a list of steps: each deal is made once and copied.
const clRiversBoard& DealtRivers(u32 game, u32 deal)
{
    static std::map<std::pair<u32, u32>, std::unique_ptr<clRiversBoard>> dealt;
    std::unique_ptr<clRiversBoard>& board = dealt[{ game, deal }];
    if (!board) {
        board = std::make_unique<clRiversBoard>(kRiversVariants[game]);
        board->Deal(deal);
    }
    return *board;
}

constexpr u32 kDeals = 16;

constexpr u32 kGames = kRiversVariantCount + kWallVariantCount + kWaterfallVariantCount + 1
    + kPelmanismVariantCount + kStonesVariantCount;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 7)
        return 0;
    u32 game = data[0] % kGames;
    const i32 tileSetType = data[1] == kWallShortTileSet ? kWallShortTileSet : 0;
    u32 deal;
    std::memcpy(&deal, data + 2, sizeof deal);
    if (CanVerifyPuzzleDeal(deal))
        deal = deal % kDeals + 1;
    const clMoveList moves = ReadSteps(data + 7, size - 7, data[6]);
    if (game < kRiversVariantCount) {
        if (!CanVerifyPuzzleDeal(deal)) {
            clRiversBoard refused(kRiversVariants[game]);
            if (refused.Verify(deal, moves))
                std::abort();
            return 0;
        }
        // Verify is the deal and the checked steps; the deal comes from the store.
        clRiversBoard verified = DealtRivers(game, deal);
        if (ApplyCheckedSteps(verified, moves)) {
            // The rebuild keeps the dealt layout and replays the steps on it.
            clRiversBoard replayed = verified;
            replayed.RebuildTo(deal, moves);
            if (replayed.Dump() != verified.Dump())
                std::abort();
        }
        return 0;
    }
    game -= kRiversVariantCount;
    if (game < kWallVariantCount + kWaterfallVariantCount) {
        const clWallVariant& variant
            = game < kWallVariantCount ? kWallVariants[game] : kWaterfallVariants[game - kWallVariantCount];
        clWallBoard verified(variant);
        clWallBoard replayed(variant);
        CheckReplay(verified, replayed, moves, deal, tileSetType);
        return 0;
    }
    game -= kWallVariantCount + kWaterfallVariantCount;
    if (game == 0) {
        clWallPairsBoard verified;
        clWallPairsBoard replayed;
        CheckReplay(verified, replayed, moves, deal, tileSetType);
        return 0;
    }
    game -= 1;
    if (game < kPelmanismVariantCount) {
        clPelmanismBoard verified(kPelmanismVariants[game]);
        clPelmanismBoard replayed(kPelmanismVariants[game]);
        verified.keep = replayed.keep = data[1] & 1;
        CheckReplay(verified, replayed, moves, deal);
        CheckUndo(verified, replayed, moves, deal);
        return 0;
    }
    game -= kPelmanismVariantCount;
    clStonesBoard verified(kStonesVariants[game]);
    clStonesBoard replayed(kStonesVariants[game]);
    CheckReplay(verified, replayed, moves, deal, tileSetType);
    CheckUndo(verified, replayed, moves, deal, tileSetType);
    return 0;
}
