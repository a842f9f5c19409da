// The Pelmanism games on the puzzle base: the rules decide, the tile records show what the board
// holds, and the mouse turns tiles.
#include "games/puzzle/pelmanism/clPelmanism.h"

#include "dialogs/clGameOptions.h"
#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clTileView.h"
#include "games/puzzle/clPuzzleView.h"
#include "library/core/clFormat.h"
#include "shell/clSettings.h"

namespace {

// Kept pairs are darkened with highlight 1.
constexpr u32 kKeptColour = 0x000000;
constexpr u32 kKeptAlpha = 128;
// A click this close to a tile's edge hits nothing: neighbours touch.
constexpr i32 kHitInset = 2;

} // namespace

// The sizes come from the board, which has already worked them out from the variant; tileCount is
// then the bound that guards each step's two tile ids in RedoMove and UndoMove.
clPelmanism::clPelmanism(const clPelmanismVariant& variant)
    : board(variant)
{
    name = board.variant->name;
    key = board.variant->key;
    boardWidth = board.columns;
    boardHeight = board.rows;
    boardDepth = 1;
    tileCount = board.tileCount;
    NumberTiles(tiles, kPelmanismMaxTiles);
}

// Visits column by column. The grid keeps an id after its pair is removed, so present decides
// here; kept pairs are still present and are visited too.
template <class Visit> void clPelmanism::ForEachPresent(Visit visit)
{
    for (u32 column = 0; column < board.columns; ++column) {
        for (u32 row = 0; row < board.rows; ++row) {
            const u8 id = board.grid[column][row];
            if (id != kPelmanismNoTile && board.present[id])
                visit(tiles[id]);
        }
    }
}

bool clPelmanism::Initialize()
{
    // Each start begins with keep off: this is the setting that Deal, VerifyMoves and Refresh copy
    // to the board.
    gSettings.gameShading = false;
    gDisplay.SetHighlightColor(1, kKeptColour, kKeptAlpha);
    return clPuzzle::Initialize();
}

// Out-of-range ids are ignored, so callers may pass kPelmanismNoTile (255) for an empty half of an
// attempt.
void clPelmanism::SyncTile(u32 id)
{
    if (id >= board.tileCount)
        return;
    clTilePiece& tile = tiles[id];
    tile.face = board.faces[id];
    tile.present = board.present[id];
    tile.faceDown = board.faceDown[id];
    tile.highlight = board.highlight[id];
    tile.inverted = false;
    // The layout is column-major.
    tile.SetPosition(id / board.rows, id % board.rows, 0);
}

void clPelmanism::SyncTiles()
{
    for (u32 id = 0; id < board.tileCount; ++id)
        SyncTile(id);
}

void clPelmanism::Deal()
{
    // Set before the replay, because ApplyMove reads keep at each step to decide whether a pair
    // stays darkened or is removed.
    board.keep = gSettings.gameShading;
    board.RebuildTo(gSettings.gameNumber, *moves);
    ShowPosition();
}

bool clPelmanism::VerifyMoves()
{
    board.keep = gSettings.gameShading;
    return fChecked.Check(
        board, [this](clPelmanismBoard& checked) { return checked.Verify(gSettings.gameNumber, *moves); });
}

void clPelmanism::TakeChecked()
{
    fChecked.TakeInto(board);
}

void clPelmanism::DropChecked()
{
    fChecked.Drop();
}

void clPelmanism::ShowPosition()
{
    SyncTiles();
    // True for a deal with no step applied yet; a resumed list with its cursor further on passes
    // false.
    ShowDealt(moves->cursor == 0);
}

void clPelmanism::BuildBoard()
{
    if (!ClearField(tiles, kPelmanismMaxTiles))
        return;
    ForEachPresent([this](clTilePiece& tile) { tileView->ShowTile(&tile); });
}

void clPelmanism::AnimateDeal()
{
    if (!ClearField(tiles, kPelmanismMaxTiles))
        return;
    // A record outside the tiles array from which the whole deal flies in, centred one row below
    // the board: with 12 columns and 6 rows it sits at column 5.5, row 6.
    clTilePiece source;
    source.present = true;
    source.SetPosition((boardWidth - 1) * 0.5, boardHeight, 0);
    ForEachPresent([&](clTilePiece& tile) { AnimateFrom(&source, &tile, 4); });
}

void clPelmanism::ShowTiles()
{
    if (tileView)
        ForEachPresent([this](clTilePiece& tile) { tileView->ShowFace(&tile); });
}

void clPelmanism::HideTiles()
{
    if (tileView)
        ForEachPresent([this](clTilePiece& tile) { tileView->HideFace(&tile); });
}

// Changes the rules board only. RedoMove is the variant that also brings the records, the view and
// the sound along.
void clPelmanism::ApplyMove(const clMoveStep* step)
{
    board.ApplyMove(step);
}

// Serves both the menu and CompletePending, which hands over the pair just found. Steps without
// two tiles of this board are dropped before any sound or drawing.
void clPelmanism::RedoMove(const clMoveStep* step)
{
    u32 a, b;
    if (!step || !step->GetPair(&a, &b) || a >= tileCount || b >= tileCount)
        return;
    SetPuzzleStatus("");
    gAudio.PlayRemove();
    // Redo from the menu while tiles are turned: they go face down first, or they would stay up.
    const clMoveStep* pending = board.PendingStep();
    // If the step is the pending pair itself, its tiles are already face up and go straight to
    // being taken.
    if (!pending || pending->first != step->first || pending->second != step->second) {
        // Copied first, since TurnBack resets both fields to kPelmanismNoTile.
        const u8 turned[2] = { board.firstTurned, board.secondTurned };
        board.TurnBack();
        for (u8 id : turned) {
            SyncTile(id);
            // SyncTile copes with kPelmanismNoTile, but it would index past the end of tiles here.
            if (id != kPelmanismNoTile && tileView)
                tileView->RedrawTile(tiles[id]);
        }
    }
    board.ApplyMove(step);
    SyncTile(a);
    SyncTile(b);
    if (!tileView)
        return;
    if (board.keep) {
        tileView->RedrawTile(tiles[a]);
        tileView->RedrawTile(tiles[b]);
    } else {
        tileView->HidePair(&tiles[a], &tiles[b]);
    }
}

