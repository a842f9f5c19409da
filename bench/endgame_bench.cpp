// The end-of-game windows' two costs that grow: one tick of the victory rain with all 288
// records out, drawn into its frame (goal: well under 16 ms), and the high-score overview's
// rows over the built-in games with a log of 2000 results each (it must stay linear in games).
#include "dialogs/clFinishedDialog.h"
#include "dialogs/clHighScoresDialog.h"
#include "framework/clDisplay.h"
#include "framework/clDisplayTiles.h"
#include "framework/clGameTable.h"
#include "framework/clRecordSettings.h"
#include "framework/clResult.h"
#include "framework/clResultsLog.h"
#include "framework/clSprite.h"
#include "framework/clTileSetList.h"
#include "framework/clTileView.h"
#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "platform/Animation.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"
#include "platform/Preferences.h"
#include "shell/clRecordHooks.h"
#include "shell/clSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Two benchmarks share one process and its globals, so each sets up what it needs and clears its
// hooks or sources at the end. RainTick builds a board view, steps the dialog until the rain is
// full, then times one step with one render. HighScoreRows fills a temporary data home with logs
// through ScoresFixture, then times a dialog being built, run and closed by a queued responder.
constexpr i32 kFieldWidth = 1000, kFieldHeight = 700;
constexpr const char* kPlayer = "Bench";

void RainTick(benchmark::State& state)
{
    // Declared before tiles, whose callback holds it by reference, so it is destroyed after tiles.
    clTileSetInfo entry;
    entry.Read("vozk.tiles");
    clDisplayTiles tiles([&entry] { return &entry; }, "vozk.symbol");
    clDisplayHooks hooks;
    hooks.settings = [] { return clDisplaySettings(); };
    hooks.windowContentSize = [](i32* w, i32* h) {
        *w = kFieldWidth;
        *h = kFieldHeight;
        return true;
    };
    hooks.scrollContentSize = hooks.windowContentSize;
    tiles.Install(hooks);
    gDisplay.SetHooks(hooks);
    gDisplay.Initialize();
    gDisplay.AttachLayers();
    gDisplay.SetBoardSize(15, 8, 5, 0);
    {
        // The inner block ends the dialog first, then the view it draws into, both before the
        // sprites and hooks are cleared.
        clTileView view;
        view.ShowBackground();
        clVictoryDialog dialog;
        dialog.SetSpriteGroup(&view);
        // Untimed steps, one for each rain tile, so no timed tick runs with a partly filled rain.
        for (u32 i = 0; i < clVictoryDialog::kRainTiles; ++i)
            dialog.AnimationStep();
        const clSize size = gDisplay.LayerSize();
        for (auto _ : state) {
            dialog.AnimationStep();
            const QImage frame
                = platform::RenderScene(gDisplay.Scene(), QRectF(0, 0, size.width, size.height));
            benchmark::DoNotOptimize(frame.constBits());
        }
    }
    RemoveAllSprites();
    // gDisplay outlives this function but tiles and entry do not, so it is left with empty hooks.
    gDisplay.SetHooks(clDisplayHooks());
}
BENCHMARK(RainTick)->Unit(benchmark::kMillisecond);

// A private data and preferences home; the first n games of the table get 2000 results each.
class ScoresFixture {
public:
    explicit ScoresFixture(u32 games)
    {
        qputenv("XDG_DATA_HOME", fHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", fHome.path().toUtf8());
        // The preferences object is shared by the whole process and must reread from the new home,
        // so this follows the two variables.
        platform::PreferencesDomain::Application().Reload();
        SetDataFolder("Tilvora");
        clDataFile::CreateFolders(kPlayer);
        std::snprintf(gSettings.player, sizeof gSettings.player, "%s", kPlayer);
        InstallRecordSettings();
        BuildGameTable();
        for (const clGameInfo& game : gGameTable) {
            if (fGames.size() == games)
                break;
            if (game.IsEditor())
                continue;
            // Keeps a pointer into gGameTable, so the table must not be rebuilt while the fixture
            // lives.
            fGames.push_back({ &game });
            const char* key = game.IsMatching() ? game.name.GetText() : game.key.GetText();
            for (u32 i = 1; i <= 2000; ++i) {
                clResult result;
                // Every third result is a win, 666 of 2000: i = 3 gives SetVictory(3, 144, 1003,
                // false), i = 4 gives SetLoss(4, 4, 2004, true).
                if (i % 3 == 0)
                    result.SetVictory(i, 144, 1000 + i, i % 2 == 0);
                else
                    result.SetLoss(i, i % 145, 2000 + i, i % 2 == 0);
                result.date = 7e8 + 600.0 * i;
                AppendResultToLog(key, kPlayer, false, result);
            }
        }
        // The source captures this and returns a copy of the list; the destructor must unset it
        // before fGames goes.
        SetHighScoreGameSource([this] { return fGames; });
    }
    ~ScoresFixture()
    {
        SetHighScoreGameSource(nullptr);
        SetRecordSettingsSource(nullptr);
    }

private:
    QTemporaryDir fHome;
    std::vector<clHighScoreGame> fGames;
};

// The whole run of the overview: its window, the rows of every game, closed at once.
void HighScoreRows(benchmark::State& state)
{
    const ScoresFixture fixture(u32(state.range(0)));
    u32 rows = 0;
    for (auto _ : state) {
        clHighScoresDialog dialog;
        // Queued before Run, which returns only once the window closes; the rows are counted while
        // the dialog is still open.
        platform::PushModalResponder([&](QWidget* window) {
            rows = dialog.RowCount();
            if (auto* done = window->findChild<QAbstractButton*>(QStringLiteral("done")))
                done->click();
        });
        dialog.Run();
    }
    state.counters["rows"] = rows;
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(HighScoreRows)
    ->Arg(7)
    ->Arg(14)
    ->Arg(28)
    ->Arg(55)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir::setCurrent(platform::ResourcesFolder());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
