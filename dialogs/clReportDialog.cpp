/*
 * Drives the windows that show a game's statistics and submit its scores. The setters describe the
 * game first; OnInit then fills the table and text from the history of the current mode, and
 * choosing a tab changes the mode and refills them. SubmitScore builds an entry for each kind of
 * play that has results and starts a submission whose answer arrives later in SubmissionFinished.
 * The ranks that come back are merged into one overall and one best-game rank, which UpdateRanks
 * shows in place of the Submit button.
 */
#include "dialogs/clReportDialog.h"

#include "dialogs/clDialogFields.h"
#include "dialogs/clMessageBox.h"
#include "framework/clGameTable.h"
#include "framework/clScore.h"
#include "framework/clStatistics.h"
#include "library/core/clFormat.h"
#include "library/ui/clArrayModel.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"

#include <QTabWidget>

const char kSubmitFailedMessage[]
    = "The scores could not be submitted: the score server could not be reached or gave no answer. "
      "Please try again later.";

namespace {

constexpr u32 kIdentitySize = 64;

// One score entry of a history; false when the history has no results or its values are
// refused.
bool BuildScore(clScore& entry, const char* key, u32 type, u32 id, const clResultHistory& history)
{
    if (history.played == 0)
        return false;
    // Climb mode is scored by its running total, which is clamped to fit an i32; the other kinds
    // send their average.
    const i32 score = type == clScore::kClimbMode ? ClampToI32(history.totalScore) : history.averageScore;
    // Stops at the first refused value, so a true result means that the whole entry was accepted.
    return entry.SetGame(key, type, id)
        && entry.SetCounts(i32(history.wins), i32(history.losses), score, history.averageTime)
        && entry.SetBest(history.best.number, history.best.score, history.best.time);
}

// Is (rank, count) a better rank to keep than the kept one? An unranked entry is kept only
// when nothing is kept yet: it never replaces a real rank.
bool Beats(i32 rank, i32 count, i32 keptRank, i32 keptCount)
{
    // A rank without a count carries no information. After that the order of tests matters: rank 0
    // means unranked and must be ruled out before the comparison, where it would look better than
    // first place.
    if (count <= 0)
        return false;
    if (keptCount == 0)
        return true;
    if (rank == 0)
        return false;
    if (keptRank == 0)
        return true;
    // The lower rank wins, so 3 of 50 beats 5 of 200; on equal ranks the larger field wins, so 3
    // of 80 beats 3 of 50.
    return rank < keptRank || (rank == keptRank && count > keptCount);
}

const char* MarkText(i32 mark)
{
    switch (mark) {
    case clReportDialog::kMarkClimb:
        return " (+)";
    case clReportDialog::kMarkGuaranteed:
        return " (*)";
    default:
        return "";
    }
}

void FormatRankLine(char* buffer, u32 size, const char* label, i32 rank, i32 count, i32 mark)
{
    // Either value being zero gives the unranked text, which carries no mark.
    if (rank == 0 || count == 0)
        FormatString(buffer, size, "%s: [unranked]", label);
    else
        FormatString(buffer, size, "%s: %s of %d%s", label, FormatOrdinal(rank), count, MarkText(mark));
}

} // namespace

clReportDialog* KWBReportDialog::reportdialog() const
{
    // Null when the dialog has been let go or is of another kind; Send then skips the call.
    return dynamic_cast<clReportDialog*>(dialog());
}

void KWBReportDialog::ConnectOutlets()
{
    if (auto* tabs = qobject_cast<QTabWidget*>(mode()))
        connect(tabs, &QTabWidget::currentChanged, this, &KWBReportDialog::tabViewDidSelect);
}

void KWBReportDialog::tabViewDidSelect(int index)
{
    // Qt reports -1 when no tab is current, which would turn into a huge index once unsigned.
    if (index >= 0)
        Send([index](clReportDialog& dialog) { dialog.SelectTab(u32(index)); });
}

// Returns true for the two actions handled here, even if the dialog is already gone; other
// selectors go to the base controller.
bool KWBReportDialog::PerformAction(const QString& selector, QObject* sender)
{
    if (selector == QLatin1String("SubmitHighScore:")) {
        Send([](clReportDialog& dialog) { dialog.SubmitScore(); });
        return true;
    }
    if (selector == QLatin1String("LaunchGameSite:")) {
        Send([](clReportDialog& dialog) { dialog.OpenStatisticsPage(); });
        return true;
    }
    return KWBDialog::PerformAction(selector, sender);
}

