// Puzzle positions for the dump tool, each through the dump of its family's rules, dealt as the
// golden files are (no tile set of type 3; Stones with the full 42 faces).
#include "PuzzleDump.h"

#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/pelmanism/clPelmanismBoard.h"
#include "games/puzzle/stones/clStonesBoard.h"
#include "games/puzzle/wallpairs/clWallPairsBoard.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"

#include <strings.h>

#include <algorithm>
#include <iterator>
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

template <class Variant, u32 count>
bool Names(const Variant (&variants)[count], const char* name)
{
    return std::any_of(std::begin(variants), std::end(variants),
        [name](const Variant& variant) { return strcasecmp(variant.name, name) == 0; });
}

// True for the name of a puzzle game this tool replays.
bool IsPuzzleGame(const char* name)
{
    return FindWallVariant(name) || Names(kRiversVariants, name) || Names(kPelmanismVariants, name)
        || Names(kStonesVariants, name);
}

// The Four Rivers, Pelmanism and Stones games; false for every other name.
bool DumpOtherFamilies(const char* name, u32 deal, std::string* text)
{
    return DumpFamily(
               kRiversVariants, name,
               [deal](const clRiversVariant& v) {
                   clRiversBoard board(v);
                   board.Deal(deal);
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

// Replays the steps by the rules of the puzzle game of that name, each board dealt as its game
// deals it; false for a name that is no puzzle game.
bool ReplayPuzzleSteps(const char* name, u32 deal, const clMoveList& moves, bool* verified, std::string* text)
{
    if (!name)
        return false;
    if (const clWallVariant* variant = FindWallVariant(name)) {
        if (variant == &kWallPairsVariant) {
            clWallPairsBoard board;
            *verified = board.Verify(deal, 0, moves);
            *text = board.Dump();
        } else {
            clWallBoard board(*variant);
            *verified = board.Verify(deal, 0, moves);
            *text = board.Dump();
        }
        return true;
    }
    return DumpFamily(
               kRiversVariants, name,
               [&](const clRiversVariant& v) {
                   clRiversBoard board(v);
                   *verified = board.Verify(deal, moves);
                   return board.Dump();
               },
               text)
        || DumpFamily(
            kPelmanismVariants, name,
            [&](const clPelmanismVariant& v) {
                clPelmanismBoard board(v);
                *verified = board.Verify(deal, moves);
                return board.Dump();
            },
            text)
        || DumpFamily(
            kStonesVariants, name,
            [&](const clStonesVariant& v) {
                clStonesBoard board(v);
                *verified = board.Verify(deal, 0, moves);
                return board.Dump();
            },
            text);
}

} // namespace

bool DumpPuzzleDeal(const char* name, u32 deal, std::string* text)
{
    if (!name || !text)
        return false;
    const clWallVariant* variant = FindWallVariant(name);
    if (!variant)
        return DumpOtherFamilies(name, deal, text);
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
    // The name alone tells whether the file is this tool's to replay: a matching game's history
    // is read once, by the matching game's rules.
    char name[clSavedGame::kNameSize + 1] = {};
    if (!ReadSavedGameName(path, name, sizeof name) || !IsPuzzleGame(name))
        return false;
    clMoveList moves;
    clSavedGame record;
    record.moves = &moves;
    const bool loaded = record.Load(path);
    static_cast<void>(record.Detach());
    if (!loaded || strcasecmp(record.Name(), name) != 0)
        return false;
    bool verified = false;
    if (!ReplayPuzzleSteps(record.Name(), record.number, moves, &verified, text))
        return false;
    if (!verified)
        *text = "the steps of the saved game do not fit its deal\n";
    *status = verified ? 0 : 1;
    return true;
}
