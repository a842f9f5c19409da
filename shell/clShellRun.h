// The program's run: the second-start check, then the delegate with its windows, the launch
// sequence, the files given at start and the quit path around the event loop.
#pragma once

#include <functional>

struct clGameServices;

// Installs the run hooks of the entry; extra adds the services only the layers above know.
void InstallShellRun(std::function<void(clGameServices&)> extra);
