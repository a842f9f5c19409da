// The foundations and free cells of the two free-cell families.
#include "games/solitaire/common/clFreeCellPlaces.h"

#include "games/solitaire/common/clFaces.h"

// Reads, tests and changes the tile at a place by asking the clMove first for a foundation and
// then for a free cell; any other kind gives kNoTile, a refusal or no change. Taking and putting
// receive no cell count, so the cell index must be checked beforehand.
u16 FoundationOrCellAt(
    const clMove& place, const clFoundationGroups& foundations, const u16* cells, u32 cellCount)
{
    u32 a = 0, b = 0;
    if (place.GetFoundation(&a, &b))
        return foundations.At(a, b);
    if (place.GetFreeCell(&a))
        return a < cellCount ? cells[a] : kNoTile;
    return kNoTile;
}

bool CanReceiveOnFoundationOrCell(
    const clMove& to, u32 count, const clFoundationGroups& foundations, u32 cellCount)
{
    u32 a = 0, b = 0;
    // Only the number of tiles and the index are judged here. Whether the place is occupied or the
    // face fits is not looked at.
    if (to.GetFoundation(&a, &b))
        return count == 1 && foundations.IsPlace(a, b);
    if (to.GetFreeCell(&a))
        return count == 1 && a < cellCount;
    return false;
}

void TakeFromFoundationOrCell(const clMove& from, clFoundationGroups& foundations, u16* cells)
{
    u32 a = 0, b = 0;
    if (from.GetFoundation(&a, &b))
        foundations.Take(a, b);
    else if (from.GetFreeCell(&a))
        cells[a] = kNoTile;
}

void PutOnFoundationOrCell(const clMove& to, u16 tile, clFoundationGroups& foundations, u16* cells)
{
    u32 a = 0, b = 0;
    if (to.GetFoundation(&a, &b))
        foundations.Put(a, b, tile);
    else if (to.GetFreeCell(&a))
        cells[a] = tile;
}

void DumpCellsAndFoundations(std::string& out, const std::vector<u32>& faces, const u16* cells, u32 cellCount,
    const clFoundationGroups& foundations)
{
    // The empty test has to come before the lookup, since kNoTile is 0xFFFF and not an index into
    // faces.
    const auto code
        = [&faces](u16 tile) { return tile == kNoTile ? std::string(".") : FaceCode(faces[tile]); };
    for (u32 cell = 0; cell < cellCount; ++cell)
        out += "cell " + std::to_string(cell) + ": " + code(cells[cell]) + '\n';
    for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
        out += "foundation " + std::to_string(pile) + ':';
        // Levels are listed from the bottom up to the first gap, so a pile filled at levels 0 to 2
        // prints three codes.
        const u32 height = foundations.Height(pile);
        for (u32 level = 0; level < height; ++level)
            out += ' ' + code(foundations.At(pile, level));
        out += height == 0 ? " .\n" : "\n";
    }
}
