// Connects the layout editor to the real program: the play window's menus, panes and title, the
// file panels, the questions and messages, the options sheet, the settings and the launches.
#pragma once

#include "games/matching/clEditor.h"

#include <memory>

// The services over the shell and the dialogs.
clEditorServices RealEditorServices();

// An unstarted editor with the player's grid size and Favorite flag, as the game list makes it.
std::unique_ptr<clEditor> MakeEditor();
