// The rules of the Four Rivers games over the board: which pairs can go, shuffles, steps, replay,
// verification and the dump.
#include "games/puzzle/fourrivers/clRiversBoard.h"

#include "framework/clTilePiece.h"
#include "games/puzzle/clPuzzleRules.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

u8 clRiversBoard::TileAt(u32 layer, u32 column, u32 row) const
{
    if (layer >= gridLayers || column >= gridColumns || row >= gridRows)
        return kRiversNoTile;
    return grid[layer][column][row];
}

bool clRiversBoard::OnBoard(u32 id) const
{
    return id < tileCount && TileAt(cells[id].layer, cells[id].column, cells[id].row) == id;
}

bool clRiversBoard::IsCovered(u32 id) const
{
    return id < tileCount && TileAt(cells[id].layer + 1u, cells[id].column, cells[id].row) != kRiversNoTile;
}

u32 clRiversBoard::TilesLeft() const
{
    u32 left = 0;
    for (u32 id = 0; id < tileCount; ++id)
        left += OnBoard(id) ? 1 : 0;
    return left;
}

bool clRiversBoard::CanMatch(u32 a, u32 b)
{
    if (a == b || !OnBoard(a) || !OnBoard(b) || FaceMatchClass(faces[a]) != FaceMatchClass(faces[b]))
        return false;
    if (cells[a].layer != cells[b].layer || IsCovered(a) || IsCovered(b))
        return false;
    return FindPath(cells[a].column, cells[a].row, cells[b].column, cells[b].row, cells[a].layer);
}

// Counted after every step: only the uncovered tiles of a layer can go, and only two of one class,
// so the path search is tried for those pairs alone, in the grid's order. Each open tile links to
// the next open one of its class, so that the pairs of other classes are never looked at.
void clRiversBoard::CountMatches(u32 most)
{
    matchCount = 0;
    most = std::min(most, kRiversMaxMatches);
    const u32 perLayer = gridColumns * gridRows;
    constexpr u32 kClasses = 36;
    constexpr u32 kEnd = kRiversMaxTiles;
    u8 open[kRiversMaxTiles];
    u32 classes[kRiversMaxTiles];
    u32 next[kRiversMaxTiles];
    for (u32 layer = 0; layer < gridLayers && matchCount < most; ++layer) {
        u32 n = 0;
        for (u32 i = 0; i < perLayer && n < kRiversMaxTiles; ++i) {
            const u8 a = grid[layer][i / gridRows][i % gridRows];
            if (a < tileCount && !IsCovered(a)) {
                open[n] = a;
                classes[n++] = FaceMatchClass(faces[a]);
            }
        }
        u32 following[kClasses];
        std::fill(following, following + kClasses, kEnd);
        for (u32 i = n; i-- > 0;) {
            next[i] = following[classes[i]];
            following[classes[i]] = i;
        }
        for (u32 i = 0; i < n && matchCount < most; ++i) {
            for (u32 j = next[i]; j != kEnd && matchCount < most; j = next[j]) {
                if (CanMatch(open[i], open[j]))
                    matches[matchCount++].SetPair(open[i], open[j]);
            }
        }
    }
}

bool clRiversBoard::FirstJoinedPair(u8* first, u8* second)
{
    const u32 perLayer = gridColumns * gridRows;
    for (u32 layer = 0; layer < gridLayers; ++layer) {
        for (u32 i = 0; i < perLayer; ++i) {
            const u8 a = grid[layer][i / gridRows][i % gridRows];
            if (a == kRiversNoTile || IsCovered(a))
                continue;
            for (u32 j = i + 1; j < perLayer; ++j) {
                const u8 b = grid[layer][j / gridRows][j % gridRows];
                if (b != kRiversNoTile && !IsCovered(b)
                    && FindPath(i / gridRows, i % gridRows, j / gridRows, j % gridRows, layer)) {
                    *first = a;
                    *second = b;
                    return true;
                }
            }
        }
    }
    return false;
}

bool clRiversBoard::CanShuffle()
{
    u8 a, b;
    return FirstJoinedPair(&a, &b);
}

void clRiversBoard::ShuffleFaces()
{
    PermuteFaces();
    CountMatches();
}

// The faces of the tiles on the grid, taken layer by layer in column-major order, exchanged as
// one pass from the top draws them.
u32 clRiversBoard::TilesOnGrid(u8* list) const
{
    u32 n = 0;
    for (u32 layer = 0; layer < gridLayers; ++layer) {
        for (u32 column = 0; column < gridColumns; ++column) {
            for (u32 row = 0; row < gridRows; ++row) {
                if (grid[layer][column][row] != kRiversNoTile)
                    list[n++] = grid[layer][column][row];
            }
        }
    }
    return n;
}

void clRiversBoard::PermuteFaces()
{
    u8 list[kRiversMaxTiles];
    u32 drawn[kRiversMaxTiles];
    const u32 n = TilesOnGrid(list);
    for (u32 k = 0; k < n; ++k)
        drawn[k] = faces[list[k]];
    shuffleRandom.Permute(drawn, n);
    for (u32 k = 0; k < n; ++k)
        faces[list[k]] = drawn[k];
}

