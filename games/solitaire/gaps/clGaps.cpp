// The Gaps play field: drawing, animation, the redeal place and the mouse over the family's rules.
#include "games/solitaire/gaps/clGaps.h"

#include "framework/clAudio.h"
#include "framework/clSprite.h"
#include "framework/clSymbols.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"

#include <cstdio>

namespace {

// Shows the Gaps grid and turns mouse and menu actions into steps on it. The grid in Board() is
// the position, and the tile pieces are only a picture of it: after a change PlaceTiles rebuilds
// their records, and then the view is told what to slide. A drag takes its tile out of the grid,
// and PutBack must restore it before a drop is judged. Redeals are steps too, but undoing one
// replays the history instead of reversing it.
constexpr u32 kMoveFrames = 10;
constexpr u32 kRedealFrames = 20;
constexpr u32 kDealFrames = 8;
constexpr u32 kSlideBackFrames = 5;
constexpr u32 kDelay = 8;
constexpr i32 kTileInset = 2;
// DrawMarkers adds the redeal marker before the others, so it has index 0. UpdateScore relies on
// that when it changes the symbol.
constexpr u32 kRedealMarker = 0;

// A compound step counts as a redeal only if it starts from the stock; DoMove and UndoMove choose
// between sliding the whole grid and sliding one tile by this.
bool IsRedeal(const clMoveStep& step)
{
    u32 redeals = 0;
    return step.IsCompound() && step.from.GetStock(&redeals);
}

} // namespace

clGaps::clGaps()
    : clGaps(kGapsVariant.info.key)
{
}

clGaps::clGaps(const char* key)
    : clSolitaire(key)
{
}

clGaps::~clGaps()
{
    dragTile = kNoTile;
}

clMontana::clMontana()
    : clGaps(kMontanaVariant.info.key)
{
}

clSimpleGaps::clSimpleGaps()
    : clGaps(kSimpleGapsVariant.info.key)
{
}

clValetParking::clValetParking()
    : clGaps(kValetParkingVariant.info.key)
{
}

clValetParking::clValetParking(const char* key)
    : clGaps(key)
{
}

clFreeParking::clFreeParking()
    : clValetParking(kFreeParkingVariant.info.key)
{
}

clSlideGaps::clSlideGaps()
    : clGaps(kSlideGapsVariant.info.key)
{
}

clCompulsiveGaps::clCompulsiveGaps()
    : clGaps(kCompulsiveGapsVariant.info.key)
{
}

// Column by column, row by row within a column: the order of redraws, slides and searches.
template <class Visit> void clGaps::ForEachCell(Visit&& visit) const
{
    const clGapsRules& board = Board();
    for (u32 column = 0; column < board.GridColumns(); ++column) {
        for (u32 row = 0; row < board.GridRows(); ++row)
            visit(column, row);
    }
}

// A tile lifted by a drag is not visited, since its cell is empty then. Gaps are passed on too, so
// `visit` has to cope with a cell that has no piece.
void clGaps::ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit)
{
    ForEachCell([&](u32 column, u32 row) { visit(Tile(Board().TileAt(column, row))); });
}

// Tiles, markers and hit tests take their places from here, which keeps them aligned. Column 3,
// row 2 gives 5.0 across and 3.5 down; a cell off the grid leaves the piece where it was.
void clGaps::CellPosition(clTilePiece* tile, u32 column, u32 row) const
{
    if (tile && Board().IsGridCell(column, row))
        tile->SetPosition(column + 2.0, 1.5 * row + 0.5, 0.0);
}

void clGaps::RedealPosition(clTilePiece* tile) const
{
    if (tile)
        tile->SetPosition(0.0, 4.25, 0.0);
}

void clCompulsiveGaps::CellPosition(clTilePiece* tile, u32 column, u32 row) const
{
    // The rows stand in blocks of five, each block ten columns to the right of the last: column 2,
    // row 7 becomes 2 + 10 = 12 across and 1.5 * 2 = 3.0 down.
    if (tile && Board().IsGridCell(column, row))
        tile->SetPosition(column + 10.0 * (row / 5), 1.5 * (row % 5), 0.0);
}

