// The Stones games on the puzzle base: the rules decide, the stone records show the grid and the
// stock, and the mouse places the current stone.
#include "games/puzzle/stones/clStones.h"

#include "dialogs/clGameOptions.h"
#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clTileView.h"
#include "games/puzzle/clPuzzleView.h"
#include "library/core/clFormat.h"
#include "shell/clSettings.h"

namespace {

// Initialize registers entry i as highlight i + 1, and SyncTiles copies the board's colours
// straight into the tile highlights, so the order of this table decides which colour a group gets.
constexpr u32 kColours[kStonesMaxGroups] = { 0xFF0000, 0x0000FF, 0xFFFF00, 0x00FF00, 0x800080, 0x008080 };
constexpr u32 kColourAlpha = 64;
// The marker symbol that outlines a cell of the grid.
constexpr u32 kCellOutline = 0;

} // namespace

clStones::clStones(const clStonesVariant& variant)
    : board(variant)
{
    // Read through the board's own pointer, the same row that the rules use.
    const clStonesVariant& v = *board.variant;
    name = v.name;
    key = v.key;
    boardWidth = v.boardWidth;
    boardHeight = v.boardHeight;
    boardDepth = v.boardDepth;
    tileCount = board.stoneCount;
    NumberTiles(tiles, kStonesMaxStones);
    NumberTiles(markers, kStonesMaxMarkers);
}

// The stock in slot order, then the grid column by column.
template <class Visit> void clStones::ForEachStone(Visit visit)
{
    // Slots keep their numbers when stones leave the stock, so all of them are walked and the
    // empty ones skipped.
    for (u32 slot = 0; slot < board.stoneCount; ++slot) {
        if (board.stock[slot] != kStonesNone)
            visit(tiles[board.stock[slot]]);
    }
    for (u32 column = 0; column < board.gridColumns; ++column) {
        for (u32 row = 0; row < board.gridRows; ++row) {
            if (board.grid[column][row] != kStonesNone)
                visit(tiles[board.grid[column][row]]);
        }
    }
}

bool clStones::Initialize()
{
    gSettings.gameShading = true;
    // Highlights are numbered from 1 here, which leaves 0 out of the group colours.
    for (u32 i = 0; i < kStonesMaxGroups; ++i)
        gDisplay.SetHighlightColor(i + 1, kColours[i], kColourAlpha);
    return clPuzzle::Initialize();
}

// ClearField is given only the stones, so the markers' shown flags have to be reset separately
// when the field is emptied.
void clStones::ClearMarkersShown()
{
    for (clTilePiece& marker : markers)
        marker.shown = false;
}

void clStones::CellPosition(clTilePiece& tile, u32 column, u32 row) const
{
    // Grid rows start kGridTop rows down, below the stock, which lies at row 0. DrawMarkers adds
    // the same offset, so outlines and stones line up.
    tile.SetPosition(column, row + kGridTop, 0);
}

void clStones::SlotPosition(clTilePiece& tile, u32 slot) const
{
    // The integer division picks the pile and the remainder the height in it: with a pile depth of
    // 4, slot 9 lies in pile 2 at column 2.5, height 1. The half is added after the division, so
    // it does not affect the choice of pile.
    tile.SetPosition(slot / board.pileDepth + 0.5, 0, slot % board.pileDepth);
}

void clStones::SyncTiles()
{
    for (u32 id = 0; id < board.stoneCount; ++id) {
        clTilePiece& tile = tiles[id];
        tile.face = board.faces[id];
        tile.highlight = board.colours[id];
        // Each stone starts as absent; the two passes below bring back those in the stock or on
        // the grid, and a stone found in neither stays hidden.
        tile.present = false;
        tile.inverted = false;
    }
    for (u32 slot = 0; slot < board.stoneCount; ++slot) {
        const u8 id = board.stock[slot];
        if (id == kStonesNone)
            continue;
        tiles[id].present = true;
        // In the stock only the current stone shows its face; the others lie face down.
        tiles[id].faceDown = id != board.currentStone;
        SlotPosition(tiles[id], slot);
    }
    for (u32 column = 0; column < board.gridColumns; ++column) {
        for (u32 row = 0; row < board.gridRows; ++row) {
            const u8 id = board.grid[column][row];
            if (id == kStonesNone)
                continue;
            tiles[id].present = true;
            tiles[id].faceDown = false;
            CellPosition(tiles[id], column, row);
        }
    }
}

