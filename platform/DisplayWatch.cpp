/*
 * Installs a Qt message handler that passes each message to the previous handler first, so the
 * warning is still logged, and then looks for the lost-display words. Both steps share one static
 * state.
 */
#include "platform/DisplayWatch.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace platform {

namespace {

struct WatchState {
    QtMessageHandler previous = nullptr;
    std::function<void()> onLoss;
};

WatchState& State()
{
    static WatchState state;
    return state;
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    WatchState& state = State();
    if (state.previous)
        state.previous(type, context, message);
    const QCoreApplication* application = QCoreApplication::instance();
    if (!IsDisplayLossMessage(message) || !application || QThread::currentThread() != application->thread())
        return;
    // Taken out of the state before it runs, so a second such message, even one logged from inside
    // the call, finds nothing to run.
    if (const std::function<void()> call = std::exchange(state.onLoss, nullptr))
        call();
}

} // namespace

bool IsDisplayLossMessage(const QString& message)
{
    // Both of Qt's X11 paths: its own connection's check, and Xlib's input/output error.
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

void WatchDisplayLoss(std::function<void()> onLoss)
{
    WatchState& state = State();
    state.onLoss = std::move(onLoss);
    // Installed once only: a second install would return Handler itself as the previous one, and
    // each message would recurse without end.
    static const bool installed = [&state] {
        state.previous = qInstallMessageHandler(Handler);
        return true;
    }();
    (void)installed;
}

} // namespace platform
