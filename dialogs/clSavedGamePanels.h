// The file panels every game opens and saves its ".vozk" games with.
#pragma once

#include "library/core/clTypes.h"

// The open panel for a saved game; true with the chosen path in `path` (false when cancelled or
// when the path does not fit).
bool ChooseSavedGameToOpen(char* path, u32 size);

// The save panel on the play window, proposing `proposed` as the name. An existing file is
// replaced only after our own question says so; true with the chosen path.
bool ChooseSavedGameToSave(const char* proposed, char* path, u32 size);
