// Loading and saving the preferences of a long-used installation: 50 players with 85 games
// each. Reports the file size; the reference is a plain QFile read of the same bytes.
#include "library/core/clPrefKey.h"
#include "platform/Preferences.h"
#include "shell/clSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kPlayers = 50;
constexpr int kGames = 85;

const char* const kStatisticsKeys[] = { "GamesPlayed", "GamesWon", "AverageScore", "BestTime", "AverageTime",
    "ClimbGames", "ClimbScore", "ClimbTime", "LastTime", "Victories" };

// Every player holds every settings key and 85 game groups with their options, last deal and
// statistics, written through the same clPrefKey calls the program makes.
void FillInstallation(platform::PreferencesDomain& domain)
{
    clSettings settings;
    for (int p = 0; p < kPlayers; ++p) {
        const std::string player = "Player " + std::to_string(p);
        clPrefKey key(domain);
        key.CreateKey(("Players\\" + player).c_str());
        key.Close();
        settings.SetPlayer(player.c_str());
        settings.SavePlayer();
        for (int g = 0; g < kGames; ++g) {
            const std::string path = "Players\\" + player + "\\Game number " + std::to_string(g);
            key.CreateKey(path.c_str());
            key.SetInt("Game", 100000 + g * 37);
            key.SetBool("Favorite", g % 7 == 0);
            key.SetBool("AutoPlay", true);
            key.SetLong("background", 2);
            key.SetInt("color", 0x336699);
            for (const char* name : kStatisticsKeys)
                key.SetInt(name, p * 1000 + g);
            key.Close();
        }
    }
}

struct Installation {
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;

    Installation()
        : path(dir.path() + "/preferences.cbor")
    {
        // The settings write through the application's domain: point it at our file.
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        platform::PreferencesDomain::Application().Reload();
        FillInstallation(platform::PreferencesDomain::Application());
        QFile::copy(platform::PreferencesDomain::ApplicationFilePath(), path);
        size = QFile(path).size();
    }
};

Installation& Shared()
{
    static Installation installation;
    return installation;
}

void BM_ReadFileBytes(benchmark::State& state)
{
    Installation& installation = Shared();
    for (auto _ : state) {
        QFile file(installation.path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
    state.counters["file_bytes"] = double(installation.size);
}

// Reading the file and one player's settings, as a start-up does.
void BM_LoadPlayer(benchmark::State& state)
{
    Installation& installation = Shared();
    for (auto _ : state) {
        platform::PreferencesDomain domain(installation.path);
        clPrefKey key(domain);
        key.OpenKey("Players\\Player 25");
        i32 timeout = 0;
        key.GetInt("timeout", timeout);
        benchmark::DoNotOptimize(timeout);
        key.Close();
    }
    state.counters["file_bytes"] = double(installation.size);
}

// Writing one game's keys and closing, which writes the whole file back.
void BM_SaveGame(benchmark::State& state)
{
    Installation& installation = Shared();
    platform::PreferencesDomain domain(installation.path);
    i32 deal = 0;
    for (auto _ : state) {
        clPrefKey key(domain);
        key.CreateKey("Players\\Player 25\\Game number 30");
        key.SetInt("Game", ++deal);
        key.Close();
    }
    state.counters["file_bytes"] = double(installation.size);
}

void BM_DecodeOnly(benchmark::State& state)
{
    Installation& installation = Shared();
    QFile file(installation.path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::PreferencesDomain::Decode(bytes));
}

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
