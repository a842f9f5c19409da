// The puzzle hub on the real shell: texts and panes of the play window, its questions and sheets,
// the end-of-game dialogs and the display. The dialogs answer the button pressed; the game acts
// on it.
#include "games/puzzle/clPuzzleHubSetup.h"

#include "dialogs/clFinishedDialog.h"
#include "dialogs/clSavedGamePanels.h"
#include "dialogs/clSelectDialog.h"
#include "dialogs/clStatisticsDialog.h"
#include "dialogs/clStuckDialog.h"
#include "framework/clDisplay.h"
#include "framework/clGameTable.h"
#include "framework/clTileView.h"
#include "games/puzzle/clPuzzle.h"
#include "library/core/clException.h"
#include "library/ui/clMenu.h"
#include "platform/MainMenu.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameMenus.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"
#include "shell/clToolBars.h"

#include <cstdlib>
#include <cstring>

namespace {

clPuzzleHub::Choice RunEndDialog(const char* title, u32* number)
{
    auto* game = dynamic_cast<clPuzzle*>(gCurrentGame);
    if (!game)
        return clPuzzleHub::kClosed;
    const bool victory = std::strcmp(title, "Loss") != 0;
    clVictoryDialog victoryDialog;
    clLossDialog lossDialog;
    clFinishedDialog& dialog = victory ? static_cast<clFinishedDialog&>(victoryDialog) : lossDialog;
    dialog.SetGameNames(game->name, game->key);
    dialog.SetTitle(title);
    dialog.SetGameKind(0, HashString(game->name), false);
    dialog.SetStatistics(game->statistics.get());
    victoryDialog.SetSpriteGroup(game->tileView.get());
    if (!(victory ? victoryDialog.Run() : lossDialog.Run()))
        return clPuzzleHub::kClosed;
    *number = dialog.number;
    return dialog.choice;
}

clPuzzleHub::Choice RunStuckSheet(bool allowShuffle, const char* note)
{
    clStuckDialog sheet;
    sheet.shufflePermitted = allowShuffle;
    sheet.notFromHere = note && std::strstr(note, "from this position") != nullptr;
    sheet.note = note && *note ? note : nullptr;
    return sheet.Run(&gPlayWindow) ? sheet.choice : clPuzzleHub::kResign;
}

void ShowStatistics(clPuzzle& game)
{
    clStatisticsDialog dialog;
    dialog.SetGameNames(game.name, game.key);
    dialog.SetGameKind(0, HashString(game.name), false);
    dialog.SetStatistics(game.statistics.get());
    dialog.SetMoveList(game.moves.get());
    dialog.Run();
}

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
    hub.setPaneText = [](u32 pane, const char* text) { gInterface.SetPaneText(pane, text); };
    hub.setStatusText = [](const char* text) { gInterface.SetStatusText(text); };
    hub.setWindowTitle = [](const char* title) { gPlayWindow.SetTitle(title); };
    hub.ask = [](const char* question) { return gInterface.Ask(question, &gPlayWindow); };
    hub.selectDeal = [](u32* number) { return clSelectDialog::ChooseDeal(&gPlayWindow, number); };
    hub.runEndDialog = RunEndDialog;
    hub.runStuckSheet = RunStuckSheet;
    hub.requestLaunch = [](const char* name, const char* path) { gInterface.RequestLaunch(name, path); };
    hub.showMessage = [](const char* text) { gInterface.ShowMessage(text); };
    hub.openHelp = [](const char* key) { gInterface.OpenHelpAnchor(key); };
    hub.closeGameWindow = [] { gInterface.CloseGameWindow(); };
    hub.refreshWindows = [] { gInterface.RefreshWindows(); };
    hub.installMenus = BuildMenus;
    hub.updateMenus = UpdateMenus;
    hub.statistics = ShowStatistics;
    hub.chooseOpenFile = ChooseSavedGameToOpen;
    hub.chooseSaveFile = ChooseSavedGameToSave;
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
