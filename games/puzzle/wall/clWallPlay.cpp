// The shared screen and mouse play of the Wall type: the rules decide, the tile records follow.
#include "games/puzzle/wall/clWallPlay.h"

#include "dialogs/clGameOptions.h"
#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clTileView.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/clPuzzleView.h"
#include "library/core/clFormat.h"
#include "shell/clSettings.h"

namespace {

// Joins the wall's rules to the screen. Clicks become a selected cell or a step pushed on the
// game's move list; the step is then played by RedoMove, the same way a redo is. The board changes
// first, SyncTiles copies its faces, marks and cells into the tile records, and the drawing
// methods work from those records. A change to the board therefore shows only after SyncTiles,
// followed by PlaceTiles for tiles that moved and ShowTiles for tiles that look different.
constexpr u32 kTints[kWallMaxFaces] = { 0xFF0000, 0x0000FF, 0xFFFF00, 0x00FF00, 0x800080 };
constexpr u32 kTintAlpha = 64;

} // namespace

clWallPlay::clWallPlay(clPuzzle& game, clWallBoard& board)
    : game(game)
    , board(board)
    , tileShading(gSettings.gameShading)
{
    const clWallVariant& v = *board.variant;
    game.name = v.name;
    game.key = v.key;
    game.boardWidth = v.columns;
    game.boardHeight = v.rows;
    game.boardDepth = v.levels;
    game.tileCount = board.tileCount;
    clPuzzle::NumberTiles(tiles, kWallMaxTiles);
}

void clWallPlay::SetTints()
{
    gSettings.gameShading = true;
    // Highlight 0 stays free for untinted tiles, which is why the tints start at 1, as ColourIndex
    // does.
    for (u32 i = 0; i < kWallMaxFaces; ++i)
        gDisplay.SetHighlightColor(i + 1, kTints[i], kTintAlpha);
}

// Level by level, column by column, each column from the top: the order of the deal's drawing.
template <class Visit> void clWallPlay::ForEachOnBoard(Visit visit)
{
    for (u32 level = 0; level < board.levels; ++level) {
        for (u32 column = 0; column < board.columns; ++column) {
            for (u32 row = 0; row < board.rows; ++row) {
                const u16 id = board.TileAt(column, row, level);
                if (id != kWallNoTile)
                    visit(tiles[id], clWallCell { column, row, level });
            }
        }
    }
}

void clWallPlay::SyncTiles()
{
    tileShading = gSettings.gameShading;
    for (u32 id = 0; id < board.tileCount; ++id) {
        tiles[id].face = board.tileFaces[id];
        tiles[id].highlight = tileShading ? board.ColourIndex(id) : 0;
        // Every record starts as absent and the pass over the grid brings back those that still
        // stand, so a removed tile needs no handling of its own.
        tiles[id].present = false;
        tiles[id].inverted = false;
    }
    ForEachOnBoard([this](clTilePiece& tile, const clWallCell& cell) {
        tile.present = true;
        tile.inverted = board.marked[tile.number];
        tile.SetPosition(cell.column, cell.row, cell.level);
    });
}

void clWallPlay::BuildBoard()
{
    if (!game.ClearField(tiles, board.tileCount))
        return;
    ForEachOnBoard([this](clTilePiece& tile, const clWallCell&) {
        pictures.Show(*game.tileView, tile);
        fDrawn.Drew(tile);
    });
}

void clWallPlay::AnimateDeal()
{
    if (!game.ClearField(tiles, board.tileCount))
        return;
    // From the middle below the bottom row.
    clTilePiece source;
    source.present = true;
    // For 12 columns and 8 rows this is column 5.5, row 8: midway between columns 0 and 11, one
    // row below the last row, 7.
    source.SetPosition((board.columns - 1) * 0.5, board.rows, 0);
    ForEachOnBoard([&](clTilePiece& tile, const clWallCell&) {
        game.AnimateFrom(&source, &tile, 4, &pictures);
        fDrawn.Drew(tile);
    });
}

void clWallPlay::ShowTiles()
{
    if (!game.tileView)
        return;
    ForEachOnBoard([this](clTilePiece& tile, const clWallCell&) {
        if (fDrawn.Changed(tile))
            pictures.Fade(*game.tileView, tile);
    });
}

void clWallPlay::HideTiles()
{
    fDrawn.Forget();
    if (game.tileView)
        ForEachOnBoard([this](clTilePiece& tile, const clWallCell&) { game.tileView->HideFace(&tile); });
}

