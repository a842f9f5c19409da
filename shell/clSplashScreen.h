// The splash screen: a floating window that stands while the interface starts, for at least
// 2.0 seconds from the moment it was shown.
#pragma once

#include "library/ui/clDialog.h"

#include <functional>

class clSplashScreen : public clUtility {
public:
    // The time source and the waits; tests give their own.
    struct Clock {
        std::function<double()> now; // seconds
        std::function<void(double seconds)> sleep;
        std::function<void(int milliseconds)> pump; // runs the event loop
    };
    static void SetClock(Clock clock);
    static Clock SystemClock();

    clSplashScreen();
    ~clSplashScreen() override;

    // Shows the window (a missing resource skips it, not the wait) and lets it be drawn.
    bool Show();
    // Waits until 2.0 seconds have passed since the window was shown, then closes it.
    void Close() override;
    double StartTime() const { return fStart; }

    static constexpr double kMinimumSeconds = 2.0;

private:
    double fStart = 0;
};

// Closes the splash window at once, if one stands (before a fatal start-up alert).
void CloseSplashScreen();
