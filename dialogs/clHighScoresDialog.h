// The high-score overview: a row per game and kind of online score for the games the game list
// shows, the player's online identity, Submit and View.
#pragma once

#include "dialogs/clHighScoreData.h"
#include "framework/clScore.h"
#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"
#include "library/ui/clEditBox.h"
#include "library/ui/clTableView.h"

#include <functional>
#include <memory>
#include <vector>

class clArrayModel;
class clGameInfo;

// One game the overview may list, with what the game list knows of it. Without an item of
// the game list (listed false) no view mode leaves it out.
struct clHighScoreGame {
    const clGameInfo* entry = nullptr;
    bool listed = false;
    bool favourite = false;
    bool mostPlayed = false;
    bool mostRecent = false;
};

// The games in table order; the game list installs its own source once it has items. Without
// one every entry of the game table but the layout editor is offered, with no item.
void SetHighScoreGameSource(std::function<std::vector<clHighScoreGame>()> source);
std::vector<clHighScoreGame> HighScoreGames();
// Every game of the table but the layout editor, as offered when no source is installed.
std::vector<clHighScoreGame> DefaultHighScoreGames();

class clHighScoreListView : public clTableView {
public:
    static constexpr u32 kMaxRows = 2000;

    // Keeps the row and adds its cells to the controller; nothing for a null row or controller
    // or once 2000 rows are held.
    void AddRow(clHighScoreData* row, clArrayModel* controller);
    void ClearRows() { fRows.clear(); }
    void SetGridLines(bool lines);
    u32 RowCount() const { return static_cast<u32>(fRows.size()); }

private:
    std::vector<clHighScoreData*> fRows;
};

class KWBHighScoresDialog : public KWBDialog {
public:
    QWidget* scores() const { return Outlet<QWidget>("scores"); }
    QWidget* player() const { return Outlet<QWidget>("player"); }
    QWidget* location() const { return Outlet<QWidget>("location"); }
    QWidget* address() const { return Outlet<QWidget>("address"); }
    QWidget* submit() const { return Outlet<QWidget>("submit"); }
    QWidget* view() const { return Outlet<QWidget>("view"); }
    QWidget* done() const { return Outlet<QWidget>("done"); }

    bool PerformAction(const QString& selector, QObject* sender) override;
};

class clHighScoresDialog : public clDialog {
public:
    clHighScoresDialog();
    ~clHighScoresDialog() override;

    bool Run();

    void OnInit() override;
    bool OnAccept() override;
    bool OnCancel() override;
    void TextFieldChanged(QObject* sender) override;

    void SetUpColumns();
    void BuildRows();
    void UpdateSubmit();
    // Sends the rows' scores; the answer is awaited with the event loop running, and pressing
    // Submit (then reading "Cancel") again gives the submission up.
    void SubmitScores();
    void CancelSubmission();
    bool IsSubmitting() const { return fSubmission.IsRunning(); }
    void RefreshRows();
    void ViewHighScores();
    static bool PassesFilter(const clHighScoreGame& game, i32 viewMode);

    u32 RowCount() const { return fRowCount; }
    const clHighScoreData& Row(u32 index) const { return fRows[index]; }
    clArrayModel* Contents() const { return fList.GetArrayController(); }

private:
    // The ranks an entry held before a submission, put back when it fails or is given up.
    struct KeptRanks {
        clScore* entry;
        i32 overallRank, overallCount, bestRank, bestCount;
    };

    void AddRows(const clHighScoreGame& game);
    void SubmissionFinished(bool submitted);
    void RestoreRanks();

    std::shared_ptr<KWBHighScoresDialog> fController;
    clHighScoreListView fList;
    clEditBox fPlayer;
    clEditBox fLocation;
    clEditBox fAddress;
    clButton fSubmit;
    std::vector<clHighScoreData> fRows;
    std::unique_ptr<clScore[]> fScores;
    u32 fRowCount = 0;
    i32 viewMode = 0;
    // Declared after the entries it writes to, so that it is abandoned before they go.
    clScoreList fSubmitted;
    std::vector<KeptRanks> fKept;
    clScoreSubmission fSubmission;
};
