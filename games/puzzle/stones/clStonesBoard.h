// The position of the Stones games without drawing: stones of a face and a colour group, a few of
// them on the grid and the rest in the stock whose top stone is the current one, the placement
// rules of the variants, the nearby place a click falls back on, and the replay of step lists.
#pragma once

#include "framework/clMoveList.h"
#include "library/core/clTypes.h"

#include <iterator>
#include <string>

constexpr u32 kStonesMaxColumns = 12;
constexpr u32 kStonesMaxRows = 8;
constexpr u32 kStonesMaxStones = 72;
constexpr u32 kStonesMaxGroups = 6;
constexpr u8 kStonesNone = 0xFF;
// The tile set type whose 36 faces turn face 35 into 38.
constexpr i32 kStonesShortTileSet = 3;

// What a stone needs of its occupied neighbours, by how many there are (every one of them must
// share its face or its colour in any case).
enum class clStoneNeed : u8 {
    kRefused,
    kAllowed,
    kOneEach, // at least one face match and one colour match
    kTwoEach, // at least two of each
};

// The placement rule of a variant: what 0, 1, 2, 3 and 4 neighbours need.
struct clStoneRule {
    clStoneNeed byNeighbours[5];
};

extern const clStoneRule kStonesRule;
extern const clStoneRule kLooseStonesRule;
extern const clStoneRule kFreeStonesRule;
extern const clStoneRule kThrowingStonesRule;

// One game of the family. Its variant number is its game-table row's alone: the factory finds the
// row here by the game's name.
struct clStonesVariant {
    const char* name;
    const char* key;
    u32 boardWidth;
    u32 boardHeight;
    u32 boardDepth;
    u32 gridColumns;
    u32 gridRows;
    u32 pileDepth;
    u32 groupCount;
    const clStoneRule* rule;
};

inline constexpr clStonesVariant kStonesVariants[] = {
    { .name = "RudUdize Stones",
        .key = "stones",
        .boardWidth = 12,
        .boardHeight = 10,
        .boardDepth = 6,
        .gridColumns = 12,
        .gridRows = 8,
        .pileDepth = 6,
        .groupCount = 6,
        .rule = &kStonesRule },
    { .name = "Loose Stones",
        .key = "loosestones",
        .boardWidth = 12,
        .boardHeight = 10,
        .boardDepth = 6,
        .gridColumns = 12,
        .gridRows = 8,
        .pileDepth = 6,
        .groupCount = 6,
        .rule = &kLooseStonesRule },
    { .name = "Free Stones",
        .key = "freestones",
        .boardWidth = 12,
        .boardHeight = 10,
        .boardDepth = 6,
        .gridColumns = 12,
        .gridRows = 8,
        .pileDepth = 6,
        .groupCount = 6,
        .rule = &kFreeStonesRule },
    { .name = "Throwing Stones",
        .key = "throwingstones",
        .boardWidth = 12,
        .boardHeight = 10,
        .boardDepth = 6,
        .gridColumns = 12,
        .gridRows = 8,
        .pileDepth = 6,
        .groupCount = 6,
        .rule = &kThrowingStonesRule },
    { .name = "Small Stones",
        .key = "smallstones",
        .boardWidth = 10,
        .boardHeight = 9,
        .boardDepth = 5,
        .gridColumns = 10,
        .gridRows = 7,
        .pileDepth = 5,
        .groupCount = 5,
        .rule = &kStonesRule },
    { .name = "Tiny Pebbles",
        .key = "tinypebbles",
        .boardWidth = 8,
        .boardHeight = 8,
        .boardDepth = 4,
        .gridColumns = 8,
        .gridRows = 6,
        .pileDepth = 4,
        .groupCount = 4,
        .rule = &kStonesRule },
};
constexpr u32 kStonesVariantCount = u32(std::size(kStonesVariants));

class clStonesBoard {
public:
    explicit clStonesBoard(const clStonesVariant& variant);

    // Seeds gRandom with the number, BuildFaceDeck, LayOut, CountStatus.
    void Deal(u32 dealNumber, i32 tileSetType);
    void RebuildTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves);
    // A saved step list checked from the deal of its number: false for a number that cannot be
    // dealt again, at the first step that does not fit, or for a missing step.
    bool Verify(u32 dealNumber, i32 tileSetType, const clMoveList& moves);

    // Distinct faces (a frozen generator gets the lowest ones), every face with every colour
    // twice, mixed, then the stones that start on the grid made to differ in face and colour.
    void BuildFaceDeck(i32 tileSetType);
    void LayOut();

    // The variant's rule for a stone on an empty cell of the grid.
    bool CanPlaceStone(u32 stone, u32 column, u32 row) const;
    // A placement of the current stone from its stock slot to an empty cell that accepts it.
    bool CanPlace(const clMoveStep* step) const;
    // For a well-formed placement: the first neighbour of its cell that accepts the stone (left,
    // up, right, down, then up-left, up-right, down-right, down-left) becomes its cell.
    bool FindNearbyPlace(clMoveStep* step) const;
    // The step that places the current stone on a cell.
    clMoveStep Placement(u32 column, u32 row) const;

    bool IsLegalMove(const clMoveStep* step) const { return CanPlace(step); }
    // The current stone onto the cell, the next stock stone current (none once the stock is empty).
    // Steps that do not place the current stone on an empty cell change nothing.
    void ApplyMove(const clMoveStep* step);
    // The stone on the step's cell goes back to its slot as the current stone.
    void UndoMove(const clMoveStep* step);

    // The empty cells, column by column and each from the top, that accept the current stone.
    u32 Placements(u32 columnsOut[], u32 rowsOut[]) const;
    // score = stones on the grid; placeCount = cells that accept the current stone (0 without).
    void CountStatus();
    bool IsWon() const { return score >= stoneCount; }

    u8 StoneAt(u32 column, u32 row) const;

    // "# name number", the counters, the grid row by row ("id:face" and the colour digit, or
    // "   .   "), then the stock from slot 0 to the current stone.
    std::string Dump() const;

    const clStonesVariant* variant;
    u32 gridColumns;
    u32 gridRows;
    u32 pileDepth;
    u32 groupCount;
    u32 stoneCount;
    u32 number = 0;
    u32 faces[kStonesMaxStones] = {};
    // Colour groups 1 to groupCount.
    u32 colours[kStonesMaxStones] = {};
    u8 grid[kStonesMaxColumns][kStonesMaxRows];
    u8 stock[kStonesMaxStones];
    u8 currentStone = kStonesNone;
    u32 stockIndex = 0;
    u32 score = 0;
    u32 placeCount = 0;
    // The deck's fix-up ran down to stone 0 without finding a stone that fits, so the stones that
    // start on the grid may share a face or a colour.
    bool fixUpReachedZero = false;

private:
    // The placement's cell when the step has the form the current stone's could have: a stock
    // location at the current slot and a cell of the grid on level 0.
    bool WellFormed(const clMoveStep* step, u32* column, u32* row) const;
    bool SharesWithFirst(u32 stone, u32 count) const;
};
