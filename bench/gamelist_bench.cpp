// The game list's work on a keystroke in the search field (the rows of every group filtered
// again and the outline rearranged) over the 85 games the program ships and 500 or 10,000
// layouts, all with statistics; and the drawn preview of a 288-tile layout. Both must stay well
// under one 16 ms frame.
#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutFile.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clApplication.h"
#include "library/core/clDataFolder.h"
#include "library/core/clPrefKey.h"
#include "platform/Folders.h"
#include "shell/GameMenu.h"
#include "shell/PlayField.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameList.h"
#include "shell/clGameListGroups.h"
#include "shell/clInterface.h"
#include "shell/clLayoutPreview.h"
#include "shell/clSettings.h"
#include "shell/clShellSetup.h"
#include "shell/clShellWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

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

void StoreStatistics()
{
    for (u32 i = 0; i < gGameCount; ++i) {
        clPrefKey key;
        if (!gSettings.CreateGameKey(&key, gGameTable[i].name.GetText()))
            continue;
        key.SetInt("GamesPlayed", i32(i % 40 + 1));
        key.SetInt("GamesWon", i32(i % 7));
        key.SetInt("BestTime", i32(600 + i));
        key.SetInt("AverageTime", i32(900 + i));
        key.SetInt("LastTime", i32(7e8 + 3600 * i));
        key.SetInt("ClimbScore", i32(i * 10));
        key.SetInt("ClimbGames", i32(i % 3));
        key.SetInt("ClimbTime", i32(3000 + i));
        key.SetBool("Favorite", i % 5 == 0);
        key.Close();
    }
}

void FilterKeystroke(benchmark::State& state)
{
    FillDataFolder(int(state.range(0)));
    auto engine = std::make_unique<TilvoraEngine>();
    engine->LoadResources();
    gEngine = engine.get();
    gMainWindow.Initialize(engine->window->Window());
    gPlayWindow.Initialize(engine->screen->Window());
    InstallShellServices([](clGameServices& services) {
        services.buildLayoutIndex = [] { return BuildLayoutIndex(); };
        services.freeLayoutIndex = [] { FreeLayoutIndex(); };
    });
    if (!gInterface.Initialize() || !gCurrentGame || !gCurrentGame->IsGameList()) {
        state.SkipWithError("the game list did not start");
        return;
    }
    StoreStatistics();
    state.counters["games"] = double(gGameCount);
    const char* texts[] = { "h", "ha", "har", "ha" };
    u32 n = 0;
    auto* list = dynamic_cast<clGameList*>(gCurrentGame);
    for (auto _ : state) {
        SetGameFilter(texts[n++ % 4]);
        list->FilterChanged();
    }
    ClearGameFilter();
    gInterface.CloseGame(true);
    gInterface.Terminate();
    clGameList::DeleteRetiredLists();
    engine.reset();
    ReleaseShellQtObjects();
}
BENCHMARK(FilterKeystroke)->Unit(benchmark::kMillisecond)->Arg(500)->Arg(10000);

void PreviewOf288Tiles(benchmark::State& state)
{
    QTemporaryDir folder;
    std::vector<clLayoutPosition> positions;
    for (int level = 0; level < 4; ++level) {
        for (int row = 0; row < 8 - level; ++row) {
            for (int column = 0; column < 12 - level && positions.size() < 288; ++column)
                positions.push_back({ 2.0 * column + level, 2.0 * row + level, double(level) });
        }
    }
    while (positions.size() < 288)
        positions.push_back({ double(positions.size() % 12) * 2, 20, 0 });
    const QByteArray path = folder.filePath(QStringLiteral("big.layout")).toUtf8();
    if (!WriteLayoutFile(path.constData(), "Big", 0, positions)) {
        state.SkipWithError("no layout file");
        return;
    }
    QImage blank(44, 56, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    auto preview = clLayoutPreview::Initialize(nullptr, { 40, 52, 4, 4, blank });
    QImage picture(388, 212, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkGreen);
    preview->SetPicture(picture);
    for (auto _ : state) {
        preview->ShowLayout(path.constData());
        benchmark::DoNotOptimize(preview->Render());
    }
    state.counters["tiles"] = double(preview->TileFrames().size());
}
BENCHMARK(PreviewOf288Tiles)->Unit(benchmark::kMillisecond);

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
    SetLayoutCatalogue(LayoutIndexCatalogue());
    InstallGameFactories();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
