// The play of the matching game: selection and pairs, Find Match, shuffles, the history, pause,
// shading and the menus.
#include "games/matching/clMatch.h"

#include "framework/clAnimationsOff.h"
#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clScopedFlag.h"
#include "framework/clStatistics.h"
#include "framework/clTileView.h"
#include "framework/clTimer.h"
#include "games/matching/clBulkUndo.h"
#include "games/matching/clDiscard.h"
#include "games/matching/clLayout.h"
#include "games/matching/clMatchReplay.h"
#include "shell/clGameMenus.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace {

// Hooks may be left empty: the code below tests each one before calling it.
clMatchDialogs gMatchDialogs;

// The last right click fell on empty space.
bool gRightOnEmpty = false;

} // namespace

// Replaces the whole set, so a hook missing from the new one is no longer called.
void SetMatchDialogs(clMatchDialogs dialogs)
{
    gMatchDialogs = std::move(dialogs);
}

const clMatchDialogs& MatchDialogs()
{
    return gMatchDialogs;
}

clMatch::clMatch() = default;

clMatch::~clMatch()
{
    SaveGameSettings();
}

const char* clMatch::Name() const
{
    return gSettings.layoutName;
}

void clMatch::SendCounts()
{
    // The window is redrawn here too: a change made from a menu or the toolbar reaches no
    // play-field event that would redraw it.
    if (discards) {
        discards->SetCounts(removed);
        discards->Redraw();
    }
}

// ShowTile drops the inverted mark. A tile already taken is skipped, or it would be drawn on the
// field again.
void clMatch::PutBack(clTilePiece* tile)
{
    if (tile && tile->present)
        board->ShowTile(tile);
}

// Without redraw the pointers are dropped and the marks stay on screen, which suits callers that
// have already put the tiles back or are about to place all sprites again.
void clMatch::ClearSelection(bool redraw)
{
    if (redraw) {
        PutBack(selected);
        PutBack(hint);
    }
    selected = nullptr;
    hint = nullptr;
}

// Takes a matching pair off the board, records it and brings the counts, shading, menus and end
// check up to date. The caller has already checked that the two tiles match and may be taken.
void clMatch::TakePair(clTilePiece* first, clTilePiece* second)
{
    gAudio.PlayRemove();
    board->HideTile(first);
    board->HideTile(second);
    first->present = false;
    second->present = false;
    // Must come before PushPair moves the cursor: a new move after an undo replaces the steps
    // beyond the cursor, so board positions kept for those steps no longer apply.
    board->checkpoints.DropAfter(moves->cursor);
    moves->PushPair(first->number, second->number);
    // CountRemoved, PutBackPair and RedoStep reduce the face the same way, so a tile put back is
    // taken off the slot it was added to.
    ++removed[first->face % kFaceCount];
    ++removed[second->face % kFaceCount];
    selected = nullptr;
    hint = nullptr;
    SendCounts();
    ShadeTiles();
    UpdateMenus();
    CheckFinished();
}

// A first click selects a free tile; a second takes the pair, deselects the same tile, or moves
// the selection to a tile that does not match. A click on no tile clears everything, while one on
// a blocked tile leaves the selection alone.
void clMatch::MouseDown(const clPoint* point)
{
    if (!point || point->v < 0 || !board)
        return;
    clTilePiece* t = board->HitTest(point);
    if (!t) {
        ClearSelection(true);
        UpdateMenus();
        return;
    }
    if (board->IsBlocked(t)) {
        gAudio.PlayError();
        return;
    }
    // With a hinted pair showing, a click on either tile takes both: t becomes the hint, which
    // differs from the selected tile and matches it, so the code below reaches TakePair. Any other
    // tile drops the hint and becomes the new selection.
    if (hint) {
        if (t == selected || t == hint)
            t = hint;
        else
            ClearSelection(true);
    }
    if (selected) {
        if (t == selected) {
            gAudio.PlaySelect();
            ClearSelection(true);
            UpdateMenus();
            return;
        }
        if (t->MatchClass() == selected->MatchClass()) {
            TakePair(selected, t);
            return;
        }
        gAudio.PlaySelect();
        ClearSelection(true);
    } else {
        gAudio.PlaySelect();
    }
    board->HighlightTile(t);
    selected = t;
    UpdateMenus();
}

