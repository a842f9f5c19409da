// The fatal signals, installed by name: the numbers differ between systems.
#pragma once

namespace platform {

using FatalSignalHandler = void (*)(int signal);

// SIGABRT, SIGILL, SIGSEGV, SIGFPE and SIGBUS, in this order. The handler runs on an alternate
// stack (a stack overflow still reaches it) and once: a second fault inside it gets the default
// action. SIGPIPE is ignored instead, so a write to a closed pipe or socket fails with EPIPE.
void InstallFatalSignalHandlers(FatalSignalHandler handler);

// A fixed description of one of those signals, safe to read inside a handler; null for others.
const char* FatalSignalDescription(int signal);

} // namespace platform
