// The play field's cost: one frame of the standard layout's 144 sprites (it must stay far below
// the 16 ms of a 60 Hz frame), reloading the tile set at a new size when the window is resized,
// and the gaps between the frames of an animated move.
#include "framework/clDisplay.h"
#include "framework/clDisplayTiles.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileSetList.h"
#include "framework/clTileView.h"
#include "games/matching/clLayoutFile.h"
#include "platform/Animation.h"
#include "platform/Folders.h"
#include "platform/RunLoop.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

i32 gWindowWidth = 1000;
i32 gWindowHeight = 700;

// The shipped tile set over the display, and the standard layout's tiles on it.
struct Field {
    Field()
        : tiles([this] { return &entry; }, "vozk.symbol")
    {
        entry.Read("vozk.tiles");
        clDisplayHooks hooks;
        hooks.settings = [] { return clDisplaySettings(); };
        hooks.windowContentSize = [](i32* w, i32* h) {
            *w = gWindowWidth;
            *h = gWindowHeight;
            return true;
        };
        hooks.scrollContentSize = hooks.windowContentSize;
        tiles.Install(hooks);
        gDisplay.SetHooks(hooks);
        gDisplay.Initialize();
        gDisplay.AttachLayers();

        QFile file("vozk.layout");
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        clLayoutHeader header;
        std::vector<clLayoutRecord> records;
        ok = ParseLayoutFile(
                 reinterpret_cast<const u8*>(bytes.constData()), u32(bytes.size()), &header, &records)
            && records.size() == pieces.size();
        if (!ok)
            return;
        double columns = 0, rows = 0, levels = 0;
        for (const auto& r : records) {
            columns = std::max(columns, r.where.column + 1);
            rows = std::max(rows, r.where.row + 1);
            levels = std::max(levels, r.where.level + 1);
        }
        gDisplay.SetBoardSize(u32(std::ceil(columns)), u32(std::ceil(rows)), u32(levels), 0);
        view.ShowBackground();
        for (u32 i = 0; i < pieces.size(); ++i) {
            pieces[i].present = true;
            pieces[i].face = i % kFaceCount;
            pieces[i].column = records[i].where.column;
            pieces[i].row = records[i].where.row;
            pieces[i].layer = records[i].where.level;
            view.AddTile(pieces[i]);
        }
    }
    ~Field() { RemoveAllSprites(); }

    clTileSetInfo entry;
    clDisplayTiles tiles;
    std::array<clTilePiece, 144> pieces;
    clTileView view;
    bool ok = false;
};

void BM_RenderFrameOf144Sprites(benchmark::State& state)
{
    platform::ManualClockScope clock(10);
    Field field;
    if (!field.ok) {
        state.SkipWithError("standard layout or tile set missing");
        return;
    }
    const clSize size = gDisplay.LayerSize();
    const QRectF region(0, 0, size.width, size.height);
    for (auto _ : state) {
        QImage frame = platform::RenderScene(gDisplay.Scene(), region);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["sprites"] = double(field.pieces.size());
}
BENCHMARK(BM_RenderFrameOf144Sprites)->Unit(benchmark::kMillisecond);

// Each resize switches between two window sizes whose automatic tile sizes differ, so every
// iteration reloads (and rescales where the file has no such size) the tile set.
void BM_ReloadTileSetOnResize(benchmark::State& state)
{
    platform::ManualClockScope clock(10);
    Field field;
    if (!field.ok) {
        state.SkipWithError("standard layout or tile set missing");
        return;
    }
    bool large = false;
    for (auto _ : state) {
        large = !large;
        gWindowWidth = large ? 1400 : 760;
        gWindowHeight = large ? 1000 : 520;
        gDisplay.UpdateSize();
        benchmark::DoNotOptimize(gDisplay.Tiles().width);
    }
    gWindowWidth = 1000;
    gWindowHeight = 700;
}
BENCHMARK(BM_ReloadTileSetOnResize)->Unit(benchmark::kMillisecond);

// One 0.8-second move of a tile in a shown view on the system clock, as the player sees it: the
// frames the run loop draws and the longest gap between two of them (it should stay below
// 100 ms even on a busy machine).
void BM_AnimatedMoveInAView(benchmark::State& state)
{
    Field field;
    if (!field.ok) {
        state.SkipWithError("standard layout or tile set missing");
        return;
    }
    QGraphicsView view;
    gDisplay.AttachView(&view);
    view.resize(gWindowWidth, gWindowHeight);
    view.show();
    platform::RunFor(200);
    clTilePiece& tile = field.pieces[0];
    double frames = 0;
    qint64 longestGap = 0;
    for (auto _ : state) {
        tile.column = tile.column < 0 ? 0 : -1.5;
        field.view.SetOrigin(&tile, false);
        field.view.MoveFromOrigin(&tile, 50, 8);
        QElapsedTimer wall;
        wall.start();
        qint64 last = 0;
        while (IsAnyMoveRunning() && wall.elapsed() < 5000) {
            platform::RunFor(16);
            longestGap = std::max(longestGap, wall.elapsed() - last);
            last = wall.elapsed();
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["longest_gap_ms"] = double(longestGap);
    gDisplay.AttachView(nullptr);
}
BENCHMARK(BM_AnimatedMoveInAView)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir::setCurrent(platform::ResourcesFolder());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
