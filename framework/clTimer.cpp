/*
 * Counts game time in tenths on a repeating platform timer and writes it to the clock pane.
 * Initialize must come first: without its timer, Resume sets the flag but nothing ticks.
 */
#include "framework/clTimer.h"

#include "framework/clRecordSettings.h"
#include "framework/clResult.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"

clTimer::clTimer() = default;

clTimer::~clTimer()
{
    Stop();
}

void clTimer::Stop()
{
    // Destroying the platform timer also drops a tick already queued for it.
    fTimer.reset();
}

bool clTimer::Initialize()
{
    Stop();
    fTimer = std::make_unique<platform::Timer>();
    fTimer->SetModes(platform::DefaultModeOnly);
    fTimer->SetCallback([this] { Tick(); });
    tenths = 0;
    running = false;
    return true;
}

void clTimer::Reset()
{
    tenths = 0;
    Resume();
    Show();
}

void clTimer::Pause()
{
    running = false;
    if (fTimer)
        fTimer->Stop();
}

void clTimer::Resume()
{
    running = true;
    if (fTimer && !fTimer->IsActive())
        fTimer->Start(100, true);
}

void clTimer::Tick()
{
    // A flag cleared by hand leaves the platform timer active; the next tick stops it here,
    // uncounted.
    if (!running) {
        Pause();
        return;
    }
    // From 59998 the next tick stops the clock at 59999, and a larger count is brought back to it.
    if (tenths >= kClockLimit - 1) {
        Pause();
        tenths = kClockLimit;
    } else {
        ++tenths;
    }
    Show();
}

void clTimer::Show() const
{
    if (tenths >= 0 && CurrentRecordSettings().showTimer) {
        char text[32];
        FormatTime(tenths, text, sizeof text);
        ShowClockText(text);
    }
}
