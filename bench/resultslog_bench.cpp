// Reading a results log of n games (it must stay linear in n) and appending one result to it.
#include "framework/clResult.h"
#include "framework/clResultsLog.h"

#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// A private data home with one player's log of n results.
class LogFixture {
public:
    explicit LogFixture(u32 n)
    {
        ::setenv("XDG_DATA_HOME", fHome.path().toUtf8().constData(), 1);
        SetDataFolder("Tilvora");
        clDataFile::CreateFolders("Bench");
        for (u32 i = 1; i <= n; ++i) {
            clResult result;
            result.SetComplete(i, i % 145, i % 59999, i % 4, false);
            result.date = 7e8 + 600.0 * i; // a game every ten minutes
            AppendResultToLog("bench", "Bench", false, result);
        }
    }

private:
    QTemporaryDir fHome;
};

void ReadLog(benchmark::State& state)
{
    const LogFixture fixture(u32(state.range(0)));
    std::vector<clResult> results;
    for (auto _ : state) {
        ReadResultsLog("bench", "Bench", &results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReadLog)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void AppendOne(benchmark::State& state)
{
    const LogFixture fixture(100000);
    clResult result;
    result.SetVictory(7, 144, 1852, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(AppendResultToLog("bench", "Bench", false, result));
}
BENCHMARK(AppendOne)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
