#include "platform/FatalSignals.h"

#include <csignal>
#include <cstring>

namespace platform {

namespace {

struct FatalSignal {
    int number;
    char description[64];
};

// Filled from strsignal outside any handler, read inside one.
FatalSignal gSignals[] = {
    { SIGABRT, {} },
    { SIGILL, {} },
    { SIGSEGV, {} },
    { SIGFPE, {} },
    { SIGBUS, {} },
};

alignas(16) char gAlternateStack[64 * 1024];

void UseAlternateStack()
{
    stack_t stack {};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    ::sigaltstack(&stack, nullptr);
}

} // namespace

void InstallFatalSignalHandlers(FatalSignalHandler handler)
{
    UseAlternateStack();
    // A reader that goes away (`tilvora | head`, a closed terminal) is no crash: the write
    // fails with EPIPE and the program goes on.
    ::signal(SIGPIPE, SIG_IGN);
    for (FatalSignal& fatal : gSignals) {
        const char* text = ::strsignal(fatal.number);
        std::strncpy(fatal.description, text != nullptr ? text : "", sizeof fatal.description - 1);
        struct sigaction action { };
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_ONSTACK;
        ::sigaction(fatal.number, &action, nullptr);
    }
}

const char* FatalSignalDescription(int signal)
{
    for (const FatalSignal& fatal : gSignals)
        if (fatal.number == signal)
            return fatal.description;
    return nullptr;
}

} // namespace platform
