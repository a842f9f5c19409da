// The settings' part of what the base game asks of the layers above it.
#pragma once

struct clGameServices;

// Fills the tile-set and player services from gSettings and gives the game sounds the
// "sounds" switch. The windows, display, help, launch and layout-index services are the
// caller's.
void AddSettingsServices(clGameServices& services);
