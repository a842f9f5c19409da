// Display places, hit tests, drop places and drop corrections of the Klondike play field.
#include "games/solitaire/klondike/clKlondikeMouse.h"

#include <algorithm>

namespace {

// Tile hits leave out a border of 2 pixels: a tile from 100 to 140 answers to 102 up to 137. Empty
// places are tested with no inset.
constexpr i32 kTileInset = 2;

// A cell as the field counts it: column, display row, level. KlondikeColumnEntry builds the other
// form, with an entry of the column, which the rules use. Both are clMove cells, so nothing but
// care keeps them apart; ToColumnEntry converts.
clMove DisplayPlace(u32 column, u32 row, u32 level)
{
    clMove place;
    place.SetCell(column, row, level);
    return place;
}

clMove FoundationPlace(u32 pile, u32 level)
{
    clMove place;
    place.SetFoundation(pile, level);
    return place;
}

} // namespace

// With the counts at 0, PlaceOf and EntryAt do not read `entries`, which hold nothing until the
// first Layout.
clKlondikeField::clKlondikeField()
{
    for (auto& level : places) {
        for (auto& column : level)
            std::fill(std::begin(column), std::end(column), kNoTile);
    }
    std::fill(std::begin(counts), std::end(counts), 0u);
    std::fill(std::begin(openEntry), std::end(openEntry), kNoOpenEntry);
}

void clKlondikeField::Reset(const clKlondikeRules& rules)
{
    for (u32 column = 0; column < kColumns; ++column) {
        // Cleared before Layout, which passes it to the rules to decide how the column is spread.
        openEntry[column] = kNoOpenEntry;
        Layout(rules, column);
    }
}

void clKlondikeField::Update(clKlondikeRules& rules)
{
    const u32 changed = rules.TakeChangedColumns();
    for (u32 column = 0; column < kColumns; ++column) {
        // Bit n stands for column n, so a value of 5 lays out columns 0 and 2. A stack opened in a
        // column that did not change stays open.
        if (changed & (1u << column)) {
            openEntry[column] = kNoOpenEntry;
            Layout(rules, column);
        }
    }
}

void clKlondikeField::Layout(const clKlondikeRules& rules, u32 column)
{
    if (column >= kColumns)
        return;
    // The whole column is wiped first, since a shorter or differently spread layout would leave
    // old tiles at rows it no longer uses.
    for (auto& level : places)
        std::fill(std::begin(level[column]), std::end(level[column]), kNoTile);
    counts[column] = rules.LayoutOf(column, openEntry[column], entries[column]);
    for (u32 e = 0; e < counts[column]; ++e) {
        const clColumnPlace& at = entries[column][e];
        // A tile beyond the grid keeps its entry, so PlaceOf still answers for it, but At and the
        // hit test cannot find it.
        if (at.row < kRows && at.level < kLevels)
            places[at.level][column][at.row] = rules.ColumnAt(column, e);
    }
}

u16 clKlondikeField::At(u32 level, u32 column, u32 row) const
{
    return level < kLevels && column < kColumns && row < kRows ? places[level][column][row] : kNoTile;
}

bool clKlondikeField::PlaceOf(u32 column, u32 entry, clMove* place) const
{
    if (column >= kColumns || entry >= counts[column])
        return false;
    *place = DisplayPlace(column, entries[column][entry].row, entries[column][entry].level);
    return true;
}

u32 clKlondikeField::EntryAt(const clMove& place) const
{
    u32 column = 0, row = 0, level = 0;
    if (!place.GetCell(&column, &row, &level) || column >= kColumns)
        return 0;
    for (u32 e = 0; e < counts[column]; ++e) {
        if (entries[column][e].row == row && entries[column][e].level == level)
            return e;
    }
    // One past the last entry when no tile has this place, so loops that start from the result do
    // nothing.
    return counts[column];
}

// Opens only a real stack: the place must be above level 0 and have a tile under it on level 0.
// That lowest tile's entry is remembered as the open one, and the rules lay the column out around
// it.
bool clKlondikeField::OpenStack(const clKlondikeRules& rules, const clMove& place)
{
    u32 column = 0, row = 0, level = 0;
    if (!place.GetCell(&column, &row, &level) || level == 0 || At(0, column, row) == kNoTile)
        return false;
    openEntry[column] = EntryAt(DisplayPlace(column, row, 0));
    Layout(rules, column);
    return true;
}

// Clears the grid but leaves `entries` and `counts` alone, so the lifted tiles can still be looked
// up by place, and a Layout of the column brings them back.
void clKlondikeField::Lift(const clKlondikeRules& rules, const clMove& place)
{
    u32 column = 0, row = 0, level = 0;
    if (!place.GetCell(&column, &row, &level) || column >= kColumns)
        return;
    const u32 first = EntryAt(place);
    for (u32 e = first; e < counts[column] && e < rules.ColumnCount(column); ++e) {
        const clColumnPlace& at = entries[column][e];
        if (at.row < kRows && at.level < kLevels)
            places[at.level][column][at.row] = kNoTile;
    }
}