void clWallPlay::PlaceTiles()
{
    if (!game.tileView)
        return;
    ForEachOnBoard([this](clTilePiece& tile, const clWallCell&) {
        if (!tile.shown) {
            pictures.Show(*game.tileView, tile);
            fDrawn.Drew(tile);
        } else if (game.tileView->IsDisplaced(&tile)) {
            game.tileView->MoveTile(&tile, 10, 8);
        }
    });
}

void clWallPlay::ShowDeal()
{
    SyncTiles();
    // Only a deal without any steps is animated; a position with a history is drawn at once. Both
    // calls go through the game rather than straight to this class.
    if (game.moves->count == 0 && gSettings.dealAnimation)
        game.AnimateDeal();
    else
        game.BuildBoard();
    game.ShowTiles();
    if (game.IsPaused())
        game.HideTiles();
}

void clWallPlay::RefreshShading()
{
    if (tileShading != gSettings.gameShading)
        SyncTiles();
}

// The top level first, then the last column first and the bottom row first: a stacked place hits
// its top tile, the visible edge of a lower tile that tile.
bool clWallPlay::HitTest(const clPoint& point, clWallCell* cell) const
{
    if (!game.tileView)
        return false;
    // The test comes before the decrement, so these unsigned counters visit index 0 and then stop.
    for (u32 l = board.levels; l-- > 0;) {
        for (u32 c = board.columns; c-- > 0;) {
            for (u32 r = board.rows; r-- > 0;) {
                const u16 id = board.TileAt(c, r, l);
                clRect rect;
                if (id == kWallNoTile || !game.tileView->TileRect(tiles[id], &rect))
                    continue;
                if (RectHolds(rect, point)) {
                    *cell = { c, r, l };
                    return true;
                }
            }
        }
    }
    return false;
}

void clWallPlay::HideMarked()
{
    for (u32 id = 0; id < board.tileCount; ++id) {
        if (board.marked[id] && game.tileView)
            game.tileView->HideTile(&tiles[id]);
    }
}

void clWallPlay::Deal()
{
    board.RebuildTo(gSettings.gameNumber, clPuzzle::TileSetType(), *game.moves);
    ShowPosition();
}

void clWallPlay::ShowPosition()
{
    board.ClearMarks();
    selection.Clear();
    ShowDeal();
}

bool clWallPlay::VerifyMoves()
{
    return fChecked.Check(board, [this](clWallBoard& checked) {
        return checked.Verify(gSettings.gameNumber, clPuzzle::TileSetType(), *game.moves);
    });
}

bool clWallPlay::AdoptBoard(clCheckedFile& checked)
{
    const i32 tileSet = clPuzzle::TileSetType();
    // Variants are compared by address, so the played board must come from the very same variant
    // record as this one.
    return fChecked.Adopt(checked, [&](const clWallBoard& played) {
        return played.variant == board.variant && checked.tileSetType == tileSet;
    });
}

void clWallPlay::RedoMove(const clMoveStep* step)
{
    if (!step)
        return;
    clMove from;
    u32 column, row, level;
    if (step->IsFromOnly() && step->GetFrom(&from) && from.GetCell(&column, &row, &level)) {
        // GroupSize is called for its marks, not its answer: HideMarked needs them, and needs them
        // before the step empties the cells.
        board.GroupSize(column, row, level);
        gAudio.PlayRemove();
        HideMarked();
    } else if (step->IsMarker()) {
        gAudio.PlayShuffle();
    }
    // The cursor already stands past the step being played, so its index is cursor - 1. A shuffle
    // goes through ShuffleSteps so that its position can be kept for a later undo.
    if (step->IsMarker())
        board.ShuffleSteps(game.moves->cursor - 1, 1);
    else
        board.ApplyMove(step);
    board.ClearMarks();
    selection.Clear();
    SyncTiles();
    PlaceTiles();
    ShowTiles();
}

void clWallPlay::UndoMove(const clMoveStep* step)
{
    if (!clPuzzle::PlayUndoSound(step))
        return;
    // Replays the steps before the cursor, so the cursor must already have moved back over the
    // undone step.
    board.RewindTo(gSettings.gameNumber, clPuzzle::TileSetType(), *game.moves);
    board.ClearMarks();
    selection.Clear();
    SyncTiles();
    PlaceTiles();
    ShowTiles();
}

void clWallPlay::UpdateStatus()
{
    char pane[32];
    FormatString(pane, sizeof pane, " tiles: %u", board.TilesLeft());
    SetPuzzlePane(1, pane);
    FormatString(pane, sizeof pane, " score: %d", board.score);
    SetPuzzlePane(2, pane);
    if (board.IsEmpty()) {
        game.FinishVictory();
        return;
    }
    // Stuck means that tiles are left but no group is. CanShuffle then tells whether a shuffle
    // could still help, which decides how the game reports it.
    if (!board.NoGroups())
        return;
    if (board.CanShuffle())
        game.ShowStuck(1, false);
    else
        game.ShowStuck(0, true);
}

