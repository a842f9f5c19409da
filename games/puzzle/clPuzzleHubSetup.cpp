// The puzzle hub on the real shell: the puzzle menus and bars, and the display.
#include "games/puzzle/clPuzzleHubSetup.h"

#include "framework/clDisplay.h"
#include "games/puzzle/clPuzzle.h"
#include "library/ui/clMenu.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameMenus.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <cstdlib>

namespace {

// The menu bar's items and both game bars.
void UpdateMenus(const clPuzzleHub::MenuState& state)
{
    // No puzzle has an automatic move.
    ShowGameMenuState(state, "Hint", false);
    clMenu action;
    if (action.Initialize("Action"))
        action.Enable("Shuffle", !state.climbMode);
}

// The puzzle menus, the deal commands climb mode fixes, then the panes.
void BuildMenus()
{
    gInterface.PutUpGameMenus(gEngine ? gEngine->puzzle.data() : nullptr, true);
    gInterface.EnableDealCommands(!gSettings.climbMode);
    gInterface.ClearStatusPanes();
    gInterface.AddStatusPane("Game #0000000000*");
    gInterface.AddStatusPane(" score: 000");
    gInterface.AddStatusPane(" matches: 000");
    gInterface.AddClockPane();
}

} // namespace

void InstallPuzzleHub()
{
    clPuzzleHub hub;
    hub.installMenus = BuildMenus;
    hub.updateMenus = UpdateMenus;
    hub.prepareDisplay = [](u32 width, u32 height, u32 depth) {
        gMainWindow.Hide();
        gDisplay.SetBoardSize(width, height, depth, 0);
        gDisplay.PaintBackground();
        gDisplay.ReloadTiles();
    };
    hub.attachDisplay = [] {
        gPlayWindow.ShowUnderSheets();
        gDisplay.AttachLayers();
    };
    hub.randomSeed = [] { return u32(std::rand()); };
    SetPuzzleHub(std::move(hub));
}
