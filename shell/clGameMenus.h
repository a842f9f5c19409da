// The menu items and bar buttons every game family has, filled and shown once for the three.
#pragma once

#include "framework/clGameHooks.h"

class clMoveList;

// Undo and Redo from the history (off while paused), Back to Snapshot, Hint (off while paused) and
// Pause; Include in Favorites, Game Saving and climb mode from the settings. Accept is the game's.
clGameMenuState GameMenuState(const clMoveList* moves, bool hasSnapshot, bool paused);

// Those items on the menu bar (hintItem names the family's hint: "Hint" or "Find Match"), then
// the toolbar and the touch bar; autoMove is AutoMove's state on the bars.
void ShowGameMenuState(const clGameMenuState& state, const char* hintItem, bool autoMove);