clKlondikeMouse::clKlondikeMouse(
    const clKlondikeRules& newRules, const clKlondikeField& newField, clKlondikePlaceRect newPlaceRect)
    : rules(newRules)
    , field(newField)
    , placeRect(std::move(newPlaceRect))
{
}

// Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not.
bool clKlondikeMouse::IsIn(const clPoint& point, const clMove& place, i32 inset) const
{
    clRect rect;
    if (!placeRect || !placeRect(place, &rect))
        return false;
    return point.h >= rect.left + inset && point.h < rect.right - inset && point.v >= rect.top + inset
        && point.v < rect.bottom - inset;
}

// Searches from the highest level down, so where tiles overlap the covering one wins. Columns come
// first, then foundations, then the top waste tile; `place` is written only on a hit.
u16 clKlondikeMouse::HitTest(const clPoint& point, clMove* place) const
{
    for (u32 level = clKlondikeField::kLevels; level-- > 0;) {
        for (u32 column = clKlondikeField::kColumns; column-- > 0;) {
            for (u32 row = clKlondikeField::kRows; row-- > 0;) {
                const u16 tile = field.At(level, column, row);
                const clMove at = DisplayPlace(column, row, level);
                if (tile != kNoTile && IsIn(point, at, kTileInset)) {
                    *place = at;
                    return tile;
                }
            }
        }
    }
    for (u32 level = clKlondikeRules::kLevels; level-- > 0;) {
        for (u32 pile = clFoundationGroups::kPiles; pile-- > 0;) {
            const clMove at = FoundationPlace(pile, level);
            const u16 tile = rules.foundations.At(pile, level);
            if (tile != kNoTile && IsIn(point, at, kTileInset)) {
                *place = at;
                return tile;
            }
        }
    }
    const u32 waste = rules.piles.WasteCount();
    if (waste > 0) {
        clMove at;
        at.SetWaste(waste - 1);
        if (IsIn(point, at, kTileInset)) {
            *place = at;
            return rules.piles.WasteTop();
        }
    }
    return kNoTile;
}

// Tests the bottom stock place over its full size, whether or not it holds tiles.
bool clKlondikeMouse::IsOnStock(const clPoint& point) const
{
    clMove at;
    at.SetStock(0);
    return IsIn(point, at, 0);
}

bool clKlondikeMouse::IsOnWaste(const clPoint& point) const
{
    clMove at;
    at.SetWaste(0);
    return IsIn(point, at, 0);
}

// One row more than the columns show, so a drop just below a full column still lands.
bool clKlondikeMouse::IsOnColumnPlace(const clPoint& point, u32 column, u32 row) const
{
    if (row < clKlondikeField::kRows)
        return IsIn(point, DisplayPlace(column, row, 0), 0);
    // The row below the last: one row's step further down.
    clRect rect, above;
    if (!placeRect || !placeRect(DisplayPlace(column, row - 1, 0), &rect)
        || !placeRect(DisplayPlace(column, row - 2, 0), &above))
        return false;
    // The distance between the last two rows gives the step: with tops at 200 and 230 the extra
    // row begins at 260.
    const i32 step = rect.top - above.top;
    rect.top += step;
    rect.bottom += step;
    return point.h >= rect.left && point.h < rect.right && point.v >= rect.top && point.v < rect.bottom;
}

bool clKlondikeMouse::IsOnFoundationPlace(const clPoint& point, u32 group, u32 slot) const
{
    return IsIn(point, FoundationPlace(group * clFoundationGroups::kGroupSize + slot, 0), 0);
}

// Looks only for a place the drop could mean and leaves legality to the caller. A started group
// offers its next level, an empty one level 0.
bool clKlondikeMouse::FindFoundationDrop(const clPoint& point, clMove* place) const
{
    const clFoundationGroups& foundations = rules.foundations;
    for (u32 group = 0; group < clFoundationGroups::kGroups; ++group) {
        const u32 first = group * clFoundationGroups::kGroupSize;
        if (foundations.GroupHolds(group, 0)) {
            // The next level has no tile to aim at yet, so the point is tested against the level
            // below. A group filled only at level 0 is hit there and answers with level 1. A full
            // group is passed over.
            const u32 level = foundations.GroupNextLevel(group);
            if (level >= foundations.Levels())
                continue;
            for (u32 slot = 0; slot < clFoundationGroups::kGroupSize; ++slot) {
                if (IsIn(point, FoundationPlace(first + slot, level - 1), kTileInset)) {
                    *place = FoundationPlace(first + slot, level);
                    return true;
                }
            }
        } else {
            for (u32 slot = 0; slot < clFoundationGroups::kGroupSize; ++slot) {
                if (IsOnFoundationPlace(point, group, slot)) {
                    *place = FoundationPlace(first + slot, 0);
                    return true;
                }
            }
        }
    }
    return false;
}

