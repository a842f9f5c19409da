// The window of the Statistics command: the report of a game's results with the Clear button.
#pragma once

#include "dialogs/clReportDialog.h"

#include <memory>

class clDealGame;
class clGameInfo;
class clStatistics;

class KWBStatisticsDialog : public KWBReportDialog {
public:
    QWidget* clear() const { return Outlet<QWidget>("clear"); }
    QWidget* done() const { return Outlet<QWidget>("done"); }
};

class clStatisticsDialog : public clReportDialog {
public:
    ~clStatisticsDialog() override;

    // The game in play; none when opened from the game list.
    void SetRunningGame(clDealGame* game) { fGame = game; }
    // Loads "StatisticsDialog" and runs it; false when it cannot be shown.
    bool Run();

    void OnInit() override;
    void ButtonPressed(QObject* sender) override;
    void UpdateSubmit() override;
    // Asks, then empties the shown history; over a game in climb mode the game starts its climb
    // again.
    void Clear();

private:
    std::shared_ptr<KWBStatisticsDialog> fController;
    clDealGame* fGame = nullptr;
};

// The statistics of a game-table entry, as the game list shows them for its selected game.
void ShowGameStatistics(const clGameInfo& entry);
// The same over statistics the caller has loaded under the key.
void ShowGameStatistics(const clGameInfo& entry, const char* key, clStatistics& statistics);
