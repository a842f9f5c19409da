// Loading one size of the shipped tile set (the display does it on every change of tile size),
// reading the catalogue's summary of it, and rescaling to a size the file does not hold.
#include "framework/clTileSet.h"
#include "framework/clTileSetList.h"

#include "platform/Folders.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ShippedSet()
{
    return (platform::ResourcesFolder() + "/vozk.tiles").toStdString();
}

void LoadOneSize(benchmark::State& state)
{
    const std::string path = ShippedSet();
    for (auto _ : state) {
        clTileSet set;
        if (!set.Load(path.c_str(), u32(state.range(0))))
            state.SkipWithError("vozk.tiles did not load");
        benchmark::DoNotOptimize(set.count);
    }
}
BENCHMARK(LoadOneSize)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void ReadSummary(benchmark::State& state)
{
    const std::string path = ShippedSet();
    for (auto _ : state) {
        clTileSetInfo info;
        benchmark::DoNotOptimize(info.Read(path.c_str()));
    }
}
BENCHMARK(ReadSummary)->Unit(benchmark::kMicrosecond);

void RescaleFromLarge(benchmark::State& state)
{
    const std::string path = ShippedSet();
    for (auto _ : state) {
        state.PauseTiming();
        clTileSet set;
        set.Load(path.c_str(), 4); // 72 x 96, the largest: the sizes are stored smallest first
        state.ResumeTiming();
        benchmark::DoNotOptimize(set.Rescale(60, 80));
    }
}
BENCHMARK(RescaleFromLarge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
