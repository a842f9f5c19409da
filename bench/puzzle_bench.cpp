// The puzzle rules a player waits for: dealing a Four Rivers layout (about 70 rounds of joining
// every pair of a layer), counting the matches of a full layer after every move, the Hard Wall and
// Cumberland hints (a group search from every cell, 288 of them in three layers) and the Stones
// status after every placement (the rule tried on every cell). The join of one full layer by the
// sweep is measured against the search per pair it replaces. Then a move of each puzzle family in
// the real program with the frames its animations draw.
#include "MoveFrames.h"

#include "framework/clTileView.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/pelmanism/clPelmanism.h"
#include "games/puzzle/stones/clStones.h"
#include "games/puzzle/stones/clStonesBoard.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const clRiversVariant& Rivers(const char* key)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        if (std::strcmp(variant.key, key) == 0)
            return variant;
    }
    return kRiversVariants[0];
}

void RiversDeal(benchmark::State& state, const char* key)
{
    clRiversBoard board(Rivers(key));
    u32 deal = 1;
    for (auto _ : state) {
        board.Deal(deal);
        deal = deal * 7 + 13;
        benchmark::DoNotOptimize(board.matchCount);
    }
}
BENCHMARK_CAPTURE(RiversDeal, FourRivers, "fourrivers")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RiversDeal, FourDeep, "fourdeep")->Unit(benchmark::kMillisecond);

void FullLayer(clRiversBoard& board)
{
    board.Deal(500000);
}

void JoinFullLayerPerPair(benchmark::State& state)
{
    clRiversBoard board(Rivers("fourrivers"));
    FullLayer(board);
    const u32 cells = board.gridColumns * board.gridRows;
    for (auto _ : state) {
        u32 joined = 0;
        for (u32 i = 0; i < cells; ++i) {
            for (u32 j = i + 1; j < cells; ++j)
                joined += board.FindPath(i / 9, i % 9, j / 9, j % 9, 0) ? 1 : 0;
        }
        benchmark::DoNotOptimize(joined);
    }
}
BENCHMARK(JoinFullLayerPerPair)->Unit(benchmark::kMicrosecond);