clReportDialog::~clReportDialog()
{
    // Covers a dialog destroyed without passing through OnAccept or OnCancel, which detach the
    // table themselves.
    fResults.Detach();
}

void clReportDialog::SetTitle(const char* title)
{
    // The flag keeps a null title apart from an empty one: null leaves the window's title alone,
    // while an empty string clears it. The text is stored because the window may not exist yet;
    // OnInit applies it again.
    fHasWindowTitle = title != nullptr;
    fWindowTitle = title ? title : "";
    ApplyWindowTitle();
}

void clReportDialog::SetGameNames(const char* title, const char* key)
{
    fHasGameTitle = title != nullptr;
    fGameTitle = title ? title : "";
    fKey = key ? key : "";
}

void clReportDialog::SetGameKind(u32 kind, u32 id, bool custom)
{
    fKind = kind;
    fId = id;
    fCustom = custom;
    // The settings take precedence over the kind: the whole list first, then climb mode. Only
    // after that does kind 0 open on its normal history and any other kind on the winnable or
    // random one.
    if (gSettings.gameListCurrent)
        fMode = clStatistics::kAll;
    else if (gSettings.climbMode)
        fMode = clStatistics::kClimb;
    else if (kind == 0)
        fMode = clStatistics::kNormal;
    else
        fMode = gSettings.guaranteed ? clStatistics::kWinnable : clStatistics::kRandom;
}

u32 clReportDialog::TabOfMode(u32 mode)
{
    // Modes 1 and 2 sit on each other's tab; the others on their own.
    switch (mode) {
    case clStatistics::kNormal:
        return 2;
    case clStatistics::kClimb:
        return 1;
    default:
        return mode;
    }
}

// Tabs already in the resource are relabelled and missing ones inserted in ascending order, so
// that the positions stay those TabOfMode expects.
void clReportDialog::InsertTabs(bool statisticsTitle)
{
    if (fHasGameTitle) {
        if (statisticsTitle) {
            char title[128];
            FormatString(title, sizeof title, "Statistics for %s", fGameTitle.c_str());
            if (QTabWidget* tabs = fTabs.GetTabView())
                tabs->window()->setWindowTitle(QString::fromUtf8(title));
        }
        if (fTabs.GetCount() > 0)
            fTabs.SetLabel(0, fGameTitle.c_str());
        else
            fTabs.InsertTab(0, fGameTitle.c_str());
    } else if (fTabs.GetCount() == 0) {
        fTabs.InsertTab(0, "Statistics");
    }
    if (fTabs.GetCount() < 2)
        fTabs.InsertTab(1, "Climb Mode");
    const char* normal = fKind == 0 ? "Solitaire" : "Tile Matching";
    if (fTabs.GetCount() > 2)
        fTabs.SetLabel(2, normal);
    else
        fTabs.InsertTab(2, normal);
    // Only kind 2 has the last two tabs. With three tabs present both are added, with four only
    // "Random", and with five neither.
    if (fKind == 2 && fTabs.GetCount() <= 4) {
        if (fTabs.GetCount() < 4)
            fTabs.InsertTab(3, "Guaranteed");
        fTabs.InsertTab(4, "Random");
    }
}

void clReportDialog::BindControls(KWBReportDialog& controller)
{
    fResults.Initialize(controller.results(), &controller);
    // The array controller belongs to the results view, so it is fetched after that view is
    // initialized.
    fContents = fResults.GetArrayController();
    fStats.Initialize(controller.stats());
    fPlayer.Initialize(controller.player());
    fLocation.Initialize(controller.location());
    fAddress.Initialize(controller.address());
    fView.Initialize(controller.view());
    fSubmit.Initialize(controller.submit());
    fRank.Initialize(controller.rank());
    fBest.Initialize(controller.best());
}

void clReportDialog::SelectModeTab()
{
    fTabs.SelectIndex(TabOfMode(fMode));
}

void clReportDialog::ApplyWindowTitle()
{
    // While the window opens it is reached through its tab view: it is bound only after.
    QWidget* window = fTabs.GetTabView() ? fTabs.GetTabView()->window() : GetWindow();
    if (fHasWindowTitle && window)
        window->setWindowTitle(QString::fromUtf8(fWindowTitle.c_str()));
}

