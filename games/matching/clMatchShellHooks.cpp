#include "games/matching/clMatchShellHooks.h"

#include "dialogs/clFinishedDialog.h"
#include "dialogs/clGameOptions.h"
#include "dialogs/clPromptDialog.h"
#include "dialogs/clSavedGamePanels.h"
#include "dialogs/clSelectDialog.h"
#include "dialogs/clStatisticsDialog.h"
#include "dialogs/clStuckDialog.h"
#include "framework/clGameTable.h"
#include "games/matching/clBulkUndo.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clException.h"
#include "library/ui/clMenu.h"
#include "platform/MainMenu.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameMenus.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <cstring>

namespace {

clMatch* CurrentMatch()
{
    return dynamic_cast<clMatch*>(gCurrentGame);
}

// The report windows name the game by its layout: kind 2, the layout file's id and whether
// the player may change the file.
void DescribeGame(clReportDialog& dialog, const clMatch& game, const char* title)
{
    dialog.SetTitle(title);
    dialog.SetGameNames(gSettings.layoutName, gSettings.layoutName);
    const char* path = GetLayoutPath(FindLayout(gSettings.layoutName));
    dialog.SetGameKind(2, path ? HashFile(path) : 0, path && IsLayoutWritable(path));
    dialog.SetStatistics(game.statistics.get());
}

clMatchDialogs::Choice RunEndDialog(const char* title, u32*)
{
    clMatch* game = CurrentMatch();
    if (!game)
        return clMatchDialogs::kClosed;
    const bool victory = std::strcmp(title, "Loss") != 0;
    bool closed = true;
    if (victory) {
        clVictoryDialog dialog;
        DescribeGame(dialog, *game, title);
        if (std::strcmp(title, "Victory") == 0 && game->board)
            dialog.SetSpriteGroup(game->board->TileView());
        if (dialog.Run())
            closed = dialog.closed;
    } else {
        clLossDialog dialog;
        DescribeGame(dialog, *game, title);
        if (dialog.Run())
            closed = dialog.closed;
    }
    // Any other ending ran its button's command on the game once the window was gone.
    return closed ? clMatchDialogs::kClosed : clMatchDialogs::kHandled;
}

clMatchDialogs::Choice RunStuckSheet(bool allowShuffle)
{
    clStuckDialog sheet;
    sheet.shufflePermitted = allowShuffle;
    sheet.notFromHere = true;
    if (!sheet.Run(&gPlayWindow) || sheet.resigned)
        return clMatchDialogs::kResign;
    return clMatchDialogs::kHandled;
}

void RunStatistics(clMatch& game)
{
    if (!game.statistics)
        return;
    clStatisticsDialog dialog;
    DescribeGame(dialog, game, gSettings.layoutName);
    dialog.SetRunningGame(&game);
    dialog.Run();
}

void SetupMenus()
{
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
        preferences.Enable("Winnable", !state.climbMode);
    }
}

} // namespace

clMatchDialogs RealMatchDialogs()
{
    clMatchDialogs dialogs;
    dialogs.endDialog = RunEndDialog;
    dialogs.stuckSheet = RunStuckSheet;
    dialogs.selectDeal = [](u32* number) { return clSelectDialog::ChooseDeal(&gPlayWindow, number); };
    dialogs.options = [] {
        clMatchingOptions sheet;
        sheet.Run(gPlayWindow.GetWindow());
    };
    dialogs.statistics = RunStatistics;
    dialogs.chooseOpenFile = ChooseSavedGameToOpen;
    dialogs.chooseSaveFile = ChooseSavedGameToSave;
    dialogs.bulkUndo = [](clBulkUndo& window) { return window.Run(); };
    dialogs.ask = [](const char* question) { return gInterface.Ask(question, &gPlayWindow); };
    dialogs.setWindowTitle = [](const char* title) { gPlayWindow.SetTitle(title); };
    dialogs.updateMenus = UpdateMenus;
    dialogs.installMenus = SetupMenus;
    return dialogs;
}

void InstallMatchDialogs()
{
    SetMatchDialogs(RealMatchDialogs());
}
