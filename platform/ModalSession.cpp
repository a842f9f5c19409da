#include "platform/ModalSession.h"

#include "platform/RunLoop.h"

#include <QTimer>

#include <deque>

namespace platform {

namespace {

ModalSession*& Innermost()
{
    static ModalSession* innermost = nullptr;
    return innermost;
}

std::deque<ModalResponder>& Responders()
{
    static std::deque<ModalResponder> responders;
    return responders;
}

void AnswerWithResponder(QPointer<QWidget> window)
{
    if (!window || Responders().empty())
        return;
    ModalResponder responder = std::move(Responders().front());
    Responders().pop_front();
    responder(window.data());
}

} // namespace

ModalSession::ModalSession(QWidget* window)
    : fWindow(window)
{
}

ModalSession::~ModalSession()
{
    if (fRunning)
        fLoop.exit(-1);
}

int ModalSession::Run()
{
    if (!fWindow || fRunning)
        return -1;
    fRunning = true;
    fStopped = false;
    fOuter = Innermost();
    Innermost() = this;

    const Qt::WindowModality oldModality = fWindow->windowModality();
    const bool wasVisible = fWindow->isVisible();
    if (!wasVisible)
        fWindow->setWindowModality(Qt::ApplicationModal);
    QObject::connect(fWindow.data(), &QObject::destroyed, &fLoop, [this] { Stop(-1); });
    fWindow->show();
    if (fPlace)
        fPlace(fWindow);
    fWindow->activateWindow();
    // The responder answers from inside the loop, once the window is up.
    QTimer::singleShot(0, &fLoop, [window = fWindow] { AnswerWithResponder(window); });

    int code = -1;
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
    return code;
}

void ModalSession::Stop(int code)
{
    if (!fRunning || fStopped)
        return;
    fStopped = true;
    fLoop.exit(code);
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

void PushModalResponder(ModalResponder responder)
{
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