// On a free tile this hints at matches for that tile; on empty space it hints at all matches.
// Repeating the click in the same place keeps the hint standing, so Hint moves on to the next
// match instead of building a new list.
void clMatch::RightMouseDown(const clPoint* point)
{
    if (!point || point->v < 0 || !board)
        return;
    clTilePiece* t = board->HitTest(point);
    if (t) {
        gRightOnEmpty = false;
        if (board->IsBlocked(t)) {
            gAudio.PlayError();
            return;
        }
        if (t != selected) {
            PutBack(selected);
            PutBack(hint);
            hint = nullptr;
            board->HighlightTile(t);
            selected = t;
        }
        Hint();
        return;
    }
    // The flag tells a repeated click on empty space from the first one after a tile, whose list
    // covers that tile's matches alone.
    if (gRightOnEmpty && hint) {
        Hint();
        return;
    }
    gRightOnEmpty = true;
    ClearSelection(true);
    Hint();
}

void clMatch::MouseMoved(const clPoint* point)
{
    if (!point || !board || !gSettings.highlighting)
        return;
    clTilePiece* t = board->HitTest(point);
    if (hover && t != hover) {
        // A hovered tile that has been taken meanwhile is just forgotten, not drawn again.
        if (hover->present) {
            hover->highlight = gSettings.freeShading ? 2 : 0;
            // ShowTile would clear the inverted mark, so a tile that is selected or hinted goes
            // through HighlightTile.
            if (hover == selected || hover == hint)
                board->HighlightTile(hover);
            else
                board->ShowTile(hover);
        }
        hover = nullptr;
    }
    if (t && t != hover && board->IsFree(t)) {
        hover = t;
        t->highlight = 3;
        board->ShowTile(t);
    }
}

void clMatch::KeyDown(signed char key)
{
    if ((key == 13 || key == 3) && hint && !paused)
        Accept();
}

// Walks a list of matches with the history's own cursor: Redo returns the step at the cursor and
// moves past it. Both tiles of the step become the selection and the hint, ready for Accept.
void clMatch::Hint()
{
    if (!board)
        return;
    if (paused) {
        gAudio.PlayWarning();
        return;
    }
    const clMoveStep* step = nullptr;
    // The old list is reused only while its hint stands. Taking a pair, shuffling and undoing all
    // clear the hint, so the next call searches the changed board afresh.
    if (hint && hintList) {
        PutBack(selected);
        PutBack(hint);
        step = hintList->Redo();
        // The end of the list wraps to its start. With 5 matches and a random start at 3, the
        // order shown is 3, 4, 0, 1, 2.
        if (!step) {
            hintList->Seek(0);
            step = hintList->Redo();
        }
    } else {
        hintList.reset();
        if (selected) {
            PutBack(selected);
            hintList = board->FindMatchesFor(selected);
        } else {
            hintList = board->FindAllMatches();
        }
        // Also keeps the remainder below from dividing by zero. The selected tile was already put
        // back, so dropping the pointers is enough.
        if (!hintList || hintList->count == 0) {
            gAudio.PlayError();
            selected = nullptr;
            hint = nullptr;
            UpdateMenus();
            return;
        }
        hintList->Seek(u32(std::rand()) % hintList->count);
        step = hintList->Redo();
    }
    u32 a = 0, b = 0;
    if (!step || !step->GetPair(&a, &b)) {
        ClearSelection(false);
        return;
    }
    gAudio.PlaySelect();
    selected = board->GetTile(a);
    hint = board->GetTile(b);
    board->HighlightTile(a < b ? selected : hint);
    board->HighlightTile(a < b ? hint : selected);
    UpdateMenus();
}

