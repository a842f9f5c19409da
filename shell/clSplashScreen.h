// The splash screen: a floating window that stands while the interface starts, for at least
// 2.0 seconds from the moment it was shown. Until it goes, Ctrl+Q is kept for its end, and other
// clicks and keys go only to a dialog that waits for an answer: nothing behind it is ready.
#pragma once

#include "library/ui/clDialog.h"

#include <functional>
#include <memory>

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
    // Waits until 2.0 seconds have passed since the window was shown (running the loop, so
    // that keys typed meanwhile are read), then closes it.
    void Close() override;
    double StartTime() const { return fStart; }
    // Ctrl+Q was pressed while the splash stood.
    bool QuitAsked() const;

    static constexpr double kMinimumSeconds = 2.0;

private:
    class InputWatch;

    double fStart = 0;
    std::unique_ptr<InputWatch> fInputWatch;
    bool fQuitAsked = false;
};

// Closes the splash window at once, if one stands (before a fatal start-up alert).
void CloseSplashScreen();
