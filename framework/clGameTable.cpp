// The game table and the hashes that give games their score-server ids.
#include "framework/clGameTable.h"

#include "library/core/clFile.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

// FindGameInfo hands out pointers into this vector, so they hold only until BuildGameTable next
// clears and refills it.
std::vector<clGameInfo> gGameTable;
u32 gGameCount = 0;

// The order here is the order of the built-in rows in gGameTable. The name is also data: Set
// hashes it into the game's id and, where the last column is null, derives the key from it, so
// rewording a name changes both. The row with a null name ends the loops that walk this array and
// must stay last.
const clGameDef gGameDefs[] = {
    { "Layout Editor", kKindEditor, 0, true, nullptr },
    { "RudUdize FreeCell", kKindFreeCell, 0, true, "freecell" },
    { "Long FreeCell", kKindFreeCell, 1, false, nullptr },
    { "Sea Towers", kKindFreeCell, 2, false, nullptr },
    { "Sea Breeze", kKindFreeCell, 3, false, nullptr },
    { "Sea Winds", kKindFreeCell, 4, false, nullptr },
    { "Sea Level", kKindFreeCell, 5, false, nullptr },
    { "Sea Cell", kKindFreeCell, 6, false, nullptr },
    { "Crazy Quilt", kKindCrazyQuilt, 0, true, nullptr },
    { "Indian Carpet", kKindCrazyQuilt, 1, false, nullptr },
    { "Japanese Rug", kKindCrazyQuilt, 2, false, nullptr },
    { "Car Park", kKindCrazyQuilt, 3, false, nullptr },
    { "RudUdize Klondike", kKindKlondike, 0, true, "klondike" },
    { "Strict Klondike", kKindKlondike, 1, false, nullptr },
    { "Klondike Deal Three", kKindKlondike, 2, false, nullptr },
    { "Klondike Gold Rush", kKindKlondike, 3, false, nullptr },
    { "Long Klondike", kKindKlondike, 4, false, nullptr },
    { "Loose Klondike", kKindKlondike, 5, false, nullptr },
    { "Free Klondike", kKindKlondike, 6, false, nullptr },
    { "RudUdize Spider", kKindSpider, 0, true, "spider" },
    { "Short Spider", kKindSpider, 1, false, nullptr },
    { "Long Spider", kKindSpider, 2, false, nullptr },
    { "RudUdize Gaps", kKindGaps, 0, true, "gaps" },
    { "RudUdize Montana", kKindGaps, 1, false, "montana" },
    { "Simple Gaps", kKindGaps, 2, false, nullptr },
    { "Valet Parking", kKindGaps, 3, false, nullptr },
    { "Free Parking", kKindGaps, 4, false, nullptr },
    { "Slide Gaps", kKindGaps, 5, false, nullptr },
    { "Compulsive Gaps", kKindGaps, 6, false, nullptr },
    { "Pyramid of Wild Dragons", kKindPyramid, 0, true, "pyramid" },
    { "Pyramid Complete", kKindPyramid, 1, false, nullptr },
    { "Continuous Pyramid", kKindPyramid, 2, false, nullptr },
    { "Easy Pyramid", kKindPyramid, 3, false, nullptr },
    { "Great Wall", kKindWall, 0, true, nullptr },
    { "Hard Wall", kKindWall, 1, false, nullptr },
    { "Easy Wall", kKindWall, 2, false, nullptr },
    { "Waterfall", kKindWall, 3, false, nullptr },
    { "Cumberland", kKindWall, 4, false, nullptr },
    { "Wall Pairs", kKindWall, 5, false, nullptr },
    { "Pelmanism", kKindPelmanism, 0, true, nullptr },
    { "Big Pelmanism", kKindPelmanism, 1, false, nullptr },
    { "Small Pelmanism", kKindPelmanism, 2, false, nullptr },
    { "Pelmanism Pairs", kKindPelmanism, 3, false, nullptr },
    { "Four Rivers", kKindFourRivers, 0, true, nullptr },
    { "Shisen-Sho", kKindFourRivers, 1, false, nullptr },
    { "Two Rivers", kKindFourRivers, 2, false, nullptr },
    { "Four Square", kKindFourRivers, 3, false, nullptr },
    { "River Deep", kKindFourRivers, 4, false, nullptr },
    { "Three Deep", kKindFourRivers, 5, false, nullptr },
    { "Four Deep", kKindFourRivers, 6, false, nullptr },
    { "RudUdize Stones", kKindStones, 0, true, "stones" },
    { "Loose Stones", kKindStones, 1, false, nullptr },
    { "Free Stones", kKindStones, 2, false, nullptr },
    { "Throwing Stones", kKindStones, 3, false, nullptr },
    { "Small Stones", kKindStones, 4, false, nullptr },
    { "Tiny Pebbles", kKindStones, 5, false, nullptr },
    { nullptr, 0, 0, false, nullptr },
};

