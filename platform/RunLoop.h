// The run-loop modes of the main thread, waits in short steps and deferred calls.
//
// Qt runs every timer and posted call inside any nested event loop. The program expects the
// behaviour of a run loop with modes instead: a modal session runs in the modal-panel mode,
// where only timers registered for that mode fire, and a wait for animations runs the loop in
// the default mode. The mode stack here records which mode the innermost loop runs in.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace platform {

enum class RunLoopMode {
    Default,
    ModalPanel,
};

// Modes a timer fires in.
enum RunLoopModes : unsigned {
    DefaultModeOnly = 1u << 0,
    ModalPanelModeOnly = 1u << 1,
    CommonModes = DefaultModeOnly | ModalPanelModeOnly,
};

constexpr unsigned ModeBit(RunLoopMode mode)
{
    return mode == RunLoopMode::Default ? DefaultModeOnly : ModalPanelModeOnly;
}

// The mode of the innermost running loop; Default when nothing was pushed.
RunLoopMode CurrentRunLoopMode();

// Pushes a mode for its lifetime. Scopes nest strictly.
class RunLoopModeScope {
public:
    explicit RunLoopModeScope(RunLoopMode mode);
    ~RunLoopModeScope();
    RunLoopModeScope(const RunLoopModeScope&) = delete;
    RunLoopModeScope& operator=(const RunLoopModeScope&) = delete;
};

// Called after every change of the current mode (push and pop). Returns an id for removal.
int AddRunLoopModeObserver(std::function<void(RunLoopMode)> observer);
void RemoveRunLoopModeObserver(int id);

// Which events a wait handles. A wait for animations leaves clicks, keys and closes queued
// until it ends, so that no input can tear down the game whose operation is waiting.
enum class WaitInput {
    All,
    ExcludeUser,
};

// Runs the event loop in the default mode for about this many milliseconds (at least one
// turn), like running the loop until a date.
void RunFor(int milliseconds, WaitInput input = WaitInput::All);

// Runs the event loop in the default mode until done() answers true or limitMilliseconds have
// passed; answers done() at the end. done is asked before the loop runs (a condition already met
// runs no loop at all), after every turn of the loop, and every stepMilliseconds besides.
bool WaitUntil(const std::function<bool()>& done, int stepMilliseconds, int limitMilliseconds,
    WaitInput input = WaitInput::All);

// True while a wait of RunFor/WaitUntil is on the stack.
bool InsideNestedWait();

// Runs call on a later turn of the event loop, in every mode, but never inside a nested wait:
// a call that comes due during a wait is held and posted again once the outermost wait has
// returned. Nothing runs when context (if given) is destroyed first.
void PerformLater(std::function<void()> call, QObject* context = nullptr);

} // namespace platform
