// SIGTERM, SIGHUP and SIGINT handed to the event loop, instead of ending the process on the spot.
#pragma once

#include <functional>

namespace platform {

// From now on each of the three signals runs the call on the main thread's event loop with the
// signal's number; the handler itself only writes one byte into a pipe the loop watches. A later
// call replaces the call. Signals that arrive while the loop is busy wait for it.
// A signal kept from before (see HoldTerminationSignals) is handed to the new call at once.
void WatchTerminationSignals(std::function<void(int signal)> onSignal);

// From now on the three signals never end the process on the spot, before any call is given
// too: one that comes during the start (its alerts, the first player's name window) ends every
// modal session, keeps each later one from being shown, and waits for WatchTerminationSignals.
// Needs the application object.
void HoldTerminationSignals();

// True once a signal came while no call was given; it stays true after the call took it.
bool TerminationSignalCame();

} // namespace platform
