/*
 * Builds the high-score table from the local statistics and submits its scores online. Run loads
 * the window, and OnInit binds the controls and has BuildRows filter the games and store a row for
 * each kind with results. SubmitScores fills the score entry at each row's index, notes the old
 * ranks and starts the request, whose outcome arrives in SubmissionFinished. The list and the kept
 * ranks point into fRows and fScores, so these must not be reallocated while either is in use.
 */
#include "dialogs/clHighScoresDialog.h"

#include "dialogs/clDialogFields.h"
#include "dialogs/clMessageBox.h"
#include "dialogs/clReportDialog.h"
#include "framework/clGameTable.h"
#include "framework/clScore.h"
#include "framework/clStatistics.h"
#include "library/ui/clArrayModel.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"

#include <QTableView>

namespace {

// A function-local static is built on first use, so a source can be installed at any point of
// start-up.
std::function<std::vector<clHighScoreGame>()>& GameSource()
{
    static std::function<std::vector<clHighScoreGame>()> source;
    return source;
}

// The view modes of the game list.
enum : i32 {
    // A view value without a constant here reaches the default case of PassesFilter, which shows
    // every game.
    kViewFavorites = 2,
    kViewFamilies = 3,
    kViewMatching = 4,
    kViewSolitaire = 5,
    kViewMostPlayed = 6,
    kViewMostRecent = 7,
};

struct Column {
    const char* identifier;
    i32 width;
};
constexpr Column kColumns[] = {
    { "Game", 200 },
    { "Type", 90 },
    { "Wins", 55 },
    { "Losses", 55 },
    { "Rank", 100 },
    { "Time", 60 },
    { "Best", 100 },
};

} // namespace

// Installing an empty function brings the default list back, since HighScoreGames tests the source
// before calling it.
void SetHighScoreGameSource(std::function<std::vector<clHighScoreGame>()> source)
{
    GameSource() = std::move(source);
}

std::vector<clHighScoreGame> HighScoreGames()
{
    if (GameSource())
        return GameSource()();
    return DefaultHighScoreGames();
}

// Only the entry pointer is set. The listed flag stays false, so PassesFilter lets these games
// through in every view mode. The pointers refer into gGameTable, which must outlive the result.
std::vector<clHighScoreGame> DefaultHighScoreGames()
{
    std::vector<clHighScoreGame> games;
    games.reserve(gGameTable.size());
    for (const clGameInfo& entry : gGameTable)
        if (!entry.IsEditor())
            games.push_back({ &entry });
    return games;
}

// The row is kept by pointer and must stay at its address until ClearRows. A row turned away at
// the limit is still counted and submitted by the dialog; it just has no line in the table.
void clHighScoreListView::AddRow(clHighScoreData* row, clArrayModel* controller)
{
    if (!row || !controller || fRows.size() >= kMaxRows)
        return;
    fRows.push_back(row);
    // The cells take the values of this moment. When an entry's ranks change later, the table
    // shows it only after RefreshRows has made the cells again.
    controller->AddObject(MakeRow({
        { QStringLiteral("game"), QString::fromUtf8(row->title ? row->title : "") },
        { QStringLiteral("type"), QString::fromLatin1(row->TypeName()) },
        { QStringLiteral("wins"), row->wins },
        { QStringLiteral("losses"), row->losses },
        { QStringLiteral("rank"),
            OrderedCellValue(std::make_shared<KWBHighScoreRank>(row->OverallRank(), row->OverallCount())) },
        { QStringLiteral("time"), QString::fromLatin1(row->TimeText()) },
        { QStringLiteral("best"),
            OrderedCellValue(std::make_shared<KWBHighScoreRank>(row->BestRank(), row->BestCount())) },
    }));
}

void clHighScoreListView::SetGridLines(bool lines)
{
    if (auto* grid = qobject_cast<QTableView*>(GetItemView()))
        grid->setShowGrid(lines);
}

bool KWBHighScoresDialog::PerformAction(const QString& selector, QObject* sender)
{
    // The selector is resolved to a member function first, so both actions share the lifetime
    // handling below and unknown selectors go to the base class.
    void (clHighScoresDialog::*action)() = nullptr;
    if (selector == QLatin1String("SubmitHighScores:"))
        action = &clHighScoresDialog::SubmitScores;
    else if (selector == QLatin1String("ViewHighScores:"))
        action = &clHighScoresDialog::ViewHighScores;
    else
        return KWBDialog::PerformAction(selector, sender);
    // Holds the controller until the action returns, even if the action leads to the dialog
    // letting go of it.
    const auto self = shared_from_this();
    platform::HandlerScope scope(window());
    if (auto* overview = dynamic_cast<clHighScoresDialog*>(dialog()))
        (overview->*action)();
    return true;
}

