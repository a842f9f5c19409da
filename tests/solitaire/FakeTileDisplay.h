// A tile display without a window for the game-class tests: one plain picture for every face,
// the blank, the back and the symbols, tiles 40 x 50 pixels with 4 pixels of depth, so sprites,
// layers and rectangles exist; animation is off.
#pragma once

#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "library/core/clImage.h"

namespace solitairetest {

class FakeDisplay {
public:
    FakeDisplay()
    {
        picture.CreateImage(44, 54);
        picture.Fill(0xFF3060A0);
        clDisplayHooks hooks;
        // Sprites jump to their places at once, so nothing waits for a move.
        hooks.settings = [] {
            clDisplaySettings settings;
            settings.animation = false;
            return settings;
        };
        hooks.currentEntry = [](std::vector<clTileChunkSize>* out) {
            *out = { { 40, 50, 4, 4 } };
            return true;
        };
        hooks.loadTiles = [](const char*, u32, u32, u32, bool) { return true; };
        hooks.loadedTiles = [this] { return clTileMetrics { 40, 50, 4, 4, &picture }; };
        hooks.tilePicture = [this](clTilePicture, u32) { return &picture; };
        hooks.symbolPicture = [this](u32) { return &picture; };
        hooks.windowContentSize = [](i32* w, i32* h) {
            *w = 1000;
            *h = 800;
            return true;
        };
        gDisplay.SetHooks(hooks);
        gDisplay.Initialize();
        gDisplay.SetExplicitTileSize(40, 50);
        gDisplay.SetBoardSize(18, 12, 12, 0);
        gDisplay.SetFieldSize(1000, 800);
    }
    ~FakeDisplay()
    {
        RemoveAllSprites();
        gDisplay.SetHooks({});
    }

    clImage picture;
};

} // namespace solitairetest
