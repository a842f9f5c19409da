// tilvora_dump --game "<name>" --deal N [--winnable]: the tiles of one deal of a matching game as
// text, one "id face column row level" line per present tile after a "# name N w" line. The game is
// a row of the layout index, found by its title as the game list names it.
// A grid puzzle game's name prints the dump of its rules for the deal instead.
// tilvora_dump --replay <file.vozk>: the tiles left by a saved game, its steps checked by the game's
// own rules; a refused file gives status 1 and the reason.
#include "PuzzleDump.h"

#include "framework/clSavedGame.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutDump.h"
#include "games/matching/clLayoutIndex.h"
#include "games/matching/clMatchReplay.h"
#include "library/core/clProgramInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Options {
    const char* game = nullptr;
    u32 deal = 0;
    bool hasDeal = false;
    bool winnable = false;
    // A saved game whose steps are replayed after its deal; it names the game and the deal.
    const char* replay = nullptr;
};

int Usage()
{
    std::fprintf(stderr,
        "usage: tilvora_dump --game <name> --deal <number> [--winnable]\n"
        "       tilvora_dump --replay <file.vozk>\n");
    return 2;
}

bool ParseDeal(const char* text, u32* deal)
{
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || text[0] == '-' || value > 0xFFFFFFFFull)
        return false;
    *deal = u32(value);
    return true;
}

bool ParseArguments(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--game" && hasValue)
            options->game = argv[++i];
        else if (word == "--deal" && hasValue) {
            if (!ParseDeal(argv[++i], &options->deal))
                return false;
            options->hasDeal = true;
        } else if (word == "--winnable")
            options->winnable = true;
        else if (word == "--replay" && hasValue)
            options->replay = argv[++i];
        else
            return false;
    }
    return options->replay ? !options->game && !options->hasDeal : options->game && options->hasDeal;
}

int Replay(const char* path)
{
    clMoveList moves;
    clSavedGame record;
    clGameSizes sizes;
    sizes.tiles = kMaxLayoutTiles;
    record.SetSizes(sizes);
    record.moves = &moves;
    const bool loaded = record.Load(path);
    static_cast<void>(record.Detach());
    if (!loaded) {
        std::fprintf(stderr, "tilvora_dump: %s is not a saved game that can be read\n", path);
        return 1;
    }
    clLayout board;
    if (!board.Initialize() || !board.LoadName(record.Name())) {
        std::fprintf(stderr, "tilvora_dump: no matching game named \"%s\"\n", record.Name());
        return 1;
    }
    const char* reason = nullptr;
    if (!ReplayMatchSteps(board, record.number, record.winnable, moves, true, &reason)) {
        std::fprintf(stderr, "tilvora_dump: %s\n", reason);
        return 1;
    }
    const std::string text
        = DumpBoard(board, GetLayoutTitle(FindLayout(record.Name())), record.number, record.winnable);
    std::fputs(text.c_str(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, &options))
        return Usage();
    std::string puzzle;
    if (!options.replay && DumpPuzzleDeal(options.game, options.deal, &puzzle)) {
        std::fputs(puzzle.c_str(), stdout);
        return 0;
    }
    // The program moves into its resources folder: the file is found from where it was started.
    const std::string replay = options.replay ? std::filesystem::absolute(options.replay).string() : "";
    gProgramInfo.SetPath(argv[0]);
    if (!BuildLayoutIndex()) {
        std::fprintf(stderr, "tilvora_dump: the layout files cannot be loaded\n");
        return 1;
    }
    if (options.replay) {
        const int status = Replay(replay.c_str());
        FreeLayoutIndex();
        return status;
    }
    clLayout board;
    if (!board.Initialize() || !board.LoadName(options.game)) {
        std::fprintf(stderr, "tilvora_dump: no matching game named \"%s\"\n", options.game);
        FreeLayoutIndex();
        return 1;
    }
    const bool winnable = DealNumber(board, options.deal, options.winnable);
    const std::string text
        = DumpBoard(board, GetLayoutTitle(FindLayout(options.game)), options.deal, winnable);
    std::fputs(text.c_str(), stdout);
    FreeLayoutIndex();
    return 0;
}
