// A display for the solitaire game tests without a tile set: one plain picture for every face,
// the blank and the back, enough for sprites and rectangles, with animation off unless a test
// turns it on.
#pragma once

#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "library/core/clImage.h"

#include <vector>

namespace solitairetest {

struct clFakeTileSize {
    u32 width = 40;
    u32 height = 50;
};

class FakeDisplay {
public:
    explicit FakeDisplay(clFakeTileSize size = {}, u32 columns = 18, u32 rows = 12, u32 levels = 12)
    {
        picture.CreateImage(i32(size.width + 4), i32(size.height + 4));
        picture.Fill(0xFF3060A0);
        clDisplayHooks hooks;
        // Sprites snap to their places, so that nothing waits for a slide.
        hooks.settings = [this] {
            clDisplaySettings settings;
            settings.animation = animation;
            return settings;
        };
        hooks.currentEntry = [size](std::vector<clTileChunkSize>* out) {
            *out = { { i32(size.width), i32(size.height), 4, 4 } };
            return true;
        };
        hooks.loadTiles = [](const char*, u32, u32, u32, bool) { return true; };
        hooks.loadedTiles = [this, size] { return clTileMetrics { i32(size.width), i32(size.height), 4, 4, &picture }; };
        hooks.tilePicture = [this](clTilePicture, u32) { return &picture; };
        hooks.symbolPicture = [this](u32) { return &picture; };
        hooks.windowContentSize = [](i32* w, i32* h) {
            *w = 1000;
            *h = 800;
            return true;
        };
        gDisplay.SetHooks(hooks);
        gDisplay.Initialize();
        gDisplay.SetExplicitTileSize(size.width, size.height);
        gDisplay.SetBoardSize(columns, rows, levels, 0);
        gDisplay.SetFieldSize(1000, 800);
    }
    ~FakeDisplay()
    {
        RemoveAllSprites();
        gDisplay.SetHooks({});
    }
    FakeDisplay(const FakeDisplay&) = delete;
    FakeDisplay& operator=(const FakeDisplay&) = delete;

    clImage picture;
    bool animation = false;
};

} // namespace solitairetest
