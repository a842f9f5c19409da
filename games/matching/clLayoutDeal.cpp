// The face table, the plain deal and the shuffles. The order of the draws from gRandom (for the
// shuffles its copy the deal leaves) is part of every deal number's meaning: changing it changes
// every deal.
#include "games/matching/clLayout.h"

#include "library/core/clRandom.h"

#include <array>
#include <utility>

u32 gFaceTable[kMaxLayoutTiles];

namespace {

constexpr u32 kSetSize = 144;
constexpr u32 kFirstFlowerEntry = 136;
constexpr u32 kFirstSeasonEntry = 140;

void FillTemplate(u32* set)
{
    for (u32 face = 0; face < kFirstFlower; ++face) {
        for (u32 k = 0; k < 4; ++k)
            set[4 * face + k] = face;
    }
    for (u32 k = 0; k < 8; ++k)
        set[kFirstFlowerEntry + k] = kFirstFlower + k;
}

void ShuffleFour(u32* four)
{
    for (i32 i = 3; i >= 0; --i)
        std::swap(four[i], four[gRandom.Next(0, i + 1)]);
}

// Pairs move as units, so entries 2m and 2m + 1 always match.
void ShuffleCopy(u32* set)
{
    ShuffleFour(set + kFirstFlowerEntry);
    ShuffleFour(set + kFirstSeasonEntry);
    for (i32 i = 72; i >= 1; --i) {
        const i32 j = gRandom.Next(0, i);
        std::swap(set[2 * i - 2], set[2 * j]);
        std::swap(set[2 * i - 1], set[2 * j + 1]);
    }
}

} // namespace

void clLayout::BuildFaceTable()
{
    for (u32 k = 0; k < 4; ++k) {
        u32* set = gFaceTable + kSetSize * k;
        FillTemplate(set);
        if (kSetSize * k < count)
            ShuffleCopy(set);
    }
}

void clLayout::Place(u32 position, u32 face)
{
    clTilePiece& tile = fTiles[position];
    tile.face = face;
    tile.present = true;
    tile.shade = ShadeFor(tile.layer);
}

void clLayout::Deal()
{
    BuildFaceTable();
    if (!fTiles)
        return;
    // An odd count leaves its last position undealt: a tile an earlier deal left there must go.
    for (u32 i = 0; i < kMaxLayoutTiles; ++i)
        fTiles[i].present = false;
    for (u32 i = 0; i < (count & ~1u); ++i) {
        Place(i, gFaceTable[i]);
        fTiles[i].highlight = 0;
    }
    shuffleRandom = gRandom;
}

void clLayout::Shuffle()
{
    if (!fTiles)
        return;
    u32 present[kMaxLayoutTiles];
    u32 faces[kMaxLayoutTiles];
    u32 n = 0;
    for (u32 i = 0; i < kMaxLayoutTiles; ++i) {
        if (fTiles[i].present) {
            present[n] = i;
            faces[n++] = fTiles[i].face;
        }
    }
    shuffleRandom.Permute(faces, n);
    for (u32 k = 0; k < n; ++k)
        fTiles[present[k]].face = faces[k];
}

bool clLayout::ShuffleUntilPair(u32 times)
{
    if (!fTiles || !CanPairBecomeFree())
        return false;
    // A shuffle moves faces alone, so which tiles are present and which of them are free is found
    // once for the whole run: a replayed history of a million shuffles costs the draws and little
    // else. The draws, and the faces they give, are Shuffle's and NoMoves' exactly.
    u32 present[kMaxLayoutTiles];
    u32 faces[kMaxLayoutTiles];
    u32 freeSlots[kMaxLayoutTiles];
    u32 n = 0;
    u32 frees = 0;
    for (u32 i = 0; i < kMaxLayoutTiles; ++i) {
        if (!fTiles[i].present)
            continue;
        if (i < count && !IsBlocked(&fTiles[i]))
            freeSlots[frees++] = n;
        present[n] = i;
        faces[n++] = fTiles[i].face;
    }
    const auto noMoves = [&] {
        std::array<bool, kMatchClassCount> seen {};
        for (u32 k = 0; k < frees; ++k) {
            bool& mark = seen[FaceMatchClass(faces[freeSlots[k]])];
            if (mark)
                return false;
            mark = true;
        }
        return true;
    };
    for (u32 t = 0; t < times; ++t) {
        u32 shuffles = 0;
        do {
            shuffleRandom.Permute(faces, n);
        } while (noMoves() && ++shuffles < kMaxShuffles);
    }
    for (u32 k = 0; k < n; ++k)
        fTiles[present[k]].face = faces[k];
    return true;
}

void DealPlain(clLayout& board)
{
    board.Deal();
    if (!board.ShuffleUntilPair())
        board.Shuffle();
}

bool DealNumber(clLayout& board, u32 number, bool winnable)
{
    board.checkpoints.Clear();
    board.checkpointsDeal = number;
    board.checkpointsWinnable = winnable;
    gRandom.Seed(number);
    if (winnable) {
        if (board.GenerateWinnable(true)) {
            board.shuffleRandom = gRandom;
            return true;
        }
        gRandom.Seed(number);
    }
    DealPlain(board);
    return false;
}
