// The interface start-up (base game with the catalogue, default tile set and layout index,
// status bars, display, sounds, game table, the game list) with 300 layouts in the data folder
// (goal: under 200 ms), and with none, 1000 and 10,000 beside it (goal: 1000 add at most
// 300 ms, and so do 10,000).
#include "framework/clGame.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clApplication.h"
#include "library/core/clDataFolder.h"
#include "platform/Folders.h"
#include "shell/GameMenu.h"
#include "shell/PlayField.h"
#include "shell/TilvoraEngine.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellSetup.h"
#include "shell/clShellWindows.h"

#include <QApplication>
#include <QMainWindow>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// The data folder holds exactly this many copies of a shipped layout.
void FillDataFolder(int layouts)
{
    char folder[1024] = {};
    GetDataFolderPath(folder, sizeof folder, nullptr);
    QDir data(QString::fromUtf8(folder));
    for (const QString& name : data.entryList({ QStringLiteral("bench*.layout") }, QDir::Files))
        data.remove(name);
    const QString source = platform::ResourcesFolder() + QStringLiteral("/layouts/harbour.layout");
    for (int i = 0; i < layouts; ++i)
        QFile::copy(source, data.filePath(QStringLiteral("bench%1.layout").arg(i)));
}

void InterfaceInitialize(benchmark::State& state)
{
    FillDataFolder(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<TilvoraEngine>();
        engine->LoadResources();
        gEngine = engine.get();
        gMainWindow.Initialize(engine->window->Window());
        gPlayWindow.Initialize(engine->screen->Window());
        InstallShellServices([](clGameServices& services) {
            services.buildLayoutIndex = [] { return BuildLayoutIndex(); };
            services.freeLayoutIndex = [] { FreeLayoutIndex(); };
        });
        state.ResumeTiming();
        const bool started = gInterface.Initialize();
        state.PauseTiming();
        if (!started)
            state.SkipWithError("the interface did not start");
        state.counters["layouts"] = double(GetLayoutCount());
        gInterface.CloseGame(true);
        gInterface.Terminate();
        engine.reset();
        ReleaseShellQtObjects();
        state.ResumeTiming();
    }
}
BENCHMARK(InterfaceInitialize)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(300)->Arg(0)->Arg(1000)->Arg(10000);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    gSettings.SetNameAsker([](char* name, u32 length) {
        std::strncpy(name, "Bench", length - 1);
        return true;
    });
    if (!gApplication.Startup(argv[0]))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
