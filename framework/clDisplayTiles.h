// The tile set and marker symbols the display shows, loaded from the catalogue's files and
// offered to the display and the tile view through the display's hooks.
#pragma once

#include "framework/clDisplay.h"
#include "framework/clSymbols.h"
#include "framework/clTileSet.h"

#include <functional>
#include <string>

class clTileSetInfo;

class clDisplayTiles {
public:
    // The current catalogue entry (null without one) and the symbol file's name.
    using EntrySource = std::function<const clTileSetInfo*()>;

    clDisplayTiles(EntrySource entry, std::string symbolFile);
    clDisplayTiles(const clDisplayTiles&) = delete;
    clDisplayTiles& operator=(const clDisplayTiles&) = delete;

    // Fills the catalogue, loader and picture hooks; the object must outlive the display's use.
    void Install(clDisplayHooks& hooks);

    bool Load(const char* file, u32 index, u32 w, u32 h, bool exact);
    // SYMB chunk to load for the loaded set's face size; true = exact size.
    bool ChooseSymbolChunk(u32* index) const;

    clTileSet& Tiles() { return fTiles; }
    clSymbols& Symbols() { return fSymbols; }

private:
    clImage* Picture(clTilePicture kind, u32 face) const;

    EntrySource fEntry;
    std::string fSymbolFile;
    clTileSet fTiles;
    clSymbols fSymbols;
};
