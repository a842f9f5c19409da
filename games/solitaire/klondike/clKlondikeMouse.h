// The Klondike play field under the mouse, over the position and the rectangle a tile has at each
// place: where each column tile shows (with the stack a press opened), the tile under a press,
// the place a drop aims at and its correction. The game class hands in the rectangles from its
// tile view; nothing here draws.
#pragma once

#include "games/solitaire/common/clMouseCycle.h"
#include "games/solitaire/klondike/clKlondikeRules.h"
#include "library/core/clGeometry.h"

#include <functional>
#include <vector>

// The face rectangle, in play-field pixels, of a tile standing at the place; false when the place
// has none.
using clKlondikePlaceRect = std::function<bool(const clMove& place, clRect* rect)>;

// Which column tile shows at each display place (column, row, level). A column keeps the stack
// a press opened until a move lays it out again.
class clKlondikeField {
public:
    static constexpr u32 kColumns = clKlondikeRules::kColumns;
    static constexpr u32 kRows = clKlondikeRules::kLayout.rows;
    static constexpr u32 kLevels = clKlondikeRules::kLayout.levels;

    clKlondikeField();

    // Lays every column out again without an open stack: what a deal, a replay or a rebuild does.
    void Reset(const clKlondikeRules& rules);
    // Lays the columns the rules changed out again without an open stack.
    void Update(clKlondikeRules& rules);
    // Lays one column out again with its open stack, if any.
    void Layout(const clKlondikeRules& rules, u32 column);

    u16 At(u32 level, u32 column, u32 row) const;
    // The display place of a column entry; false off the column.
    bool PlaceOf(u32 column, u32 entry, clMove* place) const;
    // The entry of the column shown at a display place, or the column's count when none.
    u32 EntryAt(const clMove& place) const;

    // A press on a tile lying on a stack (a level above 0) gives the stack's bottom tile a row
    // of its own and answers true; any other place answers false.
    bool OpenStack(const clKlondikeRules& rules, const clMove& place);
    // While a drag runs its tiles cannot be hit: they leave their display places.
    void Lift(const clKlondikeRules& rules, const clMove& place);

private:
    u16 places[kLevels][kColumns][kRows];
    clColumnPlace entries[kColumns][clKlondikeRules::kEntries];
    u32 counts[kColumns];
    u32 openEntry[kColumns];
};

class clKlondikeMouse {
public:
    clKlondikeMouse(const clKlondikeRules& rules, const clKlondikeField& field, clKlondikePlaceRect placeRect);

    // The first tile whose rectangle, shrunk by 2 pixels, holds the point: the columns' display
    // places from level 3 down, columns 11 to 0, rows 8 to 0; the foundations from level 12
    // down; the waste's top. A column tile answers its display place.
    u16 HitTest(const clPoint& point, clMove* place) const;

    // Empty places are tested with the whole rectangle a tile would have there.
    bool IsOnStock(const clPoint& point) const;
    bool IsOnWaste(const clPoint& point) const;
    bool IsOnColumnPlace(const clPoint& point, u32 column, u32 row) const;
    bool IsOnFoundationPlace(const clPoint& point, u32 group, u32 slot) const;

    // The place a drop at the point aims at (legal or not): the end of a column, or the next
    // level of a foundation pile.
    bool FindDropTarget(const clPoint& point, clMove* place) const;
    // A display place turned into the column entry of the tile shown there; other places stay.
    clMove ToColumnEntry(const clMove& place) const;
    // The tile at a display place and those above it in its column, or the waste's top alone.
    std::vector<u16> DraggedTiles(const clMove& from) const;

private:
    bool IsIn(const clPoint& point, const clMove& place, i32 inset) const;
    bool FindFoundationDrop(const clPoint& point, clMove* place) const;

    const clKlondikeRules& rules;
    const clKlondikeField& field;
    clKlondikePlaceRect placeRect;
};

// May the tile at the place (a display place or a waste entry) be picked up or click-moved?
bool CanPickKlondike(const clKlondikeRules& rules, const clKlondikeField& field, const clMove& place);

// A refused drop: the columns beside the one aimed at, or another foundation pile. Only the
// step's target changes.
bool RetryKlondikeDrop(const clKlondikeRules& rules, clMoveStep* step);

// The family's part of the mouse cycle over steps whose source is in the column entry form.
// Both references and gNextColumn must outlive the hooks.
clMouseHooks KlondikeMouseHooks(const clKlondikeRules& rules, const clKlondikeField& field);
