// The position of the Wall games without any drawing: the faces of the deal, the tiles on the grid,
// the group search, the fall of the tiles, the closing of columns, shuffles, hints and the replay
// of a saved step list. The grid functions take the board's level count, so the layered Waterfall
// games reuse them: with one level they are the Wall's.
#pragma once

#include "framework/clCheckpoints.h"
#include "framework/clMoveList.h"
#include "library/core/clRandom.h"
#include "library/core/clTypes.h"

#include <iterator>
#include <string>

constexpr u32 kWallMaxColumns = 16;
constexpr u32 kWallMaxRows = 12;
constexpr u32 kWallMaxLevels = 3;
constexpr u32 kWallMaxTiles = kWallMaxLevels * kWallMaxColumns * kWallMaxRows;
constexpr u32 kWallMaxFaces = 5;
constexpr u16 kWallNoTile = 0xFFFF;
// The tile set type whose 36 faces turn face 35 into 38; any other type (or none) deals from 42.
constexpr i32 kWallShortTileSet = 3;

// One game of the Wall type (the one-level walls here, the layered ones and Wall Pairs beside
// their boards). Its variant number is its game-table row's alone: the factory finds the row by
// the game's name.
struct clWallVariant {
    const char* name;
    const char* key;
    u32 columns;
    u32 rows;
    u32 levels;
    u32 faceCount;
};

inline constexpr clWallVariant kWallVariants[] = {
    { .name = "Great Wall", .key = "greatwall", .columns = 12, .rows = 8, .levels = 1, .faceCount = 4 },
    { .name = "Hard Wall", .key = "hardwall", .columns = 16, .rows = 12, .levels = 1, .faceCount = 5 },
    { .name = "Easy Wall", .key = "easywall", .columns = 8, .rows = 6, .levels = 1, .faceCount = 3 },
};
constexpr u32 kWallVariantCount = u32(std::size(kWallVariants));

struct clWallCell {
    u32 column = 0;
    u32 row = 0;
    u32 level = 0;
};

// What a history changes on a wall: where each tile stands, the marks, the counters and the
// shuffles' generator. The deal gives the rest.
struct clWallState {
    clRandom random;
    i32 score = 0;
    u32 shuffles = 0;
    u16 grid[kWallMaxLevels][kWallMaxColumns][kWallMaxRows] = {};
    bool marked[kWallMaxTiles] = {};
};

class clWallBoard {
public:
    explicit clWallBoard(const clWallVariant& variant);
    // Wall Pairs' rules are owned through this type by the game.
    virtual ~clWallBoard() = default;
    clWallBoard(const clWallBoard&) = default;
    clWallBoard& operator=(const clWallBoard&) = default;

    // Seeds gRandom with the number, then BuildTiles and PlaceTiles; counters 0.
    void Deal(u32 dealNumber, i32 tileSetType);
    // Deal, then the steps before the list's cursor without checks (undo and resume).
    void RebuildTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves);
    // The same from the nearest position the board kept along the history since its last deal of
    // that number and tile set (the undo of a shuffle at the end of a long history replays a few
    // steps).
    void RewindTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves);
    // A saved step list checked against the rules from the deal of its number: false for a number
    // that cannot be dealt again, at the first step that does not fit, or for a missing step.
    bool Verify(u32 dealNumber, i32 tileSetType, const clMoveList& moves);

    // The faces of the deal, of distinct match classes (a frozen generator gets the lowest faces
    // of classes not yet dealt).
    void ChooseFaces(i32 tileSetType);
    // ChooseFaces, two tiles of each face, the rest drawn among them, then shuffled.
    void BuildTiles(i32 tileSetType);
    // The faces (and with them the tints) shuffled over all records, last record first.
    void MixTiles();
    void PlaceTiles();

    // Marks the group of the face from the cell and answers how many tiles it newly marked.
    u32 MarkGroup(u32 face, u32 column, u32 row, u32 level = 0);
    // ClearMarks, then the group of the tile in the cell; 0 off the board or for an empty cell.
    u32 GroupSize(u32 column, u32 row, u32 level = 0);
    void ClearMarks();
    void RemoveMarked();
    // Tiles of upper levels drop into the empty cells beneath them (nothing with one level).
    void DropLevels();
    void Settle();
    void CloseColumns();
    void ShuffleTiles();
    bool NoGroups() const;
    bool HasLoneFace() const;
    // A shuffle needs no face with a single tile and at least two tiles: with fewer no arrangement
    // ever holds a group and the shuffle would repeat for ever.
    bool CanShuffle() const;
    // ShuffleTiles until a group exists (at most kMaxPuzzleShuffles times) and counts the shuffle,
    // all of that `times` times over; false, with nothing drawn, when CanShuffle says no.
    bool Shuffle(u32 times = 1);
    // Shuffle for the shuffles that are steps `first` on of the history, keeping the position
    // before each of them that is a checkpoint's step.
    bool ShuffleSteps(u32 first, u32 times);
    clWallState SavePosition() const;
    void RestorePosition(const clWallState& position);

    bool IsLegalMove(const clMoveStep* step);
    // On the data only; null and steps of other forms change nothing.
    void ApplyMove(const clMoveStep* step);
    // The first cell, level by level, column by column and each column from the top, whose group
    // is strictly the largest; false when no group has two tiles. No tile stays marked.
    bool Hint(clWallCell* cell, u32* size);

    u16 TileAt(u32 column, u32 row, u32 level = 0) const;
    u32 TilesLeft() const;
    bool IsEmpty() const { return TilesLeft() == 0; }
    // 1 plus the position of the tile's face in `faces`: its tint while shading is on.
    u32 ColourIndex(u32 id) const;

    // "# name number", the counters and the faces of the deal, then every level row by row from the
    // top: "id:face" per cell, "   .  " for an empty one.
    std::string Dump() const;

    const clWallVariant* variant;
    u32 columns;
    u32 rows;
    u32 levels;
    u32 tileCount;
    u32 faceCount;
    u32 number = 0;
    u32 faces[kWallMaxFaces] = {};
    u32 tileFaces[kWallMaxTiles] = {};
    // The group marks (the tiles' inverted look).
    bool marked[kWallMaxTiles] = {};
    u16 grid[kWallMaxLevels][kWallMaxColumns][kWallMaxRows];
    i32 score = 0;
    u32 shuffles = 0;
    // gRandom as the deal left it; the shuffles alone continue it.
    clRandom shuffleRandom;
    // Positions of the history played since the last deal, and that deal's tile set.
    clCheckpoints<clWallState> checkpoints;
    i32 checkpointsTileSet = 0;

private:
    bool OnBoard(u32 column, u32 row, u32 level) const;
    u16& Cell(u32 column, u32 row, u32 level) { return grid[level][column][row]; }
    // The fixed-up last resort when the shuffle cap is reached without a group.
    void ForceGroup();
};