void clMatch::Accept()
{
    if (board && selected && hint && !paused)
        TakePair(selected, hint);
}

void clMatch::Shuffle()
{
    if (!board)
        return;
    // A board whose present faces can never give a free pair is not shuffled: no marker, no draw.
    if (gSettings.climbMode || !board->CanPairBecomeFree()) {
        gAudio.PlayError();
        return;
    }
    ClearSelection(true);
    gAudio.PlayShuffle();
    // Kept positions beyond the cursor belong to steps this shuffle replaces.
    board->checkpoints.DropAfter(moves->cursor);
    // The shuffle is identified by its step number, taken before the marker is pushed. At cursor 7
    // it is step 7; on redo the cursor is already 8, so RedoStep passes 8 - 1 and gets the same
    // shuffle.
    board->ShuffleSteps(moves->cursor, 1);
    // A marker holds no pair, so GetPair fails on it; undo and redo tell a shuffle from a taken
    // pair by that.
    moves->PushMarker();
    if (paused)
        board->RedrawMarks();
    else
        board->RefreshAll();
    UpdateMenus();
    CheckFinished();
}

// Pausing stops the clock and redraws the tiles through RedrawMarks. Resuming restores the faces
// and the marks of the held tiles before the clock runs again.
void clMatch::Pause()
{
    if (!board)
        return;
    paused = !paused;
    if (paused) {
        clock->Pause();
        board->RedrawMarks();
        ShellServices().SetStatusText("Game PAUSED - Press <ESC> to resume.");
    } else {
        board->RefreshAll();
        ShowHeld();
        ShellServices().SetStatusText("");
        clock->Resume();
    }
    UpdateMenus();
}

// A winnable deal that is to be shown goes through GenerateWinnable, which clears the field and
// reports progress; other deals are made without either. A failed deal clears the winnable
// setting, which the title pane shows as a star.
void clMatch::DealBoard(bool show)
{
    if (gSettings.winnable && show) {
        GenerateWinnable();
        return;
    }
    if (!DealNumber(*board, gSettings.gameNumber, gSettings.winnable))
        gSettings.winnable = false;
}

void clMatch::GenerateWinnable()
{
    if (board->TileView())
        board->TileView()->ShowBackground();
    // The cleared field is painted now, because the deal below runs to its end before control
    // returns to the caller.
    gPlayWindow.Update();
    ShellServices().SetStatusText(" Generating layout...");
    // A generator that gave up dealt plainly: the deal is not shown or recorded as winnable.
    gSettings.winnable = DealNumber(*board, gSettings.gameNumber, true);
    ShellServices().SetStatusText("");
}

// Brings the board to the history's cursor from the game number and the recorded steps, then
// places every sprite anew. It also ends a pause, so a caller that must stay paused has to restore
// the flag.
void clMatch::RebuildBoard(bool recount)
{
    paused = false;
    ClearSelection(false);
    hover = nullptr;
    // A board a saved game's steps were just checked on already stands at their position.
    if (!fBoardReplayed)
        RewindMatchSteps(*board, gSettings.gameNumber, gSettings.winnable, *moves);
    // The flag spares one replay only; later rebuilds must replay again.
    fBoardReplayed = false;
    if (recount)
        CountRemoved();
    board->AddAllSprites();
    SendCounts();
}

// Reads the faces now on the tiles, so the board must already stand at the cursor. Later shuffles
// do no harm, since they leave the faces of taken tiles alone.
void clMatch::CountRemoved()
{
    for (u32& count : removed)
        count = 0;
    for (u32 n = 0; n < moves->cursor; ++n) {
        // A long history is mostly shuffles: a run of them is passed over in one go.
        n += moves->MarkersFrom(n, moves->cursor);
        if (n >= moves->cursor)
            break;
        u32 a = 0, b = 0;
        const clMoveStep* step = moves->StepAt(n);
        if (!step || !step->GetPair(&a, &b))
            continue;
        ++removed[board->GetTile(a)->face % kFaceCount];
        ++removed[board->GetTile(b)->face % kFaceCount];
    }
}