// The view mode is copied once, so a change of the setting does not affect a dialog that already
// exists.
clHighScoresDialog::clHighScoresDialog()
    : viewMode(gSettings.view)
{
}

clHighScoresDialog::~clHighScoresDialog()
{
    fList.Detach();
}

// True means that the dialog was shown, whichever way it was closed; false means that its window
// could not be loaded.
bool clHighScoresDialog::Run()
{
    fController = std::make_shared<KWBHighScoresDialog>();
    if (!Load(fController, "HighScoresDialog"))
        return false;
    DoModal();
    return true;
}

// The order matters: the list must be bound before columns and rows are set up, and UpdateSubmit
// comes last because it reads both the identity fields and the row count.
void clHighScoresDialog::OnInit()
{
    clDialog::OnInit();
    fList.Initialize(fController->scores(), fController.get());
    fPlayer.Initialize(fController->player());
    fLocation.Initialize(fController->location());
    fAddress.Initialize(fController->address());
    fSubmit.Initialize(fController->submit());
    ShowIdentity(fPlayer, fLocation, fAddress);
    SetUpColumns();
    BuildRows();
    UpdateSubmit();
}

// A running request is cancelled before the dialog closes, because its callback captures this
// dialog.
bool clHighScoresDialog::OnAccept()
{
    fSubmission.Cancel();
    fList.Detach();
    return clDialog::OnAccept();
}

bool clHighScoresDialog::OnCancel()
{
    fSubmission.Cancel();
    fList.Detach();
    return clDialog::OnCancel();
}

void clHighScoresDialog::TextFieldChanged(QObject* sender)
{
    clDialog::TextFieldChanged(sender);
    UpdateSubmit();
}

void clHighScoresDialog::SetUpColumns()
{
    fList.Reload();
    fList.SetGridLines(true);
    for (const Column& column : kColumns)
        fList.SetColumnWidth(column.identifier, column.width);
}

// The null test must come first, since the family and matching cases read the entry. The flags of
// an unlisted game are not consulted.
bool clHighScoresDialog::PassesFilter(const clHighScoreGame& game, i32 viewMode)
{
    if (!game.entry)
        return false;
    if (!game.listed)
        return true;
    switch (viewMode) {
    case kViewFavorites:
        return game.favourite;
    case kViewFamilies:
        return game.entry->familyHead;
    case kViewMatching:
        return game.entry->IsMatching();
    case kViewSolitaire:
        return !game.entry->IsMatching();
    case kViewMostPlayed:
        return game.mostPlayed;
    case kViewMostRecent:
        return game.mostRecent;
    default:
        return true;
    }
}

void clHighScoresDialog::BuildRows()
{
    clArrayModel* contents = Contents();
    if (contents)
        contents->RemoveAllObjects();
    // The list goes first because it holds pointers to the rows destroyed next.
    fList.ClearRows();
    fRows.clear();
    fRowCount = 0;
    const std::vector<clHighScoreGame> games = HighScoreGames();
    // Room for every row the games can give: three for a matching game, two for the others.
    std::size_t room = 0;
    // Counted before filtering, so it is an upper bound: one matching game and two others give 3 +
    // 2 + 2 = 7. Reserving that much keeps fRows from moving while the list collects pointers to
    // its elements.
    for (const clHighScoreGame& game : games)
        room += game.entry && game.entry->IsMatching() ? 3 : 2;
    fRows.reserve(room);
    fScores = std::make_unique<clScore[]>(room);
    for (const clHighScoreGame& game : games)
        if (PassesFilter(game, viewMode))
            AddRows(game);
    fList.Reload();
}

void clHighScoresDialog::AddRows(const clHighScoreGame& game)
{
    const clGameInfo& entry = *game.entry;
    const bool matching = entry.IsMatching();
    // Matching games are looked up in the statistics by name, the others by their key; the same
    // text becomes the row's key.
    const char* key = matching ? entry.name.GetText() : entry.key.GetText();
    auto statistics = std::make_unique<clStatistics>();
    statistics->Load(key, entry.name.GetText(), false);
    struct Kind {
        u32 type;
        u32 mode;
    };
    std::vector<Kind> kinds;
    if (matching)
        kinds = { { clScore::kGuaranteed, clStatistics::kWinnable },
            { clScore::kMatching, clStatistics::kRandom } };
    else
        kinds = { { clScore::kSolitaire, clStatistics::kNormal } };
    // Climb mode is added for both sorts of game, which makes three kinds for a matching game and
    // two for any other. BuildRows sizes its storage by these numbers, so a new kind must be
    // counted there too.
    kinds.push_back({ clScore::kClimbMode, clStatistics::kClimb });
    for (const Kind& kind : kinds) {
        // Growing past the reserved room would move the rows and leave the list with dangling
        // pointers.
        if (fRowCount >= fRows.capacity())
            return;
        clHighScoreData row;
        row.SetGame(entry.name.GetText(), key, entry.id, kind.type, fRowCount);
        // A kind without results uses up no index, so row i and fScores[i] keep belonging
        // together.
        if (!row.SetFromHistory(statistics->History(kind.mode), kind.type == clScore::kClimbMode))
            continue;
        // A layout of the player's own has no online scores: its rows never get an entry.
        row.custom = entry.custom;
        row.entry = entry.custom ? nullptr : &fScores[fRowCount];
        fRows.push_back(row);
        fList.AddRow(&fRows.back(), Contents());
        ++fRowCount;
    }
}

