// The games' own reading of a saved game, run on scratch boards before the game in play is let
// go: a file its game would refuse is refused while everything is still as it was.
#pragma once

class clCheckedFile;

// Null when the game of that name would take the file, else why it would not. A file taken is
// kept in *checked (when given): its steps and the board they played, for the game to take.
const char* CheckMatchSavedGame(const char* game, const char* path, clCheckedFile* checked);
const char* CheckSolitaireSavedGame(const char* game, const char* path, clCheckedFile* checked);
const char* CheckPuzzleSavedGame(const char* game, const char* path, clCheckedFile* checked);
