// The position of the Four Rivers games without any drawing: the faces of the tiles, the grid of
// layers they stand on, the path search that decides which pairs can go, the deal and the replay of
// a saved step list. The game classes own one board and draw what it holds.
#pragma once

#include "framework/clCheckpoints.h"
#include "framework/clMoveList.h"
#include "library/core/clRandom.h"
#include "library/core/clTypes.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

constexpr u32 kRiversMaxTiles = 144;
constexpr u32 kRiversMaxColumns = 16;
constexpr u32 kRiversMaxRows = 9;
constexpr u32 kRiversMaxLayers = 4;
// 36 match classes of four tiles, six pairs each.
constexpr u32 kRiversMaxMatches = 216;
constexpr u8 kRiversNoTile = 0xFF;

// One game of the family. Its variant number is its game-table row's alone: the factory finds the
// row here by the game's name.
struct clRiversVariant {
    const char* name;
    const char* key;
    u32 boardWidth;
    u32 boardHeight;
    u32 boardDepth;
    u32 tileCount;
    u32 gridColumns;
    u32 gridRows;
    u32 gridLayers;
    bool adjacentConnects;
};

inline constexpr clRiversVariant kRiversVariants[] = {
    { .name = "Four Rivers",
        .key = "fourrivers",
        .boardWidth = 18,
        .boardHeight = 11,
        .boardDepth = 1,
        .tileCount = 144,
        .gridColumns = 16,
        .gridRows = 9,
        .gridLayers = 1,
        .adjacentConnects = false },
    { .name = "Shisen-Sho",
        .key = "shisensho",
        .boardWidth = 18,
        .boardHeight = 11,
        .boardDepth = 1,
        .tileCount = 144,
        .gridColumns = 16,
        .gridRows = 9,
        .gridLayers = 1,
        .adjacentConnects = true },
    { .name = "Two Rivers",
        .key = "tworivers",
        .boardWidth = 14,
        .boardHeight = 8,
        .boardDepth = 1,
        .tileCount = 72,
        .gridColumns = 12,
        .gridRows = 6,
        .gridLayers = 1,
        .adjacentConnects = false },
    { .name = "Four Square",
        .key = "foursquare",
        .boardWidth = 10,
        .boardHeight = 8,
        .boardDepth = 1,
        .tileCount = 48,
        .gridColumns = 8,
        .gridRows = 6,
        .gridLayers = 1,
        .adjacentConnects = false },
    { .name = "River Deep",
        .key = "riverdeep",
        .boardWidth = 14,
        .boardHeight = 8,
        .boardDepth = 2,
        .tileCount = 144,
        .gridColumns = 12,
        .gridRows = 6,
        .gridLayers = 2,
        .adjacentConnects = false },
    { .name = "Three Deep",
        .key = "threedeep",
        .boardWidth = 10,
        .boardHeight = 8,
        .boardDepth = 3,
        .tileCount = 144,
        .gridColumns = 8,
        .gridRows = 6,
        .gridLayers = 3,
        .adjacentConnects = false },
    { .name = "Four Deep",
        .key = "fourdeep",
        .boardWidth = 8,
        .boardHeight = 8,
        .boardDepth = 4,
        .tileCount = 144,
        .gridColumns = 6,
        .gridRows = 6,
        .gridLayers = 4,
        .adjacentConnects = false },
};
constexpr u32 kRiversVariantCount = u32(std::size(kRiversVariants));

// The last path FindPath found (or the direct segment it started from): points 0 to segments, in
// grid coordinates where -1 and the column or row count are the empty ring around the grid.
struct clRiversPath {
    u32 segments = 1;
    u32 layer = 0;
    i32 column[4] = {};
    i32 row[4] = {};
};

struct clRiversCell {
    u8 column = 0;
    u8 row = 0;
    u8 layer = 0;
};

// What a history changes on a board: the faces, the tiles left on the grid, the counters and the
// shuffles' generator. The layout and the deal give the rest.
struct clRiversState {
    clRandom random;
    u32 score = 0;
    u32 shuffles = 0;
    u16 faces[kRiversMaxTiles] = {};
    u8 grid[kRiversMaxLayers][kRiversMaxColumns][kRiversMaxRows] = {};
};

class clRiversBoard {
public:
    explicit clRiversBoard(const clRiversVariant& variant);

    // Seeds gRandom with the number, draws the faces and the layout, then draws the faces once more
    // from a fresh seeding as every rebuild does, so that later shuffles continue from the same
    // generator state whether the board was dealt or rebuilt.
    void Deal(u32 dealNumber);
    // The dealt layout again with the faces drawn afresh from the number; no step applied.
    void Rebuild(u32 dealNumber);
    // Rebuild, then the steps before the list's cursor without checks (undo and resume).
    void RebuildTo(u32 dealNumber, const clMoveList& moves);
    // The same from the nearest position the board kept along the history since its last rebuild
    // from that deal (the undo of a shuffle at the end of a long history replays a few steps).
    void RewindTo(u32 dealNumber, const clMoveList& moves);
    // A saved step list checked against the rules from the deal of its number: false for a number
    // that cannot be dealt again, at the first step that does not fit, or for a missing step.
    bool Verify(u32 dealNumber, const clMoveList& moves);