void clMatch::PutBackPair(u32 first, u32 second)
{
    for (const u32 n : { first, second }) {
        clTilePiece* tile = board->GetTile(n);
        tile->present = true;
        // A plain value for the first drawing; callers run ShadeTiles afterwards to work out the
        // real shade.
        tile->shade = 0;
        board->ShowTile(tile);
        // The counts are unsigned, so one at zero must not be lowered.
        if (removed[tile->face % kFaceCount] > 0)
            --removed[tile->face % kFaceCount];
    }
}

// The cursor has already moved back. A pair is simply put back, but a shuffle has no reverse step,
// so the board is rebuilt up to the cursor.
void clMatch::UndoStep(const clMoveStep* step)
{
    ClearSelection(true);
    u32 a = 0, b = 0;
    if (step->GetPair(&a, &b)) {
        gAudio.PlayReplace();
        PutBackPair(a, b);
        SendCounts();
        ShadeTiles();
    } else {
        // A shuffle moves the faces of present tiles alone: the counts of those taken stand.
        RebuildBoard(false);
        ShadeTiles();
    }
}

void clMatch::RedoStep(const clMoveStep* step)
{
    ClearSelection(true);
    u32 a = 0, b = 0;
    if (step->GetPair(&a, &b)) {
        gAudio.PlayRemove();
        for (const u32 n : { a, b }) {
            clTilePiece* tile = board->GetTile(n);
            board->HideTile(tile);
            tile->present = false;
            ++removed[tile->face % kFaceCount];
        }
        SendCounts();
        ShadeTiles();
    } else {
        board->ShuffleSteps(moves->cursor - 1, 1);
        board->RefreshAll();
    }
}

void clMatch::Undo()
{
    if (undoing || !moves || paused)
        return;
    // Refuses a second undo that arrives while this one is still running; the flag is released on
    // every return.
    const clScopedFlag busy(undoing, true);
    const clMoveStep* step = moves->Undo();
    if (!step)
        return;
    {
        // The block limits the setting to the step itself, so an end sequence started by
        // CheckFinished is not affected.
        const clAnimationsOff unanimated(!gSettings.undoAnimation);
        UndoStep(step);
    }
    UpdateMenus();
    CheckFinished();
    gPlayWindow.Update();
}

void clMatch::Redo()
{
    if (redoing || !moves || paused)
        return;
    const clScopedFlag busy(redoing, true);
    const clMoveStep* step = moves->Redo();
    if (!step)
        return;
    RedoStep(step);
    UpdateMenus();
    CheckFinished();
    gPlayWindow.Update();
}

void clMatch::Snapshot()
{
    if (!moves)
        return;
    TakeSnapshot(snapshot, *moves);
    UpdateMenus();
}

// Copies the snapshot over the history and keeps it, so the player can return to it more than
// once.
void clMatch::UndoSnap()
{
    if (!snapshot || !moves)
        return;
    ClearSelection(true);
    const bool wasPaused = paused;
    *moves = *snapshot;
    // The snapshot's history may part from the one the board kept positions of anywhere.
    board->checkpoints.Clear();
    RebuildBoard();
    // RebuildBoard has ended the pause and shown the faces; with the flag restored, ShadeTiles
    // covers them again.
    paused = wasPaused;
    ShadeTiles();
    UpdateMenus();
    CheckFinished();
}