void clCompulsiveGaps::RedealPosition(clTilePiece* tile) const
{
    if (tile)
        tile->SetPosition(9.0, 8.0, 0.0);
}

void clGaps::PlaceTiles()
{
    if (!tiles)
        return;
    const clGapsRules& board = Board();
    // The reset has to come first, as the loop then marks only the tiles the grid holds.
    ResetTileRecords();
    ForEachCell([&](u32 column, u32 row) {
        if (clTilePiece* tile = Tile(board.TileAt(column, row))) {
            tile->present = true;
            CellPosition(tile, column, row);
        }
    });
}

// Uses the view without a test, so callers check `tileView` before calling.
void clGaps::AddRedealMarker()
{
    clTilePiece place;
    RedealPosition(&place);
    tileView->AddMarker(CanAccept() ? kSymbolStock : kSymbolStockUsed, place.column, place.row);
}

void clGaps::DrawMarkers()
{
    if (!tileView)
        return;
    AddRedealMarker();
    for (u32 row = 0; row < Board().GridRows(); ++row) {
        clTilePiece place;
        CellPosition(&place, 0, row);
        tileView->AddMarker(kSymbolEmptyGroup, place.column, place.row);
    }
}

void clCompulsiveGaps::DrawMarkers()
{
    if (!tileView)
        return;
    AddRedealMarker();
    for (u32 row = 0; row < Board().GridRows(); ++row) {
        for (u32 column = 0; column < Board().GridColumns(); ++column) {
            // A scratch piece borrows the tile layout, so a marker sits exactly where a tile in
            // that cell would.
            clTilePiece place;
            CellPosition(&place, column, row);
            tileView->AddMarker(column == 0 ? 1u : u32(kSymbolEmpty), place.column, place.row);
        }
    }
}

void clGaps::BuildBoard()
{
    RedrawTiles();
}

// Every tile slides out of the redeal place to its cell, all on one clock.
void clGaps::AnimateDeal()
{
    if (!BeginRedraw())
        return;
    // This piece belongs to no deck; it only gives the slides a common starting place.
    clTilePiece source;
    source.present = true;
    RedealPosition(&source);
    BeginAnimationGroup();
    ForEachCell([&](u32 column, u32 row) {
        clTilePiece* tile = Tile(Board().TileAt(column, row));
        // This leaves only the visit for one gap, so the animation group is still closed below.
        if (!tile)
            return;
        tileView->ShowTile(tile);
        tileView->SetOrigin(&source, false);
        tileView->MoveFromOrigin(tile, kDealFrames, kDelay);
    });
    EndAnimationGroup();
}

void clGaps::SlideAll(u32 frames)
{
    // Done before the view is tested, so the records match the grid even when there is nothing to
    // draw on.
    PlaceTiles();
    if (!tileView)
        return;
    ForEachCell([&](u32 column, u32 row) {
        if (clTilePiece* tile = Tile(Board().TileAt(column, row)))
            tileView->MoveTile(tile, frames, kDelay);
    });
}

void clGaps::DoMove(const clMoveStep& step)
{
    // The base class goes first because the slides below read the grid as it stands after the
    // step.
    clSolitaire::DoMove(step);
    if (IsRedeal(step)) {
        SlideAll(kRedealFrames);
        return;
    }
    PlaceTiles();
    if (tileView)
        tileView->MoveTile(Tile(u16(step.index)), kMoveFrames, kDelay);
}

void clGaps::UndoMove(const clMoveStep& step)
{
    SetStatusText("");
    // The step does not record where each tile lay before a redeal, so the position is rebuilt
    // from the history. That works only if the cursor already stands before the redeal; otherwise
    // the replay would perform it again.
    if (IsRedeal(step)) {
        ReplayToCursor();
        return;
    }
    Board().UndoMove(step);
    PlaceTiles();
    if (tileView)
        tileView->MoveTile(Tile(u16(step.index)), kMoveFrames, kDelay);
}

