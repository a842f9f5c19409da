// tilvora_solitaire: prints a deal, checks a saved game as the game will, and searches a deal
// for a won step list.
//   tilvora_solitaire deal <key> <number>
//   tilvora_solitaire check <file>
//   tilvora_solitaire solve <key> <number> <file> [nodes]
//   tilvora_solitaire rewind <file> <steps> <out>
#include "clSolitaireSolver.h"

#include "framework/clDealNumber.h"
#include "framework/clSavedGame.h"
#include "games/solitaire/clSolitaireRulesTable.h"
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
            std::printf("refused: deal number not in 1 to 2147483646\n");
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
    if (!WriteSavedGame(LocalPath(path).c_str(),
            { .name = entry->info->name, .number = number, .winnable = false }, moves)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::printf("deal %u won in %u steps: %s\n", number, moves.count, path);
    return 0;
}

// Takes back the last steps of a saved game and saves it with a clock that ran, so that a
// player (or a screenshot run) can finish it and see the result recorded. Prints the first
// step taken back: its tile and its from place (kind a b c d).
int Rewind(const char* path, const char* stepsText, const char* out)
{
    const std::string local = LocalPath(path);
    char name[clSavedGame::kNameSize + 1] = {};
    u32 steps = 0;
    const clSolitaireRulesEntry* entry
        = ReadSavedGameName(local.c_str(), name, sizeof name) ? FindSolitaireRules(name) : nullptr;
    if (!entry || !ParseNumber(stepsText, &steps))
        return Usage();
    clSolitaireSession session(entry->make);
    if (session.Load(local.c_str()).result != clSolitaireSession::LoadResult::kLoaded) {
        std::printf("refused: the saved game does not load\n");
        return 1;
    }
    clMoveStep next;
    for (u32 i = 0; i < steps && session.Moves().cursor > 0; ++i) {
        next = *session.Moves().StepAt(session.Moves().cursor - 1);
        session.Undo();
    }
    session.Moves().count = session.Moves().cursor;
    if (!session.Save(LocalPath(out).c_str(), 600)) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    std::printf("tile %u from %u %u %u %u %u\n", u32(next.index), u32(next.from.kind), u32(next.from.a),
        u32(next.from.b), u32(next.from.c), u32(next.from.d));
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
