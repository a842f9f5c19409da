// A display without a window for the solitaire game classes: one plain picture for every face,
// the blank and the back, enough for sprites and tile rectangles.
#pragma once

#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "library/core/clImage.h"

#include <gtest/gtest.h>

namespace solitairetest {

class FakeDisplay {
public:
    FakeDisplay()
    {
        picture.CreateImage(44, 54);
        picture.Fill(0xFF3060A0);
        clDisplayHooks hooks;
        hooks.settings = [] { return clDisplaySettings(); };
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

// The centre of the rectangle a tile has (or would have) at a board position.
inline clPoint CentreAt(const clTileView& view, double column, double row, double layer)
{
    clTilePiece scratch;
    scratch.present = true;
    scratch.SetPosition(column, row, layer);
    clRect rect;
    EXPECT_TRUE(view.TileRect(scratch, &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

} // namespace solitairetest
