// Everything the program knows of one game's results for the current player: five histories
// rebuilt from the results logs, the log appends, the summary keys in the player's preferences,
// and the results table and statistics text of the statistics dialogs.
#pragma once

#include "framework/clResultHistory.h"

#include <string>

class clArrayModel;
class clTextBox;

class clStatistics {
public:
    // Histories by mode number.
    enum : u32 {
        kAll = 0, // every result, climb mode included
        kNormal = 1, // outside climb mode
        kClimb = 2,
        kWinnable = 3, // outside climb mode, on deals dealt as winnable
        kRandom = 4, // outside climb mode, on other deals
        kModeCount = 5,
    };

    clStatistics() = default;
    clStatistics(const clStatistics&) = delete;
    clStatistics& operator=(const clStatistics&) = delete;

    // The key names the logs (a game key or a layout's title); the title, or else the key,
    // names the preferences group (GameGroupName). "LastTime" is written as now only when now
    // is true.
    void Load(const char* key, const char* title, bool now);
    void AddResult(const char* key, clResult* result);
    void WriteKeys(bool useNow, bool writeLast) const;
    void ResetLog();
    void ResetClimb();

    // Nothing without a controller; a mode above 4 fills nothing. With setColumns the widths
    // are set, and the "Date" column is removed while "datetime" is off.
    void FillResultList(clResultTable& table, clArrayModel* controller, u32 mode, bool setColumns) const;
    // The statistics text of the mode's history (empty above 4); mode 2 in its climb form.
    std::string StatisticsText(u32 mode) const;
    // Replaces the box's text by the statistics text; nothing without a box.
    void FillStatisticsText(clTextBox* box, u32 mode) const;

    const clResultHistory& History(u32 mode) const { return fHistories[mode < kModeCount ? mode : kAll]; }
    const std::string& Name() const { return fName; }

private:
    clResultHistory& Get(u32 mode) { return fHistories[mode]; }
    void ReadLogs();

    std::string fName;
    std::string fKey;
    clResultHistory fHistories[kModeCount];
};

// When the current player's folder holds any results log, loads the statistics of every
// entry of the game table (layout entries by their title) to bring their keys up to date.
void RefreshStatisticsKeys();
