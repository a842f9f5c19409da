// The Crazy Quilt hint's cost per press: on the full quilt just dealt, and at the end of a
// hint-driven game where every quilt tile is tried on every foundation and on the waste before
// the answer is none. Both must stay well below the 16 ms of a frame.
#include "MoveFrames.h"

#include "games/solitaire/crazyquilt/clCrazyQuiltRules.h"

#include <benchmark/benchmark.h>

namespace {

const clCrazyQuiltVariant& VariantOf(const benchmark::State& state)
{
    return state.range(0) ? kCarParkVariant : kCrazyQuiltVariant;
}

void BM_CrazyQuiltHintOnTheDeal(benchmark::State& state)
{
    clCrazyQuiltRules rules(VariantOf(state));
    DealNumber(rules, 1000);
    clMoveStep step;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.FindHint(&step));
}
BENCHMARK(BM_CrazyQuiltHintOnTheDeal)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CrazyQuiltHintWithNoneLeft(benchmark::State& state)
{
    clCrazyQuiltRules rules(VariantOf(state));
    DealNumber(rules, 1000);
    clMoveStep step;
    u32 steps = 0;
    while (rules.FindHint(&step)) {
        rules.ApplyMove(step);
        ++steps;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.FindHint(&step));
    state.counters["steps"] = steps;
    state.counters["score"] = rules.Score();
}
BENCHMARK(BM_CrazyQuiltHintWithNoneLeft)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A move of the game in the real program with the frames its animations draw, then its undo.
void MoveAndItsFrames(benchmark::State& state, const char* game)
{
    MoveFrames::Run(state, game,
        {
            { "move", [] { gCurrentGame->Hint(); return true; } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK_CAPTURE(MoveAndItsFrames, CrazyQuilt, "Crazy Quilt")->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
