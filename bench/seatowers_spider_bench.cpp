// The Sea Towers and Spider rules' cost per frame: a hint deep in a game, and Spider's undo,
// which deals again and replays the whole history. Each must stay well below the 16 ms of a
// frame (a hint below 1 ms).
#include "MoveFrames.h"

#include "framework/clMoveList.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clSolitaireSession.h"
#include "games/solitaire/seatowers/clSeaTowersRules.h"
#include "games/solitaire/spider/clSpiderRules.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const char* KeyOf(const benchmark::State& state)
{
    static const char* const kKeys[] = { "seatowers", "seacell", "spider", "longspider" };
    return kKeys[state.range(0)];
}

// Hints, each followed by its automatic moves; a Spider game deals from the reserve when the
// hint has nothing.
void Play(clSolitaireRules& rules, clMoveList& moves, u32 limit)
{
    auto* spider = dynamic_cast<clSpiderRules*>(&rules);
    clMoveStep step;
    while (moves.count < limit) {
        if (!rules.FindHint(&step) && !(spider && spider->BuildReserveDeal(&step) && spider->IsLegal(step)))
            break;
        rules.ApplyMove(step);
        moves.Push(&step);
        while (moves.count < limit && rules.FindAutoMove(&step)) {
            rules.ApplyMove(step);
            moves.Push(&step);
        }
    }
}

void BM_HintInPlay(benchmark::State& state)
{
    auto rules = FindSolitaireRules(KeyOf(state))->make();
    DealNumber(*rules, 1000);
    clMoveList moves;
    Play(*rules, moves, 150);
    clMoveStep step;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules->FindHint(&step));
    state.counters["steps"] = moves.count;
}
BENCHMARK(BM_HintInPlay)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Every Long Spider tile face up in twelve columns of twelve, dealt from a shuffled deck: the
// hint walks every tile of every column against every column.
void BM_SpiderHintOnLongColumns(benchmark::State& state)
{
    clSpiderRules rules(kLongSpiderVariant);
    DealNumber(rules, 1000);
    for (auto& column : rules.columns)
        std::fill(std::begin(column), std::end(column), kNoTile);
    std::fill(std::begin(rules.faceDown), std::end(rules.faceDown), false);
    rules.reserveCount = 0;
    const u32 total = u32(rules.faces.size());
    for (u32 k = 0; k < clSpiderRules::kColumns; ++k) {
        rules.counts[k] = 0;
        for (u32 tile = k; tile < total; tile += clSpiderRules::kColumns)
            rules.columns[k][rules.counts[k]++] = u16(tile);
    }
    clMoveStep step;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.FindHint(&step));
}
BENCHMARK(BM_SpiderHintOnLongColumns)->Unit(benchmark::kMicrosecond);

// The undo of the last step of a 500-step history rebuilds the position from the deal.
void BM_SpiderUndoAt500(benchmark::State& state)
{
    clSolitaireSession session(FindSolitaireRules("spider")->make);
    session.StartDeal(1000);
    auto scout = FindSolitaireRules("spider")->make();
    DealNumber(*scout, 1000);
    Play(*scout, session.Moves(), 500);
    session.Replay();
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.Undo());
        state.PauseTiming();
        session.Redo();
        state.ResumeTiming();
    }
    state.counters["steps"] = session.Moves().count;
}
BENCHMARK(BM_SpiderUndoAt500)->Unit(benchmark::kMicrosecond);

// A move of the game in the real program with the frames its animations draw, then its undo.
void MoveAndItsFrames(benchmark::State& state, const char* game)
{
    MoveFrames::Run(state, game,
        {
            { "move", [] { gCurrentGame->Hint(); return true; } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK_CAPTURE(MoveAndItsFrames, SeaTowers, "Sea Towers")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(MoveAndItsFrames, Spider, "RudUdize Spider")->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
