// Building a game's statistics from its results log (it must stay linear in the log's length)
// and adding one result, which appends its line and writes the player's keys.
#include "framework/clRecordSettings.h"
#include "framework/clResult.h"
#include "framework/clResultsLog.h"
#include "framework/clStatistics.h"

#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "platform/Preferences.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr const char* kPlayer = "Bench";

// A private data and preferences home with one player's log of n results.
class LogFixture {
public:
    // The variables are set before the preferences are reloaded and the data folder is named, so
    // that neither is looked up while they still point at the user's own home.
    explicit LogFixture(u32 n)
    {
        qputenv("XDG_DATA_HOME", fHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", fHome.path().toUtf8());
        platform::PreferencesDomain::Application().Reload();
        SetDataFolder("Tilvora");
        clDataFile::CreateFolders(kPlayer);
        SetRecordSettingsSource([] {
            clRecordSettings settings;
            settings.player = kPlayer;
            return settings;
        });
        // Every third result is a victory with 144, the rest are completions with 0 to 144. For i
        // = 4 the call is SetComplete(4, 4, 4, 0, true), and for i = 3 it is SetVictory(3, 144, 3,
        // false).
        for (u32 i = 1; i <= n; ++i) {
            clResult result;
            if (i % 3 == 0)
                result.SetVictory(i, 144, i % 59999, i % 2 == 0);
            else
                result.SetComplete(i, i % 145, i % 59999, i % 4, i % 2 == 0);
            result.date = 7e8 + 600.0 * i; // a game every ten minutes
            AppendResultToLog("bench", kPlayer, false, result);
        }
    }
    // This body runs before fHome is destroyed, so the settings source is gone by the time the
    // temporary folder is removed.
    ~LogFixture() { SetRecordSettingsSource(nullptr); }

private:
    QTemporaryDir fHome;
};

void LoadStatistics(benchmark::State& state)
{
    // Writing the log stays outside the timed loop. The library may call this function several
    // times while it settles on an iteration count, and each call writes a new log.
    const LogFixture fixture(u32(state.range(0)));
    auto statistics = std::make_unique<clStatistics>();
    for (auto _ : state) {
        statistics->Load("bench", "Bench Game", false);
        benchmark::DoNotOptimize(statistics->History(clStatistics::kAll).played);
    }
    // The complexity fit needs the log's length from each run: 1000, 10,000 and 100,000.
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadStatistics)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void AddOneResult(benchmark::State& state)
{
    const LogFixture fixture(100000);
    auto statistics = std::make_unique<clStatistics>();
    statistics->Load("bench", "Bench Game", false);
    // Starts above the fixture's 100,000 results, so no added game number repeats one already in
    // the log.
    u32 number = 200000;
    for (auto _ : state) {
        clResult result;
        result.SetVictory(++number, 144, 1852, true);
        statistics->AddResult("bench", &result);
    }
}
BENCHMARK(AddOneResult)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
