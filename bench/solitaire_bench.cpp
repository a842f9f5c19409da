// The solitaire rules' cost per frame: a hint, a whole chain of automatic moves and the
// verification of a 1,000-step history must each stay well below the 16 ms of a 60 Hz frame (a
// hint below 1 ms).
#include "MoveFrames.h"

#include "framework/clMoveList.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "games/solitaire/freecell/clFreeCellRules.h"

#include <benchmark/benchmark.h>

namespace {

const clFreeCellVariant& VariantOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? kFreeCellVariant : kLongFreeCellVariant;
}

// Hints played from a deal, each followed by its automatic moves.
clMoveList PlayHints(clSolitaireRules& rules, u32 number, u32 limit)
{
    clMoveList moves;
    DealNumber(rules, number);
    clMoveStep step;
    while (moves.count < limit && rules.FindHint(&step)) {
        rules.ApplyMove(step);
        moves.Push(&step);
        while (moves.count < limit && rules.FindAutoMove(&step)) {
            rules.ApplyMove(step);
            moves.Push(&step);
        }
    }
    return moves;
}

void BM_HintAtTheDeal(benchmark::State& state)
{
    clFreeCellRules rules(VariantOf(state));
    DealNumber(rules, 1000);
    clMoveStep step;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.FindHint(&step));
}
BENCHMARK(BM_HintAtTheDeal)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Deep in a game the hint scans more levels and falls through more phases.
void BM_HintInPlay(benchmark::State& state)
{
    clFreeCellRules rules(VariantOf(state));
    const clMoveList moves = PlayHints(rules, 1000, 200);
    clMoveStep step;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.FindHint(&step));
    state.counters["steps"] = moves.count;
}
BENCHMARK(BM_HintInPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every tile laid so that the automatic moves carry the whole deck to the foundations: tiles in
// the order the foundations take them, the first ones at the ends of the columns.
void LayForTheFoundations(clFreeCellRules& rules, u32 tileCount)
{
    static constexpr u32 kWinds[] = { 33, 30, 32, 31 };
    rules.faces.clear();
    const u32 levels = tileCount / clFoundationGroups::kPiles;
    for (u32 level = 0; level < levels; ++level) {
        for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
            const u32 group = pile / 4;
            const u32 member = pile % 4;
            u32 face = level == 0 ? 27 + group
                : level <= 9      ? group * 9 + level - 1
                : level == 10     ? kWinds[member]
                                  : 38 + member;
            rules.faces.push_back(face);
        }
    }
    rules.DealTiles();
    for (auto& level : rules.tableau) {
        for (auto& column : level)
            std::fill(std::begin(column), std::end(column), kNoTile);
    }
    std::fill(std::begin(rules.freeCells), std::end(rules.freeCells), kNoTile);
    const u32 rows = rules.Rows();
    for (u32 k = 0; k < tileCount; ++k) {
        if (k < 16 * rows)
            rules.tableau[0][k % 16][rows - 1 - k / 16] = u16(k);
        else
            rules.freeCells[k - 16 * rows] = u16(k);
    }
}

void BM_AutoMoveChain(benchmark::State& state)
{
    clFreeCellRules rules(VariantOf(state));
    const u32 tileCount = rules.Info().tileCount;
    u32 chain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LayForTheFoundations(rules, tileCount);
        state.ResumeTiming();
        clMoveStep step;
        chain = 0;
        while (rules.FindAutoMove(&step)) {
            rules.ApplyMove(step);
            ++chain;
        }
    }
    state.counters["moves"] = chain;
    if (rules.Score() != tileCount)
        state.SkipWithError("the chain did not reach the foundations");
}
BENCHMARK(BM_AutoMoveChain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Verify1000Steps(benchmark::State& state)
{
    clFreeCellRules rules(VariantOf(state));
    clMoveList moves = PlayHints(rules, 1, 1000);
    state.counters["steps"] = moves.count;
    if (moves.count < 1000)
        state.SkipWithError("the playout stopped short of 1,000 steps");
    for (auto _ : state) {
        const clVerifyResult result = VerifySteps(rules, 1, moves);
        benchmark::DoNotOptimize(result.accepted);
    }
}
BENCHMARK(BM_Verify1000Steps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A move of the game in the real program with the frames its animations draw, then its undo.
void MoveAndItsFrames(benchmark::State& state, const char* game)
{
    MoveFrames::Run(state, game,
        {
            { "move", [] { gCurrentGame->Hint(); return true; } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK_CAPTURE(MoveAndItsFrames, FreeCell, "RudUdize FreeCell")->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