// Takes back steps down to the one chosen in the window. UndoStep is not used, because it would
// play a sound and shade the board for each step; here both happen once at the end.
void clMatch::BulkUndo()
{
    if (!moves || paused)
        return;
    std::unique_ptr<clBulkUndo> window;
    try {
        window = std::make_unique<clBulkUndo>();
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!window->LoadMoves(moves.get(), board.get()))
        return;
    // A hook, when set, stands in for running the window.
    const bool chosen = gMatchDialogs.bulkUndo ? gMatchDialogs.bulkUndo(*window) : window->Run();
    if (!chosen)
        return;
    ClearSelection(true);
    const u32 target = window->GetUndoIndex();
    // With the cursor at 12 and a target of 5, steps 11 down to 5 are undone.
    while (moves->cursor > target) {
        const clMoveStep* step = moves->Undo();
        u32 a = 0, b = 0;
        if (!step)
            break;
        if (!step->GetPair(&a, &b)) {
            RebuildBoard(false);
            continue;
        }
        PutBackPair(a, b);
    }
    gAudio.PlayReplace();
    SendCounts();
    ShadeTiles();
    UpdateMenus();
    CheckFinished();
}

void clMatch::Rules()
{
    ShellServices().OpenHelp("matching");
}

void clMatch::Options()
{
    if (gMatchDialogs.options)
        gMatchDialogs.options();
    UpdateMenus();
}

void clMatch::ShowDiscards()
{
    if (discards) {
        discards.reset();
    } else {
        try {
            discards = std::make_unique<clDiscard>();
            // A new window gets the counts at once, since SendCounts otherwise runs only when the
            // board changes.
            discards->SetCounts(removed);
        } catch (const std::bad_alloc&) {
            discards.reset();
        }
    }
    UpdateMenus();
}

void clMatch::Winnable()
{
    // Changes guaranteed and not winnable, which describes the deal now in play and its star in
    // the title pane.
    gSettings.guaranteed = !gSettings.guaranteed;
    UpdateMenus();
}

void clMatch::GameSaving()
{
    gSettings.autoSave = !gSettings.autoSave;
    UpdateMenus();
}

void clMatch::WindowDidUpdate()
{
    if (discards)
        discards->Redraw();
    clGame::WindowDidUpdate();
}

void clMatch::CheckFinished()
{
    if (!board)
        return;
    // The panes are brought up to date even when the end check is held back.
    board->UpdateStatus();
    if (EndCheckHeld())
        return;
    // Tested first, because an empty board has no moves left either and must count as a win.
    if (board->IsEmpty())
        FinishVictory();
    else if (board->IsLost())
        FinishLoss(false, true);
    else if (board->NoMoves())
        // No shuffle is offered on a board where none can give a pair.
        ShowStuck(board->CanPairBecomeFree(), true);
}

// A tile's picture depends on its shade and highlight: only the tiles whose values change (the
// ones a taken pair uncovers, those a new depth re-shades) are composed and faded again.
void clMatch::ShadeTiles()
{
    if (!board)
        return;
    const std::vector<clTilePiece*> changed = UpdateShades();
    // New colours change pictures whose shade and highlight numbers stay the same, so the list of
    // changed tiles is not enough then.
    const bool everyTile = recoloured;
    recoloured = false;
    // Clearing recoloured loses nothing during a pause, since resuming redraws all tiles.
    if (paused)
        board->RedrawMarks();
    else if (everyTile)
        board->RefreshAll();
    else
        board->RefreshTiles(changed);
}

