#include "games/factories/clSavedGameChecks.h"

#include "framework/clDealNumber.h"
#include "framework/clSavedGame.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutIndex.h"
#include "games/matching/clMatchReplay.h"
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/pelmanism/clPelmanismBoard.h"
#include "games/puzzle/stones/clStonesBoard.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "games/puzzle/wallpairs/clWallPairsBoard.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clSolitaireSession.h"
#include "shell/clSettings.h"

#include <cstddef>
#include <memory>

#include <strings.h>

namespace {

// The file read as its game's own reading reads it, within the game's sizes: null when it reads
// and its number is a deal (which that reading asks before it replays anything), else why not.
const char* ReadRecord(const char* game, const char* path, const clGameSizes& sizes, clSavedGame& record,
    clMoveList& moves)
{
    record.SetGame(game, sizes);
    record.moves = &moves;
    const bool loaded = record.Load(path);
    static_cast<void>(record.Detach());
    if (!loaded)
        return kSavedGameUnreadableText;
    return IsDealNumber(record.number) ? nullptr : kSavedGameNoDealText;
}

} // namespace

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
    if (const char* refusal = ReadRecord(game, path, MatchSizes(), record, moves))
        return refusal;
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
    const clSolitaireSession::Loaded loaded = scratch.Load(path);
    switch (loaded.result) {
    case clSolitaireSession::LoadResult::kRefused:
        // Step 0 is the deal number itself.
        return loaded.refusedStep == 0 ? kSavedGameNoDealText : kSavedGameRefusedText;
    case clSolitaireSession::LoadResult::kUnreadable:
        return kSavedGameUnreadableText;
    default:
        return nullptr;
    }
}

namespace {

// The tile set a puzzle game deals with: its start puts up the player's abstract set, whatever
// the game in play shows, and a set the catalogue does not hold deals as type 0 there too.
i32 PuzzleTileSetType()
{
    for (u32 i = 0; i < gSettings.GetTileSetCount(); ++i) {
        const clTileSetInfo* entry = gSettings.GetTileSet(i);
        if (entry && entry->path && strcasecmp(entry->path.get(), gSettings.abstract) == 0)
            return i32(entry->type);
    }
    return 0;
}

template <class Variant, std::size_t N>
const Variant* FindVariant(const Variant (&variants)[N], const char* game)
{
    for (const Variant& variant : variants) {
        if (strcasecmp(variant.name, game) == 0)
            return &variant;
    }
    return nullptr;
}

// The file read as the game reads it, its steps bounded by the board's tiles, then replayed on
// the board from the deal of its number by the board's own replay, which the game's load runs
// too; where the deal depends on the tile set, with the set the started game would have.
template <class Board>
const char* CheckOnBoard(Board& board, u32 tileCount, const char* game, const char* path)
{
    clMoveList moves;
    clSavedGame record;
    if (const char* refusal = ReadRecord(game, path, PuzzleSizes(tileCount), record, moves))
        return refusal;
    bool sound = false;
    if constexpr (requires { board.Verify(record.number, i32(0), moves); })
        sound = board.Verify(record.number, PuzzleTileSetType(), moves);
    else
        sound = board.Verify(record.number, moves);
    return sound ? nullptr : kSavedGameRefusedText;
}

// False when the name is none of the variants'; else the named game's board judges the file, and
// *refusal says why it would refuse it (null when it would take it).
template <class Board, class Variant, std::size_t N>
bool CheckOnVariant(
    const Variant (&variants)[N], u32 Board::*tiles, const char* game, const char* path, const char** refusal)
{
    const Variant* variant = FindVariant(variants, game);
    if (!variant)
        return false;
    // The boards hold every cell of the family's largest game: off the stack.
    const auto board = std::make_unique<Board>(*variant);
    *refusal = CheckOnBoard(*board, (*board).*tiles, game, path);
    return true;
}

} // namespace

// Every puzzle game replays on a board of its own, off the field: its deal depends on the number
// and the tile set alone. Pelmanism's keep option only changes how taken pairs look, never which
// tiles can still be taken, so the scratch board replays without it.
const char* CheckPuzzleSavedGame(const char* game, const char* path)
{
    const clWallVariant wallPairs[] = { kWallPairsVariant };
    const char* refusal = nullptr;
    if (CheckOnVariant<clRiversBoard>(kRiversVariants, &clRiversBoard::tileCount, game, path, &refusal)
        || CheckOnVariant<clPelmanismBoard>(
            kPelmanismVariants, &clPelmanismBoard::tileCount, game, path, &refusal)
        || CheckOnVariant<clStonesBoard>(kStonesVariants, &clStonesBoard::stoneCount, game, path, &refusal)
        || CheckOnVariant<clWallBoard>(kWallVariants, &clWallBoard::tileCount, game, path, &refusal)
        || CheckOnVariant<clWaterfallBoard>(
            kWaterfallVariants, &clWaterfallBoard::tileCount, game, path, &refusal)
        || CheckOnVariant<clWallPairsBoard>(wallPairs, &clWallPairsBoard::tileCount, game, path, &refusal))
        return refusal;
    // A name of no puzzle game is its own start to judge.
    return nullptr;
}
