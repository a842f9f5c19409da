// The Gaps rules' cost per frame: a hint, and a redeal played as the game plays it (the position
// dealt again from the number and the history, then redealt) with its undo by rebuilding, in a
// long game; each must stay well below the 16 ms of a 60 Hz frame.
#include "MoveFrames.h"

#include "framework/clMoveList.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/gaps/clGapsRules.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char* KeyOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? "simplegaps" : "compulsivegaps";
}

std::unique_ptr<clGapsRules> Make(const char* key)
{
    return std::unique_ptr<clGapsRules>(static_cast<clGapsRules*>(FindSolitaireRules(key)->make().release()));
}

// Hints from the deal and a redeal whenever none is left, while one is, up to `limit` steps;
// the last redeal is kept back for the benchmark.
clMoveList PlayOut(clGapsRules& rules, u32 number, u32 limit)
{
    clMoveList moves;
    DealNumber(rules, number);
    clMoveStep step;
    while (moves.count < limit) {
        if (!rules.FindHint(&step)) {
            if (rules.redeals + 1 >= rules.Variant().redealsAllowed)
                break;
            step = clGapsRules::RedealStep(rules.redeals);
        }
        rules.ApplyMove(step);
        moves.Push(&step);
    }
    return moves;
}

void BM_GapsHint(benchmark::State& state)
{
    auto rules = Make(KeyOf(state));
    const clMoveList moves = PlayOut(*rules, 1000, u32(state.range(1)));
    clMoveStep step;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules->FindHint(&step));
    state.counters["steps"] = moves.count;
}
BENCHMARK(BM_GapsHint)
    ->Args({ 0, 0 })
    ->Args({ 0, 300 })
    ->Args({ 1, 0 })
    ->Args({ 1, 300 })
    ->Unit(benchmark::kMicrosecond);

// The longest history of a few deals, its last redeal played on the rebuilt position and taken
// back by dealing again.
void BM_GapsRedealWithRebuild(benchmark::State& state)
{
    auto rules = Make(KeyOf(state));
    u32 best = 1;
    u32 longest = 0;
    for (u32 number = 1; number <= 20; ++number) {
        const u32 count = PlayOut(*rules, number, 300).count;
        if (count > longest) {
            longest = count;
            best = number;
        }
    }
    clMoveList moves = PlayOut(*rules, best, 300);
    const clMoveStep redeal = clGapsRules::RedealStep(rules->redeals);
    for (auto _ : state) {
        RebuildToCursor(*rules, best, moves);
        rules->ApplyMove(redeal);
        moves.Push(&redeal);
        moves.Undo();
        RebuildToCursor(*rules, best, moves);
        benchmark::DoNotOptimize(rules->Score());
    }
    state.counters["steps"] = moves.cursor;
}
BENCHMARK(BM_GapsRedealWithRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A move of the game in the real program with the frames its animations draw, then its undo.
void MoveAndItsFrames(benchmark::State& state, const char* game)
{
    MoveFrames::Run(state, game,
        {
            { "move", [] { gCurrentGame->Hint(); return true; } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK_CAPTURE(MoveAndItsFrames, Gaps, "RudUdize Gaps")->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
