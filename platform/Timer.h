// A main-thread timer that fires only in the run-loop modes it was registered for.
#pragma once

#include "platform/RunLoop.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

// A tick that comes due while the current mode is not one of the timer's modes is remembered,
// and the timer fires once, late, as soon as the loop is back in one of its modes; ticks missed
// meanwhile are not made up. A default-mode timer therefore stands still under a modal session
// and a modal-panel timer fires only inside one.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetModes(unsigned modes);
    unsigned Modes() const { return fModes; }

    // The callback may stop, restart or delete the timer.
    void SetCallback(std::function<void()> callback);

    // Starts (or restarts) with the interval; a timer that does not repeat fires once.
    void Start(int milliseconds, bool repeats);
    void Stop();

    bool IsActive() const { return fTimer.isActive() || fPending; }
    bool IsPending() const { return fPending; }
    int Interval() const { return fTimer.interval(); }

private:
    bool ModeAllows() const;
    void Tick();
    void ModeChanged();
    void Fire();

    QTimer fTimer;
    unsigned fModes = DefaultModeOnly;
    std::function<void()> fCallback;
    bool fPending = false;
    int fObserver = 0;
};

} // namespace platform
