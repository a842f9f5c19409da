// The settings' tile-set operations: the catalogue, the normal and abstract choices, the
// "Tile Set" and "Tile Size" menus and the tile-set pop-up.
#include "shell/clSettings.h"

#include "library/core/clFormat.h"
#include "library/ui/clMenu.h"
#include "library/ui/clPopupList.h"

#include <algorithm>

#include <strings.h>

namespace {

constexpr const char* kTileSetAction = "TileSet:";

bool SameFile(const clTileSetInfo* entry, const char* file)
{
    return entry && entry->path && file && ::strcasecmp(entry->path.get(), file) == 0;
}

// Types 0 and 1, and anything negative after the cast, are the normal kind; from 2 up a set counts
// as abstract.
bool IsStandard(const clTileSetInfo& entry)
{
    return i32(entry.type) <= 1;
}

// The last entry with the file, or count when there is none.
u32 LastIndexOf(const clSettings& settings, const char* file)
{
    // The count doubles as "not found", since no valid index reaches it. With the same file at 2
    // and 5 the answer is 5, the entry FindTileSetIndices settles on as well.
    u32 found = settings.GetTileSetCount();
    for (u32 i = 0; i < settings.GetTileSetCount(); ++i)
        if (SameFile(settings.GetTileSet(i), file))
            found = i;
    return found;
}

} // namespace

void clSettings::ScanTileSets()
{
    tileSets.Scan();
    // Both indices are positions in the catalogue, so they must be looked up again after each
    // scan.
    FindTileSetIndices();
}

void clSettings::FindTileSetIndices()
{
    normalIndex = 0;
    abstractIndex = 0;
    for (u32 i = 0; i < tileSets.Count(); ++i) {
        if (SameFile(tileSets.Entry(i), normal))
            normalIndex = i;
        if (SameFile(tileSets.Entry(i), abstract))
            abstractIndex = i;
    }
}

clTileSetInfo* clSettings::GetCurrentTileSet() const
{
    for (u32 i = 0; i < tileSets.Count(); ++i)
        if (SameFile(tileSets.Entry(i), tiles))
            return tileSets.Entry(i);
    return nullptr;
}

// Only "tiles" changes here, to the first match that has a path; the normal and abstract choices
// keep their files until a Store method copies it over. An unknown description changes nothing.
void clSettings::SetTilesByDescription(const char* description)
{
    if (!description)
        return;
    for (u32 i = 0; i < tileSets.Count(); ++i) {
        const clTileSetInfo* entry = tileSets.Entry(i);
        if (entry->description && entry->path && ::strcasecmp(entry->description.get(), description) == 0) {
            SetTilesFile(entry->path.get());
            return;
        }
    }
}

const char* clSettings::GetTilesDescription() const
{
    const clTileSetInfo* entry = GetCurrentTileSet();
    return entry ? entry->description.get() : nullptr;
}

void clSettings::StoreNormalTileSet()
{
    FormatString(normal, sizeof normal, "%s", tiles);
    // A file the catalogue lacks keeps the previous index here, while FindTileSetIndices falls
    // back to 0, the first entry.
    const u32 index = LastIndexOf(*this, normal);
    if (index < tileSets.Count())
        normalIndex = index;
}

void clSettings::StoreAbstractTileSet()
{
    FormatString(abstract, sizeof abstract, "%s", tiles);
    const u32 index = LastIndexOf(*this, abstract);
    if (index < tileSets.Count())
        abstractIndex = index;
}

void clSettings::UseNormalTileSet()
{
    FormatString(tiles, sizeof tiles, "%s", normal);
    FindTileSetIndices();
    // "tiles" has to be set before the selector runs, as the display asks GetCurrentTileSet for
    // the set to draw. Without a selector only the fields change.
    if (fTileSetSelector)
        fTileSetSelector(normalIndex);
}

void clSettings::UseAbstractTileSet()
{
    FormatString(tiles, sizeof tiles, "%s", abstract);
    FindTileSetIndices();
    if (fTileSetSelector)
        fTileSetSelector(abstractIndex);
}

