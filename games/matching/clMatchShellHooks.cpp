/*
 * Connects the matching game to the real menus and dialogs by filling a clMatchDialogs with
 * functions and handing it to SetMatchDialogs. The game then reaches its options sheet, the undo
 * window and the menus only through those entries. The menu functions keep no state: they work
 * from the state passed in and from the shell's globals.
 */
#include "games/matching/clMatchShellHooks.h"

#include "dialogs/clGameOptions.h"
#include "games/matching/clBulkUndo.h"
#include "library/ui/clMenu.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameMenus.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

namespace {

void SetupMenus()
{
    // Without an engine the menus are put up with a null tile set. Deal commands are off during a
    // climb, because the climb itself decides the next number.
    gInterface.PutUpGameMenus(gEngine ? gEngine->matching.data() : nullptr, true);
    gInterface.EnableDealCommands(!gSettings.climbMode);
}

void UpdateMenus(const clMatchDialogs::MenuState& state)
{
    // No matching game has an automatic move.
    ShowGameMenuState(state, "Find Match", false);
    clMenu action;
    if (action.Initialize("Action")) {
        action.Enable("Multiple Undo", state.undo);
        action.Enable("Shuffle", state.shuffle);
    }
    clMenu preferences;
    if (preferences.Initialize("Preferences")) {
        preferences.Check("Show Discards", state.discards);
        preferences.Check("Winnable", state.winnable);
        // StartDeal forces winnable on in a climb, so the item cannot be changed there.
        preferences.Enable("Winnable", !state.climbMode);
    }
}

} // namespace

clMatchDialogs RealMatchDialogs()
{
    clMatchDialogs dialogs;
    dialogs.options = [] {
        clMatchingOptions sheet;
        sheet.Run(gPlayWindow.GetWindow());
    };
    dialogs.bulkUndo = [](clBulkUndo& window) { return window.Run(); };
    dialogs.updateMenus = UpdateMenus;
    dialogs.installMenus = SetupMenus;
    return dialogs;
}

void InstallMatchDialogs()
{
    SetMatchDialogs(RealMatchDialogs());
}
