// Wall Pairs on the Wall game: the pair rules decide what a click picks or removes; the Wall-type
// play draws the wall.
#include "games/puzzle/wallpairs/clWallPairs.h"

#include "framework/clAudio.h"
#include "framework/clTileView.h"
#include "games/puzzle/clPuzzleView.h"
#include "library/core/clFormat.h"
#include "shell/clSettings.h"

// Plays the wall by picked pairs instead of groups. The constructor creates the pair board and
// hands it to the base, so pairs and board are one object seen through two types, and the cast
// relies on that. A click goes to the pair rules, whose answer decides whether to show the picks,
// refuse, hint or accept. The picks reach the screen as board marks, which the shared wall play
// copies into the tile records.
clWallPairs::clWallPairs(const clWallVariant& variant)
    : clWall(std::make_unique<clWallPairsBoard>(variant))
    , pairs(static_cast<clWallPairsBoard&>(board))
{
}

void clWallPairs::ShowPicks()
{
    // The marks are rebuilt from the two picks each time, so a dropped pick loses its inverted
    // look without further care.
    board.ClearMarks();
    for (u16 id : { pairs.firstPick, pairs.secondPick }) {
        if (id != kWallNoTile)
            board.marked[id] = true;
    }
    play.SyncTiles();
    play.ShowTiles();
}

// After a step or its undo, which drop the picks: new tiles shown, moved ones slid to their cells.
void clWallPairs::ShowPlaced()
{
    board.ClearMarks();
    play.SyncTiles();
    play.PlaceTiles();
    play.ShowTiles();
}

u16 clWallPairs::TileAt(const clPoint& point) const
{
    clWallCell cell;
    return play.HitTest(point, &cell) ? board.TileAt(cell.column, cell.row) : kWallNoTile;
}

void clWallPairs::Deal()
{
    pairs.RebuildTo(gSettings.gameNumber, TileSetType(), *moves);
    ShowPosition();
}

bool clWallPairs::VerifyMoves()
{
    // The scratch copy must be a pair board, so that Verify runs with the pair rules; play's own
    // check works on the plain wall type.
    return fChecked.Check(pairs, [this](clWallPairsBoard& checked) {
        return checked.Verify(gSettings.gameNumber, TileSetType(), *moves);
    });
}

void clWallPairs::TakeChecked()
{
    fChecked.TakeInto(pairs);
}

void clWallPairs::DropChecked()
{
    fChecked.Drop();
}

void clWallPairs::ShowPosition()
{
    board.ClearMarks();
    play.ShowDeal();
}

void clWallPairs::MouseDown(const clPoint* point)
{
    if (!point || IsPaused())
        return;
    switch (pairs.LeftClick(TileAt(*point))) {
    case clPairClick::kNothing:
    case clPairClick::kHint:
        return;
    case clPairClick::kRefused:
        gAudio.PlayError();
        return;
    case clPairClick::kAccept:
        // The second pick is shown before Accept, since Accept plays the step and clears both
        // picks.
        ShowPicks();
        Accept();
        return;
    case clPairClick::kDropped:
    case clPairClick::kPicked:
        ShowPicks();
        gAudio.PlaySelect();
        UpdateMenus();
        return;
    }
}

void clWallPairs::RightMouseDown(const clPoint* point)
{
    if (!point || IsPaused())
        return;
    switch (pairs.RightClick(TileAt(*point))) {
    case clPairClick::kHint:
        Hint();
        return;
    case clPairClick::kRefused:
        gAudio.PlayError();
        return;
    default:
        ShowPicks();
        gAudio.PlaySelect();
        UpdateMenus();
        return;
    }
}

void clWallPairs::Hint()
{
    if (IsPaused()) {
        gAudio.PlayError();
        return;
    }
    if (!pairs.ShowNextPair()) {
        SetPuzzleStatus(" no legal moves available");
        gAudio.PlayWarning();
        return;
    }
    ShowPicks();
    gAudio.PlaySelect();
    UpdateMenus();
}

void clWallPairs::Accept()
{
    if (!pairs.CanAccept())
        return;
    pairs.checkpoints.DropAfter(moves->cursor);
    // The step takes its ids from the picks, so they are cleared only after it has been pushed and
    // played.
    moves->PushPair(pairs.firstPick, pairs.secondPick);
    RedoMove(moves->StepAt(moves->cursor - 1));
    pairs.ClearPicks();
    UpdateMenus();
    UpdateStatus();
}

void clWallPairs::RedoMove(const clMoveStep* step)
{
    if (!step)
        return;
    u32 a, b;
    if (step->GetPair(&a, &b)) {
        gAudio.PlayRemove();
        board.ClearMarks();
        for (u32 id : { a, b }) {
            // An id outside the wall marks nothing, which keeps the index within the tiles of this
            // board.
            if (id < board.tileCount)
                board.marked[id] = true;
        }
        // Hidden while the marks still name the pair; ShowPlaced clears them after the step.
        play.HideMarked();
    } else if (step->IsMarker()) {
        gAudio.PlayShuffle();
    }
    pairs.ApplyMove(step);
    pairs.ClearPicks();
    ShowPlaced();
}

void clWallPairs::UndoMove(const clMoveStep* step)
{
    if (!PlayUndoSound(step))
        return;
    pairs.RewindTo(gSettings.gameNumber, TileSetType(), *moves);
    ShowPlaced();
}

void clWallPairs::UpdateStatus()
{
    // The list is rebuilt first so that the count shown belongs to the position after the last
    // step.
    pairs.BuildPairList();
    char pane[32];
    FormatString(pane, sizeof pane, " score: %d", board.score);
    SetPuzzlePane(1, pane);
    FormatString(pane, sizeof pane, " matches: %u", pairs.pairCount);
    SetPuzzlePane(2, pane);
    // Emptiness is asked first, because an empty wall has no pairs either and would otherwise
    // count as stuck.
    if (board.IsEmpty())
        FinishVictory();
    else if (pairs.NoPairs())
        ShowStuck(1, false);
}
