// Grouped foundations and the rule they build by.
#include "games/solitaire/common/clFoundationGroups.h"

#include "games/solitaire/common/clFaces.h"

#include <algorithm>

// Stores a tile number for each pile and level and judges which face may go where. At and Put test
// IsPlace, so an index off the foundations reads as kNoTile and writes nothing, and the height,
// group and placement checks build on those reads. No claim is recorded: the placement rule works
// out a group's dragon and suit from the tiles now lying at levels 0 and 1, so a claim ends when
// its last tile is taken away.
clFoundationGroups::clFoundationGroups(u32 newLevels)
    : levels(std::min(newLevels, kMaxLevels))
{
    Clear();
}

void clFoundationGroups::Clear()
{
    for (auto& level : places)
        std::fill(std::begin(level), std::end(level), kNoTile);
}

u16 clFoundationGroups::At(u32 pile, u32 level) const
{
    return IsPlace(pile, level) ? places[level][pile] : kNoTile;
}

bool clFoundationGroups::Holds(u32 pile, u32 level) const
{
    return At(pile, level) != kNoTile;
}

void clFoundationGroups::Put(u32 pile, u32 level, u16 tile)
{
    if (IsPlace(pile, level))
        places[level][pile] = tile;
}

u16 clFoundationGroups::Take(u32 pile, u32 level)
{
    const u16 tile = At(pile, level);
    Put(pile, level, kNoTile);
    return tile;
}

u32 clFoundationGroups::Height(u32 pile) const
{
    u32 level = 0;
    // Stops at the first gap: tiles at levels 0, 1 and 3 give a height of 2.
    while (level < levels && Holds(pile, level))
        ++level;
    return level;
}

bool clFoundationGroups::GroupHolds(u32 group, u32 level) const
{
    for (u32 member = 0; member < kGroupSize; ++member) {
        if (!Holds(group * kGroupSize + member, level))
            return false;
    }
    // The pile number above can wrap around, as group 0x40000000 times 4 is pile 0, so the group
    // number is tested as well.
    return group < kGroups;
}

u32 clFoundationGroups::GroupNextLevel(u32 group) const
{
    u32 level = 0;
    while (level < levels && GroupHolds(group, level))
        ++level;
    return level;
}

u32 clFoundationGroups::Count() const
{
    u32 count = 0;
    for (u32 level = 0; level < levels; ++level)
        count += u32(std::count_if(
            std::begin(places[level]), std::end(places[level]), [](u16 tile) { return tile != kNoTile; }));
    return count;
}

namespace {

// Every occupied place of the level in the pile's own group passes `same`, and none in the other
// groups passes `taken`: a group's first dragon and first 1 claim their face and suit.
template <class Same, class Taken>
bool GroupClaimHolds(
    const clFoundationGroups& foundations, const u32* faces, u32 pile, u32 level, Same same, Taken taken)
{
    const u32 group = pile / clFoundationGroups::kGroupSize;
    for (u32 other = 0; other < clFoundationGroups::kPiles; ++other) {
        const u16 tile = foundations.At(other, level);
        if (tile == kNoTile)
            continue;
        // With face 28 on pile 5, group 1 owns it: another 28 may go to piles 4, 6 and 7 but is
        // refused on piles 0 to 3 and 8 to 11. Empty places claim nothing.
        const bool own = other / clFoundationGroups::kGroupSize == group;
        if (own ? !same(faces[tile]) : taken(faces[tile]))
            return false;
    }
    return true;
}

} // namespace

bool CanPlaceOnGroupedFoundation(const clFoundationGroups& foundations, const u32* faces, u32 face, u32 pile,
    u32 level, const clFoundationRule& rule)
{
    if (!foundations.IsPlace(pile, level) || foundations.Holds(pile, level))
        return false;
    const u32 group = pile / clFoundationGroups::kGroupSize;
    const u32 member = pile % clFoundationGroups::kGroupSize;
    // By level, all four piles of the group must hold the level below before one of them rises;
    // otherwise this pile's own tile below is enough.
    if (level > 0) {
        const bool below
            = rule.byLevel ? foundations.GroupHolds(group, level - 1) : foundations.Holds(pile, level - 1);
        if (!below)
            return false;
    }
    if (IsDragonFace(face)) {
        return level == 0
            && GroupClaimHolds(
                foundations, faces, pile, 0, [face](u32 f) { return f == face; },
                [face](u32 f) { return f == face; });
    }
    // The member alone fixes the wind: with the default rule pile 6 is member 2 and takes face 32,
    // at level 10 only.
    if (IsWindFace(face))
        return level == rule.windLevel && face == rule.windFaces[member];
    // With topFirstFace 38, pile 5 is member 1 and takes face 39 one level above the wind.
    if (rule.hasTop && face >= rule.topFirstFace && face < rule.topFirstFace + clFoundationGroups::kGroupSize)
        return level == rule.windLevel + 1 && face == rule.topFirstFace + member;
    // Rank must equal level, so suit faces fit levels 1 to 9 only. Flowers and seasons that were
    // not taken as the top honour are refused here too.
    if (!IsSuitFace(face) || RankOf(face) != level)
        return false;
    const u32 suit = SuitOf(face);
    if (level == 1) {
        return GroupClaimHolds(
            foundations, faces, pile, 1, [suit](u32 f) { return SuitOf(f) == suit; },
            [suit](u32 f) { return SuitOf(f) == suit; });
    }
    // From level 2 upwards the suit comes from the tile directly below, which is tested for
    // kNoTile before it indexes faces.
    const u16 below = foundations.At(pile, level - 1);
    return below != kNoTile && SuitOf(faces[below]) == suit;
}

u32 GroupMarkerSymbol(const clFoundationGroups& foundations, const u32* faces, u32 group)
{
    // The first occupied place settles the answer, as each case returns; the placement rule admits
    // one dragon face per group, so the other members would agree.
    for (u32 member = 0; member < clFoundationGroups::kGroupSize; ++member) {
        const u16 tile = foundations.At(group * clFoundationGroups::kGroupSize + member, 0);
        if (tile == kNoTile)
            continue;
        switch (faces[tile]) {
        case 27:
            return 17;
        case 29:
            return 18;
        case 28:
            return 19;
        default:
            return 16;
        }
    }
    return 16;
}
