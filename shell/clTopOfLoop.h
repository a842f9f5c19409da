// Calls that may delete the current game (closing the play window, a launch, quitting) run
// only at the top of the event loop: never inside a wait for animations and never while a
// modal session runs, since either may sit inside one of the game's own operations.
#pragma once

#include <functional>

class QObject;

// Runs the call on a later turn of the loop, once no wait and no modal session is on the
// stack; calls keep their order. Nothing runs when the context (if given) is gone first.
void RunAtTopOfLoop(std::function<void()> call, QObject* context = nullptr);

// True when such a call may run now.
bool AtTopOfLoop();