// Two joined uncovered tiles get one class: the second takes the face of another tile of the
// first one's class, which exists because every class has an even number of tiles left.
void clRiversBoard::ForceMatch()
{
    u8 a, b;
    if (!FirstJoinedPair(&a, &b))
        return;
    for (u32 c = 0; c < tileCount; ++c) {
        if (c != a && c != b && OnBoard(c) && FaceMatchClass(faces[c]) == FaceMatchClass(faces[a])) {
            std::swap(faces[b], faces[c]);
            CountMatches();
            return;
        }
    }
}

bool clRiversBoard::Shuffle(u32 times)
{
    if (!CanShuffle())
        return false;
    // Shuffles move faces alone: CanShuffle holds for the whole run, and which tiles lie on the
    // grid and which of them a path joins is found once. A try then permutes the faces in a list
    // of its own and asks only whether two joined tiles share a class; the pairs are counted, in
    // their order, after the last.
    u8 list[kRiversMaxTiles];
    u32 drawn[kRiversMaxTiles];
    u32 at[kRiversMaxTiles] = {};
    const u32 n = TilesOnGrid(list);
    for (u32 k = 0; k < n; ++k)
        at[list[k]] = k;
    std::vector<std::pair<u32, u32>> joined;
    for (const auto& [a, b] : JoinedPairs())
        joined.emplace_back(at[a], at[b]);
    const auto gather = [&] {
        for (u32 k = 0; k < n; ++k)
            drawn[k] = faces[list[k]];
    };
    const auto scatter = [&] {
        for (u32 k = 0; k < n; ++k)
            faces[list[k]] = drawn[k];
    };
    const auto anyMatch = [&] {
        return std::any_of(joined.begin(), joined.end(), [&](const std::pair<u32, u32>& p) {
            return FaceMatchClass(drawn[p.first]) == FaceMatchClass(drawn[p.second]);
        });
    };
    gather();
    for (u32 t = 0; t < times; ++t) {
        u32 tries = 0;
        bool found = false;
        do
            shuffleRandom.Permute(drawn, n);
        while (!(found = anyMatch()) && ++tries < kMaxPuzzleShuffles);
        if (!found) {
            scatter();
            ForceMatch();
            gather();
        }
        ++shuffles;
    }
    scatter();
    CountMatches();
    return true;
}

std::vector<std::pair<u8, u8>> clRiversBoard::JoinedPairs()
{
    std::vector<std::pair<u8, u8>> pairs;
    const u32 perLayer = gridColumns * gridRows;
    bool joined[kRiversMaxColumns * kRiversMaxRows];
    for (u32 layer = 0; layer < gridLayers; ++layer) {
        for (u32 i = 0; i < perLayer; ++i) {
            const u8 a = grid[layer][i / gridRows][i % gridRows];
            if (a >= tileCount || IsCovered(a))
                continue;
            JoinedCells(layer, i, joined);
            for (u32 j = i + 1; j < perLayer; ++j) {
                const u8 b = grid[layer][j / gridRows][j % gridRows];
                if (joined[j] && b < tileCount && !IsCovered(b))
                    pairs.emplace_back(a, b);
            }
        }
    }
    return pairs;
}

void clRiversBoard::RemovePair(u32 a, u32 b)
{
    for (u32 id : { a, b }) {
        if (OnBoard(id)) {
            grid[cells[id].layer][cells[id].column][cells[id].row] = kRiversNoTile;
            ++score;
        }
    }
}

bool clRiversBoard::IsLegalMove(const clMoveStep* step)
{
    if (!step)
        return false;
    if (step->IsMarker())
        return CanShuffle();
    u32 a, b;
    return step->GetPair(&a, &b) && CanMatch(a, b);
}

void clRiversBoard::ApplyMove(const clMoveStep* step)
{
    if (!step)
        return;
    u32 a, b;
    // A shuffle that happens has counted the pairs it leaves.
    if (step->IsMarker() && Shuffle())
        return;
    if (!step->IsMarker() && step->GetPair(&a, &b))
        RemovePair(a, b);
    CountMatches();
}

void clRiversBoard::RebuildTo(u32 dealNumber, const clMoveList& moves)
{
    Rebuild(dealNumber);
    ApplySteps(*this, moves);
}

bool clRiversBoard::Verify(u32 dealNumber, const clMoveList& moves)
{
    if (!CanVerifyPuzzleDeal(dealNumber))
        return false;
    Deal(dealNumber);
    return ApplyCheckedSteps(*this, moves);
}

const clMoveStep* clRiversBoard::NextHint(u32* hintIndex) const
{
    return NextListedPair(matches, matchCount, hintIndex);
}

bool clRiversBoard::FindPartner(u32 id, u32* hintIndex, u32* partner) const
{
    return FindListedPartner(matches, matchCount, id, hintIndex, partner);
}

std::string clRiversBoard::Dump() const
{
    char line[64];
    std::snprintf(line, sizeof line, "# %s %u\n", variant->name, number);
    std::string text = line;
    std::snprintf(line, sizeof line, "score %u shuffles %u matches %u\n", score, shuffles, matchCount);
    text += line;
    for (u32 layer = 0; layer < gridLayers; ++layer) {
        std::snprintf(line, sizeof line, "layer %u\n", layer);
        text += line;
        for (u32 row = 0; row < gridRows; ++row) {
            for (u32 column = 0; column < gridColumns; ++column) {
                const u8 id = grid[layer][column][row];
                AppendPuzzleCell(
                    text, column == 0, id == kRiversNoTile, id, id == kRiversNoTile ? 0 : faces[id]);
            }
            text += "\n";
        }
    }
    return text;
}
