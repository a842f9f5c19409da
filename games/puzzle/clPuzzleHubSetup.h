// Fills the puzzle base's hub with the program's shell and dialogs; called once at start-up.
#pragma once

void InstallPuzzleHub();