namespace {

// Indexed by game kind, so the order has to follow the kind numbers.
constexpr const char* kKindLabels[kLastKind + 1] = {
    "Tile Matching type",
    "FreeCell type",
    "Crazy Quilt type",
    "Klondike type",
    "Spider type",
    "Gaps type",
    "Pyramid type",
    "Editor type",
    "Tile Matching type",
    "Tile Matching type",
    "Wall type",
    "Memory type",
    "Four Rivers type",
    "Stones type",
    "Canfield type",
    "Forty Thieves type",
    "Yukon Type",
    "Fan Type",
    "Castle Type",
    "Addition Type",
};

// Indexed by icon number. Set uses a game's kind as its icon, so the entries up to kLastKind must
// keep the order of the kinds; the later ones are reached only by an explicit icon number.
constexpr const char* kIconFiles[kIconCount] = {
    "matching.icns",
    "freecell.icns",
    "crazyquilt.icns",
    "klondike.icns",
    "spider.icns",
    "gaps.icns",
    "pyramid.icns",
    "editor.icns",
    "custom.icns",
    "bigmatch.icns",
    "wall.icns",
    "memory.icns",
    "fourrivers.icns",
    "stones.icns",
    "canfield.icns",
    "thieves.icns",
    "yukon.icns",
    "fan.icns",
    "castle.icns",
    "addition.icns",
    "group.icns",
    "allgames.icns",
    "favorites.icns",
    "popular.icns",
    "tilematching.icns",
    "solitaire.icns",
    "mostplayed.icns",
    "mostrecent.icns",
    "customlayouts.icns",
};

constexpr u32 kHashBasis = 2166136261u;
constexpr u32 kHashPrime = 16777619u;

// The 32-bit FNV-1a step: XOR the byte in, then multiply, wrapping modulo 2^32. The running hash
// comes in and goes out, so data hashed in pieces gives the same result as data hashed in one
// call.
u32 HashBytes(u32 hash, const unsigned char* bytes, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        hash ^= bytes[i];
        hash *= kHashPrime;
    }
    return hash;
}

// Not owned: the catalogue has to stay alive for as long as BuildGameTable may run.
const clLayoutCatalogue* gLayoutCatalogue = nullptr;

// A layout kind other than 2 or 3 counts as ordinary matching.
u32 LayoutKindToGameKind(u32 layoutKind)
{
    if (layoutKind == 2)
        return kKindCustomMatching;
    if (layoutKind == 3)
        return kKindBigMatching;
    return kKindMatching;
}

} // namespace

// Kind and variant together identify a built-in game; a pair not in the array gives null.
const clGameDef* FindGameDef(u32 kind, u32 variant)
{
    for (const clGameDef* def = gGameDefs; def->name; ++def) {
        if (def->kind == kind && def->variant == variant)
            return def;
    }
    return nullptr;
}

const char* GameIconFile(u32 icon)
{
    return icon < kIconCount ? kIconFiles[icon] : nullptr;
}

const char* GameKindLabel(u32 kind)
{
    return kind <= kLastKind ? kKindLabels[kind] : nullptr;
}

// Fills a row from its definition. The checks come first, so a null name or a kind beyond the
// label table returns false with the row untouched.
bool clGameInfo::Set(const char* newName, u32 newKind, u32 newVariant, bool newFamilyHead, const char* newKey)
{
    if (!newName || newKind > kLastKind)
        return false;
    name = newName;
    if (newKey) {
        key = newKey;
    } else {
        // The key only ever drops characters from the name, so the name's length plus the
        // terminator is always enough. "Sea Towers" becomes "seatowers".
        std::vector<char> buffer(std::strlen(newName) + 1);
        MakeKeyFromName(newName, buffer.data(), u32(buffer.size()));
        key = buffer.data();
    }
    id = HashString(newName);
    kind = newKind;
    variant = newVariant;
    icon = newKind;
    label = kKindLabels[newKind];
    familyHead = newFamilyHead;
    // A first answer taken from the kind alone; BuildGameTable replaces it for layouts when the
    // catalogue can tell whose they are.
    custom = newKind == kKindCustomMatching;
    return true;
}

// Replaces the id made from the title with one made from the file's contents, so a layout keeps
// its id when it is retitled or moved. It must run after Set, which would overwrite the id again.
bool clGameInfo::SetLayoutFile(const char* file)
{
    if (!file)
        return false;
    layoutFile = file;
    id = HashFile(file);
    return true;
}

// Changes only the name, icon and label; the row's kind, variant, key and id stay as they were.
bool clGameInfo::SetGroup(const char* newName, u32 newIcon)
{
    if (!newName)
        return false;
    name = newName;
    icon = newIcon < kIconCount ? newIcon : kDefaultIcon;
    label = nullptr;
    return true;
}

