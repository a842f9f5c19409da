// One history of results with its running summary: the newest 2000 results in a ring, the
// counts, streak, sums and best result, the rows of a results table and the statistics text.
#pragma once

#include "framework/clResult.h"

#include <array>
#include <string>

class clArrayModel;

constexpr u32 kHistorySize = 2000;

// The results table of the statistics dialogs as the store needs it: the dialogs' result list
// view implements it over its table.
class clResultTable {
public:
    virtual ~clResultTable() = default;
    virtual void Clear() = 0;
    virtual void SetColumnWidth(const char* identifier, i32 width) = 0;
    virtual void RemoveColumn(const char* identifier) = 0;
    // The view keeps the results of its rows (up to 2000).
    virtual void AddResult(const clResult& result) = 0;
};

class clResultHistory {
public:
    clResultHistory() = default;

    void Reset() { *this = clResultHistory(); }
    // False for a repeat of the last result. The climb history averages the time of every
    // game; the others average the time of wins only.
    bool Add(const clResult& result, bool climbHistory);

    // Results held in the ring.
    u32 Count() const { return played < kHistorySize ? played : kHistorySize; }
    // The index-th newest result held (0 the newest); index below Count().
    const clResult& Newest(u32 index) const;

    // Replaces the controller's rows by the newest results, newest first, each also handed to
    // the table.
    void FillList(clResultTable& table, clArrayModel& controller) const;
    // The statistics text; the climb form leads with the climb totals, and the last-games
    // counts are left out of it while climb mode is off.
    std::string FormatText(bool climbForm, bool climbModeOn) const;

    std::array<clResult, kHistorySize> ring;
    clResult last;
    clResult best;
    u32 played = 0;
    u32 next = 0;
    u32 wins = 0;
    u32 losses = 0;
    u32 streak = 0;
    bool streakOfWins = false;
    // The sums are kept wide so that no log, however long or odd, overflows them; what is
    // shown and stored is cut to 32 bits.
    i64 totalScore = 0;
    i32 averageScore = 0;
    i32 highestNonWinningScore = 0;
    i32 bestTime = 0;
    i32 averageTime = 0;
    i64 totalTime = 0;
};

// The value clipped into 32 bits.
i32 ClampToI32(i64 value);
