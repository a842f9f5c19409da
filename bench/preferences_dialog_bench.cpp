// The preferences' costly moments: the tile legend's redraw at the huge tile size (a frame is
// 16 ms), Apply to All Games over a player's game groups, and the Favorites page storing a
// change to each of that many games. The group counts are arguments, to show the cost grows
// linearly with the groups.
#include "dialogs/clLegend.h"
#include "dialogs/clPreferencePages.h"
#include "dialogs/clPreferencesDialog.h"
#include "framework/clDisplay.h"
#include "framework/clGameTable.h"
#include "library/core/clPrefKey.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"
#include "platform/Preferences.h"
#include "shell/clSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

namespace {

constexpr int kPlayers = 20;
constexpr int kOtherGames = 60;

std::array<clImage, 42> gFaces;

void UseFaces(i32 width, i32 height)
{
    for (clImage& face : gFaces) {
        face.Create(u32(width), u32(height));
        face.Fill(0xF0E8D0);
    }
    clDisplayHooks hooks;
    hooks.loadedTiles = [width, height] {
        clTileMetrics metrics;
        metrics.width = width;
        metrics.height = height;
        return metrics;
    };
    hooks.tilePicture = [](clTilePicture, u32 face) { return face < gFaces.size() ? &gFaces[face] : nullptr; };
    gDisplay.SetHooks(std::move(hooks));
}

std::string GameName(int g)
{
    return "Bench game " + std::to_string(g);
}

// The current player "Ann" with that many game groups, beside other players of 60 groups each:
// the store's size stays the same whatever the argument, so the cost per group shows.
void FillPlayers(int games, i64 background)
{
    for (int p = 0; p < kPlayers; ++p) {
        const std::string player = p == 0 ? "Ann" : "Player " + std::to_string(p);
        gSettings.CreatePlayer(player.c_str());
        gSettings.SetPlayer(player.c_str());
        for (int g = 0; g < (p == 0 ? games : kOtherGames); ++g) {
            clPrefKey key;
            gSettings.CreateGameKey(&key, GameName(g).c_str());
            key.SetLong("background", background);
            key.SetString("image", "vozk.png");
            key.SetBool("Favorite", false);
            key.Close();
        }
    }
    gSettings.SetPlayer("Ann");
}

void Forget()
{
    QDir folder = QFileInfo(platform::PreferencesDomain::ApplicationFilePath()).dir();
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
    platform::PreferencesDomain::Application().Reload();
}

void BM_LegendRedraw(benchmark::State& state)
{
    UseFaces(72, 96);
    clLegend legend;
    legend.Open();
    for (auto _ : state) {
        legend.Redraw();
        benchmark::DoNotOptimize(legend.Bitmap().width);
    }
}
BENCHMARK(BM_LegendRedraw)->Unit(benchmark::kMillisecond);

void BM_ApplyToAllGames(benchmark::State& state)
{
    const int games = int(state.range(0));
    Forget();
    FillPlayers(games, 3);
    for (auto _ : state) {
        ApplyGlobalBackgroundToAllGames();
        state.PauseTiming();
        for (int g = 0; g < games; ++g) {
            clPrefKey key;
            gSettings.CreateGameKey(&key, GameName(g).c_str());
            key.SetLong("background", 3);
            key.Close();
        }
        state.ResumeTiming();
    }
    state.counters["groups"] = games;
    state.counters["per group us"] = benchmark::Counter(
        games, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyToAllGames)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

// The Favorites page's OK with every bench game changed: only the accept is timed.
void BM_FavoritesStore(benchmark::State& state)
{
    const int games = int(state.range(0));
    Forget();
    FillPlayers(games, 0);
    const size_t builtIn = gGameTable.size();
    for (int g = 0; g < games; ++g) {
        clGameInfo entry;
        entry.Set(GameName(g).c_str(), 1, 0, true, nullptr);
        gGameTable.push_back(std::move(entry));
    }
    gGameCount = u32(gGameTable.size());
    QWidget parent;
    parent.resize(700, 500);
    parent.show();
    for (auto _ : state) {
        for (int g = 0; g < games; ++g) {
            clPrefKey key;
            gSettings.CreateGameKey(&key, GameName(g).c_str());
            key.SetBool("Favorite", false);
            key.Close();
        }
        std::chrono::duration<double> took {};
        platform::PushModalResponder([&](QWidget* window) {
            window->findChild<QTabWidget*>(QStringLiteral("pages"))
                ->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("favorites")));
            // Restore Defaults makes every bench game a favourite (each is a family head).
            window->findChild<QAbstractButton*>(QStringLiteral("resetdefaults"))->click();
            const auto start = std::chrono::steady_clock::now();
            window->findChild<QAbstractButton*>(QStringLiteral("accept"))->click();
            took = std::chrono::steady_clock::now() - start;
        });
        clPreferencesDialog dialog;
        dialog.Run(&parent);
        state.SetIterationTime(took.count());
    }
    gGameTable.resize(builtIn);
    gGameCount = u32(builtIn);
    state.counters["groups"] = games;
}
BENCHMARK(BM_FavoritesStore)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir::setCurrent(platform::ResourcesFolder());
    BuildGameTable();
    gSettings.ScanTileSets();
    gSettings.FindTileSetIndices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gDisplay.SetHooks({});
    return 0;
}
