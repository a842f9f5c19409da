// The services every game family asks of the interface hub and the dialogs, which are built above
// the games and installed at start-up; each family's hook struct adds what only it needs. A
// missing hook does nothing and answers "no": a question counts as No, a dialog as cancelled.
#pragma once

#include "library/core/clTypes.h"

#include <functional>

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
        kHandled = 9, // nothing to do: no button closed the dialog and the game stays as it is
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

template <class Game> struct clGameHooks : clGameChoices {
    // A yes-or-no question on the play window.
    std::function<bool(const char* question)> ask;
    // The select-a-deal sheet, preset with the current number; false when the player cancels.
    std::function<bool(u32* number)> selectDeal;
    // The statistics dialog of the game, with its results.
    std::function<void(Game& game)> statistics;
    // Paths chosen in the open and save panels, the save panel proposing a name; false when
    // cancelled.
    std::function<bool(char* path, u32 size)> chooseOpenFile;
    std::function<bool(const char* proposed, char* path, u32 size)> chooseSaveFile;
    std::function<void(const char* title)> setWindowTitle;
    // The family's menu bar with its help menu, and the tile-set menu and tile set it plays with.
    std::function<void()> installMenus;
};