void clStones::Deal()
{
    // The position depends on the tile set type as well as the number, so VerifyMoves passes the
    // same two values.
    board.RebuildTo(gSettings.gameNumber, TileSetType(), *moves);
    ShowPosition();
}

bool clStones::VerifyMoves()
{
    return fChecked.Check(board, [this](clStonesBoard& checked) {
        return checked.Verify(gSettings.gameNumber, TileSetType(), *moves);
    });
}

void clStones::TakeChecked()
{
    fChecked.TakeInto(board);
}

void clStones::DropChecked()
{
    fChecked.Drop();
}

void clStones::ShowPosition()
{
    // Markers belong to the position that was showing. BuildBoard would show placements again if
    // markersShown were still set.
    markerCount = 0;
    markersShown = false;
    SyncTiles();
    // True only when the step list is empty, unlike a resumed game.
    ShowDealt(moves->count == 0);
}

// Outlines the whole grid, filled cells included, whatever the state of the hint markers.
void clStones::DrawMarkers()
{
    if (!tileView)
        return;
    for (u32 column = 0; column < board.gridColumns; ++column) {
        for (u32 row = 0; row < board.gridRows; ++row)
            tileView->AddMarker(kCellOutline, column, row + kGridTop);
    }
}

void clStones::BuildBoard()
{
    ClearMarkersShown();
    if (!ClearField(tiles, kStonesMaxStones))
        return;
    ForEachStone([this](clTilePiece& tile) {
        tileView->ShowTile(&tile);
        // Notes the stone as drawn, so that ShowTiles and PlaceStones later redraw only those
        // whose picture has changed.
        fDrawn.Drew(tile);
    });
    // ShowPlacements works the places out afresh from the board instead of trusting the old
    // markers.
    if (markersShown)
        ShowPlacements();
}

void clStones::AnimateDeal()
{
    ClearMarkersShown();
    if (!ClearField(tiles, kStonesMaxStones))
        return;
    clTilePiece source;
    source.present = true;
    source.SetPosition(board.gridColumns / 2, 1, 0);
    // Written out instead of using ForEachStone because the stock and the grid pass different last
    // values to AnimateFrom, 4 and 8.
    for (u32 slot = 0; slot < board.stoneCount; ++slot) {
        if (board.stock[slot] != kStonesNone)
            AnimateFrom(&source, &tiles[board.stock[slot]], 4);
    }
    for (u32 column = 0; column < board.gridColumns; ++column) {
        for (u32 row = 0; row < board.gridRows; ++row) {
            if (board.grid[column][row] != kStonesNone)
                AnimateFrom(&source, &tiles[board.grid[column][row]], 8);
        }
    }
    // Stones that flew in count as drawn from here on, just as after BuildBoard.
    ForEachStone([this](clTilePiece& tile) { fDrawn.Drew(tile); });
}

void clStones::ShowTiles()
{
    if (!tileView)
        return;
    ForEachStone([this](clTilePiece& tile) {
        if (fDrawn.Changed(tile))
            tileView->ShowFace(&tile);
    });
    if (markersShown)
        ShowPlacements();
}

// The markers leave the field but stay on, so that the end of a pause shows them again.
void clStones::HideTiles()
{
    if (!tileView)
        return;
    for (u32 k = 0; k < markerCount; ++k)
        tileView->HideTile(&markers[k]);
    // The faces are about to be covered. Without forgetting them, ShowTiles would find nothing
    // changed after the pause and leave the stones hidden.
    fDrawn.Forget();
    ForEachStone([this](clTilePiece& tile) { tileView->HideFace(&tile); });
}

// Brings the view in line with the records, so SyncTiles has to run first. Stones not yet in view
// are added, and displaced ones slide to their new place.
void clStones::PlaceStones()
{
    if (!tileView)
        return;
    ForEachStone([this](clTilePiece& tile) {
        if (!tile.shown) {
            tileView->ShowTile(&tile);
            fDrawn.Drew(tile);
        } else if (tileView->IsDisplaced(&tile)) {
            tileView->MoveTile(&tile, 10, 8);
        }
        // Needed for stones that stay put but change their picture, such as the next current stone
        // turning face up in the stock. A stone just added above is already noted as drawn.
        if (fDrawn.Changed(tile))
            tileView->ShowFace(&tile);
    });
}

// Changes the rules board only; RedoMove also updates the records and the view.
void clStones::ApplyMove(const clMoveStep* step)
{
    board.ApplyMove(step);
}