void SetLayoutCatalogue(const clLayoutCatalogue* catalogue)
{
    gLayoutCatalogue = catalogue;
}

// Rebuilds the whole table, built-in games first and layouts after them. A layout catalogue has to
// be installed beforehand for its layouts to appear; without one the table holds the built-in
// games alone.
void BuildGameTable()
{
    u32 builtIn = 0;
    while (gGameDefs[builtIn].name)
        ++builtIn;
    const u32 layouts = gLayoutCatalogue ? gLayoutCatalogue->count() : 0;

    gGameTable.clear();
    gGameTable.reserve(builtIn + layouts);
    for (u32 row = 0; row < builtIn; ++row) {
        const clGameDef& def = gGameDefs[row];
        clGameInfo info;
        if (info.Set(def.name, def.kind, def.variant, def.familyHead, def.key))
            gGameTable.push_back(std::move(info));
    }
    // Row 0 is the default layout: its game heads the tile-matching family.
    for (u32 row = 0; row < layouts; ++row) {
        clGameInfo info;
        const u32 kind = LayoutKindToGameKind(gLayoutCatalogue->kind(row));
        // The variant is the layout's row in the catalogue, not its place in the table. If layout
        // 1 is skipped here, layout 2 still gets variant 2, although it moves up one place.
        if (!info.Set(gLayoutCatalogue->title(row), kind, row, row == 0, nullptr)
            || !info.SetLayoutFile(gLayoutCatalogue->path(row)))
            continue;
        // The kind of a big layout no longer says whose it is.
        if (gLayoutCatalogue->own)
            info.custom = gLayoutCatalogue->own(row);
        gGameTable.push_back(std::move(info));
    }
    // Taken from the finished table, since rows that were refused are not in it.
    gGameCount = u32(gGameTable.size());
}

clGameInfo* FindGameInfo(const char* name)
{
    if (!name)
        return nullptr;
    // The comparison ignores ASCII case and the first match wins, so a built-in game is found
    // before a layout of the same name.
    for (clGameInfo& info : gGameTable) {
        if (info.name.GetText() && ::strcasecmp(info.name.GetText(), name) == 0)
            return &info;
    }
    return nullptr;
}

clGameInfo* FindGameInfo(const QString& name)
{
    // Only a null string is turned away here; an empty one goes through the search like any other
    // name.
    if (name.isNull())
        return nullptr;
    return FindGameInfo(name.toUtf8().constData());
}

bool IsDefaultFavourite(const clGameInfo& game)
{
    return game.familyHead;
}

bool IsDefaultFavourite(const char* gameName)
{
    const clGameInfo* game = FindGameInfo(gameName);
    // An unknown or null name finds no row and so is no favourite.
    return game && IsDefaultFavourite(*game);
}

void MakeKeyFromName(const char* text, char* buffer, u32 size)
{
    if (!text || !buffer || size == 0)
        return;
    u32 length = 0;
    // Keeps ASCII letters, lowered, and digits; spaces, punctuation and the bytes of other UTF-8
    // characters are dropped. The test on length + 1 reserves room for the terminator: with size
    // 4, "Sea Cell" gives "sea".
    for (const char* p = text; *p && length + 1 < size; ++p) {
        const char ch = *p;
        if (ch >= 'A' && ch <= 'Z')
            buffer[length++] = char(ch - 'A' + 'a');
        else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
            buffer[length++] = ch;
    }
    buffer[length] = 0;
}

// Zero is kept for a null text. An empty text gives 1, and so does a hash that happens to come out
// as 0, so any real text has a nonzero result.
u32 HashString(const char* text)
{
    if (!text)
        return 0;
    if (!*text)
        return 1;
    const u32 hash = HashBytes(kHashBasis, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
    return hash ? hash : 1;
}

// Returns 0 when the file cannot be opened or read to its end, or is empty. A file that was read
// never gives 0, because a hash of 0 is turned into 1.
u32 HashFile(const char* path)
{
    clFile file;
    if (!path || !file.Open(path))
        return 0;
    const u32 size = file.GetSize();
    file.Seek(0);
    u32 hash = kHashBasis;
    unsigned char buffer[16384];
    for (u32 done = 0; done < size;) {
        // The last piece is cut to what remains, so no read asks for bytes past the end: 40000
        // bytes are read as 16384, 16384 and 7232.
        const u32 chunk = std::min<u32>(sizeof buffer, size - done);
        if (!file.ReadData(buffer, chunk))
            return 0;
        hash = HashBytes(hash, buffer, chunk);
        done += chunk;
    }
    if (size == 0)
        return 0;
    return hash ? hash : 1;
}
