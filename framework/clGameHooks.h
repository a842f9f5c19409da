// What the shell's windows answer a game and what its menus show, shared by every family; the
// services themselves are clShellServices, and each family's hook struct adds what only it needs.
#pragma once

#include "library/core/clTypes.h"

// How a dialog the game runs closed: an end-of-game dialog, the stuck sheet.
struct clGameChoices {
    enum Choice : u32 {
        kClosed = 0, // OK, Cancel, or a sheet that did not open (the stuck sheet: resign)
        kNew = 1,
        kNext = 2,
        kPrevious = 3,
        kRestart = 4,
        kPlayNumber = 5, // the victory dialog's "Play #%d", the number back through the pointer
        kUndo = 6,
        kShuffle = 7,
        kResign = 8,
        kHandled = 9, // the dialog ran the game's own command itself
    };
};

// What the menus and bars of every family show; a family's state adds its own items.
struct clGameMenuState {
    bool undo = false;
    bool redo = false;
    bool undoSnap = false;
    bool hint = false;
    bool accept = false;
    bool paused = false;
    bool favourite = false;
    bool gameSaving = false;
    bool climbMode = false;
};
