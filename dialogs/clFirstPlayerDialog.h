// Connects the settings' first-player question to the name window. The settings live below
// the dialogs, so the program installs this once at start-up, before the settings load.
#pragma once

#include "library/core/clTypes.h"

// Runs the name window; true with the typed name when the player chose Play.
bool AskFirstPlayerName(char* name, u32 length);
// Makes AskFirstPlayerName the question of gSettings.Load, and a message box what the start-up
// tells the player.
void InstallFirstPlayerDialog();
