// The game table: the built-in games and the layout editor, then one tile-matching game per layout.
#pragma once

#include "library/core/clString.h"
#include "library/core/clTypes.h"

#include <QString>

#include <vector>

// Game kinds: which family and factory. Stored numbers, never reused.
enum : u32 {
    kKindMatching = 0,
    kKindFreeCell = 1,
    kKindCrazyQuilt = 2,
    kKindKlondike = 3,
    kKindSpider = 4,
    kKindGaps = 5,
    kKindPyramid = 6,
    kKindEditor = 7,
    kKindCustomMatching = 8,
    kKindBigMatching = 9,
    kKindWall = 10,
    kKindPelmanism = 11,
    kKindFourRivers = 12,
    kKindStones = 13,
    kLastKind = 19,
};

// Icon indexes past the kinds belong to the game list's group rows; 20 is also the default.
constexpr u32 kDefaultIcon = 20;
constexpr u32 kIconCount = 29;

// One built-in row; the table ends with a row whose name is null. A null key is made from the name.
struct clGameDef {
    const char* name;
    u32 kind;
    u32 variant;
    bool familyHead;
    const char* key;
};

extern const clGameDef gGameDefs[];
// The built-in row of a kind's variant, or null. The variant numbers, which saved files and
// preferences hold, are written in these rows alone: the families find their games by name.
const clGameDef* FindGameDef(u32 kind, u32 variant);

// File name of an icon index (0-28), or null beyond the table.
const char* GameIconFile(u32 icon);
// Label of a kind (0-19), or null beyond the table.
const char* GameKindLabel(u32 kind);

// One entry of the table, also used by the game list for its group rows.
class clGameInfo {
public:
    clGameInfo() = default;

    // False for a null name or a kind above 19, leaving the entry unchanged.
    bool Set(const char* newName, u32 newKind, u32 newVariant, bool newFamilyHead, const char* newKey);
    // Stores the path and takes the id from the file's content.
    bool SetLayoutFile(const char* file);
    // A group row: the name, the icon (20 above 28) and no label.
    bool SetGroup(const char* newName, u32 newIcon);

    bool IsMatching() const
    {
        return kind == kKindMatching || kind == kKindCustomMatching || kind == kKindBigMatching;
    }
    bool IsEditor() const { return kind == kKindEditor; }

    clString name;
    clString key;
    u32 id = 0;
    u32 kind = 0;
    u32 variant = 0;
    u32 icon = kDefaultIcon;
    const char* label = nullptr;
    bool familyHead = false;
    bool custom = false;
    clString layoutFile;
};

// What the game table needs of the layout index. The index lives in the games layer, which installs
// its catalogue at start-up; without one the table has no layout games.
struct clLayoutCatalogue {
    u32 (*count)();
    const char* (*title)(u32 row);
    const char* (*path)(u32 row);
    u32 (*kind)(u32 row); // 1 built-in, 2 custom, 3 more than 144 tiles
    // A layout of the player's own, whatever its size: no online scores, listed as custom.
    bool (*own)(u32 row);
};
void SetLayoutCatalogue(const clLayoutCatalogue* catalogue);

extern std::vector<clGameInfo> gGameTable;
extern u32 gGameCount;

// (Re)builds the table: the built-in rows, then one entry per layout row.
void BuildGameTable();
// The first entry whose name equals the text ignoring letter case, or null.
clGameInfo* FindGameInfo(const char* name);
clGameInfo* FindGameInfo(const QString& name);

// Whether a game counts as a favourite while the player's preferences say nothing of it: a
// family head does. The game list and every game's own settings read a missing "Favorite" so.
bool IsDefaultFavourite(const clGameInfo& game);
bool IsDefaultFavourite(const char* gameName);

// The ASCII letters and digits of the text, lowered, at most size - 1 of them, terminated.
void MakeKeyFromName(const char* text, char* buffer, u32 size);
// 32-bit FNV-1a over the bytes; 0 for a null text, never 0 otherwise. The score server knows
// games by these numbers: the function must never change.
u32 HashString(const char* text);
// The same hash over a file's whole content; 0 when it cannot be read or is empty.
u32 HashFile(const char* path);