// Sets shade and highlight without drawing, and returns the tiles whose picture must be redrawn.
// Refresh ignores the list because it places all sprites again.
std::vector<clTilePiece*> clMatch::UpdateShades()
{
    i32 depth = i32(board->depth);
    if (gSettings.shading && gSettings.dynamicShading) {
        double highest = -1;
        for (u32 i = 0; i < board->count; ++i) {
            const clTilePiece* tile = board->GetTile(i);
            if (tile->present && tile->layer > highest)
                highest = tile->layer;
        }
        // Layers are floating point and count from 0; adding 1.01 before truncation gives whole
        // levels from 1 despite small rounding errors. A highest layer of 2 gives depth 3, so a
        // tile on layer 0 gets shade 2 and one on layer 2 gets 0. With no tile present the depth
        // is 1.
        depth = highest < 0 ? 1 : i32(highest + 1.01);
    }
    std::vector<clTilePiece*> changed;
    for (u32 i = 0; i < board->count; ++i) {
        clTilePiece* tile = board->GetTile(i);
        const u32 shade = tile->shade;
        const u32 highlight = tile->highlight;
        const i32 level = gSettings.shading ? depth - i32(tile->layer + 1.01) : 0;
        tile->shade = level > 0 ? u32(level) : 0;
        tile->highlight = 0;
        if (gSettings.blockShading || gSettings.freeShading) {
            const bool blocked = board->IsBlocked(tile);
            if (blocked && gSettings.blockShading)
                tile->highlight = 1;
            else if (!blocked && gSettings.freeShading)
                tile->highlight = 2;
        }
        // An inverted tile is listed even when its numbers are unchanged, so that the redraw
        // removes its mark.
        if (tile->inverted || tile->shade != shade || tile->highlight != highlight)
            changed.push_back(tile);
    }
    return changed;
}

void clMatch::UpdateMenus()
{
    if (!gMatchDialogs.updateMenus)
        return;
    clMatchDialogs::MenuState state;
    // Assigns the shared base part alone; the fields of this game are filled in below.
    static_cast<clGameMenuState&>(state) = GameMenuState(moves.get(), snapshot != nullptr, paused);
    state.accept = hint != nullptr && !paused;
    state.discards = discards != nullptr;
    state.winnable = gSettings.guaranteed || gSettings.climbMode;
    state.shuffle = !gSettings.climbMode && board && board->CanPairBecomeFree();
    gMatchDialogs.updateMenus(state);
}

void clMatch::UpdateTitle()
{
    char title[128];
    // Both formats take the same two arguments, and a long layout or player name is cut to fit the
    // buffer.
    std::snprintf(title, sizeof title,
        gSettings.climbMode ? "Tilvora: %s [%s] - Climb Mode" : "Tilvora: %s [%s]", Name(), gSettings.player);
    ShellServices().SetWindowTitle(title);
    char pane[32];
    std::snprintf(pane, sizeof pane, "Game #%d%s", i32(gSettings.gameNumber), gSettings.winnable ? "*" : "");
    ShellServices().SetPaneText(0, pane);
}

void clMatch::ResetColours()
{
    // Makes the next ShadeTiles redraw every tile. Slots 1, 2 and 3 set below are the highlight
    // values given to blocked, free and hovered tiles.
    recoloured = true;
    gDisplay.UpdateShadeImages();
    gDisplay.SetHighlightColor(1, gSettings.blockColor, 64);
    gDisplay.SetHighlightColor(2, gSettings.freeColor, 64);
    gDisplay.SetHighlightColor(3, gSettings.highlightColor, 64);
}

// Colours come first, then shades, then sprites, so that each picture is composed once with its
// final values.
void clMatch::Refresh()
{
    if (!board)
        return;
    ResetColours();
    // Every sprite is placed again with its new picture: no redraw before that.
    UpdateShades();
    recoloured = false;
    board->AddAllSprites();
    // Placing the sprites showed all faces and dropped the marks, so a paused board is covered
    // again and a running one gets its selection and hint back.
    if (paused)
        board->RedrawMarks();
    else
        ShowHeld();
    UpdateMenus();
    gDisplay.UpdateSize();
}

void clMatch::ShowHeld()
{
    // The lower numbered tile first, as Hint draws a pair.
    clTilePiece* first = selected;
    clTilePiece* second = hint;
    // With tile 40 selected and 12 as the hint, 12 is drawn first. If either is missing there is
    // nothing to order, and the loop skips the null.
    if (first && second && second->number < first->number)
        std::swap(first, second);
    for (clTilePiece* tile : { first, second }) {
        if (tile && tile->present)
            board->HighlightTile(tile);
    }
}
