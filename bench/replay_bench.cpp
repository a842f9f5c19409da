// A long history replayed by its family's checked replay, as a saved game's load replays it: a
// million steps of any form must replay in well under a second in Release, so that a file of 17
// million opens within seconds. Shuffles are the costly form (each draws for every tile left), a
// move there and back the cheapest.
#include "ReplaySteps.h"

#include "framework/clMoveList.h"
#include "games/matching/clLayout.h"
#include "games/matching/clMatchReplay.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "games/solitaire/freecell/clFreeCellRules.h"
#include "library/core/clFolder.h"
#include "platform/Folders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace {

using ReplaySteps::Markers;

void Finish(benchmark::State& state, bool replayed)
{
    if (!replayed)
        state.SkipWithError("the history did not replay");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::unique_ptr<clLayout> Standard()
{
    auto board = std::make_unique<clLayout>();
    if (!board->Initialize() || !board->LoadFile("vozk.layout"))
        return nullptr;
    return board;
}

// Shuffles of the whole board from the deal: 144 tiles drawn for at every one.
void MatchShufflesFromDeal(benchmark::State& state)
{
    auto board = Standard();
    if (!board) {
        state.SkipWithError("cannot load vozk.layout");
        return;
    }
    clMoveList moves;
    Markers(moves, u32(state.range(0)));
    bool replayed = true;
    for (auto _ : state)
        replayed = ReplayMatchSteps(*board, 1, false, moves, true) && replayed;
    Finish(state, replayed);
}
BENCHMARK(MatchShufflesFromDeal)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The winnable deal's pairs but the last two, then the shuffles: the long file of the field.
void MatchShufflesNearEnd(benchmark::State& state)
{
    auto board = Standard();
    if (!board) {
        state.SkipWithError("cannot load vozk.layout");
        return;
    }
    DealNumber(*board, 1, true);
    clMoveList moves;
    for (u32 k = clLayout::LaidCount() / 2; k-- > 2;)
        moves.PushPair(clLayout::Laid(2 * k), clLayout::Laid(2 * k + 1));
    Markers(moves, u32(state.range(0)));
    bool replayed = true;
    for (auto _ : state)
        replayed = ReplayMatchSteps(*board, 1, true, moves, true) && replayed;
    Finish(state, replayed);
}
BENCHMARK(MatchShufflesNearEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void RiversShuffles(benchmark::State& state)
{
    clRiversBoard board(kRiversVariants[0]);
    clMoveList moves;
    Markers(moves, u32(state.range(0)));
    bool replayed = true;
    for (auto _ : state)
        replayed = board.Verify(1, moves) && replayed;
    Finish(state, replayed);
}
BENCHMARK(RiversShuffles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void WallShuffles(benchmark::State& state)
{
    clWallBoard board(kWallVariants[0]);
    clMoveList moves;
    Markers(moves, u32(state.range(0)));
    bool replayed = true;
    for (auto _ : state)
        replayed = board.Verify(1, 0, moves) && replayed;
    Finish(state, replayed);
}
BENCHMARK(WallShuffles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void FreeCellThereAndBack(benchmark::State& state)
{
    clFreeCellRules rules(kFreeCellVariant);
    clMoveList moves;
    if (!ReplaySteps::ThereAndBack(rules, 1, u32(state.range(0)), moves)) {
        state.SkipWithError("the deal offers no move that can be taken back");
        return;
    }
    bool replayed = true;
    for (auto _ : state)
        replayed = VerifySteps(rules, 1, moves).accepted && replayed;
    Finish(state, replayed);
}
BENCHMARK(FreeCellThereAndBack)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    clFolder resources;
    resources.Initialize(platform::ResourcesFolder().toUtf8().constData());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
