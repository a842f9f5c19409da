#include "platform/Timer.h"

#include <QPointer>

namespace platform {

Timer::Timer(QObject* parent)
    : QObject(parent)
{
    fTimer.setTimerType(Qt::PreciseTimer);
    connect(&fTimer, &QTimer::timeout, this, &Timer::Tick);
    fObserver = AddRunLoopModeObserver([this](RunLoopMode) { ModeChanged(); });
}

Timer::~Timer()
{
    RemoveRunLoopModeObserver(fObserver);
}

void Timer::SetModes(unsigned modes)
{
    fModes = modes;
    ModeChanged();
}

void Timer::SetCallback(std::function<void()> callback)
{
    fCallback = std::move(callback);
}

void Timer::Start(int milliseconds, bool repeats)
{
    fPending = false;
    fTimer.setSingleShot(!repeats);
    fTimer.start(milliseconds < 0 ? 0 : milliseconds);
}

void Timer::Stop()
{
    fPending = false;
    fTimer.stop();
}

bool Timer::ModeAllows() const
{
    return (fModes & ModeBit(CurrentRunLoopMode())) != 0;
}

void Timer::Tick()
{
    if (ModeAllows())
        Fire();
    else
        fPending = true;
}

void Timer::ModeChanged()
{
    if (!fPending || !ModeAllows())
        return;
    // Fire from the loop, not from inside the scope change that ended the modal session.
    QTimer::singleShot(0, this, [this] {
        if (!fPending || !ModeAllows())
            return;
        // The late tick starts a new period: the regular tick that may already be due would
        // otherwise follow at once and make up a missed one.
        if (fTimer.isActive() && !fTimer.isSingleShot())
            fTimer.start();
        Fire();
    });
}

void Timer::Fire()
{
    fPending = false;
    // A copy on the stack: the callback may delete this timer.
    const auto callback = fCallback;
    if (callback)
        callback();
}

} // namespace platform
