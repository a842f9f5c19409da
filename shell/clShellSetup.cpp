#include "shell/clShellSetup.h"

#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clDisplayTiles.h"
#include "framework/clGame.h"
#include "framework/clRecordSettings.h"
#include "framework/clSavedGame.h"
#include "library/ui/clFileNavigation.h"
#include "library/ui/clTreeView.h"
#include "platform/MainMenu.h"
#include "shell/PlayField.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameServicesSetup.h"
#include "shell/clInterface.h"
#include "shell/clRecordHooks.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"
#include "shell/clSplashScreen.h"

#include <QGraphicsView>

#include <memory>

namespace {

std::unique_ptr<clDisplayTiles>& DisplayTiles()
{
    static std::unique_ptr<clDisplayTiles> tiles;
    return tiles;
}

clDisplaySettings DisplaySettings()
{
    clDisplaySettings s;
    s.forceVirtual = gSettings.forceVirtual;
    s.virtualWidth = gSettings.virtualWidth;
    s.virtualHeight = gSettings.virtualHeight;
    s.minTileWidth = gSettings.minTileWidth;
    s.maxTileWidth = gSettings.maxTileWidth;
    s.minTileHeight = gSettings.minTileHeight;
    s.maxTileHeight = gSettings.maxTileHeight;
    s.tiles = gSettings.tiles;
    s.shadeColor = gSettings.shadeColor;
    s.currentKind = gSettings.currentBackground;
    s.currentColor = gSettings.currentColor;
    s.currentImage = gSettings.currentImage;
    s.savedKind = gSettings.savedBackground;
    s.savedColor = gSettings.savedColor;
    s.savedImage = gSettings.savedImage;
    s.gameListCurrent = gSettings.gameListCurrent;
    s.virtualPlayField = gSettings.virtualPlayField;
    s.animation = gSettings.animation;
    s.blockDrag = gSettings.blockDrag;
    return s;
}

void InstallDisplayHooks()
{
    DisplayTiles() = std::make_unique<clDisplayTiles>(
        [] { return static_cast<const clTileSetInfo*>(gSettings.GetCurrentTileSet()); }, gSettings.symbolFile);
    clDisplayHooks hooks;
    hooks.settings = DisplaySettings;
    hooks.setTilesFile = [](const char* file) { gSettings.SetTilesFile(file); };
    hooks.setBackground = [](bool current, i64 kind, u32 colour) {
        (current ? gSettings.currentBackground : gSettings.savedBackground) = kind;
        (current ? gSettings.currentColor : gSettings.savedColor) = colour;
    };
    hooks.setVirtualPlayField = [](bool on) { gSettings.virtualPlayField = on; };
    // The field fits the area above the status bar as it is without scroll bars: measured with
    // the bars that show at the moment, a board that fits would lose a tile size, and a field
    // fitted while they showed would leave a strip uncovered once they go.
    hooks.windowContentSize = [](i32* w, i32* h) { return gInterface.FieldViewSize(w, h); };
    hooks.scrollContentSize = [](i32* w, i32* h) { return gInterface.FieldViewSize(w, h); };
    hooks.savedWindowSize = [](i32* w, i32* h) {
        clRect frame;
        if (!gSettings.GetGameWindowFrame(&frame))
            return false;
        *w = frame.right - frame.left;
        *h = frame.bottom - frame.top;
        return true;
    };
    hooks.setMinimumWindowSize = [](i32 w, i32 h) { gInterface.SetPlayFieldMinSize(w, h); };
    // A new size moves the board under a press that is still held: the press is ended first (the
    // tile goes back, as for a new tile size), so that its release is never judged by where the
    // board was.
    hooks.refreshGame = [] {
        if (!gCurrentGame)
            return;
        gCurrentGame->EndPendingInput();
        gCurrentGame->Refresh();
    };
    hooks.updateScrollBars = [] { gInterface.UpdateScrollBars(); };
    hooks.updateScrollDirections = [] { gInterface.UpdateScrollDirections(); };
    DisplayTiles()->Install(hooks);
    gDisplay.SetHooks(std::move(hooks));
}

} // namespace

void InstallShellServices(const std::function<void(clGameServices&)>& extra)
{
    clGameServices services;
    AddSettingsServices(services);
    services.closeSplashScreen = [] { CloseSplashScreen(); };
    services.setListWindowTitle = [](const char* title) { gMainWindow.SetTitle(title); };
    services.refreshPlayWindow = [] { gPlayWindow.Redraw(); };
    services.reloadTiles = [] { gDisplay.ReloadTiles(); };
    services.paintBackground = [] { gDisplay.PaintBackground(); };
    services.showHelp = [] { gInterface.ShowHelp(); };
    services.requestLaunch = [](const char* name, const char* path) { gInterface.RequestLaunch(name, path); };
    if (extra)
        extra(services);
    SetGameServices(std::move(services));

    SetSavedGamePlayerSource([] { return static_cast<const char*>(gSettings.player); });
    InstallRecordSettings();
    SetClockTextSink([](const char* text) { gInterface.SetClockText(text); });
    gSettings.SetTileSetSelector([](u32 index) { gInterface.SelectTileSet(index); });
    KWBTreeView::SetSelectionReportSuppressor([] { return gSettings.finished; });
    InstallDisplayHooks();
    if (gEngine && gEngine->screen)
        gDisplay.AttachView(gEngine->screen->View());
}

void ReleaseShellQtObjects()
{
    // The globals live until exit; what they hold of Qt must go while Qt still runs.
    std::destroy_at(&gAudio);
    std::construct_at(&gAudio);
    std::destroy_at(&gDisplay);
    std::construct_at(&gDisplay);
    DisplayTiles().reset();
    clFileNavigation::ReleasePanels();
    gInterface.ReleaseScrollTimer();
}
