// The layout editor's cost per placement: collecting, ordering and linking every tile (done twice
// on each placement and on every redraw) must stay well inside one 16 ms frame at 576 tiles.
#include "games/matching/clEditorModel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kFrameMs = 16.0;

// 576 tiles in the editing area: whole-tile rows level on level, or with every other row half a
// tile aside and every level half a tile down and right, so that most tiles touch many others.
std::vector<clLayoutPosition> Layout(bool staggered)
{
    std::vector<clLayoutPosition> positions;
    for (u32 k = 0; positions.size() < clEditorModel::kSlots; ++k) {
        const u32 level = k / 240;
        const u32 row = k / 20 % 12;
        const double shift = staggered ? 0.5 * level : 0;
        const double column = double(k % 20) + shift + (staggered ? 0.5 * (row % 2) : 0);
        const double top = double(row) + shift;
        if (column <= kEditorColumns && top <= kEditorRows)
            positions.push_back({ column, top, double(level) });
    }
    return positions;
}

// Time per iteration as a share of one frame: below 1 fits.
void FrameShare(benchmark::State& state)
{
    state.counters["frame_share"] = benchmark::Counter(
        kFrameMs / 1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CollectOrderLink(benchmark::State& state)
{
    clEditorModel model;
    model.RebuildFromRecords(Layout(state.range(0) != 0));
    for (auto _ : state) {
        model.CollectTiles();
        model.OrderTiles();
        benchmark::DoNotOptimize(model.FreeCount());
    }
    state.counters["tiles"] = double(model.TileCount());
    FrameShare(state);
}

// A placement onto a 575-tile layout and its deletion, with the two passes of each.
void BM_PlaceAndDelete(benchmark::State& state)
{
    clEditorModel model;
    std::vector<clLayoutPosition> positions = Layout(state.range(0) != 0);
    positions.pop_back();
    model.RebuildFromRecords(positions);
    const clEditorSnap snap = { 20.5, 11.5, 0 };
    for (auto _ : state) {
        u32 slot = 0;
        model.PlaceTile(snap, &slot);
        for (int pass = 0; pass < 2; ++pass) {
            model.CollectTiles();
            model.OrderTiles();
        }
        model.DeleteTile(slot);
        model.CollectTiles();
        model.OrderTiles();
    }
    FrameShare(state);
}

BENCHMARK(BM_CollectOrderLink)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceAndDelete)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
