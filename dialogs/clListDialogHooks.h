// Connects the game list's windows to the dialogs: the statistics of the selected game, the
// games the high-score overview offers, and the add, add-games and busy windows the
// preferences pages open.
#pragma once

void InstallListDialogHooks();
