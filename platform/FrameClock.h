// The media clock animations are timed on, and the frame clock that brings every animated layer
// up to it and draws the frame. Tests replace the media clock with a manual one.
#pragma once

namespace platform {

// Seconds of media time. The system clock counts from an arbitrary start and only moves forward.
class MediaClock {
public:
    virtual ~MediaClock() = default;
    virtual double Now() const = 0;
};

double MediaTime();
// Installs a clock (the caller keeps it alive); null goes back to the system clock.
void SetMediaClock(MediaClock* clock);

// A clock that moves only when told. Every move brings the animations up to the new time.
class ManualMediaClock : public MediaClock {
public:
    double Now() const override { return fNow; }
    void Set(double seconds);
    void Advance(double seconds) { Set(fNow + seconds); }

private:
    double fNow = 0;
};

// Installs a manual clock for its lifetime (tests).
class ManualClockScope {
public:
    explicit ManualClockScope(double start = 0);
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    ManualMediaClock& Clock() { return fClock; }

private:
    ManualMediaClock fClock;
};

// Brings every animated layer up to the current media time and draws the frame into the views
// that show them (the engine's frame clock does this every 16 ms, in every run-loop mode; a
// manual clock does it on each move). An animation that would end within endsWithin ends in
// this frame: the frame clock passes half its interval, so that an animation ends in the frame
// nearest its end rather than in the first one after it.
void UpdateAnimations(double endsWithin = 0);
// True while some layer has an animation queued or running.
bool AnimationsRunning();
// Runs the callbacks already posted (tests).
void DeliverAnimationCallbacks();

} // namespace platform
