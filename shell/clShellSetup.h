// Start-up wiring of the layers below the shell: what the base game, the display, the game
// records and the outlines ask of the settings, the windows and the hub.
#pragma once

#include <functional>

struct clGameServices;

// Installs everything; extra adds what only the layers above know (the layout index).
void InstallShellServices(const std::function<void(clGameServices&)>& extra);

// Before the application object goes: the sounds', the display's and the file panels' Qt
// objects are freed (the globals stay, empty).
void ReleaseShellQtObjects();
