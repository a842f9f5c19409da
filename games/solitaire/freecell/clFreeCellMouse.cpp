// Hit tests, drop places and the tiles of a drag on the FreeCell play field.
#include "games/solitaire/freecell/clFreeCellMouse.h"

namespace {

// Translates between points on the board and places in the rules. A place becomes a rectangle
// through the callback given to the constructor, and hit tests and drop searches compare the point
// with those rectangles. The drop search only proposes a place; the hooks let the caller ask the
// rules whether the step is legal. Lifting and putting back are a pair: both need the same origin,
// and the list returned by the first is the input of the second.
constexpr i32 kTileInset = 2;

} // namespace

clFreeCellMouse::clFreeCellMouse(const clFreeCellRules& newRules, clPlaceRect newPlaceRect)
    : rules(newRules)
    , placeRect(std::move(newPlaceRect))
{
}

// Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not.
bool clFreeCellMouse::IsIn(const clPoint& point, const clMove& place, i32 inset) const
{
    // Without a callback nothing is ever hit. The inset trims all four sides: with left 10, right
    // 50 and an inset of 2, h counts from 12 to 47.
    clRect rect;
    if (!placeRect || !placeRect(place, &rect))
        return false;
    return point.h >= rect.left + inset && point.h < rect.right - inset && point.v >= rect.top + inset
        && point.v < rect.bottom - inset;
}

u16 clFreeCellMouse::HitTest(const clPoint& point, clMove* place) const
{
    // The place is written only on a hit, so the caller's value survives a miss. An empty place is
    // passed over and lets the search go on to what lies beneath.
    const auto hit = [&](const clMove& at) {
        if (rules.TileAt(at) == kNoTile || !IsIn(point, at, kTileInset))
            return false;
        *place = at;
        return true;
    };
    // The search runs against the drawing order, so of overlapping tiles the one drawn last is
    // found first. The counters are unsigned: testing before the decrement still visits 0 and then
    // ends the loop.
    for (u32 level = clFreeCellRules::kLevels; level-- > 0;) {
        for (u32 column = clFreeCellRules::kColumns; column-- > 0;) {
            for (u32 row = rules.Rows(); row-- > 0;) {
                if (hit(clFreeCellRules::TableauPlace(column, row, level)))
                    return rules.TileAt(*place);
            }
        }
    }
    for (u32 level = clFreeCellRules::kLevels; level-- > 0;) {
        for (u32 pile = clFoundationGroups::kPiles; pile-- > 0;) {
            if (hit(clFreeCellRules::FoundationPlace(pile, level)))
                return rules.TileAt(*place);
        }
    }
    for (u32 cell = clFreeCellRules::kCells; cell-- > 0;) {
        if (hit(clFreeCellRules::CellPlace(cell)))
            return rules.TileAt(*place);
    }
    return kNoTile;
}

bool clFreeCellMouse::IsOnColumnPlace(const clPoint& point, u32 column, u32 row) const
{
    // Empty places use no inset, so the whole rectangle takes the drop.
    return IsIn(point, clFreeCellRules::TableauPlace(column, row, 0), 0);
}

bool clFreeCellMouse::IsOnFoundationPlace(const clPoint& point, u32 group, u32 member) const
{
    return IsIn(
        point, clFreeCellRules::FoundationPlace(group * clFoundationGroups::kGroupSize + member, 0), 0);
}

bool clFreeCellMouse::IsOnCell(const clPoint& point, u32 cell) const
{
    return IsIn(point, clFreeCellRules::CellPlace(cell), 0);
}

u32 clFreeCellMouse::RowAfterTilesAbove(u32 column, u32 row, u32 level) const
{
    // Walks up from the row above to the nearest tile on this level and gives the row just below
    // it. With tiles in rows 0 to 2, a point on row 6 yields row 3; with none above, row 0.
    for (u32 above = row; above-- > 0;) {
        if (rules.TableauAt(level, column, above) != kNoTile)
            return above + 1;
    }
    return 0;
}

bool clFreeCellMouse::FindTableauDrop(const clPoint& point, clMove* place) const
{
    for (u32 column = 0; column < clFreeCellRules::kColumns; ++column) {
        for (u32 row = 0; row < rules.Rows(); ++row) {
            const int top = rules.TopLevel(column, row);
            if (top < 0) {
                // The point may be on any empty row of the column, but the drop lands directly
                // under the tiles above it on level 0, without a gap.
                if (IsOnColumnPlace(point, column, row)) {
                    *place = clFreeCellRules::TableauPlace(column, RowAfterTilesAbove(column, row, 0), 0);
                    return true;
                }
                continue;
            }
            if (u32(top) + 1 >= clFreeCellRules::kLevels)
                break;
            // A drop on a tile aims one level higher, and the row is worked out on that level. If
            // the tile is at row 4 of level 0 and level 1 has rows 0 and 1 filled, the result is
            // row 2 of level 1, not row 4.
            if (IsIn(point, clFreeCellRules::TableauPlace(column, row, u32(top)), kTileInset)) {
                const u32 level = u32(top) + 1;
                *place = clFreeCellRules::TableauPlace(column, RowAfterTilesAbove(column, row, level), level);
                return true;
            }
        }
    }
    return false;
}

