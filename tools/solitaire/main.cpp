// tilvora_solitaire: prints a deal, checks a saved game as the game will, and searches a deal
// for a won step list.
//   tilvora_solitaire deal <key> <number>
//   tilvora_solitaire check <file>
//   tilvora_solitaire solve <key> <number> <file> [nodes]
//   tilvora_solitaire rewind <file> <steps> <out>
#include "clSolitaireSolver.h"

#include "framework/clSavedGame.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clDealNumber.h"
#include "games/solitaire/common/clSolitaireSession.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fputs("usage: tilvora_solitaire deal <key> <number>\n"
               "       tilvora_solitaire check <file>\n"
               "       tilvora_solitaire solve <key> <number> <file> [nodes]\n"
               "       tilvora_solitaire rewind <file> <steps> <out>\n",
        stderr);
    for (const clSolitaireRulesEntry& entry : SolitaireRulesTable())
        std::fprintf(stderr, "  %s (%s)\n", entry.info->key, entry.info->name);
    return 2;
}

bool ParseNumber(const char* text, u32* number)
{
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || text[0] == '-' || value > 0xFFFFFFFFull)
        return false;
    *number = u32(value);
    return true;
}

// A path without a slash would go to a player's folder: name the current folder instead.
std::string LocalPath(const char* path)
{
    return std::strchr(path, '/') ? std::string(path) : std::string("./") + path;
}

int Deal(const char* key, const char* numberText)
{
    const clSolitaireRulesEntry* entry = FindSolitaireRules(key);
    u32 number = 0;
    if (!entry || !ParseNumber(numberText, &number) || !IsDealNumber(number))
        return Usage();
    auto rules = entry->make();
    DealNumber(*rules, number);
    std::fputs(DumpPosition(*rules).c_str(), stdout);
    return 0;
}

// Loads the file as the game does (a scratch position, every step through IsLegal).
int Check(const char* path)
{
    const std::string local = LocalPath(path);
    char name[clSavedGame::kNameSize + 1] = {};
    if (!ReadSavedGameName(local.c_str(), name, sizeof name)) {
        std::printf("refused: unreadable saved game\n");
        return 1;
    }
    const clSolitaireRulesEntry* entry = FindSolitaireRules(name);
    if (!entry) {
        std::printf("refused: no rules for \"%s\"\n", name);
        return 1;
    }
    clSolitaireSession session(entry->make);
    const clSolitaireSession::Loaded loaded = session.Load(local.c_str());
    switch (loaded.result) {
    case clSolitaireSession::LoadResult::kLoaded:
        break;
    case clSolitaireSession::LoadResult::kRefused:
        if (loaded.refusedStep == 0)
            std::printf("refused: deal number not in 1 to 2147483647\n");
        else
            std::printf("refused at step %u\n", loaded.refusedStep);
        return 1;
    default:
        std::printf("refused: unreadable saved game\n");
        return 1;
    }
    if (loaded.tailCut > 0)
        std::printf("redo tail cut: %u steps\n", loaded.tailCut);
    std::fputs(DumpPosition(session.Rules()).c_str(), stdout);
    return 0;
}

int Solve(const char* key, const char* numberText, const char* path, const char* nodesText)
{
    const clSolitaireRulesEntry* entry = FindSolitaireRules(key);
    u32 number = 0;
    clSolveLimits limits;
    if (!entry || !ParseNumber(numberText, &number) || !IsDealNumber(number)
        || (nodesText && !ParseNumber(nodesText, &limits.nodes)))
        return Usage();
    auto rules = entry->make();
    clMoveList moves;
    if (!SolveDeal(*rules, number, moves, limits)) {
        std::printf("no won step list found for deal %u\n", number);
        return 1;
    }
    clSavedGame saved;
    saved.SetName(entry->info->name);
    saved.number = number;
    saved.winnable = false;
    saved.moves = &moves;
    if (!saved.Save(LocalPath(path).c_str())) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::printf("deal %u won in %u steps: %s\n", number, moves.count, path);
    return 0;
}

// The saved game with its cursor moved back by the steps and a clock that ran a minute: the last
// moves of a won game left for a player to make (a clock at 0 records no victory).
int Rewind(const char* path, const char* stepsText, const char* out)
{
    u32 steps = 0;
    char name[clSavedGame::kNameSize + 1] = {};
    if (!ParseNumber(stepsText, &steps) || !ReadSavedGameName(LocalPath(path).c_str(), name, sizeof name))
        return Usage();
    const clSolitaireRulesEntry* entry = FindSolitaireRules(name);
    if (!entry)
        return Usage();
    clSolitaireSession session(entry->make);
    if (session.Load(LocalPath(path).c_str()).result != clSolitaireSession::LoadResult::kLoaded) {
        std::printf("refused: %s\n", path);
        return 1;
    }
    for (u32 i = 0; i < steps && session.Undo(); ++i) {
    }
    if (!session.Save(LocalPath(out).c_str(), 600)) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "deal") == 0)
        return Deal(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0)
        return Check(argv[2]);
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "solve") == 0)
        return Solve(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
    if (argc == 5 && std::strcmp(argv[1], "rewind") == 0)
        return Rewind(argv[2], argv[3], argv[4]);
    return Usage();
}