    void BuildFaceDeck();
    // One attempt at a clearable layout; false when it got stuck.
    bool GeneratePositions(clRiversCell out[]);
    // Attempts until one succeeds; past kMaxLayoutAttempts the plain layout (pairs taken row by row
    // from the top) stands in, so a generator frozen on a stuck attempt still deals.
    void BuildLayout();
    static constexpr u32 kMaxLayoutAttempts = 1000;

    // Whether two cells of a layer are joined by at most three segments through empty cells; faces
    // play no part. The path found stays in `path`.
    bool FindPath(u32 c1, u32 r1, u32 c2, u32 r2, u32 layer);
    // Every cell of the layer that FindPath joins to the cell (numbered column-major), found by one
    // sweep instead of a search per pair; the layout generator's hot path.
    void JoinedCells(u32 layer, u32 cell, bool joined[]);
    // Whether two tiles side by side are joined by the direct path (Shisen-Sho only).
    bool AdjacentConnects() const { return variant->adjacentConnects; }
    // Two different tiles on the board, of one match class, on one layer, both uncovered and
    // joined by a path.
    bool CanMatch(u32 a, u32 b);
    // Every removable pair into `matches`, layer by layer in column-major cell order; with `most`,
    // the search stops at that many.
    void CountMatches(u32 most = kRiversMaxMatches);
    // Whether some shuffle could give a removable pair: two uncovered tiles on one layer joined by a
    // path. The remaining tiles of every class come in even numbers, so some arrangement then pairs
    // them; without such two tiles no arrangement ever does and a shuffle would never end.
    bool CanShuffle();
    void ShuffleFaces();
    // Shuffles until a pair is removable (at most kMaxPuzzleShuffles times) and counts the shuffle,
    // all of that `times` times over; false, with nothing drawn, when CanShuffle says no.
    bool Shuffle(u32 times = 1);
    // Shuffle for the shuffles that are steps `first` on of the history, keeping the position
    // before each of them that is a checkpoint's step.
    bool ShuffleSteps(u32 first, u32 times);
    clRiversState SavePosition() const;
    void RestorePosition(const clRiversState& position);
    void RemovePair(u32 a, u32 b);

    // A pair of two different tile ids that CanMatch joins, or a marker when CanShuffle allows it.
    bool IsLegalMove(const clMoveStep* step);
    // On the data only; null and steps of other forms are ignored.
    void ApplyMove(const clMoveStep* step);

    // The entry a hint shows, from *hintIndex (wrapped to 0 at the end), which moves one on; null
    // without matches.
    const clMoveStep* NextHint(u32* hintIndex) const;
    // The next entry of `matches` from *hintIndex, cyclically, that holds the tile; its other tile
    // in *partner. *hintIndex moves past every entry looked at.
    bool FindPartner(u32 id, u32* hintIndex, u32* partner) const;

    // The tile in a cell, or kRiversNoTile; cells off the grid are empty.
    u8 TileAt(u32 layer, u32 column, u32 row) const;
    bool OnBoard(u32 id) const;
    bool IsCovered(u32 id) const;
    u32 TilesLeft() const;
    bool IsEmpty() const { return TilesLeft() == 0; }

    // "# name" and the counters, then every layer row by row: "id:face" per cell, "  .   " empty.
    std::string Dump() const;

    const clRiversVariant* variant;
    u32 gridColumns;
    u32 gridRows;
    u32 gridLayers;
    u32 tileCount;
    // The deal the board was last dealt or rebuilt from.
    u32 number = 0;
    u32 faces[kRiversMaxTiles] = {};
    // Where each tile stands; its board position is column + 1, row + 1, layer.
    clRiversCell cells[kRiversMaxTiles] = {};
    u8 grid[kRiversMaxLayers][kRiversMaxColumns][kRiversMaxRows];
    u8 initialGrid[kRiversMaxLayers][kRiversMaxColumns][kRiversMaxRows];
    u32 score = 0;
    u32 shuffles = 0;
    // gRandom as the deal left it; the shuffles alone continue it.
    clRandom shuffleRandom;
    // Positions of the history played since the last rebuild.
    clCheckpoints<clRiversState> checkpoints;
    clMoveStep matches[kRiversMaxMatches];
    u32 matchCount = 0;
    clRiversPath path;

private:
    bool IsOpen(i32 column, i32 row) const;
    bool RowClear(i32 row, i32 c1, i32 c2) const;
    bool ColumnClear(i32 column, i32 r1, i32 r2) const;
    bool TestPath(u32 segments);
    bool SameColumnPath(u32 column, u32 r1, u32 r2);
    bool SameRowPath(u32 row, u32 c1, u32 c2);
    bool CornerPath(u32 c1, u32 r1, u32 c2, u32 r2);
    bool ThreeSegmentPath(u32 c1, u32 r1, u32 c2, u32 r2);
    // The tiles on the grid, layer by layer in column-major order; answers how many.
    u32 TilesOnGrid(u8* list) const;
    void PermuteFaces();
    // The pairs of uncovered tiles of one layer that a path joins, whatever their faces.
    std::vector<std::pair<u8, u8>> JoinedPairs();
    void PlainLayout(clRiversCell out[]) const;
    void PlaceLayout(const clRiversCell cellsOfTiles[]);
    // The first two uncovered tiles of a layer, in column-major order, that a path joins.
    bool FirstJoinedPair(u8* first, u8* second);
    // The fixed-up last resort when the shuffle cap is reached without a removable pair.
    void ForceMatch();
};
