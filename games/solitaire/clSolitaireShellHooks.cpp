// The solitaire hooks over the interface hub, the dialogs and the file panels.
#include "games/solitaire/clSolitaireShellHooks.h"

#include "dialogs/clFinishedDialog.h"
#include "dialogs/clGameOptions.h"
#include "dialogs/clSavedGamePanels.h"
#include "dialogs/clSelectDialog.h"
#include "dialogs/clStatisticsDialog.h"
#include "framework/clDisplay.h"
#include "framework/clGameTable.h"
#include "framework/clStatistics.h"
#include "framework/clTileView.h"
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

template <class Dialog> void Describe(Dialog& dialog, clSolitaire& game)
{
    dialog.SetGameNames(game.SolitaireName(), game.Key());
    dialog.SetGameKind(0, HashString(game.SolitaireName()), false);
    dialog.SetStatistics(game.statistics.get());
}

clGameChoices::Choice Victory(clSolitaire& game, u32* number)
{
    clVictoryDialog dialog;
    Describe(dialog, game);
    dialog.SetTitle("Victory");
    dialog.SetSpriteGroup(game.tileView.get());
    if (!dialog.Run())
        return clGameChoices::kClosed;
    *number = dialog.number;
    return dialog.choice;
}

void Options(clSolitaire& game, bool autoPlayBox)
{
    clSolitaireOptions options(game.SolitaireName());
    options.autoPlayOffered = autoPlayBox;
    options.Run();
}

void Statistics(clSolitaire& game)
{
    clStatisticsDialog dialog;
    Describe(dialog, game);
    dialog.SetMoveList(&game.Moves());
    dialog.Run();
}

} // namespace

void InstallSolitaireHooks()
{
    clSolitaireHooks hooks;
    hooks.setStatusText = [](const char* text) { gInterface.SetStatusText(text); };
    hooks.setPaneText = [](u32 pane, const char* text) { gInterface.SetPaneText(pane, text); };
    hooks.clearStatusPanes = [] { gInterface.ClearStatusPanes(); };
    hooks.addStatusPane = [](const char* sample) { gInterface.AddStatusPane(sample); };
    hooks.addClockPane = [] { gInterface.AddClockPane(); };
    hooks.setWindowTitle = [](const char* title) { gPlayWindow.SetTitle(title); };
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
    hooks.refreshWindows = [] { gInterface.RefreshWindows(); };
    hooks.ask = [](const char* question) { return gInterface.Ask(question, &gPlayWindow); };
    hooks.selectDeal = [](u32* number) { return clSelectDialog::ChooseDeal(&gPlayWindow, number); };
    hooks.victory = Victory;
    hooks.options = Options;
    hooks.statistics = Statistics;
    hooks.chooseOpenFile = ChooseSavedGameToOpen;
    hooks.chooseSaveFile = ChooseSavedGameToSave;
    hooks.openHelp = [](const char* anchor) { gInterface.OpenHelpAnchor(anchor); };
    hooks.requestLaunch = [](const char* name, const char* path) { gInterface.RequestLaunch(name, path); };
    hooks.closeGameWindow = [] { gInterface.CloseGameWindow(); };
    hooks.isCommandKeyDown = [] { return gInterface.IsCommandKeyDown(); };
    hooks.showMessage = [](const char* text) { gInterface.ShowMessage(text); };
    hooks.hideMenuItem = [](const char* title, const char* item, bool hidden) {
        clMenu menu;
        if (menu.Initialize(title))
            menu.Hide(item, hidden);
    };
    SetSolitaireHooks(std::move(hooks));
}
