/*
 * Works out the state of the shared commands as plain values, which the caller can complete with
 * Accept before handing them on to the menus and bars.
 */
#include "shell/clGameMenus.h"

#include "framework/clMoveList.h"
#include "library/ui/clMenu.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"

clGameMenuState GameMenuState(const clMoveList* moves, bool hasSnapshot, bool paused)
{
    clGameMenuState state;
    // With 3 moves, a cursor at 3 allows only Undo, at 0 only Redo and at 1 both; a null history
    // turns both off.
    state.undo = moves && moves->cursor > 0 && !paused;
    state.redo = moves && moves->cursor < moves->count && !paused;
    state.undoSnap = hasSnapshot;
    state.hint = !paused;
    state.paused = paused;
    state.favourite = gSettings.favourite;
    state.gameSaving = gSettings.autoSave || gSettings.climbMode;
    state.climbMode = gSettings.climbMode;
    return state;
}

void ShowGameMenuState(const clGameMenuState& state, const char* hintItem, bool autoMove)
{
    clMenu game;
    if (game.Initialize("Game"))
        game.Check("Include in Favorites", state.favourite);
    clMenu action;
    if (action.Initialize("Action")) {
        action.Enable("Undo", state.undo);
        action.Enable("Redo", state.redo);
        action.Enable("Back to Snapshot", state.undoSnap);
        action.Enable(hintItem, state.hint);
        action.Enable("Accept", state.accept);
        action.Check("Pause", state.paused);
    }
    clMenu preferences;
    if (preferences.Initialize("Preferences")) {
        preferences.Check("Game Saving", state.gameSaving);
        // Climb mode counts as saving whatever autoSave says, so the checked item is locked while
        // it lasts.
        preferences.Enable("Game Saving", !state.climbMode);
    }
    // Outside the menu conditions, so the bars follow the state even when a menu fails to
    // initialize.
    gInterface.EnableGameBars(state.undo, state.redo, state.undoSnap, autoMove, state.climbMode);
}
