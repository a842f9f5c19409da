// The program's optional parts: shared libraries of our own that the first window does not
// need (the sound back end with the multimedia stack, the local socket with the network
// stack), loaded the first time one of their functions is asked for and kept to the end.
#pragma once

#include <QLibrary>

namespace platform {

// A function a module exports under a C name; null when the module or the name is missing.
QFunctionPointer ModuleFunction(const char* module, const char* symbol);

} // namespace platform
