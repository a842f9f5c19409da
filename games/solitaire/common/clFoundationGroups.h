// Twelve foundation piles in three groups of four, built upwards in levels: a dragon, the 1 to 9
// of one suit, a wind and in the long games one more honour. Each group takes one dragon face and
// one suit, which its first dragon and its first 1 fix.
#pragma once

#include "library/core/clTypes.h"

class clFoundationGroups {
public:
    static constexpr u32 kPiles = 12;
    static constexpr u32 kGroupSize = 4;
    static constexpr u32 kGroups = kPiles / kGroupSize;
    static constexpr u32 kMaxLevels = 13;

    explicit clFoundationGroups(u32 levels);

    void Clear();
    u32 Levels() const { return levels; }
    bool IsPlace(u32 pile, u32 level) const { return pile < kPiles && level < levels; }

    // The tile at a place, kNoTile for an empty place or one off the foundations.
    u16 At(u32 pile, u32 level) const;
    bool Holds(u32 pile, u32 level) const;
    void Put(u32 pile, u32 level, u16 tile);
    // The tile that was there, kNoTile when none.
    u16 Take(u32 pile, u32 level);

    // The lowest empty level of a pile; Levels() for a full one.
    u32 Height(u32 pile) const;
    // All four piles of the group hold a tile at the level.
    bool GroupHolds(u32 group, u32 level) const;
    // The first level at which not all four piles of the group hold a tile; Levels() when full.
    u32 GroupNextLevel(u32 group) const;
    u32 Count() const;

private:
    u32 levels;
    u16 places[kMaxLevels][kPiles];
};

// What one family's foundations take, beside the dragon at level 0 and the suit at its rank.
struct clFoundationRule {
    // The four piles of a group rise together, one level at a time; otherwise pile by pile.
    bool byLevel = true;
    u32 windLevel = 10;
    // Member m of a group (its left, top, bottom and right pile) takes this wind.
    u32 windFaces[clFoundationGroups::kGroupSize] = { 33, 30, 32, 31 };
    // The honour above the wind (a season or a flower): member m takes topFirstFace + m.
    bool hasTop = false;
    u32 topFirstFace = 0;
};

// May a tile of this face go to the foundation place? faces[t] is the face of tile t.
bool CanPlaceOnGroupedFoundation(const clFoundationGroups& foundations, const u32* faces, u32 face, u32 pile,
    u32 level, const clFoundationRule& rule);

// The marker symbol of a group's empty places: 16 while it holds no dragon, else by the dragon in
// its first occupied level-0 place, 17 for face 27, 18 for face 29, 19 for face 28.
u32 GroupMarkerSymbol(const clFoundationGroups& foundations, const u32* faces, u32 group);
