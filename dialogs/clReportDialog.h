// The base of the statistics and end-of-game windows: tabs over the five histories of a game's
// statistics, the results table and text, the player's online identity with Submit and View,
// and the two rank lines of the last submission.
#pragma once

#include "dialogs/clResultListView.h"
#include "framework/clScore.h"
#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"
#include "library/ui/clEditBox.h"
#include "library/ui/clStaticText.h"
#include "library/ui/clTabControl.h"

#include <string>

class clArrayModel;
class clReportDialog;
class clStatistics;

// The controller the report windows share. Its actions do nothing once the dialog has let it go.
class KWBReportDialog : public KWBDialog {
public:
    clReportDialog* reportdialog() const;

    QWidget* mode() const { return Outlet<QWidget>("mode"); }
    QWidget* results() const { return Outlet<QWidget>("results"); }
    QWidget* stats() const { return Outlet<QWidget>("stats"); }
    QWidget* player() const { return Outlet<QWidget>("player"); }
    QWidget* location() const { return Outlet<QWidget>("location"); }
    QWidget* address() const { return Outlet<QWidget>("address"); }
    QWidget* view() const { return Outlet<QWidget>("view"); }
    QWidget* submit() const { return Outlet<QWidget>("submit"); }
    QWidget* rank() const { return Outlet<QWidget>("rank"); }
    QWidget* best() const { return Outlet<QWidget>("best"); }

    bool PerformAction(const QString& selector, QObject* sender) override;

protected:
    void ConnectOutlets() override;
    // Runs one call into the dialog with this controller and its window kept alive.
    template <class Call> void Send(Call call)
    {
        const auto self = shared_from_this();
        platform::HandlerScope scope(window());
        if (clReportDialog* dialog = reportdialog())
            call(*dialog);
    }

private:
    void tabViewDidSelect(int index);
};

class clReportDialog : public clDialog {
public:
    // Rank marks: what kind of entry the kept rank came from.
    enum : i32 {
        kMarkPlain = 1,
        kMarkClimb = 2, // " (+)"
        kMarkGuaranteed = 3, // " (*)"
    };

    ~clReportDialog() override;

    void SetTitle(const char* title);
    void SetGameNames(const char* title, const char* key);
    // Kind 0 for puzzle and solitaire games, 2 for matching games; picks the first tab.
    void SetGameKind(u32 kind, u32 id, bool custom);
    void SetStatistics(clStatistics* statistics) { fStatistics = statistics; }

    void OnInit() override;
    bool OnAccept() override;
    bool OnCancel() override;
    void TextFieldChanged(QObject* sender) override;
    virtual void UpdateSubmit();

    // The tab view chose another tab.
    void SelectTab(u32 index);
    // Sends the game's scores; the answer is awaited with the event loop running, and pressing
    // Submit (then reading "Cancel") again gives the submission up.
    void SubmitScore();
    void CancelSubmission();
    bool IsSubmitting() const { return fSubmission.IsRunning(); }
    void OpenStatisticsPage();
    void UpdateRanks();
    void ResetRanks();
    // Keeps the entry's ranks where they beat the kept ones.
    void MergeRanks(const clScore& entry, i32 mark);
    void FormatOverallRank(char* buffer, u32 size) const;
    void FormatBestRank(char* buffer, u32 size) const;

    u32 Mode() const { return fMode; }
    bool IsOpened() const { return fOpened; }
    // The tab index of a mode and the mode of a tab index (the same swap both ways).
    static u32 TabOfMode(u32 mode);

protected:
    // The five tabs over the histories, labelled for the game.
    void InsertTabs(bool statisticsTitle);
    // Binds the controls every report window has; the controller must be a KWBReportDialog.
    void BindControls(KWBReportDialog& controller);
    void SelectModeTab();
    void Refill(bool setColumns);
    bool HistoryHasResults() const;
    void DetachTable() { fResults.Detach(); }

    clTabControl fTabs;
    clResultListView fResults;
    clTextBox fStats;
    clButton fClear;
    clEditBox fPlayer;
    clEditBox fLocation;
    clEditBox fAddress;
    clButton fView;
    clButton fSubmit;
    clStaticText fRank;
    clStaticText fBest;
    clArrayModel* fContents = nullptr;

    std::string fGameTitle;
    bool fHasGameTitle = false;
    u32 fKind = 0;
    u32 fMode = 0;
    clStatistics* fStatistics = nullptr;
    std::string fWindowTitle;
    bool fHasWindowTitle = false;
    std::string fKey;
    u32 fId = 0;
    bool fCustom = false;
    i32 fResultCount = 0;
    i32 fOverallRank = 0;
    i32 fOverallCount = 0;
    i32 fBestRank = 0;
    i32 fBestCount = 0;
    i32 fOverallMark = kMarkPlain;
    i32 fBestMark = kMarkPlain;
    bool fOpened = false;

    // The entries of the submission awaited, with the rank mark of each. The submission is
    // declared after them, so that it is abandoned before they go.
    clScore fEntries[4];
    i32 fMarks[4] = {};
    u32 fBuilt = 0;
    clScoreList fSubmitted;
    clScoreSubmission fSubmission;

private:
    void SubmissionFinished(bool submitted);
    bool ReadIdentity(char* name, char* location, char* email, u32 size) const;
    void ApplyWindowTitle();
};

// The message the player gets when the score server could not be reached or gave no answer.
extern const char kSubmitFailedMessage[];
