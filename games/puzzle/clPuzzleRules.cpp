// Face codes of the puzzle dumps.
#include "games/puzzle/clPuzzleRules.h"

#include "framework/clTilePiece.h"

#include <cstdio>

std::string PuzzleFaceCode(u32 face)
{
    std::string code(2, '?');
    if (face < kFirstDragon) {
        code[0] = char('1' + face % 9);
        code[1] = char('a' + face / 9);
        return code;
    }
    struct Honour {
        u32 first;
        u32 end;
        char letter;
    };
    static constexpr Honour kHonours[] = {
        { kFirstDragon, kFirstWind, 'D' },
        { kFirstWind, kFirstFlower, 'W' },
        { kFirstFlower, kFirstSeason, 'F' },
        { kFirstSeason, kFaceCount, 'S' },
    };
    for (const Honour& honour : kHonours) {
        if (face >= honour.first && face < honour.end) {
            code[0] = honour.letter;
            code[1] = char('1' + face - honour.first);
        }
    }
    return code;
}

void AppendPuzzleCell(std::string& text, bool firstOfRow, bool empty, u32 id, u32 face)
{
    if (!firstOfRow)
        text += ' ';
    if (empty) {
        text += "   .  ";
        return;
    }
    char cell[16];
    std::snprintf(cell, sizeof cell, "%3u:", id);
    text += cell;
    text += PuzzleFaceCode(face);
}

const clMoveStep* NextListedPair(const clMoveStep* list, u32 count, u32* cursor)
{
    if (count == 0)
        return nullptr;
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
