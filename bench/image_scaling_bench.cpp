// Filtered rescaling of a tile set's 46 pictures of 72 x 96, beside Qt's smooth scaling of the
// same pictures. Each filter's row reports "vs_qt": its time over Qt's time for the same sheet and
// size, measured round by round in the same run.
#include "library/core/clImage.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kTiles = 46;
constexpr int kTileWidth = 72;
constexpr int kTileHeight = 96;

struct TargetSize {
    int width;
    int height;
};
constexpr std::array<TargetSize, 3> kSizes { { { 54, 72 }, { 45, 60 }, { 100, 133 } } };

const char* const kFilterNames[]
    = { "", "box", "triangle", "bell", "bspline", "hermite", "lanczos3", "mitchell" };

// A tile-like picture: an opaque face with a pattern and a transparent rounded-off corner.
void Paint(clImage& tile, int seed)
{
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x) {
            u8* p = tile.PixelAt(x, y);
            const bool corner = x + y < 6;
            p[0] = corner ? 0 : 255;
            p[1] = u8((x * 7 + seed * 13) ^ y);
            p[2] = u8(((x / 6 + y / 8 + seed) & 1) ? 230 : 40);
            p[3] = u8(y * 3 + seed);
        }
}

struct Sheet {
    std::vector<std::unique_ptr<clImage>> tiles;
    std::vector<QImage> qtTiles;

    Sheet()
    {
        for (int i = 0; i < kTiles; ++i) {
            auto tile = std::make_unique<clImage>(kTileWidth, kTileHeight);
            Paint(*tile, i);
            qtTiles.push_back(tile->GetCGImage()->copy());
            tiles.push_back(std::move(tile));
        }
    }
};

Sheet& TheSheet()
{
    static Sheet sheet;
    return sheet;
}

void ScaleSheetWithQt(const TargetSize& size)
{
    for (const QImage& tile : TheSheet().qtTiles) {
        QImage scaled = tile.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

void ScaleSheet(const TargetSize& size, u32 filter, std::vector<clImage>& out)
{
    const Sheet& sheet = TheSheet();
    for (int i = 0; i < kTiles; ++i) {
        out[size_t(i)].DrawFiltered(sheet.tiles[size_t(i)].get(), size.width, size.height, filter);
        benchmark::DoNotOptimize(out[size_t(i)].pixels);
    }
}

void BM_QtSmooth(benchmark::State& state)
{
    const TargetSize size = kSizes[size_t(state.range(0))];
    for (auto _ : state)
        ScaleSheetWithQt(size);
}

// Each round scales the sheet with our filter (timed) and then with Qt (timed apart, outside the
// benchmark's clock), so that both see the same machine load.
void BM_DrawFiltered(benchmark::State& state)
{
    const TargetSize size = kSizes[size_t(state.range(0))];
    const u32 filter = u32(state.range(1));
    std::vector<clImage> out(kTiles);
    for (clImage& image : out)
        image.CreateImage(size.width, size.height);
    using Clock = std::chrono::steady_clock;
    double ours = 0, qt = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ScaleSheet(size, filter, out);
        const auto middle = Clock::now();
        state.PauseTiming();
        const auto qtStart = Clock::now();
        ScaleSheetWithQt(size);
        qt += std::chrono::duration<double>(Clock::now() - qtStart).count();
        state.ResumeTiming();
        ours += std::chrono::duration<double>(middle - start).count();
    }
    state.counters["vs_qt"] = ours / qt;
    state.SetLabel(kFilterNames[filter]);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (size_t s = 0; s < kSizes.size(); ++s) {
        benchmark::RegisterBenchmark("QtSmooth", BM_QtSmooth)->Arg(int(s))->Unit(benchmark::kMicrosecond);
        for (int filter = 1; filter <= 7; ++filter)
            benchmark::RegisterBenchmark("DrawFiltered", BM_DrawFiltered)
                ->Args({ int(s), filter })
                ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