void JoinFullLayerBySweep(benchmark::State& state)
{
    clRiversBoard board(Rivers("fourrivers"));
    FullLayer(board);
    const u32 cells = board.gridColumns * board.gridRows;
    bool joined[kRiversMaxColumns * kRiversMaxRows];
    for (auto _ : state) {
        u32 count = 0;
        for (u32 i = 0; i < cells; ++i) {
            board.JoinedCells(0, i, joined);
            for (u32 j = i + 1; j < cells; ++j)
                count += joined[j] ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(JoinFullLayerBySweep)->Unit(benchmark::kMicrosecond);

void CountMatchesFullLayer(benchmark::State& state)
{
    clRiversBoard board(Rivers("fourrivers"));
    FullLayer(board);
    for (auto _ : state) {
        board.CountMatches();
        benchmark::DoNotOptimize(board.matchCount);
    }
}
BENCHMARK(CountMatchesFullLayer)->Unit(benchmark::kMicrosecond);

void WallHint(benchmark::State& state, const clWallVariant* variant)
{
    clWallBoard board(*variant);
    board.Deal(500000, 0);
    for (auto _ : state) {
        clWallCell cell;
        u32 size = 0;
        benchmark::DoNotOptimize(board.Hint(&cell, &size));
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK_CAPTURE(WallHint, HardWall, &kWallVariants[1])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WallHint, Cumberland, &kWaterfallVariants[1])->Unit(benchmark::kMicrosecond);

// Half the stones placed, the current one tried on every empty cell.
void StonesCountStatus(benchmark::State& state)
{
    clStonesBoard board(kStonesVariants[3]);
    board.Deal(500000, 0);
    u32 columns[kStonesMaxColumns * kStonesMaxRows], rows[kStonesMaxColumns * kStonesMaxRows];
    while (board.score < board.stoneCount / 2 && board.Placements(columns, rows) > 0) {
        const clMoveStep step = board.Placement(columns[0], rows[0]);
        board.ApplyMove(&step);
        board.CountStatus();
    }
    for (auto _ : state) {
        board.CountStatus();
        benchmark::DoNotOptimize(board.placeCount);
    }
}
BENCHMARK(StonesCountStatus)->Unit(benchmark::kMicrosecond);

// A move of the game in the real program with the frames its animations draw: the pair Find
// Match shows, taken, then the undo; the Stones hint shows the places a tile may go.
void MoveAndItsFrames(benchmark::State& state, const char* game)
{
    MoveFrames::Run(state, game,
        {
            { "find", [] { gCurrentGame->Hint(); return true; } },
            { "take", [] { gCurrentGame->Accept(); return true; } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK_CAPTURE(MoveAndItsFrames, FourRivers, "Four Rivers")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(MoveAndItsFrames, GreatWall, "Great Wall")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(MoveAndItsFrames, HardWall, "Hard Wall")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(MoveAndItsFrames, Waterfall, "Waterfall")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(MoveAndItsFrames, WallPairs, "Wall Pairs")->Unit(benchmark::kMillisecond)->Iterations(8);

// A click in the middle of the tile, as the player clicks it.
bool ClickTile(clPuzzle& game, const clTilePiece& tile)
{
    clRect rect;
    if (!game.tileView || !game.tileView->TileRect(tile, &rect))
        return false;
    const clPoint point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    game.MouseDown(&point);
    return true;
}

// The first two face-down tiles that match: the pair a player who remembered it turns.
bool PelmanismPair(const clPelmanism& game, u32* a, u32* b)
{
    const clPelmanismBoard& board = game.board;
    for (u32 i = 0; i < board.tileCount; ++i) {
        for (u32 j = i + 1; j < board.tileCount && board.IsUntaken(i) && board.faceDown[i]; ++j) {
            if (board.IsUntaken(j) && board.faceDown[j]
                && clPelmanismBoard::FacesMatch(board.faces[i], board.faces[j])) {
                *a = i;
                *b = j;
                return true;
            }
        }
    }
    return false;
}

// Pelmanism: a tile turned, its match turned, the pair taken by the next click (beside the tiles),
// and the undo that brings it back face down.
void PelmanismMoveAndItsFrames(benchmark::State& state)
{
    static u32 first = 0, second = 0;
    auto game = [] { return dynamic_cast<clPelmanism*>(gCurrentGame); };
    MoveFrames::Run(state, "Pelmanism",
        {
            { "turn",
                [game] {
                    return game() && PelmanismPair(*game(), &first, &second)
                        && ClickTile(*game(), game()->tiles[first]);
                } },
            { "match", [game] { return game() && ClickTile(*game(), game()->tiles[second]); } },
            { "take",
                [game] {
                    const clPoint beside(2, 2);
                    if (game())
                        game()->MouseDown(&beside);
                    return game() && game()->board.matched > 0;
                } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK(PelmanismMoveAndItsFrames)->Unit(benchmark::kMillisecond)->Iterations(8);

// Stones: the hint shows where the current stone may go, a click places it on the first of those
// places, and the undo takes it back to the stock.
void StonesMoveAndItsFrames(benchmark::State& state)
{
    auto game = [] { return dynamic_cast<clStones*>(gCurrentGame); };
    MoveFrames::Run(state, "RudUdize Stones",
        {
            { "hint", [] { gCurrentGame->Hint(); return true; } },
            { "place",
                [game] {
                    if (!game() || game()->markerCount == 0)
                        return false;
                    const u32 placed = game()->moves->cursor;
                    ClickTile(*game(), game()->markers[0]);
                    return game()->moves->cursor == placed + 1;
                } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK(StonesMoveAndItsFrames)->Unit(benchmark::kMillisecond)->Iterations(8);

// The window resized from 1600 x 1000 to 3840 x 2160 and back, each with its frame.
void ResizeAndItsFrame(benchmark::State& state, const char* game)
{
    MoveFrames::Run(state, game, MoveFrames::ResizeSteps());
}
BENCHMARK_CAPTURE(ResizeAndItsFrame, FourRivers, "Four Rivers")->Unit(benchmark::kMillisecond)->Iterations(4);

void StonesHintAndItsFrames(benchmark::State& state)
{
    MoveFrames::Run(state, "RudUdize Stones", { { "hint", [] { gCurrentGame->Hint(); return true; } } });
}
BENCHMARK(StonesHintAndItsFrames)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