void clSettings::UpdateTileMenus(bool abstractGame)
{
    clMenu menu("Preferences", "Tile Set");
    // More items than this mean the sets are already in, and the menu is left alone. New ones are
    // inserted from position 0, ahead of the items it already has.
    if (menu.GetMenu() && menu.GetCount() <= (abstractGame ? 3 : 2)) {
        const u32 current = abstractGame ? abstractIndex : normalIndex;
        i32 position = 0;
        bool anyAbstract = false;
        for (u32 i = 0; i < tileSets.Count(); ++i) {
            const clTileSetInfo& entry = *tileSets.Entry(i);
            if (!IsStandard(entry)) {
                anyAbstract = true;
                continue;
            }
            menu.Insert(position, entry.description.get(), kTileSetAction);
            menu.Check(position++, i == current);
        }
        // With two normal sets and one abstract, the normal ones take 0 and 1, the separator 2 and
        // the abstract one 3.
        if (abstractGame && anyAbstract) {
            menu.InsertSeparator(position++);
            for (u32 i = 0; i < tileSets.Count(); ++i) {
                const clTileSetInfo& entry = *tileSets.Entry(i);
                if (IsStandard(entry))
                    continue;
                menu.Insert(position, entry.description.get(), kTileSetAction);
                menu.Check(position++, i == current);
            }
        }
    }

    // Differing limits are a range that no single row stands for, so the marks stay as they are.
    if (minTileWidth != maxTileWidth || minTileHeight != maxTileHeight)
        return;
    clMenu sizes("Preferences", "Tile Size");
    struct Row {
        const char* title;
        u32 width;
        u32 height;
    };
    static const Row rows[] = { { "Huge", 72, 96 }, { "Large", 54, 72 }, { "Medium", 45, 60 },
        { "Small", 36, 48 }, { "Tiny", 27, 36 } };
    // A zero width or height limit means automatic. Limits of 45 by 60 mark "Medium"; a fixed size
    // outside the table marks no row.
    const bool automatic = minTileWidth == 0 || minTileHeight == 0;
    sizes.Check("Automatic", automatic);
    for (const Row& row : rows)
        sizes.Check(row.title, !automatic && row.width == minTileWidth && row.height == minTileHeight);
}

void clSettings::BuildTileSetMenu()
{
    ScanTileSets();
    if (gameListCurrent)
        return;
    clMenu menu("Preferences", "Tile Set");
    if (!menu.GetMenu())
        return;
    i32 lastNormal = -1;
    i32 lastAbstract = -1;
    for (u32 i = 0; i < tileSets.Count(); ++i) {
        const clTileSetInfo& entry = *tileSets.Entry(i);
        const bool standard = IsStandard(entry);
        if (!entry.description || (!abstractTiles && !standard))
            continue;
        // A set already in the menu is not inserted twice; its position becomes the anchor behind
        // which the next one of its kind goes.
        const i32 existing = menu.IndexOf(entry.description.get());
        if (existing >= 0) {
            menu.Check(existing, false);
            (standard ? lastNormal : lastAbstract) = existing;
            continue;
        }
        // A new set goes after the last item of its kind; the first abstract one past the
        // separator that follows the normal sets.
        i32 at = 0;
        if (standard)
            at = lastNormal + 1;
        else if (lastAbstract >= 0)
            at = lastAbstract + 1;
        else if (lastNormal >= 0)
            at = lastNormal + 2;
        // With normal sets at 0 and 1 the first abstract one asks for 3; if no separator follows
        // them the menu has 2 items, and it goes to 2 instead.
        at = std::min(at, menu.GetCount());
        menu.Insert(at, entry.description.get(), kTileSetAction);
        menu.Check(at, true);
        if (standard) {
            lastNormal = at;
            // A normal set inserted at 2 pushes an abstract one from 3 to 4, so that anchor has to
            // move along.
            if (lastAbstract >= at)
                ++lastAbstract;
        } else {
            lastAbstract = at;
        }
    }
}

void clSettings::FillTileSetPopup(clPopupList* popup, bool abstractChoice) const
{
    if (!popup)
        return;
    popup->RemoveAll();
    for (u32 i = 0; i < tileSets.Count(); ++i) {
        const clTileSetInfo& entry = *tileSets.Entry(i);
        // An abstract choice offers both kinds, a normal one just the normal sets; a set without
        // tile sizes is left out of either.
        if (entry.tileSizeCount == 0 || !entry.description || (!abstractChoice && !IsStandard(entry)))
            continue;
        popup->AddItem(entry.description.get());
    }
    // The index counts catalogue entries, not rows, and skipped sets make the two differ; hence
    // the selection by title.
    const clTileSetInfo* selected = tileSets.Entry(abstractChoice ? abstractIndex : normalIndex);
    if (selected && selected->description)
        popup->SelectTitle(selected->description.get());
}
