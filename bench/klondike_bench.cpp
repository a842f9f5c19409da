// The Klondike rules' cost per frame: a hint deep in a game, a chain of automatic moves that
// carries the whole deck to the foundations, and the undo of a column move late in a long game,
// which deals again and replays the history. Each must stay well below the 16 ms of a frame.
#include "MoveFrames.h"

#include "framework/clMoveList.h"
#include "games/solitaire/common/clSolitaireSession.h"
#include "games/solitaire/klondike/clKlondikeRules.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const clKlondikeVariant& VariantOf(const benchmark::State& state)
{
    switch (state.range(0)) {
    case 1:
        return kLongKlondikeVariant;
    case 2:
        return kFreeKlondikeVariant;
    default:
        return kKlondikeVariant;
    }
}

void PlayHints(clSolitaireRules& rules, clMoveList& moves, u32 limit)
{
    clMoveStep step;
    while (moves.count < limit && rules.FindHint(&step)) {
        rules.ApplyMove(step);
        moves.Push(&step);
        while (moves.count < limit && rules.FindAutoMove(&step)) {
            rules.ApplyMove(step);
            moves.Push(&step);
        }
    }
}

void BM_KlondikeHintInPlay(benchmark::State& state)
{
    clKlondikeRules rules(VariantOf(state));
    DealNumber(rules, 1000);
    clMoveList moves;
    PlayHints(rules, moves, 200);
    clMoveStep step;
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.FindHint(&step));
    state.counters["steps"] = moves.count;
}
BENCHMARK(BM_KlondikeHintInPlay)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Every tile on the waste in the order the foundations take them, the first on top.
void LayForTheFoundations(clKlondikeRules& rules)
{
    static constexpr u32 kWinds[] = { 33, 30, 32, 31 };
    const u32 tileCount = rules.Info().tileCount;
    const u32 levels = tileCount / clFoundationGroups::kPiles;
    rules.faces.clear();
    for (u32 level = 0; level < levels; ++level) {
        for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
            const u32 group = pile / 4;
            const u32 slot = pile % 4;
            const u32 face = level == 0 ? 27 + group
                : level <= 9            ? group * 9 + level - 1
                : level == 10           ? kWinds[slot]
                                        : 34 + slot;
            rules.faces.push_back(face);
        }
    }
    rules.DealTiles();
    for (u32 column = 0; column < clKlondikeRules::kColumns; ++column)
        rules.counts[column] = 0;
    rules.piles.Clear();
    for (u32 tile = tileCount; tile-- > 0;) {
        rules.faceDown[tile] = false;
        rules.piles.PushWaste(u16(tile));
    }
}

void BM_KlondikeAutoMoveChain(benchmark::State& state)
{
    clKlondikeRules rules(VariantOf(state));
    u32 chain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LayForTheFoundations(rules);
        state.ResumeTiming();
        clMoveStep step;
        chain = 0;
        while (rules.FindAutoMove(&step)) {
            rules.ApplyMove(step);
            ++chain;
        }
    }
    state.counters["moves"] = chain;
    if (rules.Score() != rules.Info().tileCount)
        state.SkipWithError("the chain did not reach the foundations");
}
BENCHMARK(BM_KlondikeAutoMoveChain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::unique_ptr<clSolitaireRules> MakeKlondike()
{
    return std::make_unique<clKlondikeRules>(kKlondikeVariant);
}

// A game of 500 steps whose last one moves a column tile: its undo rebuilds the position.
void BM_KlondikeUndoColumnMoveAt500(benchmark::State& state)
{
    clSolitaireSession session(MakeKlondike);
    session.StartDeal(1000);
    clKlondikeRules scout(kKlondikeVariant);
    DealNumber(scout, 1000);
    PlayHints(scout, session.Moves(), 499);
    session.Replay();
    clMoveStep step;
    bool columnMove = false;
    for (u32 column = 0; column < clKlondikeRules::kColumns && !columnMove; ++column) {
        const u32 count = scout.ColumnCount(column);
        columnMove = count > 0
            && scout.FindAutoDestination(&step, scout.ColumnAt(column, count - 1),
                KlondikeColumnEntry(column, count - 1), gNextColumn);
    }
    if (!columnMove || !session.Play(step)) {
        state.SkipWithError("no column move after the playout");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.Undo());
        state.PauseTiming();
        session.Redo();
        state.ResumeTiming();
    }
    state.counters["steps"] = session.Moves().count;
}
BENCHMARK(BM_KlondikeUndoColumnMoveAt500)->Unit(benchmark::kMicrosecond);

// A move of the game in the real program with the frames its animations draw, then its undo.
void MoveAndItsFrames(benchmark::State& state, const char* game)
{
    MoveFrames::Run(state, game,
        {
            { "move", [] { gCurrentGame->Hint(); return true; } },
            { "undo", [] { gCurrentGame->Undo(); return true; } },
        });
}
BENCHMARK_CAPTURE(MoveAndItsFrames, Klondike, "RudUdize Klondike")->Unit(benchmark::kMillisecond)->Iterations(8);

// The window resized from 1600 x 1000 to 3840 x 2160 and back, each with its frame.
void ResizeAndItsFrame(benchmark::State& state, const char* game)
{
    MoveFrames::Run(state, game, MoveFrames::ResizeSteps());
}
BENCHMARK_CAPTURE(ResizeAndItsFrame, Klondike, "RudUdize Klondike")->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
