// SIGTERM, SIGHUP and SIGINT handed to the event loop, instead of ending the process on the spot.
#pragma once

#include <functional>

namespace platform {

// From now on each of the three signals runs the call on the main thread's event loop with the
// signal's number; the handler itself only writes one byte into a pipe the loop watches. A later
// call replaces the call. Signals that arrive while the loop is busy wait for it.
void WatchTerminationSignals(std::function<void(int signal)> onSignal);

} // namespace platform
