// The game list's record of one game-table entry: the player's favourite flag, the list's marks
// and the statistics read from the player's preferences.
#pragma once

#include "library/core/clTypes.h"

class clGameInfo;

class clGameItem {
public:
    // The climb time of a game never climbed: no time.
    static constexpr i32 kNoClimbTime = 60000;

    clGameItem() = default;
    ~clGameItem() { entry = nullptr; }
    clGameItem(const clGameItem&) = default;
    clGameItem& operator=(const clGameItem&) = default;

    void SetInfo(clGameInfo* info) { entry = info; }
    // Points the item at the row and makes the row a group row of that name (an icon above 28
    // gives the default); false, with nothing changed, for a null row or name.
    bool SetGroup(clGameInfo* row, const char* name, u32 icon);

    clGameInfo* entry = nullptr; // not owned
    bool favorite = false;
    bool mostPlayed = false;
    bool mostRecent = false;
    // Times in tenths of a second.
    i32 gamesPlayed = 0;
    i32 gamesWon = 0;
    i32 bestTime = 0;
    i32 averageTime = 0;
    double lastTime = 0; // seconds since 1 January 2001 UTC; 0 = never played
    i32 climbScore = 0;
    i32 climbGames = 0;
    i32 climbTime = kNoClimbTime;
    i32 victories = 0;
};
