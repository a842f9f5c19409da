#include "platform/RunLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <map>
#include <vector>

namespace platform {

namespace {

struct HeldCall {
    std::function<void()> call;
    QPointer<QObject> context;
    bool hasContext = false;
};

// Main-thread run-loop state: the mode stack, its observers, the depth of nested waits and
// the calls held back until the outermost wait returns.
struct RunLoopState {
    std::vector<RunLoopMode> modes;
    std::map<int, std::function<void(RunLoopMode)>> observers;
    int nextObserverId = 1;
    int waitDepth = 0;
    std::vector<HeldCall> held;
};

RunLoopState& State()
{
    static RunLoopState state;
    return state;
}

void NotifyModeChange()
{
    const RunLoopMode mode = CurrentRunLoopMode();
    // Copy: an observer may add or remove observers.
    const auto observers = State().observers;
    for (const auto& [id, observer] : observers) {
        if (State().observers.count(id))
            observer(mode);
    }
}

void Post(HeldCall held);

void Deliver(HeldCall held)
{
    if (held.hasContext && !held.context)
        return;
    if (State().waitDepth > 0) {
        State().held.push_back(std::move(held));
        return;
    }
    held.call();
}

void Post(HeldCall held)
{
    QObject* receiver = held.hasContext ? held.context.data() : QCoreApplication::instance();
    if (!receiver)
        return;
    QTimer::singleShot(0, receiver, [held = std::move(held)]() mutable { Deliver(std::move(held)); });
}

// Pushes the default mode and counts the wait; on the way out of the outermost wait the
// held calls are posted again.
class WaitScope {
public:
    WaitScope()
        : fMode(RunLoopMode::Default)
    {
        ++State().waitDepth;
    }
    ~WaitScope()
    {
        if (--State().waitDepth == 0) {
            std::vector<HeldCall> held;
            held.swap(State().held);
            for (auto& call : held)
                Post(std::move(call));
        }
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    RunLoopModeScope fMode;
};

void RunOneStep(int milliseconds, WaitInput input)
{
    QEventLoop loop;
    QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
    loop.exec(input == WaitInput::ExcludeUser ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

} // namespace

RunLoopMode CurrentRunLoopMode()
{
    const auto& modes = State().modes;
    return modes.empty() ? RunLoopMode::Default : modes.back();
}

RunLoopModeScope::RunLoopModeScope(RunLoopMode mode)
{
    State().modes.push_back(mode);
    NotifyModeChange();
}

RunLoopModeScope::~RunLoopModeScope()
{
    State().modes.pop_back();
    NotifyModeChange();
}

int AddRunLoopModeObserver(std::function<void(RunLoopMode)> observer)
{
    const int id = State().nextObserverId++;
    State().observers.emplace(id, std::move(observer));
    return id;
}

void RemoveRunLoopModeObserver(int id)
{
    State().observers.erase(id);
}

void RunFor(int milliseconds, WaitInput input)
{
    WaitScope scope;
    RunOneStep(milliseconds, input);
}

bool WaitUntil(const std::function<bool()>& done, int stepMilliseconds, int limitMilliseconds, WaitInput input)
{
    if (done())
        return true;
    WaitScope scope;
    // One loop for the whole wait. done is asked each time the loop has handled what woke it
    // (a frame that ends the last move ends the wait in that same turn), and at least every
    // step for a condition that no event brings about.
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    const auto check = [&] {
        if (done() || clock.elapsed() >= limitMilliseconds)
            loop.quit();
    };
    QTimer step;
    step.setInterval(std::max(0, std::min(stepMilliseconds, limitMilliseconds)));
    QObject::connect(&step, &QTimer::timeout, &loop, check);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    step.start();
    limit.start(std::max(0, limitMilliseconds));
    loop.exec(input == WaitInput::ExcludeUser ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    return done();
}

bool InsideNestedWait()
{
    return State().waitDepth > 0;
}

void PerformLater(std::function<void()> call, QObject* context)
{
    if (!call)
        return;
    Post(HeldCall { std::move(call), QPointer<QObject>(context), context != nullptr });
}

} // namespace platform
