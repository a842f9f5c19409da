// Fills the puzzle base's hub with the program's menus and display; called once at start-up.
#pragma once

void InstallPuzzleHub();