void clReportDialog::OnInit()
{
    clDialog::OnInit();
    // Without statistics the window still opens, but nothing is filled in and SubmitScore will do
    // nothing.
    if (fStatistics) {
        Refill(true);
        ApplyWindowTitle();
        // Counts all modes together, whereas HistoryHasResults looks only at the mode on show.
        fResultCount = i32(fStatistics->History(clStatistics::kAll).played);
        ShowIdentity(fPlayer, fLocation, fAddress);
        UpdateRanks();
        UpdateSubmit();
    }
    // Set last, so that tab changes during setup do not trigger a refill through SelectTab.
    fOpened = true;
}

void clReportDialog::Refill(bool setColumns)
{
    if (!fStatistics)
        return;
    // The columns are set up only on the first fill; a tab change replaces the contents alone.
    fStatistics->FillResultList(fResults, fContents, fMode, setColumns);
    fStatistics->FillStatisticsText(&fStats, fMode);
}

bool clReportDialog::OnAccept()
{
    // The submission's callback holds a pointer to this dialog, so it is cancelled before the
    // window closes.
    fSubmission.Cancel();
    DetachTable();
    return clDialog::OnAccept();
}

bool clReportDialog::OnCancel()
{
    fSubmission.Cancel();
    DetachTable();
    return clDialog::OnCancel();
}

void clReportDialog::TextFieldChanged(QObject* sender)
{
    clDialog::TextFieldChanged(sender);
    UpdateSubmit();
}

void clReportDialog::SelectTab(u32 index)
{
    // Five tabs exist at most, so 4 is the last valid index.
    if (!fOpened || index > 4)
        return;
    // The swap is its own inverse.
    fMode = TabOfMode(index);
    Refill(false);
    UpdateSubmit();
}

bool clReportDialog::HistoryHasResults() const
{
    return fStatistics && fStatistics->History(fMode).played > 0;
}

bool clReportDialog::ReadIdentity(char* name, char* location, char* email, u32 size) const
{
    return fPlayer.GetText(name, size) && fLocation.GetText(location, size) && fAddress.GetText(email, size);
}

void clReportDialog::UpdateSubmit()
{
    // A custom layout has no online scores, whatever is typed.
    const bool ready = IsSubmitting()
        || (!fCustom && IsIdentityComplete(fPlayer, fLocation, fAddress) && HistoryHasResults());
    if (ready)
        fSubmit.Enable();
    else
        fSubmit.Disable();
}

void clReportDialog::ResetRanks()
{
    fOverallRank = fOverallCount = fBestRank = fBestCount = 0;
    fOverallMark = fBestMark = kMarkPlain;
}

void clReportDialog::MergeRanks(const clScore& entry, i32 mark)
{
    if (Beats(entry.overallRank, entry.overallCount, fOverallRank, fOverallCount)) {
        fOverallRank = entry.overallRank;
        fOverallCount = entry.overallCount;
        fOverallMark = mark;
    }
    if (Beats(entry.bestRank, entry.bestCount, fBestRank, fBestCount)) {
        fBestRank = entry.bestRank;
        fBestCount = entry.bestCount;
        fBestMark = mark;
    }
}

void clReportDialog::FormatOverallRank(char* buffer, u32 size) const
{
    FormatRankLine(buffer, size, "Overall rank", fOverallRank, fOverallCount, fOverallMark);
}

void clReportDialog::FormatBestRank(char* buffer, u32 size) const
{
    FormatRankLine(buffer, size, "Best game rank", fBestRank, fBestCount, fBestMark);
}

void clReportDialog::UpdateRanks()
{
    if (fCustom) {
        fView.Disable();
        fSubmit.Disable();
        fRank.Hide();
        // The line for the best rank is reused for the explanation, since a custom layout has no
        // ranks to show.
        fBest.SetText("No online scores for custom layouts.");
        fBest.Show();
        return;
    }
    // Both counts are zero until a submission brings ranks back, so there is nothing to show yet.
    if (fOverallCount == 0 && fBestCount == 0) {
        fRank.Hide();
        fBest.Hide();
        return;
    }
    // Once ranks are in, the button gives way to the two lines.
    fSubmit.Hide();
    char line[128];
    FormatOverallRank(line, sizeof line);
    fRank.SetText(line);
    FormatBestRank(line, sizeof line);
    fBest.SetText(line);
    fRank.Show();
    fBest.Show();
}

