// The two places where the program's run differs from a bare event loop: a second start hands
// its files over before the settings are read, and the run itself (the delegate, its windows
// and the launch sequence around the loop).
#pragma once

#include <functional>
#include <optional>

struct clRunHooks {
    // After the application object exists, before the settings load: a status ends the start
    // with it (0: another program took the files).
    std::function<std::optional<int>()> handOver;
    // Runs the event loop and answers its result; QCoreApplication::exec without one.
    std::function<int()> run;
};

void SetRunHooks(clRunHooks hooks);
const clRunHooks& RunHooks();
