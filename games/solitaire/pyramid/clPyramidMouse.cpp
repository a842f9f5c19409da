// Hit tests and drop places on the Pyramid play field.
#include "games/solitaire/pyramid/clPyramidMouse.h"

namespace {

// Turns a mouse point into a place of the game and connects the rules to the shared mouse cycle.
// Both searches go through IsIn, which asks a callback for the rectangle of a place: HitTest
// shrinks it and looks only at places holding a tile, while FindDropTarget uses it whole and also
// accepts empty places. Neither asks whether a move is legal; that is left to the hooks, which
// forward to the rules.
constexpr i32 kTileInset = 2;

} // namespace

// The rules are held by reference, so the object must not outlive them.
clPyramidMouse::clPyramidMouse(const clPyramidRules& newRules, PlaceRect newPlaceRect)
    : rules(newRules)
    , placeRect(std::move(newPlaceRect))
{
}

// Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not.
bool clPyramidMouse::IsIn(const clPoint& point, const clMove& place, i32 inset) const
{
    clRect rect;
    if (!placeRect || !placeRect(place, &rect))
        return false;
    // With an inset of 2, a rectangle from 100 to 140 accepts 102 to 137.
    return point.h >= rect.left + inset && point.h < rect.right - inset && point.v >= rect.top + inset
        && point.v < rect.bottom - inset;
}

u16 clPyramidMouse::HitTest(const clPoint& point, clMove* place) const
{
    // The caller's place is written only on a hit and keeps its old value when the test returns
    // kNoTile.
    const auto hit = [&](const clMove& at) {
        if (rules.TileAt(at) == kNoTile || !IsIn(point, at, kTileInset))
            return false;
        *place = at;
        return true;
    };
    constexpr u32 grid = clPyramidRules::kGrid;
    for (u32 level = clPyramidRules::kLevels; level-- > 0;) {
        for (u32 column = grid; column-- > 0;) {
            for (u32 row = grid; row-- > 0;) {
                if (hit(clPyramidRules::PyramidPlace(column, row, level)))
                    return rules.TileAt(*place);
            }
        }
    }
    for (u32 hand = 0; hand < clPyramidRules::kHand; ++hand) {
        if (hit(clPyramidRules::HandPlace(hand)))
            return rules.TileAt(*place);
    }
    // Without this test the unsigned count of an empty stock would wrap when 1 is taken off.
    if (rules.StockCount() > 0) {
        clMove top;
        top.SetStock(rules.StockCount() - 1);
        if (hit(top))
            return rules.TileAt(*place);
    }
    return kNoTile;
}

bool clPyramidMouse::IsOnPyramidPlace(const clPoint& point, u32 column, u32 row, u32 level) const
{
    return IsIn(point, clPyramidRules::PyramidPlace(column, row, level), 0);
}

bool clPyramidMouse::IsOnHandPlace(const clPoint& point, u32 place) const
{
    return IsIn(point, clPyramidRules::HandPlace(place), 0);
}

// Upper levels are drawn over the lower ones, so a column is tested upwards while it holds tiles;
// a hit aims at the first empty level at or above the level hit.
bool clPyramidMouse::FindDropTarget(const clPoint& point, clMove* place) const
{
    constexpr u32 grid = clPyramidRules::kGrid;
    for (u32 column = 0; column < grid; ++column) {
        for (u32 row = 0; row < grid; ++row) {
            for (u32 level = 0; level < clPyramidRules::kLevels; ++level) {
                if (IsOnPyramidPlace(point, column, row, level)) {
                    // In a column with tiles on levels 0 and 1, a point on level 0 climbs to level
                    // 2.
                    u32 empty = level;
                    while (empty < clPyramidRules::kLevels && rules.PyramidAt(column, row, empty) != kNoTile)
                        ++empty;
                    if (empty < clPyramidRules::kLevels) {
                        *place = clPyramidRules::PyramidPlace(column, row, empty);
                        return true;
                    }
                    // A full column has no place to offer, so the search goes on with the next
                    // one.
                    break;
                }
                if (rules.PyramidAt(column, row, level) == kNoTile)
                    break;
            }
        }
    }
    for (u32 hand = 0; hand < clPyramidRules::kHand; ++hand) {
        if (IsOnHandPlace(point, hand)) {
            *place = clPyramidRules::HandPlace(hand);
            return true;
        }
    }
    return false;
}

clMouseHooks PyramidMouseHooks(const clPyramidRules& rules)
{
    clMouseHooks hooks;
    hooks.canPick = [&rules](const clMove& from) {
        // A hand place can be empty once the stock has run out, so the kind alone is not enough.
        return from.kind == clMove::kFreeCell && rules.TileAt(from) != kNoTile;
    };
    hooks.isLegal = [&rules](const clMoveStep& step) { return rules.IsLegal(step); };
    hooks.retryDrop = [&rules](clMoveStep* step) { return rules.RetryDrop(step); };
    hooks.findDestination = [&rules](clMoveStep* step, u32 tile, const clMove& from) {
        return rules.FindPlace(step, tile, from);
    };
    return hooks;
}
