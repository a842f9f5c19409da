// One row per family: kind, variants, the create function and the location text its failed
// start throws. A family adds its row when its classes land; until then its create answers
// null and the start fails like any other.
#include "games/factories/clGameFactories.h"

#include "dialogs/clProgramShell.h"
#include "games/factories/clSavedGameChecks.h"

#include "games/matching/clEditorShellHooks.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutIndex.h"
#include "games/matching/clMatch.h"
#include "games/matching/clMatchShellHooks.h"
#include "games/puzzle/clPuzzleFactory.h"
#include "games/puzzle/clPuzzleHubSetup.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/clSolitaireShellHooks.h"
#include "shell/clLayoutShapes.h"

#include "framework/clGameTable.h"

namespace {

// The tile-matching game plays the layout named by the settings. The shell's factory runs
// Initialize itself, so the game is handed over unstarted; the list then owns it.
clGame* CreateMatch(u32)
{
    return std::make_unique<clMatch>().release();
}

clGame* CreateEditor(u32)
{
    // Ownership leaves with the raw pointer, as in CreateMatch, so whoever calls the create
    // function must take it over.
    return MakeEditor().release();
}

// The board is a local that lasts only for this call, and the shape receives plain numbers from
// it. On failure the shape stays as the caller passed it.
bool ReadShape(const char* path, clLayoutShape* shape)
{
    clLayout board;
    if (!board.Initialize() || !board.LoadFile(path))
        return false;
    ShapeOfBoard(board, shape);
    return true;
}

bool AddFile(const char* path, std::string* title)
{
    u32 row = 0;
    if (!AddLayoutFile(path, &row))
        return false;
    // AddLayoutFile reports the row through its second argument, and the title is then looked up
    // by that row. The caller's string is assigned only once both steps have succeeded, so false
    // leaves it unchanged.
    const char* added = GetLayoutTitle(row);
    if (!added)
        return false;
    *title = added;
    return true;
}

} // namespace

void ShapeOfBoard(clLayout& board, clLayoutShape* shape)
{
    shape->columns = board.width;
    shape->rows = board.height;
    shape->depth = board.depth;
    // Clearing first lets a caller reuse one shape for several boards without keeping the earlier
    // board's tiles.
    shape->tiles.clear();
    shape->tiles.reserve(board.count);
    for (u32 i = 0; i < board.count; ++i) {
        // An index without a tile is skipped, so the list can be shorter than board.count and a
        // position in it need not equal the tile's index on the board.
        if (const clTilePiece* tile = board.GetTile(i))
            shape->tiles.push_back({ tile->column, tile->row, tile->layer });
    }
}

std::vector<clGameFactory> GameFactoryTable()
{
    // Each check judges a saved game for a whole family, so the rows of a family share one
    // pointer. The editor's row leaves that last field out and gets its default.
    const auto match = CheckMatchSavedGame;
    const auto solitaire = CheckSolitaireSavedGame;
    const auto puzzle = CheckPuzzleSavedGame;
    // The three matching kinds share one create function, which ignores its argument. Solitaire
    // and puzzle rows ask their family for the variant count, so the number is not repeated here.
    // A new row needs its kind, count, create function and location text to belong together.
    return {
        { kKindMatching, 1, CreateMatch, "clMatch::Initialize", match },
        { kKindCustomMatching, 1, CreateMatch, "clMatch::Initialize", match },
        { kKindBigMatching, 1, CreateMatch, "clMatch::Initialize", match },
        { kKindEditor, 1, CreateEditor, "clEditor::Initialize" },
        { kKindFreeCell, SolitaireVariantCount(kKindFreeCell), NewFreeCellGame, "clFreeCell::Initialize",
            solitaire },
        { kKindSpider, SolitaireVariantCount(kKindSpider), NewSpiderGame, "clSpider::Initialize", solitaire },
        { kKindKlondike, SolitaireVariantCount(kKindKlondike), NewKlondikeGame, "clKlondike::Initialize",
            solitaire },
        { kKindGaps, SolitaireVariantCount(kKindGaps), NewGapsGame, "clGaps::Initialize", solitaire },
        { kKindCrazyQuilt, SolitaireVariantCount(kKindCrazyQuilt), NewCrazyQuiltGame,
            "clCrazyQuilt::Initialize", solitaire },
        { kKindPyramid, SolitaireVariantCount(kKindPyramid), NewPyramidGame, "clPyramid::Initialize",
            solitaire },
        { kKindFourRivers, PuzzleVariantCount(kFourRiversKind), NewFourRiversGame, "clFourRivers::Initialize",
            puzzle },
        { kKindWall, PuzzleVariantCount(kWallKind), NewWallGame, "clWall::Initialize", puzzle },
        { kKindPelmanism, PuzzleVariantCount(kPelmanismKind), NewPelmanismGame, "clPelmanism::Initialize",
            puzzle },
        { kKindStones, PuzzleVariantCount(kStonesKind), NewStonesGame, "clStones::Initialize", puzzle },
    };
}

// The table is built afresh and passed by value. The last two calls give the shell plain functions
// for reading and adding layouts.
void InstallGameFactories()
{
    SetGameFactories(GameFactoryTable());
    InstallProgramShell();
    InstallMatchDialogs();
    InstallSolitaireHooks();
    InstallPuzzleHub();
    SetLayoutShapeReader(ReadShape);
    SetLayoutFileAdder(AddFile);
}
