// Application-modal sessions: a window run in its own event loop in the modal-panel mode, and
// the responder queue through which tests answer them.
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

void AbandonModalSessions();

// One modal run of a window. Run shows the window application-modal and returns the code that
// Stop gave. Stop ends only this session's loop: a session nested inside it keeps running, and
// this one returns once the nested one has. A window destroyed during the run, or hidden without
// a Stop (a QDialog finishing itself, a hide from elsewhere), ends it with Abandoned: no answer,
// which every caller takes as a cancel.
class ModalSession {
public:
    static constexpr int Abandoned = -1;

    explicit ModalSession(QWidget* window);
    ~ModalSession();
    ModalSession(const ModalSession&) = delete;
    ModalSession& operator=(const ModalSession&) = delete;

    // Called with the window right after it is shown, when its frame is known: places it.
    void SetPlacement(std::function<void(QWidget*)> place) { fPlace = std::move(place); }

    int Run();
    void Stop(int code);
    bool IsRunning() const { return fRunning; }

    // The innermost running session of the window, or nullptr.
    static ModalSession* ForWindow(const QWidget* window);

private:
    friend void AbandonModalSessions();
    friend void RaiseModalWindows();

    // A hide ends the run only if the window is still hidden once the loop is back: a Stop that
    // follows its own hide (EndModal) keeps its code, and a window hidden to be shown again
    // (a change of flags or parent) keeps its run.
    void StopIfHidden();

    // Once the window is gone, the keyboard goes back to the window that had it, or else to the
    // window's parent: a bare X server gives it to nobody.
    void ReturnKeyboard();

    QPointer<QWidget> fWindow;
    QPointer<QWidget> fActiveBefore;
    QEventLoop fLoop;
    bool fRunning = false;
    bool fStopped = false;
    ModalSession* fOuter = nullptr;
    std::function<void(QWidget*)> fPlace;
};

// Stops the innermost running session of the window; false when none runs it.
bool StopModalSession(const QWidget* window, int code);

// True while any modal session runs.
bool ModalSessionRunning();

// Raises the windows of the running sessions over every other window, outermost first, and gives
// the innermost the keyboard: a window brought forward from outside (a second start) must not
// bury the one the player has to answer.
void RaiseModalWindows();

// Ends every running session as Abandoned (its caller's cancel), innermost first, and until the
// loop turns again ends each new one the same way at once: the program is asked to end from
// outside and no window may hold it, neither one that is up nor one its caller shows next.
void AbandonModalSessions();

// While refused, a session that would start ends at once as Abandoned without showing its
// window: the program is ending and nothing may hold it.
void RefuseModalSessions(bool refuse);
bool ModalSessionsRefused();

// Responders answer modal sessions in tests: each session, once its window is up, takes the
// first queued responder (if any) and calls it with its window from inside its loop.
using ModalResponder = std::function<void(QWidget* window)>;
void PushModalResponder(ModalResponder responder);
int ModalResponderCount();
void ClearModalResponders();

} // namespace platform
