/*
 * Carries termination signals from the handler to the event loop through a socket pair. The
 * handler writes the signal's number as one byte, a notifier wakes the loop, and Deliver hands
 * each number to the call in OnSignal. Without a call, the number is kept and modal sessions are
 * ended, until WatchTerminationSignals brings one.
 */
#include "platform/TerminationSignals.h"

#include "platform/ModalSession.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Written by the handler, read by the loop.
int gSignalSockets[2] = { -1, -1 };
// A signal that came while no call was given, kept for the call to come; and whether one came.
int gKeptSignal = 0;
bool gSignalCame = false;

std::function<void(int)>& OnSignal()
{
    static std::function<void(int)> call;
    return call;
}

void Handler(int signal)
{
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(gSignalSockets[1], &number, 1);
    errno = saved;
}

void Deliver()
{
    char numbers[16];
    for (;;) {
        // The socket doesn't block: once it is drained, read returns -1 and the loop ends.
        const ssize_t got = ::read(gSignalSockets[0], numbers, sizeof numbers);
        if (got <= 0)
            return;
        for (ssize_t i = 0; i < got; ++i) {
            // Asked anew for each byte, since the call itself may replace or clear the call. Of
            // several signals kept, the last one counts.
            if (OnSignal()) {
                OnSignal()(numbers[i]);
                continue;
            }
            // Nobody listens yet: no window of the start may keep the program from ending.
            gKeptSignal = numbers[i];
            gSignalCame = true;
            // Refused before the open ones are ended, so that no new session can start in between.
            RefuseModalSessions(true);
            AbandonModalSessions();
        }
    }
}

bool OpenSockets()
{
    if (gSignalSockets[0] >= 0)
        return true;
    return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalSockets) == 0;
}

} // namespace

void HoldTerminationSignals()
{
    // Stays false without an application object or sockets, so a later call can try again.
    static bool installed = false;
    if (installed || !QCoreApplication::instance() || !OpenSockets())
        return;
    installed = true;
    auto* notifier = new QSocketNotifier(gSignalSockets[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { Deliver(); });
    // The handlers come last: from here on a signal writes to the sockets, which must be open.
    for (int signal : { SIGTERM, SIGHUP, SIGINT }) {
        struct sigaction action { };
        action.sa_handler = Handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

void WatchTerminationSignals(std::function<void(int signal)> onSignal)
{
    OnSignal() = std::move(onSignal);
    HoldTerminationSignals();
    // The exchange clears the kept signal before the call runs, so a call that watches again
    // doesn't receive it twice.
    if (OnSignal() && gKeptSignal != 0)
        OnSignal()(std::exchange(gKeptSignal, 0));
}

bool TerminationSignalCame()
{
    return gSignalCame;
}

} // namespace platform