bool clFreeCellMouse::FindFoundationDrop(const clPoint& point, clMove* place) const
{
    const clFoundationGroups& foundations = rules.foundations;
    for (u32 group = 0; group < clFoundationGroups::kGroups; ++group) {
        const u32 first = group * clFoundationGroups::kGroupSize;
        // The next level belongs to the group, not to one pile. At 0 each empty pile takes the
        // drop on its bottom place; later, with a next level of 3, the point must be on a pile's
        // level 2 place while its level 3 is still empty.
        const u32 level = foundations.GroupNextLevel(group);
        for (u32 member = 0; member < clFoundationGroups::kGroupSize; ++member) {
            const u32 pile = first + member;
            if (level == 0) {
                if (!foundations.Holds(pile, 0) && IsOnFoundationPlace(point, group, member)) {
                    *place = clFreeCellRules::FoundationPlace(pile, 0);
                    return true;
                }
            } else if (level < foundations.Levels() && !foundations.Holds(pile, level)
                && IsIn(point, clFreeCellRules::FoundationPlace(pile, level - 1), kTileInset)) {
                *place = clFreeCellRules::FoundationPlace(pile, level);
                return true;
            }
        }
    }
    return false;
}

bool clFreeCellMouse::FindDropTarget(const clPoint& point, clMove* place) const
{
    if (FindTableauDrop(point, place) || FindFoundationDrop(point, place))
        return true;
    // Occupied cells are offered as well, since nothing here looks at what a cell holds.
    for (u32 cell = 0; cell < clFreeCellRules::kCells; ++cell) {
        if (IsOnCell(point, cell)) {
            *place = clFreeCellRules::CellPlace(cell);
            return true;
        }
    }
    return false;
}

std::vector<u16> clFreeCellMouse::DraggedTiles(const clMove& from) const
{
    std::vector<u16> tiles;
    const u16 tile = rules.TileAt(from);
    if (tile == kNoTile)
        return tiles;
    tiles.push_back(tile);
    u32 column = 0, row = 0, level = 0;
    // Only a tableau tile brings others along: those in the rows below on the same level, up to
    // the first gap. The loop has no row limit of its own and relies on TableauAt giving kNoTile
    // past the last row. Whether the run may be picked up is not checked.
    if (from.GetCell(&column, &row, &level)) {
        for (u32 below = row + 1; rules.TableauAt(level, column, below) != kNoTile; ++below)
            tiles.push_back(rules.TableauAt(level, column, below));
    }
    return tiles;
}

clMouseHooks FreeCellMouseHooks(const clFreeCellRules& rules, clRotation& nextColumn)
{
    // The hooks hold references to the rules and the rotation, so both must outlive them.
    clMouseHooks hooks;
    hooks.canPick = [&rules](const clMove& from) { return rules.CanPick(from); };
    hooks.isLegal = [&rules](const clMoveStep& step) { return rules.IsLegal(step); };
    hooks.retryDrop = [&rules](clMoveStep* step) { return rules.RetryDrop(step); };
    hooks.findDestination = [&rules, &nextColumn](clMoveStep* step, u32 tile, const clMove& from) {
        return rules.FindAutoDestination(step, tile, from, nextColumn);
    };
    return hooks;
}

std::vector<u16> LiftDraggedTiles(clFreeCellRules& rules, const clMove& from)
{
    // Listing the tiles needs no rectangles, hence the null callback. It must happen before
    // anything is cleared, as the list is read from the same places.
    const std::vector<u16> tiles = clFreeCellMouse(rules, nullptr).DraggedTiles(from);
    u32 a = 0, b = 0, c = 0;
    if (tiles.empty())
        return tiles;
    if (from.GetCell(&a, &b, &c)) {
        // The array is indexed by level, column, row, unlike the column, row, level order of a
        // place. Three tiles from column 2, row 5, level 1 clear tableau[1][2][5] to [7].
        for (u32 i = 0; i < tiles.size(); ++i)
            rules.tableau[c][a][b + i] = kNoTile;
    } else if (from.GetFoundation(&a, &b)) {
        rules.foundations.Take(a, b);
    } else if (from.GetFreeCell(&a)) {
        rules.freeCells[a] = kNoTile;
    }
    return tiles;
}

void PutBackDraggedTiles(clFreeCellRules& rules, const clMove& from, const std::vector<u16>& tiles)
{
    u32 a = 0, b = 0, c = 0;
    if (tiles.empty())
        return;
    // The tiles return in list order from the origin's row downwards, overwriting what is there,
    // so no step may be applied between the lift and this call.
    if (from.GetCell(&a, &b, &c)) {
        for (u32 i = 0; i < tiles.size() && rules.IsTableauPlace(c, a, b + i); ++i)
            rules.tableau[c][a][b + i] = tiles[i];
    } else if (from.GetFoundation(&a, &b)) {
        rules.foundations.Put(a, b, tiles[0]);
    } else if (from.GetFreeCell(&a) && a < clFreeCellRules::kCells) {
        rules.freeCells[a] = tiles[0];
    }
}