void clGaps::ReplayToCursor()
{
    session->Replay();
    // The replay may have entered or left a won position, so this is judged anew before the tiles
    // slide.
    CheckVictory();
    SlideAll(kRedealFrames);
}

u32 clGaps::UpdateScore()
{
    const u32 score = clSolitaire::UpdateScore();
    const clGapsRules& board = Board();
    char text[32];
    // Shows what is left: 3 allowed and 1 used gives 2. Both counts are made signed before the
    // subtraction.
    std::snprintf(
        text, sizeof text, " redeals: %d", int(board.Variant().redealsAllowed) - int(board.redeals));
    ShellServices().SetPaneText(2u, static_cast<const char*>(text));
    // A redeal may use up the last one allowed, and undoing may free it again, so the marker
    // follows the score update.
    if (tileView)
        tileView->SetMarkerSymbol(kRedealMarker, CanAccept() ? kSymbolStock : kSymbolStockUsed);
    return score;
}

void clGaps::AddStatusFields()
{
    ShellServices().AddStatusPane(" redeals: 0");
}

void clGaps::BuildMenus()
{
    clSolitaire::BuildMenus();
    // The items exist only after the base class has built its menus; RemoveMenus goes the other
    // way and shows them again before the base class takes the menus down.
    HideAutoMoveItems(true);
}

void clGaps::RemoveMenus()
{
    HideAutoMoveItems(false);
    clSolitaire::RemoveMenus();
}

void clGaps::Accept()
{
    // When no redeal is open this does nothing and stays silent, unlike a click on the redeal
    // place, which reaches TryRedeal and its error sound.
    if (CanAccept())
        TryRedeal();
}

void clGaps::TryRedeal()
{
    clGapsRules& board = Board();
    const clMoveStep step = clGapsRules::RedealStep(board.redeals);
    if (!board.IsLegal(step)) {
        gAudio.PlayError();
        return;
    }
    gAudio.PlayBlock();
    // A shuffling redeal lays out what every replay of the history lays out: it is applied to
    // the position dealt again from the number and the steps up to the cursor.
    const clGapsVariant::Redeal redeal = board.Variant().redeal;
    if (redeal == clGapsVariant::Redeal::kOneGapPerRow || redeal == clGapsVariant::Redeal::kWithGaps)
        session->Replay();
    DoMove(step);
    // Pushed only after the replay and the move, so the replay above covers the earlier steps and
    // does not already contain this redeal.
    Moves().Push(&step);
    UpdateMenus();
    CheckVictory();
}

bool clGaps::IsInRect(const clPoint& point, const clTilePiece& scratch, i32 inset) const
{
    clRect rect;
    if (!tileView || !tileView->TileRect(scratch, &rect))
        return false;
    // The left and top edges count as inside, the right and bottom do not, so touching cells never
    // both claim a point. With inset 2, a rectangle from 10 to 50 accepts 12 to 47.
    return point.h >= rect.left + inset && point.h < rect.right - inset && point.v >= rect.top + inset
        && point.v < rect.bottom - inset;
}

bool clGaps::IsInCell(const clPoint& point, u32 column, u32 row) const
{
    if (!Board().IsGridCell(column, row))
        return false;
    // The test uses a scratch piece instead of the cell's own tile, so it works for gaps, where
    // drops are aimed.
    clTilePiece scratch;
    scratch.present = true;
    CellPosition(&scratch, column, row);
    return IsInRect(point, scratch, 0);
}

bool clGaps::IsOnRedealPlace(const clPoint& point) const
{
    clTilePiece scratch;
    scratch.present = true;
    RedealPosition(&scratch);
    return IsInRect(point, scratch, 0);
}

clTilePiece* clGaps::HitTest(const clPoint& point, clMove* cell)
{
    const clGapsRules& board = Board();
    // Runs against the order in which ForEachCell visits the cells, so where pieces overlap the
    // one drawn later is found first. `cell` is written only on a hit.
    for (u32 column = board.GridColumns(); column-- > 0;) {
        for (u32 row = board.GridRows(); row-- > 0;) {
            clTilePiece* tile = Tile(board.TileAt(column, row));
            if (tile && IsInRect(point, *tile, kTileInset)) {
                *cell = clGapsRules::CellPlace(column, row);
                return tile;
            }
        }
    }
    return nullptr;
}

