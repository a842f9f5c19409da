// The game clock: tenths of a second, advanced ten times a second while it runs by a
// default-mode platform timer, so that it stands still while a modal dialog is up. The platform
// timer runs only while the clock does: a paused or finished game does not wake the loop.
#pragma once

#include "library/core/clTypes.h"

#include <memory>

namespace platform {
class Timer;
}

// The largest count, shown as 99:59.9; the clock stops there.
constexpr i32 kClockLimit = 59999;

class clTimer {
public:
    clTimer();
    ~clTimer();
    clTimer(const clTimer&) = delete;
    clTimer& operator=(const clTimer&) = delete;

    // Drops the platform timer held before, makes a new one of 0.1 s, and sets 0, not running.
    bool Initialize();
    // A new deal starts the clock at once, from zero on the pane.
    void Reset();
    // These start and stop the ticks: running set by hand only changes what a tick does.
    void Pause();
    void Resume();

    // One tick of the platform timer: counts when running, stops at the limit, and shows the
    // count in the clock pane when "showtimer" is on.
    void Tick();
    // Shows the count in the clock pane at once (when "showtimer" is on): a count set from a
    // saved game or a new deal is seen even while the clock stands still.
    void Show() const;

    // Games read and set these directly (saved games, results).
    i32 tenths = 0;
    bool running = false;

private:
    void Stop();

    std::unique_ptr<platform::Timer> fTimer;
};
