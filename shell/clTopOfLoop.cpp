#include "shell/clTopOfLoop.h"

#include "platform/ModalSession.h"
#include "platform/RunLoop.h"

#include <QPointer>

#include <deque>

namespace {

struct HeldCall {
    std::function<void()> call;
    QPointer<QObject> context;
    bool hasContext = false;
};

// Calls held back while a session ran, in their order, and the one mode observer that posts
// them again when a session ends.
struct TopOfLoopState {
    std::deque<HeldCall> held;
    int observer = 0;
};

TopOfLoopState& State()
{
    static TopOfLoopState state;
    return state;
}

void Post(HeldCall held);

void Deliver(HeldCall held)
{
    if (held.hasContext && !held.context)
        return;
    // A later call must not overtake one that is still held.
    if (!AtTopOfLoop() || !State().held.empty()) {
        State().held.push_back(std::move(held));
        return;
    }
    held.call();
}

void Release()
{
    TopOfLoopState& state = State();
    if (state.held.empty())
        return;
    // Checked again on delivery: the session that just ended its mode may still be unwinding.
    platform::PerformLater([] {
        if (!AtTopOfLoop())
            return;
        std::deque<HeldCall> held;
        held.swap(State().held);
        for (HeldCall& call : held) {
            if (call.hasContext && !call.context)
                continue;
            if (!AtTopOfLoop()) {
                // A call that opened a session of its own holds the rest back again.
                State().held.push_back(std::move(call));
                continue;
            }
            call.call();
        }
    });
}

void Post(HeldCall held)
{
    TopOfLoopState& state = State();
    if (state.observer == 0)
        state.observer = platform::AddRunLoopModeObserver([](platform::RunLoopMode) { Release(); });
    platform::PerformLater([held = std::move(held)]() mutable { Deliver(std::move(held)); });
}

} // namespace

bool AtTopOfLoop()
{
    return !platform::ModalSessionRunning() && !platform::InsideNestedWait();
}

void RunAtTopOfLoop(std::function<void()> call, QObject* context)
{
    if (!call)
        return;
    Post(HeldCall { std::move(call), QPointer<QObject>(context), context != nullptr });
}
