// The Wall games on the puzzle base: the rules decide, the tile records follow the wall.
#include "games/puzzle/wall/clWall.h"

#include "dialogs/clGameOptions.h"
#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clTileSetList.h"
#include "framework/clTileView.h"
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/clPuzzleView.h"
#include "library/core/clFormat.h"
#include "shell/clSettings.h"

namespace {

constexpr u32 kTints[kWallMaxFaces] = { 0xFF0000, 0x0000FF, 0xFFFF00, 0x00FF00, 0x800080 };
constexpr u32 kTintAlpha = 64;

} // namespace

clWall::clWall(u32 variant)
    : board(kWallVariants[variant < kWallVariantCount ? variant : 0])
{
    const clWallVariant& v = *board.variant;
    name = v.name;
    key = v.key;
    boardWidth = v.columns;
    boardHeight = v.rows;
    boardDepth = 1;
    tileCount = board.tileCount;
    tileShading = gSettings.gameShading;
    for (u32 id = 0; id < kWallMaxTiles; ++id)
        tiles[id].number = id;
}

template <class Visit> void clWall::ForEachOnBoard(Visit visit)
{
    for (u32 column = 0; column < board.columns; ++column) {
        for (u32 row = 0; row < board.rows; ++row) {
            const u16 id = board.TileAt(column, row);
            if (id != kWallNoTile)
                visit(tiles[id], column, row);
        }
    }
}

i32 clWall::TileSetType()
{
    const clTileSetInfo* set = gSettings.GetCurrentTileSet();
    return set ? i32(set->type) : 0;
}

bool clWall::Initialize()
{
    gSettings.gameShading = true;
    for (u32 i = 0; i < kWallMaxFaces; ++i)
        gDisplay.SetHighlightColor(i + 1, kTints[i], kTintAlpha);
    return clPuzzle::Initialize();
}

void clWall::SyncTiles()
{
    tileShading = gSettings.gameShading;
    for (u32 id = 0; id < tileCount; ++id) {
        tiles[id].face = board.tileFaces[id];
        tiles[id].highlight = tileShading ? board.ColourIndex(id) : 0;
        tiles[id].present = false;
    }
    ForEachOnBoard([this](clTilePiece& tile, u32 column, u32 row) {
        tile.present = true;
        tile.inverted = board.marked[tile.number];
        tile.SetPosition(column, row, 0);
    });
}

void clWall::Deal()
{
    board.RebuildTo(gSettings.gameNumber, TileSetType(), *moves);
    board.ClearMarks();
    selection.Clear();
    SyncTiles();
    if (moves->count == 0 && gSettings.dealAnimation)
        AnimateDeal();
    else
        BuildBoard();
    ShowTiles();
    if (IsPaused())
        HideTiles();
}

bool clWall::VerifyMoves()
{
    return board.Verify(gSettings.gameNumber, TileSetType(), *moves);
}

void clWall::BuildBoard()
{
    ClearShown(tiles, tileCount);
    if (!tileView)
        return;
    tileView->ShowBackground();
    DrawMarkers();
    ForEachOnBoard([this](clTilePiece& tile, u32, u32) { tileView->ShowTile(&tile); });
}

void clWall::AnimateDeal()
{
    ClearShown(tiles, tileCount);
    if (!tileView)
        return;
    tileView->ShowBackground();
    DrawMarkers();
    clTilePiece source;
    source.present = true;
    source.SetPosition((boardWidth - 1) * 0.5, boardHeight, 0);
    ForEachOnBoard([&](clTilePiece& tile, u32, u32) { AnimateFrom(&source, &tile, 4); });
}

void clWall::ShowTiles()
{
    if (!tileView)
        return;
    ForEachOnBoard([this](clTilePiece& tile, u32, u32) {
        if (tile.inverted)
            tileView->InvertTile(&tile);
        else
            tileView->ShowFace(&tile);
    });
}

void clWall::HideTiles()
{
    if (tileView)
        ForEachOnBoard([this](clTilePiece& tile, u32, u32) { tileView->HideFace(&tile); });
}

void clWall::PlaceTiles()
{
    if (!tileView)
        return;
    ForEachOnBoard([this](clTilePiece& tile, u32, u32) {
        if (!tile.shown)
            tileView->ShowTile(&tile);
        else if (tileView->IsDisplaced(&tile))
            tileView->MoveTile(&tile, 10, 8);
    });
}

void clWall::ApplyMove(const clMoveStep* step)
{
    board.ApplyMove(step);
}

