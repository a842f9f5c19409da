// The Pyramid hint's cost per frame: nine hand tiles tried at all 81 places, twice over, when
// none fits; and a hint late in a played game, where upper levels are tried too. Each must stay
// well below the 16 ms of a frame.
#include "MoveFrames.h"

#include "framework/clMoveList.h"
#include "games/solitaire/pyramid/clPyramidRules.h"

#include <benchmark/benchmark.h>

namespace {

const clPyramidVariant& VariantOf(const benchmark::State& state)
{
    switch (state.range(0)) {
    case 1:
        return kPyramidCompleteVariant;
    case 2:
        return kContinuousPyramidVariant;
    case 3:
        return kEasyPyramidVariant;
    default:
        return kPyramidVariant;
    }
}

// A wind at the centre and a hand of 5c: under the one-way rule only a dragon would pair, and the
// hand holds none.
void BM_PyramidHintNothingFits(benchmark::State& state)
{
    clPyramidRules rules(kPyramidVariant);
    DealNumber(rules, 1);
    for (u16 tile : rules.hand)
        rules.faces[tile] = 22;
    rules.faces[rules.hand[0]] = 30;
    clMoveStep first;
    const clMove from = clPyramidRules::HandPlace(0);
    const clMove to = clPyramidRules::PyramidPlace(4, 4, 0);
    first.SetMove(rules.hand[0], &from, &to);
    rules.ApplyMove(first);
    rules.faces[rules.hand[0]] = 22;
    clMoveStep step;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.FindHint(&step));
}
BENCHMARK(BM_PyramidHintNothingFits)->Unit(benchmark::kMicrosecond);

void BM_PyramidHintInPlay(benchmark::State& state)
{
    clPyramidRules rules(VariantOf(state));
    DealNumber(rules, 1000);
    clMoveList moves;
    clMoveStep step;
    while (moves.count < 120 && rules.FindHint(&step)) {
        rules.ApplyMove(step);
        moves.Push(&step);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.FindHint(&step));
    state.counters["steps"] = moves.count;
}
BENCHMARK(BM_PyramidHintInPlay)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A move of the game in the real program with the frames its animations draw, then its undo.
void MoveAndItsFrames(benchmark::State& state, const char* game)
{
    MoveFrames::Run(state, game,
        {
            { "move", [] { gCurrentGame->Hint(); return true; } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK_CAPTURE(MoveAndItsFrames, Pyramid, "Pyramid of Wild Dragons")->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
