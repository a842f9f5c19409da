// The window of the Statistics command: the report of a game's results with the Clear button.
#pragma once

#include "dialogs/clReportDialog.h"

#include <memory>

class clGameInfo;
class clMoveList;

class KWBStatisticsDialog : public KWBReportDialog {
public:
    QWidget* clear() const { return Outlet<QWidget>("clear"); }
    QWidget* done() const { return Outlet<QWidget>("done"); }
};

class clStatisticsDialog : public clReportDialog {
public:
    ~clStatisticsDialog() override;

    // The running game's move list; none when opened from the game list.
    void SetMoveList(clMoveList* moves) { fMoves = moves; }
    // Loads "StatisticsDialog" and runs it; false when it cannot be shown.
    bool Run();

    void OnInit() override;
    void ButtonPressed(QObject* sender) override;
    void UpdateSubmit() override;
    // Asks, then empties the shown history (and in a climb game starts the climb again).
    void Clear();

private:
    std::shared_ptr<KWBStatisticsDialog> fController;
    clMoveList* fMoves = nullptr;
};

// The statistics of a game-table entry, as the game list shows them for its selected game.
void ShowGameStatistics(const clGameInfo& entry);