void clWall::RedoMove(const clMoveStep* step)
{
    if (!step)
        return;
    clMove from;
    u32 column, row, level;
    if (step->IsFromOnly() && step->GetFrom(&from) && from.GetCell(&column, &row, &level)) {
        board.GroupSize(column, row, level);
        gAudio.PlayRemove();
        for (u32 id = 0; id < tileCount; ++id) {
            if (board.marked[id] && tileView)
                tileView->HideTile(&tiles[id]);
        }
    } else if (step->IsMarker()) {
        gAudio.PlayShuffle();
    }
    board.ApplyMove(step);
    board.ClearMarks();
    selection.Clear();
    SyncTiles();
    PlaceTiles();
    ShowTiles();
}

void clWall::UndoMove(const clMoveStep* step)
{
    if (!step)
        return;
    if (step->IsMarker())
        gAudio.PlayShuffle();
    else
        gAudio.PlayReplace();
    board.RebuildTo(gSettings.gameNumber, TileSetType(), *moves);
    board.ClearMarks();
    selection.Clear();
    SyncTiles();
    PlaceTiles();
    ShowTiles();
}

void clWall::UpdateStatus()
{
    char pane[32];
    FormatString(pane, sizeof pane, " tiles: %u", board.TilesLeft());
    SetPuzzlePane(1, pane);
    FormatString(pane, sizeof pane, " score: %d", board.score);
    SetPuzzlePane(2, pane);
    if (board.IsEmpty()) {
        FinishVictory();
        return;
    }
    if (!board.NoGroups())
        return;
    if (board.CanShuffle())
        ShowStuck(1, false);
    else
        ShowStuck(0, true);
}

i32 clWall::GetScore(u32* second)
{
    if (second)
        *second = board.shuffles;
    return board.score;
}

bool clWall::HitTest(const clPoint& point, u32* column, u32* row) const
{
    if (!tileView)
        return false;
    for (u32 c = board.columns; c-- > 0;) {
        for (u32 r = board.rows; r-- > 0;) {
            const u16 id = board.TileAt(c, r);
            clRect rect;
            if (id == kWallNoTile || !tileView->TileRect(tiles[id], &rect))
                continue;
            if (RectHolds(rect, point)) {
                *column = c;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

void clWall::ClearSelection()
{
    selection.Clear();
    board.ClearMarks();
    SyncTiles();
    ShowTiles();
    UpdateMenus();
}

void clWall::Select(u32 column, u32 row)
{
    board.ClearMarks();
    if (board.GroupSize(column, row) < 2) {
        gAudio.PlayError();
        ClearSelection();
        return;
    }
    gAudio.PlaySelect();
    selection.SetCell(column, row, 0);
    SyncTiles();
    ShowTiles();
    UpdateMenus();
}

void clWall::RemoveAt(u32 column, u32 row)
{
    selection.Clear();
    board.ClearMarks();
    SyncTiles();
    ShowTiles();
    if (board.GroupSize(column, row) < 2) {
        board.ClearMarks();
        gAudio.PlayError();
        return;
    }
    clMove cell;
    cell.SetCell(column, row, 0);
    moves->PushFrom(&cell);
    RedoMove(moves->StepAt(moves->cursor - 1));
    UpdateMenus();
    UpdateStatus();
}

void clWall::MouseDown(const clPoint* point)
{
    if (!point || IsPaused())
        return;
    u32 column, row;
    if (!HitTest(*point, &column, &row)) {
        ClearSelection();
        return;
    }
    if (tiles[board.TileAt(column, row)].inverted)
        RemoveAt(column, row);
    else
        Select(column, row);
}

void clWall::RightMouseDown(const clPoint* point)
{
    if (!point || IsPaused())
        return;
    u32 column, row;
    if (HitTest(*point, &column, &row))
        RemoveAt(column, row);
    else
        Hint();
}

void clWall::Hint()
{
    if (IsPaused()) {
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
    Select(cell.column, cell.row);
}

void clWall::Accept()
{
    if (!CanAccept())
        return;
    moves->PushFrom(&selection);
    RedoMove(moves->StepAt(moves->cursor - 1));
    selection.Clear();
    UpdateMenus();
    UpdateStatus();
}

void clWall::Shuffle()
{
    if (!moves || !board.CanShuffle()) {
        gAudio.PlayError();
        return;
    }
    moves->PushMarker();
    RedoMove(moves->StepAt(moves->cursor - 1));
    if (IsPaused())
        HideTiles();
    UpdateMenus();
    UpdateStatus();
}

void clWall::Options()
{
    clWallOptions sheet(name);
    sheet.Run();
    UpdateMenus();
}

void clWall::Refresh()
{
    if (tileShading != gSettings.gameShading)
        SyncTiles();
    clPuzzle::Refresh();
    ShowTiles();
    if (IsPaused())
        HideTiles();
}
