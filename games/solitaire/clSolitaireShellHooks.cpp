// The solitaire games' own hooks over the interface hub: their menus, the play window around a
// deal and their options sheet.
#include "games/solitaire/clSolitaireShellHooks.h"

#include "dialogs/clGameOptions.h"
#include "framework/clDisplay.h"
#include "games/solitaire/clSolitaire.h"
#include "library/ui/clMenu.h"
#include "platform/MainMenu.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameMenus.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

namespace {

void UpdateMenus(const clSolitaireMenuState& state)
{
    ShowGameMenuState(state, "Hint", state.autoMove);
    gInterface.EnableDealCommands(!state.climbMode);
    clMenu action;
    if (action.Initialize("Action"))
        action.Enable("AutoMove", state.autoMove);
    clMenu preferences;
    if (preferences.Initialize("Preferences"))
        preferences.Check("AutoPlay", state.autoPlay);
}

void InstallMenus()
{
    if (gEngine && gEngine->solitaire)
        platform::SetMainMenu(gEngine->solitaire);
    clMenu help;
    if (help.Initialize("Help"))
        platform::SetHelpMenu(help.GetMenu());
    gSettings.UpdateTileMenus(false);
    gSettings.UseNormalTileSet();
}

void Options(clSolitaire& game, bool autoPlayBox)
{
    clSolitaireOptions options(game.SolitaireName());
    options.autoPlayOffered = autoPlayBox;
    options.Run();
}

} // namespace

void InstallSolitaireHooks()
{
    clSolitaireHooks hooks;
    // A game leaves the list for the play window, which it shows again once it is set up.
    hooks.hidePlayWindow = [] {
        gMainWindow.Hide();
        gPlayWindow.Hide();
    };
    hooks.showPlayWindow = [] {
        gPlayWindow.ShowUnderSheets();
        // The field takes the window's size before the first picture.
        gDisplay.UpdateSize();
    };
    hooks.installMenus = InstallMenus;
    hooks.updateMenus = UpdateMenus;
    hooks.options = Options;
    SetSolitaireHooks(std::move(hooks));
}
