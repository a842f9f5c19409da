// Connects what only the solitaire games ask of the shell to the running program's windows.
// The factories install it once at start-up; tests call it to play on the real ones.
#pragma once

void InstallSolitaireHooks();
