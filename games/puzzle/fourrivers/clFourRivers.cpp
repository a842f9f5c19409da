// The Four Rivers games on the puzzle base: the rules decide, the tile records show what the
// board holds, and the mouse picks pairs.
#include "games/puzzle/fourrivers/clFourRivers.h"

#include "dialogs/clGameOptions.h"
#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clTileView.h"
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/clPuzzleView.h"
#include "library/core/clFormat.h"
#include "library/core/clImage.h"
#include "platform/Timer.h"
#include "shell/clSettings.h"

#include <algorithm>

clFourRivers::clFourRivers(const clRiversVariant& variant)
    : board(variant)
{
    // These fields belong to the base class, which is built before the board, so they are filled
    // here rather than in the initializer list.
    const clRiversVariant& v = *board.variant;
    name = v.name;
    key = v.key;
    boardWidth = v.boardWidth;
    boardHeight = v.boardHeight;
    boardDepth = v.boardDepth;
    tileCount = v.tileCount;
    NumberTiles(tiles, kRiversMaxTiles);
}

clFourRivers::~clFourRivers() = default;

// Goes by the grid, not by the tile records, so removed tiles are passed over. Lower layers come
// first and tiles above them later, the reverse of the order HitTile searches in.
template <class Visit> void clFourRivers::ForEachOnBoard(Visit visit)
{
    for (u32 layer = 0; layer < board.gridLayers; ++layer) {
        for (u32 column = 0; column < board.gridColumns; ++column) {
            for (u32 row = 0; row < board.gridRows; ++row) {
                const u8 id = board.grid[layer][column][row];
                if (id != kRiversNoTile)
                    visit(tiles[id]);
            }
        }
    }
}

void clFourRivers::SyncTiles()
{
    for (u32 id = 0; id < tileCount; ++id) {
        clTilePiece& tile = tiles[id];
        // Set for removed tiles too: whether a tile still stands is decided by the board's grid
        // alone.
        tile.present = true;
        tile.face = board.faces[id];
        tile.inverted = false;
        const clRiversCell& cell = board.cells[id];
        // Grid cells count from 0 and field positions from 1, so the cell at column 0, row 0
        // stands at 1, 1. DrawPath adds the same 1.
        tile.SetPosition(cell.column + 1, cell.row + 1, cell.layer);
    }
    // A running path timer is stopped before the picks are cleared, as the pair it waits for may
    // no longer fit the new position.
    CancelPendingPair();
    hintFirst = hintSecond = kNone;
}

void clFourRivers::RebuildBoard()
{
    SyncTiles();
    ShowDealt(moves->cursor == 0);
}

void clFourRivers::Deal()
{
    SetPuzzleStatus(" Generating layout...");
    board.Deal(gSettings.gameNumber);
    // A new game has no steps up to the cursor and keeps the plain deal; a resumed one is played
    // forward to where it stood.
    ApplySteps(board, *moves);
    ShowPosition();
}

bool clFourRivers::VerifyMoves()
{
    // The steps are tried on the board handed to the lambda, so a list that fails halfway leaves
    // the board in play as it was.
    return fChecked.Check(
        board, [this](clRiversBoard& checked) { return checked.Verify(gSettings.gameNumber, *moves); });
}

bool clFourRivers::AdoptBoard(clCheckedFile& checked)
{
    // A board of another variant is refused: its layout would not match the sizes and tile count
    // set in the constructor.
    return fChecked.Adopt(
        checked, [this](const clRiversBoard& played) { return played.variant == board.variant; });
}

void clFourRivers::TakeChecked()
{
    fChecked.TakeInto(board);
}

void clFourRivers::DropChecked()
{
    fChecked.Drop();
}

void clFourRivers::ShowPosition()
{
    SetPuzzleStatus("");
    RebuildBoard();
}

void clFourRivers::BuildBoard()
{
    if (!ClearField(tiles, kRiversMaxTiles))
        return;
    ForEachOnBoard([this](clTilePiece& tile) { tileView->ShowTile(&tile); });
}

void clFourRivers::AnimateDeal()
{
    if (!ClearField(tiles, kRiversMaxTiles))
        return;
    // A record at 0, 0, one step outside the first cell at 1, 1, serves as the common starting
    // point for the tiles.
    clTilePiece source;
    source.present = true;
    source.SetPosition(0, 0, 0);
    ForEachOnBoard([&](clTilePiece& tile) { AnimateFrom(&source, &tile, 4); });
}

