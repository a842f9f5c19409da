// Cells of the puzzle dumps and the listed-pair walks.
#include "games/puzzle/clPuzzleRules.h"

#include "framework/clFaceCode.h"
#include "framework/clTilePiece.h"

#include <cstdio>

void AppendPuzzleCell(std::string& text, bool firstOfRow, bool empty, u32 id, u32 face)
{
    if (!firstOfRow)
        text += ' ';
    if (empty) {
        text += "   .  ";
        return;
    }
    char cell[16];
    // The id is padded to three places so that the columns of a dump line up: id 7 gives "  7:".
    // Sixteen bytes hold even a ten-digit id with its colon and end mark.
    std::snprintf(cell, sizeof cell, "%3u:", id);
    text += cell;
    text += FaceCode(face);
}

clGameSizes PuzzleSizes(u32 tileCount)
{
    clGameSizes sizes;
    // With no tiles the sizes keep their defaults. 144 tiles give 72 pairs, 72 from-only steps and
    // 144 compound steps.
    if (tileCount > 0) {
        sizes.pairs = tileCount / 2;
        sizes.fromOnly = tileCount / 2;
        sizes.compound = tileCount;
    }
    return sizes;
}

const clMoveStep* NextListedPair(const clMoveStep* list, u32 count, u32* cursor)
{
    if (count == 0)
        return nullptr;
    // The list may have been recounted shorter since the last call, so an old cursor can lie past
    // its end.
    if (*cursor >= count)
        *cursor = 0;
    return &list[(*cursor)++];
}

bool FindListedPartner(const clMoveStep* list, u32 count, u32 id, u32* cursor, u32* partner)
{
    if (count == 0)
        return false;
    if (*cursor >= count)
        *cursor = 0;
    // At most one full round: with three entries and the cursor at 2, entries 2, 0 and 1 are
    // looked at. On a miss *partner is left alone.
    for (u32 looked = 0; looked < count; ++looked) {
        const clMoveStep& entry = list[*cursor];
        *cursor = (*cursor + 1) % count;
        if (entry.first == id || entry.second == id) {
            *partner = entry.first == id ? entry.second : entry.first;
            return true;
        }
    }
    return false;
}
