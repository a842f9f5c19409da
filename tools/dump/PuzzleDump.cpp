// Wall-type positions for the dump tool, dealt as the golden files are (no tile set of type 3).
#include "PuzzleDump.h"

#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "games/puzzle/wallpairs/clWallPairsBoard.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"

#include <strings.h>

#include <memory>

namespace {

const clWallVariant* FindWallVariant(const char* name)
{
    if (!name)
        return nullptr;
    for (const clWallVariant& variant : kWallVariants) {
        if (strcasecmp(variant.name, name) == 0)
            return &variant;
    }
    for (const clWallVariant& variant : kWaterfallVariants) {
        if (strcasecmp(variant.name, name) == 0)
            return &variant;
    }
    return strcasecmp(kWallPairsVariant.name, name) == 0 ? &kWallPairsVariant : nullptr;
}

} // namespace

bool DumpPuzzleDeal(const char* name, u32 deal, std::string* text)
{
    const clWallVariant* variant = FindWallVariant(name);
    if (!variant)
        return false;
    if (variant == &kWallPairsVariant) {
        clWallPairsBoard board;
        board.Deal(deal, 0);
        *text = board.Dump();
    } else {
        clWallBoard board(*variant);
        board.Deal(deal, 0);
        *text = board.Dump();
    }
    return true;
}

bool ReplayPuzzleFile(const char* path, int* status, std::string* text)
{
    clMoveList moves;
    clSavedGame record;
    record.moves = &moves;
    const bool loaded = record.Load(path);
    static_cast<void>(record.Detach());
    const clWallVariant* variant = loaded ? FindWallVariant(record.Name()) : nullptr;
    if (!variant)
        return false;
    bool verified = false;
    if (variant == &kWallPairsVariant) {
        clWallPairsBoard board;
        verified = board.Verify(record.number, 0, moves);
        *text = board.Dump();
    } else {
        clWallBoard board(*variant);
        verified = board.Verify(record.number, 0, moves);
        *text = board.Dump();
    }
    if (!verified)
        *text = "the steps of the saved game do not fit its deal\n";
    *status = verified ? 0 : 1;
    return true;
}