// Both a click and the redo command end up here. It does not touch the step list, so MouseDown
// pushes a new step itself.
void clStones::RedoMove(const clMoveStep* step)
{
    if (!step)
        return;
    gAudio.PlayTile();
    board.ApplyMove(step);
    // The markers show places for the stone just laid, so they go before the stones are drawn in
    // their new positions.
    HideMarkers();
    SyncTiles();
    PlaceStones();
}

void clStones::UndoMove(const clMoveStep* step)
{
    HideMarkers();
    board.UndoMove(step);
    SyncTiles();
    PlaceStones();
}

void clStones::CountStatus()
{
    // Counts first: the panes below read score and placeCount, and so does UpdateStatus after this
    // returns.
    board.CountStatus();
    char pane[32];
    FormatString(pane, sizeof pane, " score: %d", i32(board.score));
    SetPuzzlePane(1, pane);
    FormatString(pane, sizeof pane, " moves: %u", board.placeCount);
    SetPuzzlePane(2, pane);
}

void clStones::UpdateStatus()
{
    CountStatus();
    // Winning is tested first, so that a finished board with no places left is not reported as
    // stuck.
    if (board.IsWon())
        FinishVictory();
    else if (board.placeCount == 0)
        ShowStuck(0, false);
}

i32 clStones::GetScore(u32* second)
{
    if (second)
        *second = 0;
    return i32(board.score);
}

// Returns the empty cell under the point. Filled cells are skipped, so a click on a stone gives
// false, and column and row are then left unset.
bool clStones::HitEmptyCell(const clPoint& point, u32* column, u32* row) const
{
    if (!tileView)
        return false;
    // Empty cells have no tile record, so this one is moved from cell to cell to ask the view for
    // each rectangle.
    clTilePiece probe;
    probe.present = true;
    for (u32 c = board.gridColumns; c-- > 0;) {
        for (u32 r = board.gridRows; r-- > 0;) {
            if (board.grid[c][r] != kStonesNone)
                continue;
            CellPosition(probe, c, r);
            clRect rect;
            if (tileView->TileRect(probe, &rect) && RectHolds(rect, point)) {
                *column = c;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

void clStones::ShowPlacements()
{
    if (board.currentStone == kStonesNone)
        return;
    // The old set must go while markerCount still describes it; a smaller new set would otherwise
    // leave some markers behind in the view.
    HideMarkers();
    u32 columns[kStonesMaxMarkers], rows[kStonesMaxMarkers];
    markerCount = board.Placements(columns, rows);
    for (u32 k = 0; k < markerCount; ++k) {
        clTilePiece& marker = markers[k];
        marker.present = true;
        // Face down, so that a marker shows no face and is not taken for a stone.
        marker.faceDown = true;
        CellPosition(marker, columns[k], rows[k]);
        if (tileView)
            tileView->ShowTile(&marker);
    }
    // Set even when there is no view yet, so that BuildBoard shows the markers once there is one.
    markersShown = true;
}

void clStones::HideMarkers()
{
    if (!markersShown)
        return;
    // Without a view there is nothing to hide, but the count and flag below are still reset.
    for (u32 k = 0; k < markerCount && tileView; ++k)
        tileView->HideTile(&markers[k]);
    markerCount = 0;
    markersShown = false;
}

void clStones::MouseDown(const clPoint* point)
{
    if (!point || IsPaused())
        return;
    SetPuzzleStatus("");
    u32 column, row;
    // A click anywhere but on an empty cell only puts the hint markers away.
    if (!HitEmptyCell(*point, &column, &row)) {
        HideMarkers();
        return;
    }
    if (board.currentStone == kStonesNone)
        return;
    clMoveStep step = board.Placement(column, row);
    // The search nearby runs only when the clicked cell itself does not fit. It works on the same
    // step, so the step pushed below may name another cell than the one clicked.
    if (!board.CanPlace(&step) && !board.FindNearbyPlace(&step)) {
        gAudio.PlayError();
        HideMarkers();
        return;
    }
    // The step is on the list before the board takes it, so the menus updated below see both. The
    // status comes last because it may end the game.
    moves->Push(&step);
    RedoMove(&step);
    UpdateMenus();
    UpdateStatus();
}

// The position does not matter: a right click anywhere asks for the hint.
void clStones::RightMouseDown(const clPoint*)
{
    Hint();
}

void clStones::Hint()
{
    // During a pause the stones are covered, and markers would give away where the current one
    // fits.
    if (IsPaused()) {
        gAudio.PlayError();
        return;
    }
    ShowPlacements();
}

void clStones::Options()
{
    clPuzzleOptions sheet(name);
    sheet.Run();
    UpdateMenus();
}
