// The deal of the Four Rivers games: the face deck, the clearable layout and the rebuild from the
// deal number. The order of every draw from gRandom is part of the deal.
#include "games/puzzle/fourrivers/clRiversBoard.h"

#include "games/puzzle/clPuzzleRules.h"
#include "library/core/clRandom.h"

#include <cstring>
#include <utility>
#include <vector>

clRiversBoard::clRiversBoard(const clRiversVariant& v)
    : variant(&v)
    , gridColumns(v.gridColumns)
    , gridRows(v.gridRows)
    , gridLayers(v.gridLayers)
    , tileCount(v.tileCount)
{
    std::memset(grid, kRiversNoTile, sizeof grid);
    std::memset(initialGrid, kRiversNoTile, sizeof initialGrid);
}

void clRiversBoard::BuildFaceDeck()
{
    u32 flowers[4] = { 34, 35, 36, 37 };
    u32 seasons[4] = { 38, 39, 40, 41 };
    for (u32 k = 4; k >= 1; --k) {
        const u32 j = PuzzleDraw(k);
        const u32 j2 = PuzzleDraw(k);
        std::swap(flowers[k - 1], flowers[j]);
        std::swap(seasons[k - 1], seasons[j2]);
    }
    u32 classes[36];
    for (u32 i = 0; i < 36; ++i)
        classes[i] = i;
    for (u32 k = 36; k >= 1; --k)
        std::swap(classes[k - 1], classes[PuzzleDraw(k)]);
    for (u32 g = 0; 4 * g < tileCount; ++g) {
        for (u32 t = 0; t < 4; ++t) {
            const u32 c = classes[g];
            faces[4 * g + t] = c == 34 ? flowers[t] : c == 35 ? seasons[t] : c;
        }
    }
    // Pairs move as units, so tiles 2i and 2i + 1 always match.
    for (u32 n = tileCount; n > 0;) {
        const u32 k = PuzzleDraw(n / 2);
        std::swap(faces[n - 1], faces[2 * k]);
        n -= 2;
        std::swap(faces[n], faces[2 * k + 1]);
    }
}

// Pairs are taken away from each full layer one at a time, each drawn among every pair the path
// search joins; the first pair taken gets the highest ids of the layer, so removing pairs in id
// order from the top clears the board.
bool clRiversBoard::GeneratePositions(clRiversCell out[])
{
    std::memset(grid, 0, sizeof grid);
    const u32 perLayer = tileCount / gridLayers;
    std::vector<std::pair<u8, u8>> candidates;
    candidates.reserve(perLayer * (perLayer - 1) / 2);
    bool joined[kRiversMaxColumns * kRiversMaxRows];
    for (u32 layer = 0; layer < gridLayers; ++layer) {
        const u32 base = perLayer * layer;
        for (u32 n = perLayer; n >= 2; n -= 2) {
            candidates.clear();
            for (u32 i = 0; i < perLayer; ++i) {
                if (grid[layer][i / gridRows][i % gridRows] == kRiversNoTile)
                    continue;
                JoinedCells(layer, i, joined);
                for (u32 j = i + 1; j < perLayer; ++j) {
                    if (joined[j])
                        candidates.emplace_back(u8(i), u8(j));
                }
            }
            if (candidates.empty())
                return false;
            const auto [i, j] = candidates[PuzzleDraw(u32(candidates.size()))];
            out[base + n - 1] = { u8(j / gridRows), u8(j % gridRows), u8(layer) };
            out[base + n - 2] = { u8(i / gridRows), u8(i % gridRows), u8(layer) };
            grid[layer][j / gridRows][j % gridRows] = kRiversNoTile;
            grid[layer][i / gridRows][i % gridRows] = kRiversNoTile;
        }
    }
    return true;
}

// Pairs side by side along the rows from the top: every row has an even length, and a pair of the
// top row always joins through the ring above.
void clRiversBoard::PlainLayout(clRiversCell out[]) const
{
    const u32 perLayer = tileCount / gridLayers;
    for (u32 layer = 0; layer < gridLayers; ++layer) {
        for (u32 m = 0; 2 * m < perLayer; ++m) {
            const u32 row = 2 * m / gridColumns, column = 2 * m % gridColumns;
            const u32 top = perLayer * layer + perLayer - 1 - 2 * m;
            out[top] = { u8(column + 1), u8(row), u8(layer) };
            out[top - 1] = { u8(column), u8(row), u8(layer) };
        }
    }
}

void clRiversBoard::PlaceLayout(const clRiversCell cellsOfTiles[])
{
    std::memset(grid, kRiversNoTile, sizeof grid);
    for (u32 i = 0; i < tileCount; ++i) {
        cells[i] = cellsOfTiles[i];
        cells[i].layer = cellsOfTiles[i & ~1u].layer;
        grid[cells[i].layer][cells[i].column][cells[i].row] = u8(i);
    }
    std::memcpy(initialGrid, grid, sizeof grid);
}

void clRiversBoard::BuildLayout()
{
    clRiversCell generated[kRiversMaxTiles];
    u32 attempt = 0;
    while (!GeneratePositions(generated)) {
        if (++attempt == kMaxLayoutAttempts) {
            PlainLayout(generated);
            break;
        }
    }
    PlaceLayout(generated);
}

void clRiversBoard::Rebuild(u32 dealNumber)
{
    checkpoints.Clear();
    number = dealNumber;
    gRandom.Seed(dealNumber);
    BuildFaceDeck();
    std::memcpy(grid, initialGrid, sizeof grid);
    score = shuffles = 0;
    shuffleRandom = gRandom;
    CountMatches();
}

void clRiversBoard::Deal(u32 dealNumber)
{
    gRandom.Seed(dealNumber);
    BuildFaceDeck();
    BuildLayout();
    Rebuild(dealNumber);
}