bool clKlondikeMouse::FindDropTarget(const clPoint& point, clMove* place) const
{
    for (u32 column = 0; column < clKlondikeField::kColumns; ++column) {
        // Runs one past the last row on purpose, for the extra row that IsOnColumnPlace works out.
        // Whichever row is hit, the target is the end of the column: entry 7 in a column of 7
        // tiles.
        for (u32 row = 0; row <= clKlondikeField::kRows; ++row) {
            if (IsOnColumnPlace(point, column, row)) {
                *place = KlondikeColumnEntry(column, rules.ColumnCount(column));
                return true;
            }
        }
    }
    return FindFoundationDrop(point, place);
}

clMove clKlondikeMouse::ToColumnEntry(const clMove& place) const
{
    u32 column = 0, row = 0, level = 0;
    if (!place.GetCell(&column, &row, &level))
        return place;
    return KlondikeColumnEntry(column, field.EntryAt(place));
}

// Lists what moves along with a tile: from a column that tile and all after it, from the waste the
// top one. Any other place gives an empty list.
std::vector<u16> clKlondikeMouse::DraggedTiles(const clMove& from) const
{
    std::vector<u16> tiles;
    u32 column = 0, row = 0, level = 0;
    if (from.GetCell(&column, &row, &level)) {
        for (u32 e = field.EntryAt(from); e < rules.ColumnCount(column); ++e)
            tiles.push_back(rules.ColumnAt(column, e));
    } else if (from.kind == clMove::kWaste && rules.piles.WasteCount() > 0) {
        tiles.push_back(rules.piles.WasteTop());
    }
    return tiles;
}

bool CanPickKlondike(const clKlondikeRules& rules, const clKlondikeField& field, const clMove& place)
{
    u32 column = 0, row = 0, level = 0;
    if (place.GetCell(&column, &row, &level)) {
        const u16 tile = field.At(level, column, row);
        return tile != kNoTile && !rules.IsFaceDown(tile);
    }
    u32 entry = 0;
    // Only the last waste entry can be taken. An empty waste never matches, as entry + 1 is at
    // least 1, and a foundation place fails GetWaste.
    return place.GetWaste(&entry) && entry + 1 == rules.piles.WasteCount();
}

// Tries nearby targets for a drop and overwrites `step` only with a legal one; on false it is
// unchanged.
bool RetryKlondikeDrop(const clKlondikeRules& rules, clMoveStep* step)
{
    u32 tile = 0;
    clMove from, to;
    if (!step->GetMove(&tile, &from, &to))
        return false;
    const auto attempt = [&](const clMove& target) {
        clMoveStep tried;
        tried.SetMove(tile, &from, &target);
        if (!rules.IsLegal(tried))
            return false;
        *step = tried;
        return true;
    };
    u32 a = 0, b = 0, c = 0;
    if (to.GetCell(&a, &b, &c)) {
        // The left neighbour is tried before the right. Testing a > 0 first keeps a - 1 from
        // wrapping at column 0.
        if (a > 0 && attempt(KlondikeColumnEntry(a - 1, rules.ColumnCount(a - 1))))
            return true;
        return a + 1 < clKlondikeRules::kColumns && attempt(KlondikeColumnEntry(a + 1, rules.ColumnCount(a + 1)));
    }
    if (to.GetFoundation(&a, &b)) {
        // First the same pile at its own next level, in case only the level was wrong, then
        // whatever foundation move the rules find for the tile.
        const u32 height = rules.foundations.Height(a);
        if (height < rules.foundations.Levels() && attempt(FoundationPlace(a, height)))
            return true;
        clMoveStep found;
        if (rules.FindFoundationMove(&found, tile, from)) {
            *step = found;
            return true;
        }
    }
    return false;
}

// The hooks hold references to the rules and the field, so both must outlive them. gNextColumn is
// read when the hook runs, not when it is made.
clMouseHooks KlondikeMouseHooks(const clKlondikeRules& rules, const clKlondikeField& field)
{
    clMouseHooks hooks;
    hooks.canPick = [&rules, &field](const clMove& from) { return CanPickKlondike(rules, field, from); };
    hooks.isLegal = [&rules](const clMoveStep& step) { return rules.IsLegal(step); };
    hooks.retryDrop = [&rules](clMoveStep* step) { return RetryKlondikeDrop(rules, step); };
    hooks.findDestination = [&rules](clMoveStep* step, u32 tile, const clMove& from) {
        return rules.FindAutoDestination(step, tile, from, gNextColumn);
    };
    return hooks;
}
