// Connects the matching game's dialog seam to the real windows: the end-of-game dialogs, the
// sheets, the file panels, the questions, and the play window's menus, bars and title.
#pragma once

#include "games/matching/clMatch.h"

// Fills every entry of the seam; the factories install it with the game table.
void InstallMatchDialogs();

// The hooks InstallMatchDialogs installs (tests replace single entries).
clMatchDialogs RealMatchDialogs();
