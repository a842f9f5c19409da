// Connects what only the matching game asks of the shell to the real windows: its options sheet,
// the Multiple Undo window, and the play window's menus and bars.
#pragma once

#include "games/matching/clMatch.h"

// Fills every entry of the seam; the factories install it with the game table.
void InstallMatchDialogs();

// The hooks InstallMatchDialogs installs (tests replace single entries).
clMatchDialogs RealMatchDialogs();
