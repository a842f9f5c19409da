// One game's result, the order in which results rank, its line in a results log, and the text
// helpers for times and ranks.
#pragma once

#include "library/core/clTypes.h"

// Seconds between 1 January 1970 and 1 January 2001 (UTC), the start of the absolute clock.
constexpr double kAbsoluteClockOffset = 978307200.0;
// A time of 60000 tenths means no time.
constexpr i32 kNoTime = 60000;
// Lines of a results log are at most this long when read back.
constexpr u32 kResultLineSize = 256;

// Now, in seconds on the absolute clock.
double AbsoluteNow();

// Tenths of a second as "%02d:%02d.%1d".
void FormatTime(i32 tenths, char* buffer, u32 size);
// n followed by its English ordinal suffix, in one static buffer that the next call overwrites.
const char* FormatOrdinal(i32 n);

class clResult {
public:
    // Stored numbers, never reused; letters "L", "I", "C", "W".
    enum : u32 {
        kNone = 0,
        kLoss = 1,
        kIncomplete = 2,
        kComplete = 3,
        kWin = 4,
    };

    void SetVictory(u32 newNumber, i32 newScore, i32 newTime, bool newWinnable);
    void SetComplete(u32 newNumber, i32 newScore, i32 newTime, i32 newShuffles, bool newWinnable);
    void SetIncomplete(u32 newNumber, i32 newScore, i32 newTime, i32 newShuffles, bool newWinnable);
    void SetLoss(u32 newNumber, i32 newScore, i32 newTime, bool newWinnable);

    // Better: a higher result, then fewer shuffles, a higher score, a lower time. A result of 0
    // is never better than anything.
    bool IsBetterThan(const clResult& other) const;
    // Every field but the date (and nothing of ranking) is equal.
    bool IsSameAs(const clResult& other) const;

    // The log line without its newline: number[*],letter,score,shuffles,time,local date with its
    // offset from UTC,check. Lines of older logs carry no offset and are read on the local clock.
    void FormatLine(char* buffer, u32 size) const;
    // Fills the record from a line ending in a newline; true only for a line the program wrote,
    // of the expected deal number unless that is 0. The climb mark is left to the caller.
    bool ParseLine(const char* line, u32 expectedNumber);
    void FormatTime(char* buffer, u32 size) const;

    u32 number = 0;
    bool winnable = false;
    u32 result = kNone;
    i32 shuffles = 0;
    i32 score = 0;
    i32 time = kNoTime;
    bool climb = false;
    double date = 0;

private:
    void Set(u32 kind, u32 newNumber, i32 newScore, i32 newTime, i32 newShuffles, bool newWinnable);
};
