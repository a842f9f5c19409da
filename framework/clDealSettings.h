// The player's settings a deal reads at the moment of a command: whether leaving a game in
// progress and Restart ask first, climb mode, Game Saving, the player and the deal on screen.
#pragma once

#include "library/core/clTypes.h"

struct clDealSettings {
    bool prompt = false; // ask before a game in progress is left
    bool confirm = false; // ask before Restart
    bool climbMode = false;
    bool autoSave = false;
    const char* player = "";
    u32 number = 0;
};

// In climb mode a level without a result yet counts as lost even without a move: the climb games
// played so far are not the level's number.
constexpr bool IsClimbLevelOpen(u32 climbGamesPlayed, u32 number)
{
    return climbGamesPlayed != number;
}
