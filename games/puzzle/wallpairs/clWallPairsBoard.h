// The position of Wall Pairs without drawing: the Wall's wall, dealt in pairs of one face, from
// which two side by side or one above the other of one face are removed. The list of removable
// pairs drives the hints, a tile's partner search and the picks a click makes.
#pragma once

#include "games/puzzle/wall/clWallBoard.h"

// 11 x 8 neighbours side by side plus 12 x 7 one above the other: the list never overflows.
constexpr u32 kWallPairsMaxPairs = 172;

inline constexpr clWallVariant kWallPairsVariants[] = {
    { .name = "Wall Pairs", .key = "wallpairs", .columns = 12, .rows = 8, .levels = 1, .faceCount = 4 },
};
// The one game of the pair rules.
inline constexpr const clWallVariant& kWallPairsVariant = kWallPairsVariants[0];

// What a left or right click asks the game to do.
enum class clPairClick {
    kNothing, // an empty place with nothing picked
    kDropped, // the picks were dropped (select sound)
    kPicked, // a tile or a tile with its partner is picked now (select sound)
    kRefused, // a tile in no listed pair (error sound)
    kAccept, // both picks are set: remove the pair
    kHint, // a right click on an empty place
};

class clWallPairsBoard : public clWallBoard {
public:
    // Any other wall size is for tests.
    explicit clWallPairsBoard(const clWallVariant& variant = kWallPairsVariant);

    // Seeds gRandom with the number, BuildTiles, PlaceTiles, counters 0, the pair list built and
    // the picks dropped; the pair cursor keeps its place.
    void Deal(u32 dealNumber, i32 tileSetType);
    void RebuildTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves);
    bool Verify(u32 dealNumber, i32 tileSetType, const clMoveList& moves);
    // The Wall's, through this board's own Shuffle and with the pair list of the position.
    bool ShuffleSteps(u32 first, u32 times);
    void RewindTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves);

    // The Wall's face choice, then two records at a time of one face drawn among them, then mixed:
    // every face comes in an even number (possibly none).
    void BuildTiles(i32 tileSetType);
    // Rows from the top, each from the left: the pair with the right neighbour, then with the one
    // below; the left or upper tile first.
    void BuildPairList();
    bool NoPairs() const { return pairCount == 0; }
    // The next listed pair holding the tile, from the pair cursor, cyclically; kWallNoTile without.
    u16 FindPartner(u16 id);
    // Equal faces in orthogonally neighbouring cells.
    bool IsAdjacentPair(u16 a, u16 b) const;

    // A marker when a shuffle can find a pair (two tiles or more); a pair of two different tiles
    // of the board, of one face, standing side by side or one above the other.
    bool IsLegalMove(const clMoveStep* step);
    // A pair leaves the wall, which falls and closes up; a marker shuffles until a pair exists.
    // The pair list follows the position.
    void ApplyMove(const clMoveStep* step);
    // The Wall board's run of shuffles, then the pair list of the position it leaves.
    bool Shuffle(u32 times = 1);

    // A left click on a tile, or on an empty place (kWallNoTile).
    clPairClick LeftClick(u16 id);
    // A right click: the tile and its next partner picked, or kHint on an empty place.
    clPairClick RightClick(u16 id);
    // Picks the pair at the cursor, which moves one on; false without pairs.
    bool ShowNextPair();
    // Drops the picks; false when there were none.
    bool ClearPicks();
    bool CanAccept() const { return firstPick != kWallNoTile && secondPick != kWallNoTile; }
    bool IsPicked(u16 id) const { return id != kWallNoTile && (id == firstPick || id == secondPick); }

    // The Wall's dump with the number of listed pairs and the picks.
    std::string Dump() const;

    clMoveStep pairs[kWallPairsMaxPairs];
    u32 pairCount = 0;
    u16 firstPick = kWallNoTile;
    u16 secondPick = kWallNoTile;
    u32 pairCursor = 0;

private:
    bool FindTile(u16 id, u32* column, u32* row) const;
};
