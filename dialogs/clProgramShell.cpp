/*
 * Implements the shell services that game code calls, mostly by passing each request to the
 * interface hub, the play window or a file panel. The end dialogs, the stuck sheet and the
 * Statistics window take more work: they are filled from the game or the arguments, run, and in
 * the first two cases their ending is turned into a choice for the caller. kHandled tells the
 * caller that a button's command has already acted on the game.
 */
#include "dialogs/clProgramShell.h"

#include "dialogs/clFinishedDialog.h"
#include "dialogs/clSavedGamePanels.h"
#include "dialogs/clSelectDialog.h"
#include "dialogs/clStatisticsDialog.h"
#include "dialogs/clStuckDialog.h"
#include "framework/clDealGame.h"
#include "library/ui/clMenu.h"
#include "shell/clInterface.h"
#include "shell/clShellWindows.h"

#include <cstring>

namespace {

// Must come before Run, because the dialog's OnInit fills its table and text from these values;
// SetGameKind also picks the mode shown first.
void Describe(clReportDialog& dialog, const clReportSubject& subject)
{
    dialog.SetGameNames(subject.name, subject.key);
    dialog.SetGameKind(subject.kind, subject.id, subject.custom);
    dialog.SetStatistics(subject.statistics);
}

} // namespace

bool clProgramShell::Ask(const char* question)
{
    return gInterface.Ask(question, &gPlayWindow);
}

bool clProgramShell::ChooseDeal(u32* number)
{
    return clSelectDialog::ChooseDeal(&gPlayWindow, number);
}

bool clProgramShell::ChooseOpenFile(char* path, u32 size)
{
    return ChooseSavedGameToOpen(path, size);
}

bool clProgramShell::ChooseSaveFile(const char* proposed, char* path, u32 size)
{
    return ChooseSavedGameToSave(proposed, path, size);
}

void clProgramShell::ShowMessage(const char* text)
{
    gInterface.ShowMessage(text);
}

void clProgramShell::SetWindowTitle(const char* title)
{
    gPlayWindow.SetTitle(title);
}

void clProgramShell::SetStatusText(const char* text)
{
    gInterface.SetStatusText(text);
}

void clProgramShell::SetPaneText(u32 pane, const char* text)
{
    gInterface.SetPaneText(pane, text);
}

void clProgramShell::ClearStatusPanes()
{
    gInterface.ClearStatusPanes();
}

void clProgramShell::AddStatusPane(const char* sample)
{
    gInterface.AddStatusPane(sample);
}

void clProgramShell::AddClockPane()
{
    gInterface.AddClockPane();
}

void clProgramShell::RefreshWindows()
{
    gInterface.RefreshWindows();
}

void clProgramShell::HideMenuItem(const char* menu, const char* item, bool hidden)
{
    clMenu found;
    // A menu that cannot be found leaves everything as it was.
    if (found.Initialize(menu))
        found.Hide(item, hidden);
}

bool clProgramShell::IsCommandKeyDown()
{
    return gInterface.IsCommandKeyDown();
}

void clProgramShell::OpenHelp(const char* anchor)
{
    gInterface.OpenHelpAnchor(anchor);
}

void clProgramShell::RequestLaunch(const char* name, const char* path)
{
    gInterface.RequestLaunch(name, path);
}

void clProgramShell::CloseGameWindow()
{
    gInterface.CloseGameWindow();
}

clGameChoices::Choice clProgramShell::EndDialog(clDealGame& game, const char* title, u32*)
{
    const clReportSubject subject = game.ReportSubject();
    // Only the exact title "Loss" selects the loss dialog; any other title counts as a victory.
    const bool victory = std::strcmp(title, "Loss") != 0;
    clVictoryDialog victoryDialog;
    clLossDialog lossDialog;
    // Both dialogs are constructed but just one is run; this reference lets the shared setup and
    // the closed flag work for either.
    clFinishedDialog& dialog = victory ? static_cast<clFinishedDialog&>(victoryDialog) : lossDialog;
    Describe(dialog, subject);
    dialog.SetTitle(title);
    // The falling sprites need a group from the game, and then either the title "Victory" or a
    // game that asks for them on any completion.
    if (victory && (subject.fallOnComplete || std::strcmp(title, "Victory") == 0) && subject.fallingTiles)
        victoryDialog.SetSpriteGroup(subject.fallingTiles);
    // The buttons act on the current game: this one, while its deal ends.
    clGame* const current = gCurrentGame;
    if (!current)
        gCurrentGame = &game;
    const bool shown = victory ? victoryDialog.Run() : lossDialog.Run();
    // Undone only if it was set here and still points to this game: a button's command may have
    // made another game current, and that one must stay.
    if (gCurrentGame == &game && !current)
        gCurrentGame = nullptr;
    // Any other ending ran its button's command on the game once the window was gone.
    return !shown || dialog.closed ? kClosed : kHandled;
}

clGameChoices::Choice clProgramShell::StuckSheet(bool allowShuffle, const char* note)
{
    clStuckDialog sheet;
    sheet.shufflePermitted = allowShuffle;
    // True without a note, or when the note contains "from this position"; any other note makes it
    // false.
    sheet.notFromHere = !note || std::strstr(note, "from this position") != nullptr;
    // An empty note is passed on as none.
    sheet.note = note && *note ? note : nullptr;
    // A sheet that does not run counts as resigning, the same as the resign button.
    if (!sheet.Run(&gPlayWindow) || sheet.resigned)
        return kResign;
    // Any other ending ran its button's command on the game itself.
    return kHandled;
}

void clProgramShell::Statistics(clDealGame& game)
{
    const clReportSubject subject = game.ReportSubject();
    clStatisticsDialog dialog;
    Describe(dialog, subject);
    // Without a title of its own the subject leaves the window's title to the dialog.
    if (subject.title)
        dialog.SetTitle(subject.title);
    dialog.SetRunningGame(&game);
    dialog.Run();
}

void InstallProgramShell()
{
    SetShellServices(std::make_shared<clProgramShell>());
}
