/*
 * Binds the service hooks to gSettings through lambdas that capture nothing and read the settings
 * when called, so a later change of player or tile set shows without another setup.
 */
#include "shell/clGameServicesSetup.h"

#include "framework/clAudio.h"
#include "framework/clGame.h"
#include "shell/clSettings.h"

void AddSettingsServices(clGameServices& services)
{
    services.scanTileSets = [] { gSettings.ScanTileSets(); };
    services.tileSetCount = [] { return gSettings.GetTileSetCount(); };
    // Passes on only whether a set is current, not the set itself.
    services.hasCurrentTileSet = [] { return gSettings.GetCurrentTileSet() != nullptr; };
    services.setTilesFile = [](const char* file) { gSettings.SetTilesFile(file); };
    services.storeNormalTileSet = [] { gSettings.StoreNormalTileSet(); };
    services.findTileSetIndices = [] { gSettings.FindTileSetIndices(); };
    services.playerName = [] { return static_cast<const char*>(gSettings.player); };
    services.savePlayer = [] { gSettings.SavePlayer(); };
    services.setPlayer = [](const char* name) { gSettings.SetPlayer(name); };
    services.loadPlayer = [] { return gSettings.LoadPlayer(); };
    services.createPlayer = [](const char* name) { gSettings.CreatePlayer(name); };
    // Handed to clAudio as a function, not a value, and kept outside the services struct.
    clAudio::SetSoundsSwitch([] { return gSettings.sounds; });
}