void clPelmanism::UndoMove(const clMoveStep* step)
{
    u32 a, b;
    if (!step || !step->GetPair(&a, &b) || a >= tileCount || b >= tileCount)
        return;
    // The attempt has to be remembered now: board.UndoMove clears it, and its tiles need redrawing
    // as well as those of the step.
    const u8 turned[2] = { board.firstTurned, board.secondTurned };
    const bool wasTaken = board.UndoMove(step);
    // When a pending match is undone the turned tiles are a and b themselves; handling them twice
    // does no harm, as each pass only copies the board and redraws.
    for (u32 id : { u32(turned[0]), u32(turned[1]), a, b }) {
        if (id >= tileCount)
            continue;
        SyncTile(id);
        if (!tileView)
            continue;
        // A tile not in the view is added; one that HidePair took away comes back through
        // ShowPair. Kept tiles stayed in view and need only the redraw below.
        if (!tiles[id].shown)
            tileView->ShowTile(&tiles[id]);
        else if (wasTaken && !board.keep && (id == a || id == b))
            tileView->ShowPair(&tiles[id], nullptr);
        tileView->RedrawTile(tiles[id]);
    }
    gAudio.PlayReplace();
}

void clPelmanism::UpdateStatus()
{
    char pane[32];
    FormatString(pane, sizeof pane, " tiles: %u", board.TilesLeft());
    SetPuzzlePane(1, pane);
    // The score counts tiles, not pairs: after 3 pairs of a 72-tile game the panes read 66 tiles
    // and score 6.
    FormatString(pane, sizeof pane, " score: %d", i32(board.matched));
    SetPuzzlePane(2, pane);
    if (board.IsCleared())
        FinishVictory();
}

i32 clPelmanism::GetScore(u32* second)
{
    if (second)
        *second = 0;
    return i32(board.matched);
}

u32 clPelmanism::HitTile(const clPoint& point) const
{
    if (!tileView)
        return kPelmanismNoTile;
    // Testing before the decrement lets the unsigned counters reach 0 without wrapping round.
    for (u32 column = board.columns; column-- > 0;) {
        for (u32 row = board.rows; row-- > 0;) {
            const u32 id = board.TileAt(column, row);
            clRect rect;
            if (id == kPelmanismNoTile || !tileView->TileRect(tiles[id], &rect))
                continue;
            // A rectangle from 100 to 140 is narrowed to 102 to 138, so a click on the seam
            // between two tiles picks neither.
            rect.left += kHitInset;
            rect.top += kHitInset;
            rect.right -= kHitInset;
            rect.bottom -= kHitInset;
            if (RectHolds(rect, point))
                return id;
        }
    }
    return kPelmanismNoTile;
}

void clPelmanism::CompletePending()
{
    if (!board.AttemptShown())
        return;
    if (const clMoveStep* pending = board.PendingStep()) {
        // A copy, because pending points into the board, whose attempt ends inside RedoMove. The
        // step is already on the move list, where board.Turn pushed it, so it is not pushed again.
        const clMoveStep step = *pending;
        RedoMove(&step);
        UpdateMenus();
        UpdateStatus();
        return;
    }
    // Read before TurnBack clears them. AttemptShown has made sure that both are real tiles, so
    // they can index the records.
    const u8 first = board.firstTurned, second = board.secondTurned;
    board.TurnBack();
    for (u8 id : { first, second }) {
        SyncTile(id);
        if (tileView)
            tileView->ShowFace(&tiles[id]);
    }
}

void clPelmanism::TurnUp(u32 id)
{
    const clTurn turn = board.Turn(id, *moves);
    if (turn == clTurn::kRefused) {
        gAudio.PlayError();
        return;
    }
    gAudio.PlaySelect();
    // The view flips the record from its face-down picture.
    tiles[id].faceDown = true;
    if (tileView)
        tileView->TurnFaceUp(&tiles[id]);
    // Undoes the face-down flag forced above: the board already has the tile face up.
    SyncTile(id);
    UpdateMenus();
}

void clPelmanism::MouseDown(const clPoint* point)
{
    if (!point || IsPaused())
        return;
    SetPuzzleStatus("");
    // Without quick, the click that ends an attempt does nothing more; with quick, the same click
    // goes on to turn a tile.
    if (board.AttemptShown()) {
        // Taking a pair only raises matched, so a drop to 0 afterwards means a new deal, and the
        // click must not reach into it.
        const u32 before = board.matched;
        CompletePending();
        // A victory dialog may have dealt again or closed the game meanwhile.
        if (!gSettings.quick || finished || (before > 0 && board.matched == 0))
            return;
    }
    const u32 id = HitTile(*point);
    // HitTile still finds the first turned tile, since it is untaken, so it is refused here.
    if (id == kPelmanismNoTile || id == board.firstTurned) {
        gAudio.PlayError();
        return;
    }
    TurnUp(id);
}

void clPelmanism::Options()
{
    clMemoryOptions sheet(name);
    sheet.Run();
    Refresh();
    UpdateMenus();
}

void clPelmanism::Refresh()
{
    // The board changes its taken pairs first, then the records copy it, and only then does the
    // base class refresh.
    board.SetKeep(gSettings.gameShading);
    SyncTiles();
    clPuzzle::Refresh();
}
