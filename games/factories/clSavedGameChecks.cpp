#include "games/factories/clSavedGameChecks.h"

#include "framework/clSavedGame.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutIndex.h"
#include "games/matching/clMatchReplay.h"
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clSolitaireSession.h"

#include <strings.h>

const char* CheckMatchSavedGame(const char* game, const char* path)
{
    // Off the field, and loaded without the settings: the game in play keeps its sprites, its
    // board size and its layout name. A layout that does not load is the game's own start to judge.
    clLayout board;
    const u32 row = FindLayout(game);
    const char* title = GetLayoutTitle(row);
    if (!title || strcasecmp(title, game) != 0 || !board.InitializeOffField()
        || !board.LoadFileAlone(GetLayoutPath(row)))
        return nullptr;
    clMoveList moves;
    clSavedGame record;
    record.SetGame(game, MatchSizes());
    record.moves = &moves;
    const bool loaded = record.Load(path);
    static_cast<void>(record.Detach());
    if (!loaded)
        return kSavedGameUnreadableText;
    const char* reason = nullptr;
    if (!ReplayMatchSteps(board, record.number, record.winnable, moves, true, &reason))
        return reason ? reason : kSavedGameRefusedText;
    return nullptr;
}

const char* CheckSolitaireSavedGame(const char* game, const char* path)
{
    const clSolitaireRulesEntry* entry = FindSolitaireRules(game);
    if (!entry || !entry->make)
        return nullptr;
    clSolitaireSession scratch(entry->make);
    switch (scratch.Load(path).result) {
    case clSolitaireSession::LoadResult::kRefused:
        return kSavedGameRefusedText;
    case clSolitaireSession::LoadResult::kUnreadable:
        return kSavedGameUnreadableText;
    default:
        return nullptr;
    }
}

namespace {

const clRiversVariant* FindRiversVariant(const char* game)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        if (strcasecmp(variant.name, game) == 0)
            return &variant;
    }
    return nullptr;
}

} // namespace

// The Four Rivers games replay on a board of their own. The other puzzles deal with the player's
// tile set and shading, which only the started game knows: before it starts, their deal number
// alone is judged.
const char* CheckPuzzleSavedGame(const char* game, const char* path)
{
    clMoveList moves;
    clSavedGame record;
    record.SetGame(game, clGameSizes());
    record.moves = &moves;
    const bool loaded = record.Load(path);
    static_cast<void>(record.Detach());
    if (!loaded)
        return kSavedGameUnreadableText;
    if (!CanVerifyPuzzleDeal(record.number))
        return kSavedGameRefusedText;
    if (const clRiversVariant* variant = FindRiversVariant(game)) {
        clRiversBoard board(*variant);
        if (!board.Verify(record.number, moves))
            return kSavedGameRefusedText;
    }
    return nullptr;
}
