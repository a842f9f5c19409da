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

// The dialog's answer, the deal number back for "Play #n"; a dialog not shown counts as closed.
template <class Dialog> clMatchDialogs::Choice Answer(Dialog& dialog, u32* number)
{
    if (!dialog.Run())
        return clMatchDialogs::kClosed;
    *number = dialog.number;
    return dialog.choice;
}

clMatchDialogs::Choice RunEndDialog(const char* title, u32* number)
{
    clMatch* game = CurrentMatch();
    if (!game)
        return clMatchDialogs::kClosed;
    if (std::strcmp(title, "Loss") == 0) {
        clLossDialog dialog;
        DescribeGame(dialog, *game, title);
        return Answer(dialog, number);
    }
    clVictoryDialog dialog;
    DescribeGame(dialog, *game, title);
    if (std::strcmp(title, "Victory") == 0 && game->board)
        dialog.SetSpriteGroup(game->board->TileView());
    return Answer(dialog, number);
}

clMatchDialogs::Choice RunStuckSheet(bool allowShuffle)
{
    clStuckDialog sheet;
    sheet.shufflePermitted = allowShuffle;
    sheet.notFromHere = true;
    return sheet.Run(&gPlayWindow) ? sheet.choice : clMatchDialogs::kResign;
}

void RunStatistics(clMatch& game)
{
    if (!game.statistics)
        return;
    clStatisticsDialog dialog;
    DescribeGame(dialog, game, gSettings.layoutName);
    dialog.SetMoveList(game.moves.get());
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
