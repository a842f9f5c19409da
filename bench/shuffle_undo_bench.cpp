// One Undo of the last shuffle at the end of a long history, in the real program offscreen: a
// saved game of n shuffles from the deal handed to the open game, then Undo timed from the call
// to the end of the frame it draws (goal: at most 50 ms at a million and at 17 million shuffles;
// the bench ends with an error when a case is over it). Beside it, the rebuild from the deal that
// the Undo once was: the same history replayed on a board to one shuffle before its end.
#include "MoveFrames.h"

#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "games/matching/clLayout.h"
#include "games/matching/clMatchReplay.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"

#include <QElapsedTimer>

#include <cstdio>
#include <string>

namespace {

constexpr double kGoalMs = 50;
constexpr u32 kMillion = 1000000;

clMoveList Shuffles(u32 n)
{
    clMoveList moves;
    moves.Reserve(n);
    for (u32 i = 0; i < n; ++i)
        moves.PushMarker();
    return moves;
}

// The saved game of n shuffles from deal 1 of the game, in the bench's home.
std::string ShufflesFile(const char* game, u32 n)
{
    const std::string path = QDir::tempPath().toStdString() + "/undo-bench-" + std::to_string(n) + ".vozk";
    const clSavedGameHeader header { .name = game, .number = 1, .time = 50, .winnable = false };
    return WriteSavedGame(path.c_str(), header, Shuffles(n)) ? path : std::string();
}

// The game started from the list with the file handed over; Undo and Redo of its last shuffle.
void UndoLastShuffle(benchmark::State& state, const char* game)
{
    MoveFrames::Program& program = MoveFrames::Program::Get();
    const u32 n = u32(state.range(0));
    const std::string file = ShufflesFile(game, n);
    if (file.empty() || !program.Started() || !program.Launch(game)) {
        state.SkipWithError("cannot start the game with its saved game");
        return;
    }
    gCurrentGame->OpenFile(file.c_str());
    MoveFrames::Settle();
    QFile::remove(QString::fromStdString(file));
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        gCurrentGame->Undo();
        QCoreApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        gCurrentGame->Redo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    // A case with an error shows no times: the worst one goes to the log beside it.
    std::fprintf(stderr, "%s %u shuffles: the slowest Undo took %.1f ms\n", game, n, worst);
    if (worst > kGoalMs)
        state.SkipWithError("an Undo of the last shuffle is over its 50 ms goal");
}
BENCHMARK_CAPTURE(UndoLastShuffle, Standard, "Standard")
    ->Arg(kMillion)
    ->Arg(17 * kMillion)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UndoLastShuffle, FourRivers, "Four Rivers")
    ->Arg(kMillion)
    ->Arg(17 * kMillion)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The baseline: the same history rebuilt from the deal to one shuffle before its end.
void RebuildFromDeal(benchmark::State& state, bool rivers)
{
    clMoveList moves = Shuffles(u32(state.range(0)));
    moves.Seek(moves.count - 1);
    clLayout layout;
    if (!rivers && (!layout.InitializeOffField() || !layout.LoadFileAlone("vozk.layout"))) {
        state.SkipWithError("cannot load vozk.layout");
        return;
    }
    clRiversBoard board(kRiversVariants[0]);
    board.Deal(1);
    for (auto _ : state) {
        if (rivers)
            board.RebuildTo(1, moves);
        else
            ReplayMatchSteps(layout, 1, false, moves, false);
    }
}
BENCHMARK_CAPTURE(RebuildFromDeal, Standard, false)
    ->Arg(kMillion)
    ->Arg(17 * kMillion)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RebuildFromDeal, FourRivers, true)
    ->Arg(kMillion)
    ->Arg(17 * kMillion)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
