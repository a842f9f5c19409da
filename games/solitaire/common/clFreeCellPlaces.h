// The places outside the tableau that FreeCell and Sea Towers share, twelve grouped foundations
// and a row of free cells, and what a step does to them. `cells` holds `cellCount` entries; a
// tableau place is the family's own and none of these touch it.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clFoundationGroups.h"

#include <string>
#include <vector>

// The tile at a foundation place or in a free cell; kNoTile for an empty place, one off the
// board or any other kind of place.
u16 FoundationOrCellAt(
    const clMove& place, const clFoundationGroups& foundations, const u16* cells, u32 cellCount);
// May `count` carried tiles land there? Only one tile goes to a foundation or a free cell.
bool CanReceiveOnFoundationOrCell(
    const clMove& to, u32 count, const clFoundationGroups& foundations, u32 cellCount);
void TakeFromFoundationOrCell(const clMove& from, clFoundationGroups& foundations, u16* cells);
void PutOnFoundationOrCell(const clMove& to, u16 tile, clFoundationGroups& foundations, u16* cells);

// The dump lines "cell c: F" and "foundation p: F F ...", "." for an empty one. faces[t] is the
// face of tile t.
void DumpCellsAndFoundations(std::string& out, const std::vector<u32>& faces, const u16* cells, u32 cellCount,
    const clFoundationGroups& foundations);