void clFourRivers::ShowTiles()
{
    if (tileView)
        ForEachOnBoard([this](clTilePiece& tile) { tileView->ShowFace(&tile); });
}

void clFourRivers::HideTiles()
{
    if (tileView)
        ForEachOnBoard([this](clTilePiece& tile) { tileView->HideFace(&tile); });
}

void clFourRivers::ApplyMove(const clMoveStep* step)
{
    board.ApplyMove(step);
}

// The tiles are hidden before the board lets go of them, because OnBoard is false afterwards and
// they would be skipped. The board's own RemovePair does not recount, so the matches are counted
// here.
void clFourRivers::RemovePair(u32 a, u32 b, bool display)
{
    RemovePath();
    for (u32 id : { a, b }) {
        if (!board.OnBoard(id))
            continue;
        tiles[id].inverted = false;
        if (display && tileView)
            tileView->HideTile(&tiles[id]);
    }
    board.RemovePair(a, b);
    board.CountMatches();
}

void clFourRivers::RedoMove(const clMoveStep* step)
{
    if (!step)
        return;
    SetPuzzleStatus("");
    u32 a, b;
    if (step->IsMarker()) {
        // A shuffle can change the face of each tile left, so the records are synced and the field
        // built anew; a removed pair touches just its two tiles.
        board.ApplyMove(step);
        gAudio.PlayShuffle();
        SyncTiles();
        if (IsPaused())
            HideTiles();
        else
            BuildBoard();
    } else if (step->GetPair(&a, &b)) {
        gAudio.PlayRemove();
        RemovePair(a, b, true);
    }
}

void clFourRivers::UndoMove(const clMoveStep* step)
{
    if (!PlayUndoSound(step))
        return;
    // The step serves for the sound alone. The position comes from the deal number and the move
    // list, so pairs and shuffles are undone in the same way.
    board.RewindTo(gSettings.gameNumber, *moves);
    RebuildBoard();
}

void clFourRivers::UpdateStatus()
{
    char pane[32];
    FormatString(pane, sizeof pane, " score: %d", i32(board.score));
    SetPuzzlePane(1, pane);
    FormatString(pane, sizeof pane, " matches: %u", board.matchCount);
    SetPuzzlePane(2, pane);
    // Tested first, since an empty board has no matches either and would otherwise count as stuck.
    if (board.IsEmpty())
        FinishVictory();
    else if (board.matchCount == 0)
        ShowStuck(board.CanShuffle() ? 1 : 0, true);
}

i32 clFourRivers::GetScore(u32* second)
{
    if (second)
        *second = board.shuffles;
    return i32(board.score);
}

u32 clFourRivers::HitTile(const clPoint& point) const
{
    if (!tileView)
        return kNone;
    // Counts down from the top layer so that a stacked tile wins over the one beneath it. The test
    // comes before the decrement, so four layers give 3, 2, 1, 0 and the unsigned index never
    // wraps inside the loop.
    for (u32 layer = board.gridLayers; layer-- > 0;) {
        for (u32 column = board.gridColumns; column-- > 0;) {
            for (u32 row = board.gridRows; row-- > 0;) {
                const u8 id = board.grid[layer][column][row];
                clRect rect;
                if (id == kRiversNoTile || !tileView->TileRect(tiles[id], &rect))
                    continue;
                if (RectHolds(rect, point))
                    return id;
            }
        }
    }
    return kNone;
}

void clFourRivers::Select(u32 id, bool selected)
{
    // Lets Unselect pass both picks without looking whether they are set.
    if (id == kNone)
        return;
    // The mark is kept even without a view or for a tile already gone; just the drawing is left
    // out then.
    tiles[id].inverted = selected;
    if (!tileView || !board.OnBoard(id))
        return;
    if (selected)
        tileView->InvertTile(&tiles[id]);
    else
        tileView->ShowFace(&tiles[id]);
}

void clFourRivers::Unselect()
{
    Select(hintFirst, false);
    Select(hintSecond, false);
    hintFirst = hintSecond = kNone;
}

void clFourRivers::RemovePath()
{
    for (clSprite& sprite : pathSprites)
        sprite.Remove();
}