void clReportDialog::SubmitScore()
{
    if (IsSubmitting()) {
        CancelSubmission();
        return;
    }
    char name[kIdentitySize], location[kIdentitySize], email[kIdentitySize];
    if (fResultCount == 0 || !fStatistics || !ReadIdentity(name, location, email, kIdentitySize))
        return;
    // The identity is saved before sending, so it is remembered even if the submission fails.
    gSettings.SetScoreName(name);
    gSettings.SetScoreLocation(location);
    gSettings.SetScoreEmail(email);
    // Old ranks are dropped first; otherwise a better one from an earlier submission would survive
    // the merge.
    ResetRanks();

    struct Kind {
        u32 type;
        u32 mode;
        i32 mark;
    };
    // Climb mode is tried for any game. Kind 0 adds one more and kind 2 adds two, so at most three
    // of the four slots in fEntries are used.
    std::vector<Kind> kinds { { clScore::kClimbMode, clStatistics::kClimb, kMarkClimb } };
    if (fKind == 0)
        kinds.push_back({ clScore::kSolitaire, clStatistics::kNormal, kMarkPlain });
    if (fKind == 2) {
        kinds.push_back({ clScore::kGuaranteed, clStatistics::kWinnable, kMarkGuaranteed });
        kinds.push_back({ clScore::kMatching, clStatistics::kRandom, kMarkPlain });
    }
    fSubmitted.Clear();
    fBuilt = 0;
    for (const Kind& kind : kinds) {
        // fBuilt advances only for an accepted entry, so a refused one leaves its slot to the next
        // kind and fMarks stays in step with fEntries.
        if (BuildScore(fEntries[fBuilt], fKey.c_str(), kind.type, fId, fStatistics->History(kind.mode))) {
            fMarks[fBuilt] = kind.mark;
            // The list holds pointers into fEntries, which must therefore stay untouched until the
            // answer arrives; the ranks are read from there.
            fSubmitted.Append(&fEntries[fBuilt++]);
        }
    }
    if (!fSubmission.Start(
            fSubmitted, name, location, email, [this](bool submitted) { SubmissionFinished(submitted); })) {
        // A submission that cannot start ends like one that failed, with the same message and the
        // button restored.
        SubmissionFinished(false);
        return;
    }
    ShowSubmitAwaiting(fSubmit, true);
}

void clReportDialog::SubmissionFinished(bool submitted)
{
    // A failed submission leaves the presets in the entries, which are no ranks at all.
    if (submitted) {
        for (u32 i = 0; i < fBuilt; ++i)
            MergeRanks(fEntries[i], fMarks[i]);
    }
    ShowSubmitAwaiting(fSubmit, false);
    UpdateRanks();
    UpdateSubmit();
    // The message comes last, when the button and rank lines have already been brought up to date.
    if (!submitted)
        clMessageBox::Show(kSubmitFailedMessage, GetWindow());
}

void clReportDialog::CancelSubmission()
{
    if (!IsSubmitting())
        return;
    // Cancelled before UpdateSubmit, which asks whether a submission is still running.
    fSubmission.Cancel();
    ShowSubmitAwaiting(fSubmit, false);
    UpdateRanks();
    UpdateSubmit();
}

void clReportDialog::OpenStatisticsPage()
{
    char key[256];
    MakeKeyFromName(fKey.c_str(), key, sizeof key);
    char page[300];
    // The page follows the mode on show: key "abc" gives "abc_random_stats" for random play and
    // "abc_fixed_stats" for winnable play. Normal mode uses the fixed page for kind 2 and
    // "abc_all_stats" otherwise; the remaining modes open the plain "abc" page.
    switch (fMode) {
    case clStatistics::kRandom:
        FormatString(page, sizeof page, "%s_random_stats", key);
        break;
    case clStatistics::kWinnable:
        FormatString(page, sizeof page, "%s_fixed_stats", key);
        break;
    case clStatistics::kNormal:
        if (fKind == 2)
            FormatString(page, sizeof page, "%s_fixed_stats", key);
        else
            FormatString(page, sizeof page, "%s_all_stats", key);
        break;
    default:
        FormatString(page, sizeof page, "%s", key);
        break;
    }
    char address[240];
    FormatString(address, sizeof address, "%s/%s.html", gSettings.scoreBaseUrl, page);
    OpenURL(address);
}
