// The fatal signals, installed by name: the numbers differ between systems.
#pragma once

namespace platform {

using FatalSignalHandler = void (*)(int signal);

// SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS and SIGPIPE, in this order. The handler runs on an
// alternate stack (a stack overflow still reaches it) and once: a second fault inside it gets
// the default action.
void InstallFatalSignalHandlers(FatalSignalHandler handler);

// A fixed description of one of those signals, safe to read inside a handler; null for others.
const char* FatalSignalDescription(int signal);

} // namespace platform
