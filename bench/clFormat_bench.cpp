// FormatString against a bare snprintf into the same buffer: the checks are made while
// compiling, so the two should cost the same.
#include "library/core/clFormat.h"

#include <benchmark/benchmark.h>

#include <cstdio>

static void BM_FormatString(benchmark::State& state)
{
    char buffer[256];
    int deal = 0;
    for (auto _ : state) {
        FormatString(
            buffer, sizeof buffer, "%s/Players/%s/%d.game", "/home/user/.local/share/Tilvora", "Ann", ++deal);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_FormatString);

static void BM_Snprintf(benchmark::State& state)
{
    char buffer[256];
    int deal = 0;
    for (auto _ : state) {
        std::snprintf(
            buffer, sizeof buffer, "%s/Players/%s/%d.game", "/home/user/.local/share/Tilvora", "Ann", ++deal);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_Snprintf);

BENCHMARK_MAIN();
