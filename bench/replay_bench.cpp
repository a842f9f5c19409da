// A long history replayed by its family's checked replay, as a saved game's load replays it: a
// million steps of any form must replay in well under a second in Release, so that a file of 17
// million opens within seconds. Shuffles are the costly form (each draws for every tile left), a
// move there and back the cheapest.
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

void Markers(clMoveList& moves, u32 n)
{
    moves.Reserve(moves.count + n);
    for (u32 i = 0; i < n; ++i)
        moves.PushMarker();
}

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

// A legal move of the deal and the move that takes it back, found by the rules' own lists.
bool MoveThereAndBack(clSolitaireRules& rules, clMoveStep* there, clMoveStep* back)
{
    std::vector<clMoveStep> steps;
    rules.ListMoves(steps);
    const u64 dealt = rules.PositionKey();
    for (const clMoveStep& step : steps) {
        rules.ApplyMove(step);
        std::vector<clMoveStep> returns;
        rules.ListMoves(returns);
        for (const clMoveStep& candidate : returns) {
            rules.ApplyMove(candidate);
            const bool restored = rules.PositionKey() == dealt;
            rules.UndoMove(candidate);
            if (restored) {
                rules.UndoMove(step);
                *there = step;
                *back = candidate;
                return true;
            }
        }
        rules.UndoMove(step);
    }
    return false;
}

void FreeCellThereAndBack(benchmark::State& state)
{
    clFreeCellRules rules(kFreeCellVariant);
    DealNumber(rules, 1);
    clMoveStep there;
    clMoveStep back;
    if (!MoveThereAndBack(rules, &there, &back)) {
        state.SkipWithError("the deal offers no move that can be taken back");
        return;
    }
    clMoveList moves;
    moves.Reserve(u32(state.range(0)));
    for (u32 i = 0; i < u32(state.range(0)); ++i)
        moves.Push(i % 2 ? &back : &there);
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
