// Connects the solitaire games to the interface hub, the dialogs and the file panels of the
// running program. main.cpp calls it once at start-up; tests call it to play on the real ones.
#pragma once

void InstallSolitaireHooks();