// The button stays enabled during a submission, whatever the fields hold, because it then serves
// to cancel it.
void clHighScoresDialog::UpdateSubmit()
{
    const bool ready = IsSubmitting() || (IsIdentityComplete(fPlayer, fLocation, fAddress) && fRowCount > 0);
    if (ready)
        fSubmit.Enable();
    else
        fSubmit.Disable();
}

void clHighScoresDialog::SubmitScores()
{
    if (IsSubmitting()) {
        CancelSubmission();
        return;
    }
    // All three texts are read before any setting is stored, so a failed read changes nothing.
    char name[64], location[64], email[64];
    if (!fPlayer.GetText(name, sizeof name) || !fLocation.GetText(location, sizeof location)
        || !fAddress.GetText(email, sizeof email))
        return;
    gSettings.SetScoreName(name);
    gSettings.SetScoreLocation(location);
    gSettings.SetScoreEmail(email);
    fSubmitted.Clear();
    fKept.clear();
    for (u32 i = 0; i < fRowCount; ++i) {
        clHighScoreData& row = fRows[i];
        if (row.custom)
            continue;
        // The ranks are noted before Start, which puts presets in their place. A row whose values
        // are refused has lost its entry and is left out; its rank cells show a dash after the
        // next refresh.
        if (clScore* entry = row.MakeScore(&fScores[i])) {
            fKept.push_back(
                { entry, entry->overallRank, entry->overallCount, entry->bestRank, entry->bestCount });
            fSubmitted.Append(entry);
        }
    }
    if (fSubmitted.count == 0)
        return;
    // A request that cannot be started takes the same path as one that fails later, with ranks
    // restored and the message shown.
    if (!fSubmission.Start(
            fSubmitted, name, location, email, [this](bool submitted) { SubmissionFinished(submitted); })) {
        SubmissionFinished(false);
        return;
    }
    ShowSubmitAwaiting(fSubmit, true);
}

// On failure the ranks are restored before the refresh, because the cells copy them. The message
// comes last, so the table is already correct behind it.
void clHighScoresDialog::SubmissionFinished(bool submitted)
{
    ShowSubmitAwaiting(fSubmit, false);
    UpdateSubmit();
    if (!submitted) {
        // The presets of the failed request are no ranks: the cells keep what they showed.
        RestoreRanks();
        RefreshRows();
        clMessageBox::Show(kSubmitFailedMessage, GetWindow());
        return;
    }
    RefreshRows();
}

// Does the same clean-up as a failed submission but shows no message, as the player asked for it.
void clHighScoresDialog::CancelSubmission()
{
    if (!IsSubmitting())
        return;
    fSubmission.Cancel();
    RestoreRanks();
    RefreshRows();
    ShowSubmitAwaiting(fSubmit, false);
    UpdateSubmit();
}

// The pointers lead into fScores, so this must run before BuildRows replaces that array.
void clHighScoresDialog::RestoreRanks()
{
    for (const KeptRanks& ranks : fKept) {
        ranks.entry->overallRank = ranks.overallRank;
        ranks.entry->overallCount = ranks.overallCount;
        ranks.entry->bestRank = ranks.bestRank;
        ranks.entry->bestCount = ranks.bestCount;
    }
}

// Only the cells are made anew; the rows, their order and their entries stay as they are.
void clHighScoresDialog::RefreshRows()
{
    clArrayModel* contents = Contents();
    if (contents)
        contents->RemoveAllObjects();
    fList.ClearRows();
    for (u32 i = 0; i < fRowCount; ++i)
        fList.AddRow(&fRows[i], contents);
    fList.Reload();
}

void clHighScoresDialog::ViewHighScores()
{
    gInterface.OpenScoresPage(gSettings.scoreListingUrl);
}
