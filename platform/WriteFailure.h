// Why a file could not be written, in the words the player reads: the cause the system gave
// (a disk that is full or read-only, a folder the player may not write into), not a guess.
#pragma once

#include <QString>

namespace platform {

// The cause of the error number a write into the folder failed with, as the end of a sentence:
// "the disk is full", "the disk is read-only", "you have no permission to write there", else the
// system's own words ("the system said “Is a directory”"). A
// folder that could not even be made is asked of the nearest folder above it that exists.
QString WriteFailureCause(int error, const QString& folder);

} // namespace platform
