#include "shell/clSplashScreen.h"

#include "library/ui/KWBDialog.h"
#include "platform/RunLoop.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

namespace {

clSplashScreen::Clock& TheClock()
{
    static clSplashScreen::Clock clock = clSplashScreen::SystemClock();
    return clock;
}

// The shown splash window, for CloseSplashScreen; its controller keeps it.
std::weak_ptr<KWBDialog>& Shown()
{
    static std::weak_ptr<KWBDialog> shown;
    return shown;
}

} // namespace

void clSplashScreen::SetClock(Clock clock)
{
    TheClock() = clock.now ? std::move(clock) : SystemClock();
}

clSplashScreen::Clock clSplashScreen::SystemClock()
{
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return Clock {
        [] { return double(started.nsecsElapsed()) / 1e9; },
        [](double seconds) { QThread::usleep(static_cast<unsigned long>(seconds * 1e6)); },
        [](int milliseconds) { platform::RunFor(milliseconds); },
    };
}

clSplashScreen::clSplashScreen()
    : fStart(TheClock().now())
{
}

clSplashScreen::~clSplashScreen()
{
    if (controller && Shown().lock() == controller)
        Shown().reset();
}

bool clSplashScreen::Show()
{
    auto splash = std::make_shared<KWBDialog>();
    if (Load(splash, "SplashScreen")) {
        Shown() = splash;
        if (QWidget* shown = GetWindow())
            shown->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        DoModal();
    }
    fStart = TheClock().now();
    TheClock().pump(1000);
    return true;
}

void clSplashScreen::Close()
{
    const double waited = TheClock().now() - fStart;
    if (waited < kMinimumSeconds)
        TheClock().sleep(kMinimumSeconds - waited);
    if (Shown().lock() == controller)
        Shown().reset();
    clUtility::Close();
}

void CloseSplashScreen()
{
    std::shared_ptr<KWBDialog> shown = Shown().lock();
    if (!shown)
        return;
    Shown().reset();
    if (clDialog* dialog = shown->dialog())
        dialog->clDialog::Close();
    else if (shown->window())
        shown->window()->hide();
}
