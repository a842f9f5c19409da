// Reading layouts into the layout editor: the two text forms it imports and its ".layout" loader,
// as functions over bytes that answer the positions and a title, or a reason naming the bad line or
// tile. Each takes a layout whole or refuses it: a count that does not match the tiles, a tile
// outside the editing area, or two tiles that overlap.
#pragma once

#include "games/matching/clLayoutFile.h"
#include "library/core/clTypes.h"

#include <string>
#include <vector>

// The editing area: a tile's top-left corner lies within these columns, rows and levels.
constexpr double kEditorColumns = 20;
constexpr double kEditorRows = 11;
constexpr double kEditorLevels = 16;
// Titles keep this many bytes, so the header's 64-byte field always ends in a NUL.
constexpr size_t kEditorTitleBytes = 63;
// No import form comes near this; larger files are refused unread.
constexpr u32 kMaxImportBytes = 1u << 20;

struct clLayoutImport {
    bool ok = false;
    // Why the text was refused, for the player.
    std::string reason;
    // The key=value form carries no title: the editor keeps the name it had.
    bool hasTitle = false;
    std::string title;
    // In the order of the form's records.
    std::vector<clLayoutPosition> positions;
};

// "Kyodai", a line end, a title line ("Garden by X" gives "Garden"), then 5 levels of 20 rows of 34
// '0' or '1' characters; every '1' is a tile.
clLayoutImport ParseKyodaiLayout(const char* text, size_t size);
// Lines "NumTiles=n" and "hh=vvvvvvvv": record hh at column (v >> 16) / 2, row ((v >> 8) & 0xFF) / 2,
// level v & 0xFF; a line starting with ';' is a comment.
clLayoutImport ParseKeyValueLayout(const char* text, size_t size);
// A ".layout" file, with the positions in record order and the header's title. Open and Import
// both read it so.
clLayoutImport ParseEditorLayoutFile(const u8* bytes, size_t size);

// How the editor's import picks a reader: by the extension first (".layout", ".lay"), then the
// key=value form, Kyodai and ".layout" in turn. The reason on failure is the first reader's.
clLayoutImport ImportLayoutData(const u8* bytes, size_t size, const char* path);

// Cuts text to at most max bytes without splitting a UTF-8 character.
std::string CutLayoutTitle(const std::string& text, size_t max = kEditorTitleBytes);
// True when a tile's corner lies in the editing area (a thousandth of slack for rounding).
bool IsInEditingArea(const clLayoutPosition& where);
