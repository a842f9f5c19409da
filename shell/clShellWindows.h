// The wrappers of the two main windows: the game list's and the play window.
#pragma once

#include "library/ui/clWindow.h"

extern clWindow gMainWindow;
extern clWindow gPlayWindow;