void clFourRivers::MouseDown(const clPoint* point)
{
    if (!point || IsPaused())
        return;
    // A waiting pair is taken first. The click is dropped if that brought an end sheet, and
    // otherwise goes on to pick a tile from the new position.
    if (EndPendingInput())
        return;
    SetPuzzleStatus("");
    const u32 id = HitTile(*point);
    if (id == kNone) {
        ClearSelection();
        return;
    }
    // A click on a marked tile takes the pair when two are shown, and drops the pick when it
    // stands alone.
    if (tiles[id].inverted) {
        if (CanAccept())
            Accept();
        else
            ClearSelection();
        return;
    }
    RemovePath();
    // Both are read before Unselect clears them. A third tile clicked while a pair is shown starts
    // a new pick instead of being matched with the old first tile.
    const u32 first = hintFirst;
    const bool pairShown = CanAccept();
    Unselect();
    if (!pairShown && first != kNone) {
        if (board.CanMatch(first, id)) {
            hintFirst = first;
            hintSecond = id;
            // False means that nothing waits, so the pair is taken at once; otherwise the timer or
            // the next input takes it.
            if (!ShowPathBriefly())
                Accept();
            return;
        }
        // Not a partner: the error sound, and the new tile stands picked alone.
        gAudio.PlayError();
    }
    hintFirst = id;
    Select(id, true);
    gAudio.PlaySelect();
    UpdateMenus();
}

void clFourRivers::ClearSelection()
{
    if (hintFirst == kNone && hintSecond == kNone)
        return;
    RemovePath();
    Unselect();
    gAudio.PlaySelect();
    UpdateMenus();
}

void clFourRivers::ShowPair(u32 first, u32 second)
{
    Unselect();
    hintFirst = first;
    hintSecond = second;
    Select(first, true);
    Select(second, true);
    // Comes after both picks are set, because DrawPath draws nothing without a full pair.
    DrawPath();
    gAudio.PlaySelect();
    UpdateMenus();
}

void clFourRivers::RightMouseDown(const clPoint* point)
{
    if (!point || IsPaused())
        return;
    if (EndPendingInput())
        return;
    SetPuzzleStatus("");
    const u32 id = HitTile(*point);
    if (id == kNone) {
        Hint();
        return;
    }
    u32 partner = 0;
    // Shares hintIndex with Hint: repeated clicks on one tile step through its partners, and the
    // next hint carries on from there.
    if (!board.FindPartner(id, &hintIndex, &partner)) {
        gAudio.PlayError();
        return;
    }
    ShowPair(id, partner);
}

void clFourRivers::Hint()
{
    if (EndPendingInput())
        return;
    if (IsPaused()) {
        gAudio.PlayError();
        return;
    }
    if (board.matchCount == 0) {
        SetPuzzleStatus(" no legal moves available");
        gAudio.PlayError();
        return;
    }
    // The list may have shrunk since the last hint: with the index at 5 and three matches left,
    // match 0 is shown and 1 comes next.
    if (hintIndex >= board.matchCount)
        hintIndex = 0;
    ShowHint(hintIndex++);
}

void clFourRivers::ShowHint(u32 index)
{
    u32 a, b;
    if (index >= board.matchCount || !board.matches[index].GetPair(&a, &b))
        return;
    ShowPair(a, b);
}

void clFourRivers::Accept()
{
    // Stops the timer first, so that it cannot fire later for a pair already taken.
    CancelPendingPair();
    if (!CanAccept())
        return;
    // Positions kept beyond the cursor belong to steps that were undone; the new step replaces
    // those, so they must go before it is pushed.
    board.checkpoints.DropAfter(moves->cursor);
    moves->PushPair(hintFirst, hintSecond);
    // The new step is carried out by the same code as a redo, which keeps both alike in sound,
    // drawing and count.
    RedoMove(moves->StepAt(moves->cursor - 1));
    hintFirst = hintSecond = kNone;
    UpdateMenus();
    // Comes last, with the picks cleared and the menus set, because it may end the game or bring
    // up the stuck sheet.
    UpdateStatus();
}

// The stuck sheet without the shuffle when no arrangement of faces could give a pair: a shuffle
// then would never end.
void clFourRivers::Shuffle()
{
    if (EndPendingInput())
        return;
    if (!moves || board.IsEmpty())
        return;
    board.checkpoints.DropAfter(moves->cursor);
    // Climb mode is tested first, so no shuffle happens there. The board shuffles before the
    // marker is pushed, while the cursor is still the index that marker will take.
    if (gSettings.climbMode || !board.ShuffleSteps(moves->cursor, 1)) {
        gAudio.PlayError();
        if (!gSettings.climbMode)
            ShowStuck(0, true);
        return;
    }
    gAudio.PlayShuffle();
    moves->PushMarker();
    RemovePath();
    SyncTiles();
    if (IsPaused())
        HideTiles();
    else
        BuildBoard();
    UpdateMenus();
    UpdateStatus();
}

