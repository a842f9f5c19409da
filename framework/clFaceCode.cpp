/*
 * Turns a face number into a two-character code, suits by arithmetic and the other faces by a
 * table of ranges.
 */
#include "framework/clFaceCode.h"

#include "framework/clTilePiece.h"

std::string FaceCode(u32 face)
{
    std::string code(2, '?');
    if (face < kFirstDragon) {
        // Face 10 gives '1' + 1 and 'a' + 1, so "2b".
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
