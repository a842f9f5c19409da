// Where the mouse is on the FreeCell play field, over the position and the rectangle a tile
// has at each place: the tile under a press, the place a drop lands on, and the tiles a drag
// carries. The game class hands in the rectangles from its tile view.
#pragma once

#include "games/solitaire/common/clMouseCycle.h"
#include "games/solitaire/freecell/clFreeCellRules.h"
#include "library/core/clGeometry.h"

#include <functional>
#include <vector>

// The face rectangle, in play-field pixels, of a tile standing at the place; false when the place
// has none.
using clPlaceRect = std::function<bool(const clMove& place, clRect* rect)>;

class clFreeCellMouse {
public:
    clFreeCellMouse(const clFreeCellRules& rules, clPlaceRect placeRect);

    // The first tile whose rectangle, shrunk by 2 pixels, holds the point: the tableau from level
    // 11 down, columns 15 to 0, rows from the last up; then the foundations, then the free cells.
    u16 HitTest(const clPoint& point, clMove* place) const;
    // The place a drop at the point aims at (legal or not).
    bool FindDropTarget(const clPoint& point, clMove* place) const;

    // Empty places are tested with the whole rectangle a tile would have there.
    bool IsOnColumnPlace(const clPoint& point, u32 column, u32 row) const;
    bool IsOnFoundationPlace(const clPoint& point, u32 group, u32 member) const;
    bool IsOnCell(const clPoint& point, u32 cell) const;

    // The tile at `from` and, on the tableau, the tiles below it at its level up to an empty place
    // or the last row: what a drag shows and carries.
    std::vector<u16> DraggedTiles(const clMove& from) const;

private:
    bool IsIn(const clPoint& point, const clMove& place, i32 inset) const;
    bool FindTableauDrop(const clPoint& point, clMove* place) const;
    bool FindFoundationDrop(const clPoint& point, clMove* place) const;
    // The row after the last tile of the level above `row`, or 0.
    u32 RowAfterTilesAbove(u32 column, u32 row, u32 level) const;

    const clFreeCellRules& rules;
    clPlaceRect placeRect;
};

// FreeCell's part of the mouse cycle: picking, the legality gate, the drop retry and the click
// move from `nextColumn` on. Both references must outlive the hooks.
clMouseHooks FreeCellMouseHooks(const clFreeCellRules& rules, clRotation& nextColumn);

// While a drag runs its tiles are out of their places, so that the position draws without them;
// putting them back makes it whole again before the drop is judged.
std::vector<u16> LiftDraggedTiles(clFreeCellRules& rules, const clMove& from);
void PutBackDraggedTiles(clFreeCellRules& rules, const clMove& from, const std::vector<u16>& tiles);
