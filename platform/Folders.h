// Where the program's files live on this system: the resources folder beside the executable
// and the XDG data and config homes.
#pragma once

#include <QString>

namespace platform {

// Folder of the running executable, read from /proc/self/exe (never argv[0]).
QString ExecutableFolder();

// <folder of the executable>/../share/tilvora, cleaned; the build tree and an installed tree
// have the same shape.
QString ResourcesFolder();

// $XDG_DATA_HOME, or ~/.local/share when unset or not absolute. Not created here.
QString DataHome();

// $XDG_CONFIG_HOME, or ~/.config when unset or not absolute. Not created here.
QString ConfigHome();

// Creates the folder with all missing levels; true when it exists afterwards.
bool MakeFolderPath(const QString& path);

} // namespace platform
