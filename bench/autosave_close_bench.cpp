// The Close of a game resumed from its autosave and left untouched, in the real program offscreen:
// FreeCell with a history of n moves (one move there and back), handed over and closed once (the
// autosave written), then started from the list again and closed at once. That second Close must
// not write the file again: goal at most 100 ms at 17 million moves, where the write takes
// seconds (the bench ends with an error when over it). Beside it, the write of the same autosave.
#include "MoveFrames.h"

#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "games/solitaire/freecell/clFreeCellRules.h"
#include "library/core/clDataFile.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kGoalMs = 100;
constexpr u32 kMillion = 1000000;

// n moves of deal 1: its first move that a move straight after takes back, and that move, in turn.
bool ThereAndBack(u32 n, clMoveList* moves)
{
    clFreeCellRules rules(kFreeCellVariant);
    DealNumber(rules, 1);
    std::vector<clMoveStep> steps;
    rules.ListMoves(steps);
    const u64 dealt = rules.PositionKey();
    for (const clMoveStep& there : steps) {
        rules.ApplyMove(there);
        std::vector<clMoveStep> returns;
        rules.ListMoves(returns);
        for (const clMoveStep& back : returns) {
            rules.ApplyMove(back);
            const bool restored = rules.PositionKey() == dealt;
            rules.UndoMove(back);
            if (!restored)
                continue;
            if (!moves->Reserve(n))
                return false;
            for (u32 i = 0; i < n; ++i)
                moves->Push(i % 2 ? &back : &there);
            return true;
        }
        rules.UndoMove(there);
    }
    return false;
}

std::string FreeCellFile(u32 n, const clMoveList& moves)
{
    const std::string path = QDir::tempPath().toStdString() + "/close-bench-" + std::to_string(n) + ".vozk";
    return WriteSavedGame(path.c_str(), { .name = kFreeCellVariant.info.name, .number = 1, .time = 50, .winnable = false }, moves)
        ? path
        : std::string();
}

void CloseUntouched(benchmark::State& state)
{
    const u32 n = u32(state.range(0));
    clMoveList moves;
    MoveFrames::Program& program = MoveFrames::Program::Get();
    const std::string file = ThereAndBack(n, &moves) ? FreeCellFile(n, moves) : std::string();
    gSettings.autoSave = true;
    if (file.empty() || !program.Started() || !program.Launch(kFreeCellVariant.info.key)) {
        state.SkipWithError("cannot start FreeCell with its saved game");
        return;
    }
    gCurrentGame->OpenFile(file.c_str());
    MoveFrames::Settle();
    QFile::remove(QString::fromStdString(file));
    const std::string autosave = AutosaveFileName(kFreeCellVariant.info.key, false);
    clDataFile::Delete(autosave.c_str(), gSettings.player);
    double worst = 0;
    for (auto _ : state) {
        // Closed once after the hand-over, and after every Close timed: then opened from the list.
        state.PauseTiming();
        gInterface.CloseGame(false);
        MoveFrames::Settle();
        const bool kept = clDataFile::Exists(autosave.c_str(), gSettings.player);
        const bool resumed = program.Launch(kFreeCellVariant.info.key);
        state.ResumeTiming();
        if (!kept || !resumed) {
            state.SkipWithError("FreeCell kept no autosave, or does not start again");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        gInterface.CloseGame(false);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        MoveFrames::Settle();
        program.Launch(kFreeCellVariant.info.key);
        state.ResumeTiming();
    }
    gSettings.autoSave = false;
    state.counters["worst_ms"] = worst;
    std::fprintf(stderr, "FreeCell %u moves: the slowest Close of the untouched game took %.1f ms\n", n, worst);
    if (worst > kGoalMs)
        state.SkipWithError("a Close of the untouched game is over its 100 ms goal");
}
BENCHMARK(CloseUntouched)->Arg(kMillion)->Arg(17 * kMillion)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The baseline: the autosave written again, as every Close once did.
void WriteAutosave(benchmark::State& state)
{
    const u32 n = u32(state.range(0));
    clMoveList moves;
    if (!ThereAndBack(n, &moves)) {
        state.SkipWithError("the deal offers no move that can be taken back");
        return;
    }
    const std::string path = QDir::tempPath().toStdString() + "/close-bench-write.vozk";
    for (auto _ : state)
        WriteSavedGame(path.c_str(), { .name = kFreeCellVariant.info.name, .number = 1, .time = 50, .winnable = false }, moves);
    QFile::remove(QString::fromStdString(path));
}
BENCHMARK(WriteAutosave)->Arg(kMillion)->Arg(17 * kMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
