// The matching board's dealing cost. A winnable deal of the standard layout is made while the
// player waits and must stay well under one 16 ms frame; Great Plain is one of the two largest
// shipped layouts (288 tiles); the brick rows are where row tests without memoising grow
// exponentially; and shuffles repeat until a pair is free, most often on a board with only two
// free positions. The moves of the Standard game with their frames in the real program: picking
// a tile and dropping it again, Find Match, taking the pair it shows and the undo, each within
// one frame's work.
#include "MoveFrames.h"

#include "framework/clDisplay.h"
#include "games/matching/clLayout.h"
#include "games/matching/clMatch.h"
#include "library/core/clRandom.h"
#include "platform/Folders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<clLayout> Load(const std::string& path)
{
    auto board = std::make_unique<clLayout>();
    if (!board->Initialize() || !board->LoadFile(path.c_str()))
        return nullptr;
    return board;
}

void Generate(benchmark::State& state, const std::string& path)
{
    auto board = Load(path);
    if (!board) {
        state.SkipWithError(("cannot load " + path).c_str());
        return;
    }
    u32 deal = 0;
    u32 failures = 0;
    u32 incomplete = 0;
    for (auto _ : state) {
        gRandom.Seed(++deal);
        failures += !board->GenerateWinnable(true);
        incomplete += clLayout::LaidCount() != board->count;
    }
    state.counters["gave_up"] = failures;
    state.counters["incomplete"] = incomplete;
    state.counters["dead_ends_last"] = clLayout::DeadEnds();
}

void BM_GenerateWinnableStandard(benchmark::State& state)
{
    Generate(state, "vozk.layout");
}
BENCHMARK(BM_GenerateWinnableStandard)->Unit(benchmark::kMicrosecond);

void BM_GenerateWinnableGreatPlain(benchmark::State& state)
{
    Generate(state, "layouts/greatplain.layout");
}
BENCHMARK(BM_GenerateWinnableGreatPlain)->Unit(benchmark::kMicrosecond);

void BM_GenerateWinnableBrick(benchmark::State& state)
{
    Generate(state, std::string(TILVORA_FIXTURES_DIR) + "/matching/brick.layout");
}
BENCHMARK(BM_GenerateWinnableBrick)->Unit(benchmark::kMicrosecond);

// Deal 2147483647: the generator repeats one attempt until the dead ends let it keep a deal that
// lacks a few positions.
void BM_GenerateWinnableStandingStill(benchmark::State& state)
{
    auto board = Load("vozk.layout");
    if (!board) {
        state.SkipWithError("cannot load vozk.layout");
        return;
    }
    for (auto _ : state) {
        gRandom.Seed(2147483647);
        benchmark::DoNotOptimize(board->GenerateWinnable(true));
    }
    state.counters["dead_ends"] = clLayout::DeadEnds();
}
BENCHMARK(BM_GenerateWinnableStandingStill)->Unit(benchmark::kMillisecond);

void BM_ShuffleUntilPairStandard(benchmark::State& state)
{
    auto board = Load("vozk.layout");
    if (!board) {
        state.SkipWithError("cannot load vozk.layout");
        return;
    }
    gRandom.Seed(1);
    board->Deal();
    for (auto _ : state)
        benchmark::DoNotOptimize(board->ShuffleUntilPair());
}
BENCHMARK(BM_ShuffleUntilPairStandard)->Unit(benchmark::kMicrosecond);

// 144 tiles in one row: only the two ends are free, about one shuffle in 48 frees a pair.
void BM_ShuffleUntilPairTwoFree(benchmark::State& state)
{
    std::vector<clLayoutPosition> row;
    for (int i = 0; i < 144; ++i)
        row.push_back({ double(i), 0, 0 });
    const std::vector<u8> bytes = EncodeLayoutFile("Row", 0, BuildLayoutRecords(row));
    clLayout board;
    if (!board.Initialize() || !board.LoadFromBytes(bytes.data(), u32(bytes.size()))) {
        state.SkipWithError("cannot build the row");
        return;
    }
    gRandom.Seed(1);
    board.Deal();
    for (auto _ : state)
        benchmark::DoNotOptimize(board.ShuffleUntilPair());
}
BENCHMARK(BM_ShuffleUntilPairTwoFree)->Unit(benchmark::kMicrosecond);

// The centre of the first free tile of the running matching game, in play-field pixels.
bool FreeTileCentre(clPoint* point)
{
    auto* game = dynamic_cast<clMatch*>(gCurrentGame);
    if (!game || !game->board)
        return false;
    const clTileMetrics t = gDisplay.Tiles();
    for (u32 i = 0; i < game->board->count; ++i) {
        const clTilePiece* tile = game->board->GetTile(i);
        if (game->board->IsFree(tile)) {
            *point = clPoint(gDisplay.TileX(tile->column, tile->layer) + t.width / 2,
                gDisplay.TileY(tile->row, tile->layer) + t.height / 2);
            return true;
        }
    }
    return false;
}

bool Pick()
{
    clPoint point;
    if (!FreeTileCentre(&point))
        return false;
    gCurrentGame->MouseDown(&point);
    return true;
}

void BM_MoveAndItsFrames(benchmark::State& state)
{
    MoveFrames::Run(state, "Standard",
        {
            { "pick", Pick },
            { "drop", Pick },
            { "find", [] { gCurrentGame->Hint(); return true; } },
            { "take", [] { gCurrentGame->Accept(); return true; } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK(BM_MoveAndItsFrames)->Unit(benchmark::kMillisecond)->Iterations(8);

// The window resized from 1600 x 1000 to 3840 x 2160 and back, each with its frame.
void BM_ResizeAndItsFrame(benchmark::State& state)
{
    MoveFrames::Run(state, "Standard", MoveFrames::ResizeSteps());
}
BENCHMARK(BM_ResizeAndItsFrame)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
