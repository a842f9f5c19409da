// What the game records need of the player's settings and of the play window's clock pane. The
// settings live in the shell, above this layer: the shell installs a source at start-up.
#pragma once

#include "library/core/clTypes.h"

#include <functional>
#include <string>

struct clRecordSettings {
    std::string player;
    bool climbMode = false; // "climbmode"
    bool dateTime = true; // "datetime"
    bool showTimer = true; // "showtimer"
    i32 timeout = 15; // "timeout", seconds
    std::string submissionUrl;
};

// Without a source the defaults above hold, with no player and no submission address.
void SetRecordSettingsSource(std::function<clRecordSettings()> source);
clRecordSettings CurrentRecordSettings();

// The group of a game inside the player's preferences group: the game's name (a matching game's:
// its layout's title) cut to 63 bytes at a character boundary, with backslashes made slashes so
// that it never splits the path. The statistics write there and the settings open it; a null
// name gives an empty one.
std::string GameGroupName(const char* name);

// The clock pane of the play window; without a sink the clock text goes nowhere.
void SetClockTextSink(std::function<void(const char* text)> sink);
void ShowClockText(const char* text);