// Finds the cell under the point whether it is a gap or taken, and leaves legality to MouseUp.
// There is no inset here, so a drop near an edge still counts.
bool clGaps::FindDropCell(const clPoint& point, clMove* cell) const
{
    const clGapsRules& board = Board();
    for (u32 column = 0; column < board.GridColumns(); ++column) {
        for (u32 row = 0; row < board.GridRows(); ++row) {
            if (IsInCell(point, column, row)) {
                *cell = clGapsRules::CellPlace(column, row);
                return true;
            }
        }
    }
    return false;
}

// Ends the lifted state and does nothing to the grid if no tile is out. It reads `dragTile` and
// `dragOrigin`, so it must run before either is overwritten.
void clGaps::PutBack()
{
    u32 column = 0, row = 0, level = 0;
    if (lifted && dragTile != kNoTile && dragOrigin.GetCell(&column, &row, &level) && Board().IsGridCell(column, row))
        Board().grid[column][row] = dragTile;
    lifted = false;
}

void clGaps::MouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    lastPoint = *point;
    // An earlier drag may not have been released. Its tile has to return before HitTest changes
    // `dragOrigin`, or it would be lost from the grid.
    PutBack();
    clTilePiece* picked = HitTest(*point, &dragOrigin);
    dragTile = picked ? u16(picked->number) : kNoTile;
    if (picked) {
        if (tileView)
            tileView->BeginDrag(picked);
        // Lifts the tile at once, so a press without movement goes through the same path as a
        // drag.
        MouseDragged(point);
        return;
    }
    if (IsOnRedealPlace(*point))
        TryRedeal();
}

void clGaps::MouseDragged(const clPoint* point)
{
    if (dragTile == kNoTile || !point)
        return;
    // The cell is emptied once per drag. Until PutBack the grid is one tile short, so moves must
    // not be judged on it.
    if (!lifted) {
        u32 column = 0, row = 0, level = 0;
        if (dragOrigin.GetCell(&column, &row, &level) && Board().IsGridCell(column, row))
            Board().grid[column][row] = kNoTile;
        lifted = true;
    }
    if (tileView)
        tileView->DragTo(point->h, point->v);
}

void clGaps::MouseUp(const clPoint* point)
{
    if (dragTile == kNoTile || !point)
        return;
    // IsLegal and the gap search need the tile back at its source, so this comes before both.
    PutBack();
    u16 tile = kNoTile;
    EndTileDrag(point, &tile);
    clMove cell;
    if (!FindDropCell(*point, &cell)) {
        // A drop outside the grid counts as a click on the tile where it was pressed: it goes to a
        // gap if FindGapFor finds one, and otherwise slides back with the error sound.
        RightMouseDown(&lastPoint);
        return;
    }
    clMoveStep step;
    step.SetMove(tile, &dragOrigin, &cell);
    // TrySameRow gets the step by address, so the step committed may differ from the one aimed at.
    // A plain click ends on the tile's own cell, and if both tests refuse it, the click move below
    // takes over.
    if (!Board().IsLegal(step) && !Board().TrySameRow(&step)) {
        RightMouseDown(&lastPoint);
        return;
    }
    CommitStep(step, false);
}

void clGaps::RightMouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    clMove cell;
    clTilePiece* tile = HitTest(*point, &cell);
    if (!tile)
        return;
    clMoveStep step;
    if (Board().FindGapFor(&step, tile->number, cell)) {
        CommitStep(step, false);
        return;
    }
    gAudio.PlayError();
    // No step was made, so the records are rebuilt from the unchanged grid and a dragged tile
    // slides home from where it was let go.
    PlaceTiles();
    if (tileView)
        tileView->MoveTile(tile, kSlideBackFrames, kDelay);
}
