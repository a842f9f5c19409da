/*
 * Puts the global display over one tile set, with hooks that answer a fixed content size, and
 * takes it down again, sprites first and hooks last; Frame renders whatever the display's scene
 * holds at that moment.
 */
#include "support/ShippedDisplay.h"

#include "framework/clSprite.h"
#include "platform/Animation.h"
#include "platform/Folders.h"

#include <QDir>

namespace tilvora::test {

ShippedDisplay::ShippedDisplay(const char* tileSet, i32 width, i32 height, clDisplaySettings settings)
    : fTiles([this] { return &fEntry; }, "vozk.symbol")
{
    QDir::setCurrent(platform::ResourcesFolder());
    fEntry.Read(tileSet);
    settings.tiles = tileSet;
    clDisplayHooks hooks;
    hooks.settings = [settings] { return settings; };
    hooks.windowContentSize = [width, height](i32* w, i32* h) {
        *w = width;
        *h = height;
        return true;
    };
    hooks.scrollContentSize = hooks.windowContentSize;
    fTiles.Install(hooks);
    // The hooks go in before Initialize, so that the display already has its settings and sizes
    // when it starts.
    gDisplay.SetHooks(hooks);
    gDisplay.Initialize();
}

ShippedDisplay::~ShippedDisplay()
{
    RemoveAllSprites();
    gDisplay.ResetTileSize();
    gDisplay.SetHooks(clDisplayHooks());
}

QImage ShippedDisplay::Frame()
{
    const clSize size = gDisplay.LayerSize();
    return platform::RenderScene(gDisplay.Scene(), QRectF(0, 0, size.width, size.height));
}

} // namespace tilvora::test
