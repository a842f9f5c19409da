// The real display over a shipped tile set, the window's content a fixed size: the play field as
// a play window of that size shows it, without the window.
#pragma once

#include "framework/clDisplay.h"
#include "framework/clDisplayTiles.h"
#include "framework/clTileSetList.h"

#include <QImage>

namespace tilvora::test {

class ShippedDisplay {
public:
    // The resources folder becomes the current folder (the display reads its pictures there).
    ShippedDisplay(
        const char* tileSet, i32 width, i32 height, clDisplaySettings settings = clDisplaySettings());
    // Every sprite removed, the tile size put back and the display's hooks cleared.
    ~ShippedDisplay();
    ShippedDisplay(const ShippedDisplay&) = delete;
    ShippedDisplay& operator=(const ShippedDisplay&) = delete;

    // The display's layers rendered at their size.
    static QImage Frame();

private:
    clTileSetInfo fEntry;
    clDisplayTiles fTiles;
};

} // namespace tilvora::test
