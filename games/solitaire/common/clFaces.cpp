// Short codes of the faces for position dumps.
#include "games/solitaire/common/clFaces.h"

// Gives a face a two-character code: a suit face becomes its rank digit and suit letter, an honour
// its group letter and 1-based place in that group, so face 12 gives 4b and face 31 gives W2.
std::string FaceCode(u32 face)
{
    std::string code(2, '?');
    if (IsSuitFace(face)) {
        code[0] = char('0' + RankOf(face));
        code[1] = char('a' + SuitOf(face) - 1);
        return code;
    }
    struct Honour {
        u32 first;
        u32 end;
        char letter;
    };
    static constexpr Honour kHonours[] = {
        { kFirstDragonFace, kFirstWindFace, 'D' },
        { kFirstWindFace, kFirstFlowerFace, 'W' },
        { kFirstFlowerFace, kFirstSeasonFace, 'F' },
        { kFirstSeasonFace, kFaceLimit, 'S' },
    };
    for (const Honour& honour : kHonours) {
        if (face >= honour.first && face < honour.end) {
            code[0] = honour.letter;
            code[1] = char('1' + face - honour.first);
        }
    }
    return code;
}