i32 clWallPlay::GetScore(u32* second) const
{
    if (second)
        *second = board.shuffles;
    return board.score;
}

void clWallPlay::ClearSelection()
{
    selection.Clear();
    board.ClearMarks();
    SyncTiles();
    ShowTiles();
    game.UpdateMenus();
}

void clWallPlay::Select(const clWallCell& cell)
{
    // GroupSize also marks the group, and SyncTiles below turns those marks into the inverted
    // look. A single tile gets marked too, so the refusal has to clear the marks again.
    if (board.GroupSize(cell.column, cell.row, cell.level) < 2) {
        gAudio.PlayError();
        ClearSelection();
        return;
    }
    gAudio.PlaySelect();
    // Only the clicked cell is kept, not the tiles of its group; RedoMove works the group out
    // again from that cell.
    selection.SetCell(cell.column, cell.row, cell.level);
    SyncTiles();
    ShowTiles();
    game.UpdateMenus();
}

void clWallPlay::RemoveAt(const clWallCell& cell)
{
    // The old selection is taken off the screen before the new group is measured, so a refused
    // click still leaves nothing selected.
    selection.Clear();
    board.ClearMarks();
    SyncTiles();
    ShowTiles();
    if (board.GroupSize(cell.column, cell.row, cell.level) < 2) {
        board.ClearMarks();
        gAudio.PlayError();
        return;
    }
    clMove from;
    from.SetCell(cell.column, cell.row, cell.level);
    // Positions kept beyond the cursor belong to steps that the push replaces; a later undo must
    // not return to them.
    board.checkpoints.DropAfter(game.moves->cursor);
    game.moves->PushFrom(&from);
    game.RedoMove(game.moves->StepAt(game.moves->cursor - 1));
    game.UpdateMenus();
    game.UpdateStatus();
}

void clWallPlay::MouseDown(const clPoint* point)
{
    if (!point || game.IsPaused())
        return;
    clWallCell cell;
    if (!HitTest(*point, &cell)) {
        ClearSelection();
        return;
    }
    // An inverted tile belongs to the group already selected, so a second click on any tile of
    // that group removes it, while a click elsewhere selects anew.
    if (tiles[board.TileAt(cell.column, cell.row, cell.level)].inverted)
        RemoveAt(cell);
    else
        Select(cell);
}

void clWallPlay::RightMouseDown(const clPoint* point)
{
    if (!point || game.IsPaused())
        return;
    clWallCell cell;
    if (HitTest(*point, &cell))
        RemoveAt(cell);
    else
        game.Hint();
}

void clWallPlay::Hint()
{
    if (game.IsPaused()) {
        gAudio.PlayError();
        return;
    }
    clWallCell cell;
    u32 size = 0;
    if (!board.Hint(&cell, &size)) {
        SetPuzzleStatus(" no suggested moves available");
        gAudio.PlayWarning();
        return;
    }
    // The hint becomes an ordinary selection, so Accept or a click on the group plays it.
    Select(cell);
}

void clWallPlay::Accept()
{
    if (!CanAccept())
        return;
    board.checkpoints.DropAfter(game.moves->cursor);
    game.moves->PushFrom(&selection);
    game.RedoMove(game.moves->StepAt(game.moves->cursor - 1));
    selection.Clear();
    game.UpdateMenus();
    game.UpdateStatus();
}

// Refused with a face down to one tile or fewer than two tiles: no arrangement would then hold a
// group, and the shuffle would repeat for ever.
void clWallPlay::Shuffle()
{
    if (!game.moves || !board.CanShuffle()) {
        gAudio.PlayError();
        return;
    }
    board.checkpoints.DropAfter(game.moves->cursor);
    game.moves->PushMarker();
    game.RedoMove(game.moves->StepAt(game.moves->cursor - 1));
    // RedoMove draws the tiles even while the game is paused, so they have to be hidden again.
    if (game.IsPaused())
        game.HideTiles();
    game.UpdateMenus();
    game.UpdateStatus();
}

void clWallPlay::Options()
{
    clWallOptions sheet(game.name);
    sheet.Run();
    game.UpdateMenus();
}

void clWallPlay::Refresh()
{
    // A refresh follows a new tile set or size: what the pictures are made of may have been
    // drawn again in place.
    pictures.Forget();
    RefreshShading();
    // The base version is named outright: a plain call would reach the game's own override, and
    // one that hands the refresh to this class would never end.
    game.clPuzzle::Refresh();
    ShowTiles();
    if (game.IsPaused())
        game.HideTiles();
}
