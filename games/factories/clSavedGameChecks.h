// The games' own reading of a saved game, run on scratch boards before the game in play is let
// go: a file its game would refuse is refused while everything is still as it was.
#pragma once

// Null when the game of that name would take the file, else why it would not.
const char* CheckMatchSavedGame(const char* game, const char* path);
const char* CheckSolitaireSavedGame(const char* game, const char* path);
const char* CheckPuzzleSavedGame(const char* game, const char* path);
