// Loading and saving a saved game of n steps: the time must grow in proportion to n (goal: a
// million steps in under a second each in Release), and growing a history step by step likewise.
#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// A saved game of n pair steps in a private folder.
class SaveFixture {
public:
    explicit SaveFixture(u32 n)
        : fPath((fFolder.path() + "/long.vozk").toStdString())
    {
        clMoveList steps;
        for (u32 i = 0; i < n; ++i)
            steps.PushPair(i % 144, (i + 1) % 144);
        fSaved = WriteSavedGame(fPath.c_str(), { .name = "Standard", .number = 1 }, steps);
    }
    const char* Path() const { return fPath.c_str(); }
    bool Saved() const { return fSaved; }

private:
    QTemporaryDir fFolder;
    std::string fPath;
    bool fSaved = false;
};

void LoadSavedGame(benchmark::State& state)
{
    const SaveFixture fixture(u32(state.range(0)));
    if (!fixture.Saved()) {
        state.SkipWithError("the saved game could not be written");
        return;
    }
    for (auto _ : state) {
        clMoveList steps;
        clSavedGame record;
        record.moves = &steps;
        if (!record.Load(fixture.Path()) || steps.count != u32(state.range(0))) {
            state.SkipWithError("the saved game did not load whole");
            return;
        }
        benchmark::DoNotOptimize(steps.count);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LoadSavedGame)
    ->Arg(25000)
    ->Arg(250000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The autosave of a long game: a million steps must be written in under a second.
void SaveSavedGame(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string path = (folder.path() + "/long.vozk").toStdString();
    clMoveList steps;
    for (u32 i = 0; i < u32(state.range(0)); ++i)
        steps.PushPair(i % 144, (i + 1) % 144);
    for (auto _ : state) {
        if (!WriteSavedGame(path.c_str(), { .name = "Standard" }, steps)) {
            state.SkipWithError("the saved game could not be written");
            return;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SaveSavedGame)->Arg(25000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void PushSteps(benchmark::State& state)
{
    const u32 n = u32(state.range(0));
    for (auto _ : state) {
        clMoveList steps;
        for (u32 i = 0; i < n; ++i)
            steps.PushPair(i % 144, (i + 1) % 144);
        benchmark::DoNotOptimize(steps.count);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(PushSteps)
    ->Arg(25000)
    ->Arg(250000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
