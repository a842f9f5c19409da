/*
 * Runs a window modally in a nested event loop and hands the caller the code the session was
 * stopped with. Each running session puts itself in front of the one that ran before it, so the
 * sessions form a chain from innermost to outermost, which lookup, raising and abandoning walk.
 * Stopping only marks a session and tells its loop to exit; the session leaves the chain later, in
 * its own Run. Queued responders answer sessions in the order they were pushed.
 */
#include "platform/ModalSession.h"

#include "platform/RunLoop.h"
#include "platform/ScreenArea.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

namespace {

ModalSession*& Innermost()
{
    static ModalSession* innermost = nullptr;
    return innermost;
}

bool& Refused()
{
    static bool refused = false;
    return refused;
}

// Set by AbandonModalSessions until the event loop turns again: what the abandoned sessions' callers
// do next (an end dialog after an alert) must not hold the program that is asked to end.
bool& RefusedUntilTheLoop()
{
    static bool refused = false;
    return refused;
}

std::deque<ModalResponder>& Responders()
{
    static std::deque<ModalResponder> responders;
    return responders;
}

// The front responder leaves the queue before it is called, so a session it starts gets the next
// one. A window deleted before this runs leaves the queue untouched.
void AnswerWithResponder(QPointer<QWidget> window)
{
    if (!window || Responders().empty())
        return;
    ModalResponder responder = std::move(Responders().front());
    Responders().pop_front();
    responder(window.data());
}

// Calls back on every hide of the watched object.
class HideWatcher : public QObject {
public:
    HideWatcher(QObject* watched, std::function<void()> hidden)
        : fWatched(watched)
        , fHidden(std::move(hidden))
    {
        fWatched->installEventFilter(this);
    }
    ~HideWatcher() override
    {
        if (fWatched)
            fWatched->removeEventFilter(this);
    }
    HideWatcher(const HideWatcher&) = delete;
    HideWatcher& operator=(const HideWatcher&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == fWatched && event->type() == QEvent::Hide)
            fHidden();
        return false;
    }

private:
    QPointer<QObject> fWatched;
    std::function<void()> fHidden;
};

} // namespace

ModalSession::ModalSession(QWidget* window)
    : fWindow(window)
{
}

ModalSession::~ModalSession()
{
    if (fRunning)
        fLoop.exit(Abandoned);
}

int ModalSession::Run()
{
    // A session turned away here never shows its window and uses up no responder; its caller gets
    // the same code as for an abandoned one.
    if (!fWindow || fRunning || Refused() || RefusedUntilTheLoop())
        return Abandoned;
    fRunning = true;
    fStopped = false;
    fOuter = Innermost();
    Innermost() = this;

    fActiveBefore = QApplication::activeWindow();
    const Qt::WindowModality oldModality = fWindow->windowModality();
    const bool wasVisible = fWindow->isVisible();
    // Qt applies a changed modality only when the window is next shown, so a window already on
    // screen keeps the one it has.
    if (!wasVisible)
        fWindow->setWindowModality(Qt::ApplicationModal);
    QObject::connect(fWindow.data(), &QObject::destroyed, &fLoop, [this] { Stop(Abandoned); });
    fWindow->show();
    const HideWatcher watcher(fWindow, [this] {
        // Checked on a later turn of the loop, so a window hidden and shown again at once keeps
        // its session.
        QTimer::singleShot(0, &fLoop, [this] { StopIfHidden(); });
    });
    if (fPlace)
        fPlace(fWindow);
    // Centred over a window that reaches past an edge of the screen, it still stands on it.
    KeepOnScreen(fWindow);
    fWindow->activateWindow();
    // The responder answers from inside the loop, once the window is up.
    QTimer::singleShot(0, &fLoop, [window = fWindow] { AnswerWithResponder(window); });

    int code = Abandoned;
    {
        RunLoopModeScope mode(RunLoopMode::ModalPanel);
        code = fLoop.exec();
    }

    if (fWindow && !fWindow->isVisible())
        fWindow->setWindowModality(oldModality);
    // Sessions end in nesting order, so this one is the innermost again here.
    Innermost() = fOuter;
    fOuter = nullptr;
    fRunning = false;
    ReturnKeyboard();
    return code;
}

// Leaves the focus alone while the session's window is still up or another visible window has it.
// Otherwise the window active before the session gets it, or, if that one is gone or hidden, the
// window of the parent.
void ModalSession::ReturnKeyboard()
{
    if (fWindow && fWindow->isVisible())
        return;
    QWidget* active = QApplication::activeWindow();
    if (active && active != fWindow && active->isVisible())
        return;
    QWidget* target = fActiveBefore;
    if ((!target || !target->isVisible()) && fWindow && fWindow->parentWidget())
        target = fWindow->parentWidget()->window();
    if (target && target != fWindow && target->isVisible())
        target->activateWindow();
}

// The first code wins: after Stop(1), the Stop(Abandoned) that follows the window's hide changes
// nothing. An outer session stopped while an inner one runs returns from Run only after the inner
// loop has ended.
void ModalSession::Stop(int code)
{
    if (!fRunning || fStopped)
        return;
    fStopped = true;
    fLoop.exit(code);
}

void ModalSession::StopIfHidden()
{
    if (!fWindow || !fWindow->isVisible())
        Stop(Abandoned);
}

ModalSession* ModalSession::ForWindow(const QWidget* window)
{
    for (ModalSession* session = Innermost(); session; session = session->fOuter) {
        if (session->fWindow == window && !session->fStopped)
            return session;
    }
    return nullptr;
}

bool StopModalSession(const QWidget* window, int code)
{
    ModalSession* session = ModalSession::ForWindow(window);
    if (!session)
        return false;
    session->Stop(code);
    return true;
}

bool ModalSessionRunning()
{
    return Innermost() != nullptr;
}

void RaiseModalWindows()
{
    std::vector<QWidget*> windows;
    for (ModalSession* session = Innermost(); session; session = session->fOuter) {
        if (session->fWindow && session->fWindow->isVisible())
            windows.push_back(session->fWindow);
    }
    // With A outside B the list holds B, A; raising from the back lifts A, then B, so B ends on
    // top and is activated.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        (*window)->raise();
    if (!windows.empty())
        windows.front()->activateWindow();
}

void AbandonModalSessions()
{
    // Stop unlinks nothing, so the chain stays whole during the walk.
    for (ModalSession* session = Innermost(); session; session = session->fOuter)
        session->Stop(ModalSession::Abandoned);
    // Repeated calls before the loop turns share one timer.
    if (!std::exchange(RefusedUntilTheLoop(), true))
        QTimer::singleShot(0, QCoreApplication::instance(), [] { RefusedUntilTheLoop() = false; });
}

void RefuseModalSessions(bool refuse)
{
    Refused() = refuse;
}

bool ModalSessionsRefused()
{
    return Refused();
}

void PushModalResponder(ModalResponder responder)
{
    // An empty responder is dropped, so it can't use up a session's turn.
    if (responder)
        Responders().push_back(std::move(responder));
}

int ModalResponderCount()
{
    return static_cast<int>(Responders().size());
}

void ClearModalResponders()
{
    Responders().clear();
}

} // namespace platform
