/*
 * Runs the statistics report as a modal window and can clear the history of the mode it shows. The
 * base report dialog does the shared work, and this class adds the Clear button, enabled only
 * while the history has results. ShowGameStatistics sets names, kind and statistics before Run but
 * no running game, so a climb is restarted only from a dialog given a game through SetRunningGame.
 */
#include "dialogs/clStatisticsDialog.h"

#include "dialogs/clPromptDialog.h"
#include "framework/clAudio.h"
#include "framework/clDealGame.h"
#include "framework/clGameTable.h"
#include "framework/clStatistics.h"
#include "shell/clSettings.h"

clStatisticsDialog::~clStatisticsDialog() = default;

bool clStatisticsDialog::Run()
{
    fController = std::make_shared<KWBStatisticsDialog>();
    if (!Load(fController, "StatisticsDialog"))
        return false;
    DoModal();
    return true;
}

void clStatisticsDialog::OnInit()
{
    fTabs.Initialize(fController->mode());
    InsertTabs(true);
    BindControls(*fController);
    fClear.Initialize(fController->clear());
    SelectModeTab();
    clReportDialog::OnInit();
}

void clStatisticsDialog::ButtonPressed(QObject* sender)
{
    clReportDialog::ButtonPressed(sender);
    if (sender && sender == fClear.GetView())
        Clear();
}

void clStatisticsDialog::UpdateSubmit()
{
    clReportDialog::UpdateSubmit();
    if (HistoryHasResults())
        fClear.Enable();
    else
        fClear.Disable();
}

void clStatisticsDialog::Clear()
{
    if (!fStatistics || !clPromptDialog::Ask("Are you sure you want to clear the statistics?", GetWindow()))
        return;
    // The scores being sent are those being cleared.
    CancelSubmission();
    // The mode picks the history: kAll empties both, kClimb only the climb, and another mode only
    // the log.
    if (fMode == clStatistics::kAll || fMode != clStatistics::kClimb)
        fStatistics->ResetLog();
    if (fMode == clStatistics::kAll || fMode == clStatistics::kClimb)
        fStatistics->ResetClimb();
    Refill(false);
    fSubmit.Disable();
    fClear.Disable();
    // Restarting the climb also closes the window, so the results below are cleared only when it
    // stays open.
    if (fGame && gSettings.climbMode) {
        fGame->RestartClimb();
        gAudio.PlayShuffle();
        DetachTable();
        Close();
        return;
    }
    fResults.Clear();
}

void ShowGameStatistics(const clGameInfo& entry)
{
    if (entry.IsEditor())
        return;
    const char* key = entry.IsMatching() ? entry.name.GetText() : entry.key.GetText();
    clStatistics statistics;
    statistics.Load(key, entry.name.GetText(), false);
    ShowGameStatistics(entry, key, statistics);
}

void ShowGameStatistics(const clGameInfo& entry, const char* key, clStatistics& statistics)
{
    if (entry.IsEditor())
        return;
    clStatisticsDialog dialog;
    dialog.SetGameNames(entry.name.GetText(), key);
    if (entry.IsMatching())
        dialog.SetGameKind(2, entry.id, entry.custom);
    else
        dialog.SetGameKind(0, entry.id, false);
    // The dialog gets only the address, so the statistics must outlive the run; Run is modal and
    // returns before they go.
    dialog.SetStatistics(&statistics);
    dialog.Run();
}
