// A long saved game opened in the real program (offscreen), the two ways a player opens one, side
// by side in every iteration: handed over from the list (a file manager or a second start) and
// resumed from the list (the same file as the game's autosave). The hand-over checks the file by
// its game's rules before the list is let go and the game takes what that check played, so it
// costs at most 1.1 times the resume (CPU of the process, the game's start included), and a file
// of 17 million shuffles opens either way within 10 s with at most 1 GB resident. The bench ends
// with an error when a ratio or a bound is over its goal.
#include "MoveFrames.h"
#include "ReplaySteps.h"

#include "framework/clSavedGame.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "library/core/clDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

using MoveFrames::ProcessCpuMs;
using MoveFrames::Settle;

constexpr double kHandOverRatio = 1.1;
constexpr double kLongestOpenMs = 10000;
constexpr double kMostResidentMb = 1024;

// The game as the list names it, its autosave key, and its history of n steps.
struct Opened {
    const char* game;
    const char* key;
    bool (*steps)(u32 n, clMoveList& moves);
};

bool Shuffles(u32 n, clMoveList& moves)
{
    ReplaySteps::Markers(moves, n);
    return true;
}

bool FreeCellMoves(u32 n, clMoveList& moves)
{
    const clSolitaireRulesEntry* entry = FindSolitaireRules("freecell");
    if (!entry)
        return false;
    const auto rules = entry->make();
    return ReplaySteps::ThereAndBack(*rules, 1, n, moves);
}

const Opened kStandard { "Standard", "Standard", Shuffles };
const Opened kFourRivers { "Four Rivers", "fourrivers", Shuffles };
const Opened kFreeCell { "RudUdize FreeCell", "freecell", FreeCellMoves };

double ResidentMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

std::string AutosavePath(const char* key)
{
    char path[1024] = "";
    clDataFile::ResolvePath(path, sizeof path, AutosaveFileName(key, false).c_str(), gSettings.player);
    QDir().mkpath(QFileInfo(QString::fromUtf8(path)).path());
    return path;
}

// Back to the list, the game's autosave gone; false when the list does not come back.
bool BackToList(const char* key)
{
    if (gCurrentGame && !gCurrentGame->IsGameList()) {
        gInterface.CloseGame(false);
        Settle();
    }
    clGameList::DeleteRetiredLists();
    QFile::remove(QString::fromStdString(AutosavePath(key)));
    return gCurrentGame && gCurrentGame->IsGameList();
}

bool GameOpen(const char* game)
{
    return gCurrentGame && !gCurrentGame->IsGameList() && std::strcmp(gSettings.currentGame, game) == 0;
}

// CPU milliseconds from the call to the game on the board, its start included; -1 when it did not open.
template <class Open> double TimeOpen(const char* game, Open open)
{
    MoveFrames::CloseModals();
    const double before = ProcessCpuMs();
    open();
    Settle();
    const double spent = ProcessCpuMs() - before;
    return GameOpen(game) ? spent : -1;
}

void HandOverAgainstResume(benchmark::State& state, const Opened& opened)
{
    MoveFrames::Program& program = MoveFrames::Program::Get();
    if (!program.Started()) {
        state.SkipWithError("the program did not start");
        return;
    }
    const u32 n = u32(state.range(0));
    const QTemporaryDir folder;
    const std::string file = (folder.path() + QStringLiteral("/long.vozk")).toStdString();
    {
        clMoveList moves;
        if (!opened.steps(n, moves)
            || !WriteSavedGame(
                file.c_str(), { .name = opened.game, .number = 1, .winnable = false }, moves)) {
            state.SkipWithError("the saved game could not be written");
            return;
        }
    }
    gSettings.autoSave = true;
    double resumed = 0;
    double handedOver = 0;
    for (auto _ : state) {
        if (!BackToList(opened.key)
            || !QFile::copy(QString::fromStdString(file), QString::fromStdString(AutosavePath(opened.key)))) {
            state.SkipWithError("the autosave could not be put in place");
            break;
        }
        const double resume = TimeOpen(opened.game, [&] { gCurrentGame->LaunchGame(opened.game); });
        if (!BackToList(opened.key)) {
            state.SkipWithError("the list did not come back");
            break;
        }
        const double handOver
            = TimeOpen(opened.game, [&] { gInterface.OpenFile(QString::fromStdString(file)); });
        if (resume < 0 || handOver < 0) {
            state.SkipWithError("the saved game did not open");
            break;
        }
        resumed += resume;
        handedOver += handOver;
        state.SetIterationTime(handOver / 1000);
    }
    BackToList(opened.key);
    gSettings.autoSave = false;
    if (state.iterations() == 0 || resumed <= 0)
        return;
    const double iterations = double(state.iterations());
    const double ratio = handedOver / resumed;
    state.counters["resume_ms"] = resumed / iterations;
    state.counters["handover_ms"] = handedOver / iterations;
    state.counters["ratio"] = ratio;
    state.counters["max_rss_MB"] = ResidentMb();
    std::fprintf(stderr, "%s, %u steps: resumed %.0f ms, handed over %.0f ms, %.0f MB resident\n",
        opened.game, n, resumed / iterations, handedOver / iterations, ResidentMb());
    char verdict[160];
    if (ratio > kHandOverRatio) {
        std::snprintf(verdict, sizeof verdict,
            "the hand-over costs %.2f times the resume (goal: at most %.1f)", ratio, kHandOverRatio);
        state.SkipWithError(verdict);
    } else if (n > 10'000'000
        && (resumed / iterations > kLongestOpenMs || handedOver / iterations > kLongestOpenMs)) {
        std::snprintf(verdict, sizeof verdict,
            "the file opens in %.0f ms resumed, %.0f ms handed over (goal: %.0f)", resumed / iterations,
            handedOver / iterations, kLongestOpenMs);
        state.SkipWithError(verdict);
    } else if (ResidentMb() > kMostResidentMb) {
        std::snprintf(
            verdict, sizeof verdict, "%.0f MB resident (goal: at most %.0f)", ResidentMb(), kMostResidentMb);
        state.SkipWithError(verdict);
    }
}

BENCHMARK_CAPTURE(HandOverAgainstResume, Standard, kStandard)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(HandOverAgainstResume, FourRivers, kFourRivers)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(HandOverAgainstResume, FreeCell, kFreeCell)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(HandOverAgainstResume, Standard, kStandard)
    ->Arg(17'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(HandOverAgainstResume, FourRivers, kFourRivers)
    ->Arg(17'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