void clFourRivers::Options()
{
    clPuzzleOptions sheet(name);
    sheet.Run();
    UpdateMenus();
}

// No loop runs here: input that comes while the path shows first takes the pair (EndPendingInput),
// and a game closed meanwhile takes its timer with it.
bool clFourRivers::ShowPathBriefly()
{
    if (!gSettings.animation)
        return false;
    DrawPath();
    // Made at the first path and used again for later ones.
    if (!pathTimer) {
        pathTimer = std::make_unique<platform::Timer>();
        pathTimer->SetCallback([this] { EndPendingInput(); });
    }
    pairPending = true;
    pathTimer->Start(kPathMilliseconds, false);
    return true;
}

void clFourRivers::CancelPendingPair()
{
    pairPending = false;
    if (pathTimer)
        pathTimer->Stop();
}

bool clFourRivers::EndPendingInput()
{
    if (!pairPending)
        return false;
    // Accept may finish the game or find it stuck. A changed count tells the caller that a sheet
    // came up and its own input should stop.
    const u32 sheets = endSheets;
    Accept();
    return endSheets != sheets;
}

// Without the drawing and without the end the pair may bring: the autosave keeps it.
void clFourRivers::TakePendingMove()
{
    if (!pairPending)
        return;
    CancelPendingPair();
    if (!CanAccept())
        return;
    board.checkpoints.DropAfter(moves->cursor);
    moves->PushPair(hintFirst, hintSecond);
    // Applied to the board directly rather than through RedoMove, which would play the sound and
    // hide the tiles.
    board.ApplyMove(moves->StepAt(moves->cursor - 1));
    hintFirst = hintSecond = kNone;
}

void clFourRivers::DrawPath()
{
    // CanMatch searches the path again just before board.path is read, since counting matches runs
    // the same search for other pairs.
    if (!CanAccept() || !board.CanMatch(hintFirst, hintSecond))
        return;
    // A path with fewer segments than the last would otherwise leave old sprites standing.
    RemovePath();
    const clTileMetrics metrics = gDisplay.Tiles();
    const clRiversPath& path = board.path;
    const double layer = path.layer;
    for (u32 k = 0; k < path.segments && k < 3; ++k) {
        i32 x1 = gDisplay.TileX(path.column[k] + 1, layer) + metrics.width / 2;
        i32 y1 = gDisplay.TileY(path.row[k] + 1, layer) + metrics.height / 2;
        i32 x2 = gDisplay.TileX(path.column[k + 1] + 1, layer) + metrics.width / 2;
        i32 y2 = gDisplay.TileY(path.row[k + 1] + 1, layer) + metrics.height / 2;
        // The ends at the tiles stop a third of a tile short of their centres.
        const auto shorten = [](i32& from, i32 to, i32 size) {
            // Moves along an axis just when the ends differ on it, so a segment stays straight.
            // With tiles 60 wide and centres at 100 and 160, the ends become 120 and 140.
            if (to != from)
                from += (to > from ? 1 : -1) * size / 3;
        };
        if (k == 0) {
            shorten(x1, x2, metrics.width);
            shorten(y1, y2, metrics.height);
        }
        if (k + 1 == path.segments) {
            shorten(x2, x1, metrics.width);
            shorten(y2, y1, metrics.height);
        }
        // Three points on each side give a line six thick: a level segment at 200 reaches from 197
        // to 203.
        const i32 left = std::min(x1, x2) - 3, top = std::min(y1, y2) - 3;
        const i32 right = std::max(x1, x2) + 3, bottom = std::max(y1, y2) + 3;
        // The picture holds the screen's pixels; its size on the field stays in points.
        const i32 ratio = SpritePixelRatio();
        clSprite& sprite = pathSprites[k];
        clImage* image = sprite.NewImage((right - left) * ratio, (bottom - top) * ratio);
        // A segment without an image is passed over and the others are still drawn.
        if (!image)
            continue;
        image->Fill(0xFF0000);
        sprite.PlaceBelow(left, top, i32(layer));
        sprite.Show(image);
    }
}
