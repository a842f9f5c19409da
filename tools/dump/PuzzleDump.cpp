// The puzzle families' deals, each through the dump of its own rules.
#include "PuzzleDump.h"

#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/pelmanism/clPelmanismBoard.h"
#include "games/puzzle/stones/clStonesBoard.h"
#include "games/puzzle/wall/clWallBoard.h"

#include <strings.h>

namespace {

template <class Variant, u32 count, class Dump>
bool DumpFamily(const Variant (&variants)[count], const char* name, Dump dump, std::string* text)
{
    for (const Variant& variant : variants) {
        if (strcasecmp(variant.name, name) == 0) {
            *text = dump(variant);
            return true;
        }
    }
    return false;
}

} // namespace

bool DumpPuzzleDeal(const char* name, u32 deal, std::string* text)
{
    if (!name || !text)
        return false;
    return DumpFamily(
               kRiversVariants, name,
               [deal](const clRiversVariant& v) {
                   clRiversBoard board(v);
                   board.Deal(deal);
                   return board.Dump();
               },
               text)
        || DumpFamily(
            kWallVariants, name,
            [deal](const clWallVariant& v) {
                clWallBoard board(v);
                board.Deal(deal, 0);
                return board.Dump();
            },
            text)
        || DumpFamily(
            kPelmanismVariants, name,
            [deal](const clPelmanismVariant& v) {
                clPelmanismBoard board(v);
                board.Deal(deal);
                return board.Dump();
            },
            text)
        || DumpFamily(
            kStonesVariants, name,
            [deal](const clStonesVariant& v) {
                clStonesBoard board(v);
                board.Deal(deal, 0);
                return board.Dump();
            },
            text);
}
