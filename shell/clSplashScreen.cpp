/*
 * Puts up the start-up window and holds it for a minimum time while the program loads. Show
 * installs an application-wide input filter, opens the dialog and notes the start; Close reads the
 * events still queued, waits out the rest of the time and keeps the filter's answer for QuitAsked.
 * A weak pointer to the shown window lets CloseSplashScreen take it down without the splash
 * object. Time and waiting go through a clock that SetClock can replace.
 */
#include "shell/clSplashScreen.h"

#include "library/ui/KWBDialog.h"
#include "platform/ModalSession.h"
#include "platform/RunLoop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>

// Watches the whole application's input while the splash stands.
class clSplashScreen::InputWatch : public QObject {
public:
    // The filter stands exactly as long as this object, and both ends use qApp unchecked, so the
    // watch must be gone before the application object is.
    InputWatch() { qApp->installEventFilter(this); }
    ~InputWatch() override { qApp->removeEventFilter(this); }
    bool quitAsked = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        // Tested ahead of the modal check in Dropped, so Quit is noted even while an alert is
        // open.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // The Quit item's shortcut, taken before it could reach a window's menu.
            if (IsQuitKey(*static_cast<QKeyEvent*>(event))) {
                quitAsked = true;
                event->accept();
                return true;
            }
            return Dropped();
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return Dropped();
        default:
            return false;
        }
    }

private:
    static bool IsQuitKey(const QKeyEvent& key)
    {
        return key.key() == Qt::Key_Q && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    }
    // A start-up alert takes its answer.
    static bool Dropped() { return !platform::ModalSessionRunning(); }
};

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
    // Only "now" is tested, so a replacement clock must bring its own sleep and pump as well.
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
        [](double seconds) { platform::RunFor(static_cast<int>(seconds * 1000.0)); },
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
    if (!fInputWatch && qApp)
        fInputWatch = std::make_unique<InputWatch>();
    auto splash = std::make_shared<KWBDialog>();
    if (Load(splash, "SplashScreen")) {
        Shown() = splash;
        // Qt hides a visible window when its flags change, so this comes before DoModal.
        if (QWidget* shown = GetWindow())
            shown->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        DoModal();
    }
    // Replaces the constructor's time, also when loading failed. The 1000 ms pumped next already
    // count towards the minimum that Close waits for.
    fStart = TheClock().now();
    TheClock().pump(1000);
    return true;
}

void clSplashScreen::Close()
{
    const double waited = TheClock().now() - fStart;
    // What was typed while the interface started is read now, the splash still standing.
    TheClock().pump(0);
    if (waited < kMinimumSeconds)
        TheClock().sleep(kMinimumSeconds - waited);
    if (Shown().lock() == controller)
        Shown().reset();
    clUtility::Close();
    if (fInputWatch)
        fQuitAsked = fInputWatch->quitAsked;
    fInputWatch.reset();
}

bool clSplashScreen::QuitAsked() const
{
    if (fInputWatch)
        return fInputWatch->quitAsked;
    return fQuitAsked;
}

void CloseSplashScreen()
{
    std::shared_ptr<KWBDialog> shown = Shown().lock();
    if (!shown)
        return;
    Shown().reset();
    // The qualified call bypasses an override of Close, so the wait for the minimum time is not
    // run from here.
    if (clDialog* dialog = shown->dialog())
        dialog->clDialog::Close();
    else if (shown->window())
        shown->window()->hide();
}
