// tilvora_dump --game "<name>" --deal N [--winnable]: the tiles of one deal of a matching game as
// text, one "id face column row level" line per present tile after a "# name N w" line. The game is
// a row of the layout index, found by its title as the game list names it.
// tilvora_dump --replay <file.vozk>: the tiles left by a saved game, its steps checked by the game's
// own rules; a refused file gives status 1 and the reason.
// tilvora_dump --game "<name>" --deal N --winnable --save <file.vozk> [--leave K]: a saved game of
// that winnable deal with its pairs taken in the generator's reverse order up to the last K pairs
// (1 unless given), for playing a deal to its end by hand.
// A grid puzzle's name prints the dump of its rules for the deal instead; a saved grid puzzle is
// replayed by its rules to the text of its position.
#include "PuzzleDump.h"

#include "framework/clSavedGame.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutDump.h"
#include "games/matching/clLayoutIndex.h"
#include "games/matching/clMatchReplay.h"
#include "library/core/clDataFolder.h"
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
    // A saved game to write of a winnable deal, and the pairs it leaves on the board.
    const char* save = nullptr;
    u32 leave = 1;
};

int Usage()
{
    std::fprintf(stderr,
        "usage: tilvora_dump --game <name> --deal <number> [--winnable]\n"
        "       tilvora_dump --replay <file.vozk>\n"
        "       tilvora_dump --game <name> --deal <number> --winnable --save <file.vozk> [--leave <pairs>]\n");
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
        else if (word == "--save" && hasValue)
            options->save = argv[++i];
        else if (word == "--leave" && hasValue) {
            if (!ParseDeal(argv[++i], &options->leave))
                return false;
        } else
            return false;
    }
    if (options->save && !options->winnable)
        return false;
    return options->replay ? !options->game && !options->hasDeal && !options->save
                           : options->game && options->hasDeal;
}

int Replay(const char* path)
{
    clMoveList moves;
    clSavedGame record;
    record.SetSizes(MatchSizes());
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

// The generator's pairs, last laid first, are a way through the deal: all but the last `leave`.
int SaveNearEnd(clLayout& board, const char* title, const Options& options)
{
    const u32 pairs = clLayout::LaidCount() / 2;
    if (options.leave > pairs) {
        std::fprintf(stderr, "tilvora_dump: the deal has only %u pairs\n", pairs);
        return 1;
    }
    clMoveList moves;
    for (u32 k = pairs; k-- > options.leave;) {
        const clTilePiece* a = board.GetTile(clLayout::Laid(2 * k));
        const clTilePiece* b = board.GetTile(clLayout::Laid(2 * k + 1));
        if (!a || !b)
            return 1;
        moves.PushPair(a->number, b->number);
    }
    if (!WriteSavedGame(options.save, { .name = title, .number = options.deal, .winnable = true }, moves)) {
        std::fprintf(stderr, "tilvora_dump: %s cannot be written\n", options.save);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, &options))
        return Usage();
    // The program moves into its resources folder: the file is found from where it was started.
    const std::string replay = options.replay ? std::filesystem::absolute(options.replay).string() : "";
    const std::string save = options.save ? std::filesystem::absolute(options.save).string() : "";
    options.save = options.save ? save.c_str() : nullptr;
    std::string puzzle;
    int status = 0;
    if (!options.save
        && (options.replay ? ReplayPuzzleFile(replay.c_str(), &status, &puzzle)
                           : DumpPuzzleDeal(options.game, options.deal, &puzzle))) {
        if (status != 0)
            std::fprintf(stderr, "tilvora_dump: %s", puzzle.c_str());
        else
            std::fputs(puzzle.c_str(), stdout);
        return status;
    }
    gProgramInfo.SetPath(argv[0]);
    // The player's own layouts lie in the program's folder of the data home, as the game finds them.
    SetDataFolder(kDataFolderName);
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
    if (options.save) {
        const int status = winnable ? SaveNearEnd(board, GetLayoutTitle(FindLayout(options.game)), options)
                                    : (std::fprintf(stderr, "tilvora_dump: the deal is not winnable\n"), 1);
        FreeLayoutIndex();
        return status;
    }
    const std::string text
        = DumpBoard(board, GetLayoutTitle(FindLayout(options.game)), options.deal, winnable);
    std::fputs(text.c_str(), stdout);
    FreeLayoutIndex();
    return 0;
}
