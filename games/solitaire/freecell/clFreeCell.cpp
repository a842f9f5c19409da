// The FreeCell play field: drawing, animation and the mouse over the family's rules.
#include "games/solitaire/freecell/clFreeCell.h"

#include "framework/clAudio.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"

// Shows the position held by the rules as tile pieces and turns mouse input into steps for them.
// One walk over the places feeds full redraws, the tile records and the deal. A step collects its
// travelling tiles, goes through the base class, and then the records take the new position before
// the tiles are moved there. A drag takes its tiles out of the rules until the drop or the next
// press, when PutBack must restore them before anything is judged. The rotation belongs to no
// single object, so its state carries over from game to game.
clRotation clFreeCell::nextColumn;

namespace {

constexpr u32 kMoveFrames = 10;
constexpr u32 kSlideFrames = 5;
constexpr u32 kDelay = 8;

} // namespace

clFreeCell::clFreeCell()
    : clFreeCell(kFreeCellVariant.info.key)
{
}

clFreeCell::clFreeCell(const char* key)
    : clSolitaire(key)
{
}

clLongFreeCell::clLongFreeCell()
    : clFreeCell(kLongFreeCellVariant.info.key)
{
}

// Free cells, foundations level by level, then the tableau level by level, columns and rows from
// the top: the order of every full redraw.
template <class Visit> void clFreeCell::ForEachPlacedTile(Visit&& visit)
{
    // Empty places are visited too, so a callback has to expect places without a tile.
    const clFreeCellRules& board = Board();
    for (u32 cell = 0; cell < clFreeCellRules::kCells; ++cell)
        visit(clFreeCellRules::CellPlace(cell));
    // The level is the outer loop, so a tile on a higher level comes after those it may cover.
    for (u32 level = 0; level < clFreeCellRules::kLevels; ++level) {
        for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile)
            visit(clFreeCellRules::FoundationPlace(pile, level));
    }
    for (u32 level = 0; level < clFreeCellRules::kLevels; ++level) {
        for (u32 column = 0; column < clFreeCellRules::kColumns; ++column) {
            for (u32 row = 0; row < board.Rows(); ++row)
                visit(clFreeCellRules::TableauPlace(column, row, level));
        }
    }
}

void clFreeCell::ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit)
{
    ForEachPlacedTile([&](const clMove& place) { visit(Tile(Board().TileAt(place))); });
}

void clFreeCell::PlaceTiles()
{
    if (!tiles)
        return;
    ResetTileRecords();
    ForEachPlacedTile([this](const clMove& place) {
        clTilePiece* tile = Tile(Board().TileAt(place));
        double column = 0, row = 0, layer = 0;
        if (tile && clFreeCellRules::BoardPosition(place, &column, &row, &layer)) {
            tile->present = true;
            tile->SetPosition(column, row, layer);
        }
    });
}

void clFreeCell::DrawMarkers()
{
    if (!tileView)
        return;
    for (u32 column = 0; column < clFreeCellRules::kColumns; ++column)
        tileView->AddMarker(0, column + 2.0, 3.0);
    // Cells are two rows apart: cell 0 sits at row 3.5 and cell 3 at 3.5 + 2.0 * 3 = 9.5, where
    // AnimateDeal starts its tiles.
    for (u32 cell = 0; cell < clFreeCellRules::kCells; ++cell)
        tileView->AddMarker(0, 0.0, 3.5 + 2.0 * cell);
    const clFreeCellRules& board = Board();
    // Each pile gets a marker at its level 0 place, but the symbol goes by group: dividing by the
    // group size gives one index for all piles of a group.
    for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
        double column = 0, row = 0, layer = 0;
        clFreeCellRules::BoardPosition(clFreeCellRules::FoundationPlace(pile, 0), &column, &row, &layer);
        const u32 symbol
            = GroupMarkerSymbol(board.foundations, board.faces.data(), pile / clFoundationGroups::kGroupSize);
        tileView->AddMarker(symbol, column, row);
    }
}

void clFreeCell::BuildBoard()
{
    RedrawTiles();
}

// Tiles fly from the bottom free cell to their places: the foundations, the tableau, the cells.
void clFreeCell::AnimateDeal()
{
    if (!BeginRedraw())
        return;
    // This piece is no tile of the game; it only lends its position as the origin of each flight.
    clTilePiece source;
    source.present = true;
    source.SetPosition(0.0, 9.5, 0.0);
    // Each call walks all places again and keeps one kind, so the flights follow the order of the
    // calls and not that of ForEachPlacedTile, which has the cells first.
    const auto fly = [&](u32 kind, u32 frames) {
        ForEachPlacedTile([&](const clMove& place) {
            clTilePiece* tile = Tile(Board().TileAt(place));
            if (!tile || place.kind != kind)
                return;
            tileView->ShowTile(tile);
            tileView->SetOrigin(&source, false);
            tileView->MoveFromOrigin(tile, frames, kDelay);
        });
    };
    fly(clMove::kFoundation, 8);
    fly(clMove::kCell, 4);
    fly(clMove::kFreeCell, 8);
}

void clFreeCell::AnimateTiles(const std::vector<u16>& travelling, u32 frames)
{
    // The records take their new positions before the view moves anything, and they are updated
    // even when there is no view.
    PlaceTiles();
    if (!tileView)
        return;
    for (u16 tile : travelling)
        tileView->MoveTile(Tile(tile), frames, kDelay);
}

void clFreeCell::DoMove(const clMoveStep& step)
{
    // The list has to be read before the step is applied, because afterwards step.from no longer
    // holds the tiles.
    const std::vector<u16> travelling = Mouse().DraggedTiles(step.from);
    clSolitaire::DoMove(step);
    AnimateTiles(travelling, kMoveFrames);
}

void clFreeCell::UndoMove(const clMoveStep& step)
{
    // Before an undo the tiles lie at step.to, so they are collected there.
    const std::vector<u16> travelling = Mouse().DraggedTiles(step.to);
    clSolitaire::UndoMove(step);
    AnimateTiles(travelling, kMoveFrames);
}

clFreeCellMouse clFreeCell::Mouse()
{
    // A place that BoardPosition rejects gives false before a rectangle is asked for, and so is
    // never hit.
    return clFreeCellMouse(Board(), [this](const clMove& place, clRect* rect) {
        double column = 0, row = 0, layer = 0;
        return clFreeCellRules::BoardPosition(place, &column, &row, &layer)
            && TileRectAt(column, row, layer, rect);
    });
}

void clFreeCell::Options()
{
    RunOptions(true);
}

// FreeCell has nothing to accept: the menu item goes, as in Klondike.
void clFreeCell::BuildMenus()
{
    clSolitaire::BuildMenus();
    HideAcceptItem(true);
}

void clFreeCell::RemoveMenus()
{
    HideAcceptItem(false);
    clSolitaire::RemoveMenus();
}

void clFreeCell::AutoPlay()
{
    FlipAutoPlay();
}

void clFreeCell::PutBack()
{
    // Callers need not know whether a drag got as far as lifting its tiles. dragTile is left as it
    // is.
    if (!lifted)
        return;
    PutBackDraggedTiles(Board(), dragOrigin, carried);
    carried.clear();
    ShowTiles();
    lifted = false;
}

void clFreeCell::MouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    lastPoint = *point;
    if (dragTile != kNoTile) {
        PutBack();
        dragTile = kNoTile;
    }
    clMove place;
    const u16 tile = Mouse().HitTest(*point, &place);
    if (tile == kNoTile)
        return;
    if (!Board().CanPick(place)) {
        gAudio.PlayError();
        return;
    }
    dragTile = tile;
    dragOrigin = place;
    // The dragged tiles are listed while the rules still hold them; the MouseDragged call that
    // follows lifts them at once, even if the mouse has not moved.
    BeginTileDrag(tile, Mouse().DraggedTiles(place), place.kind == clMove::kCell);
    MouseDragged(point);
}

void clFreeCell::MouseDragged(const clPoint* point)
{
    if (dragTile == kNoTile || !point)
        return;
    SetStatusText("");
    // Only the first call of a drag lifts. A second lift would find the origin empty and replace
    // carried with an empty list, leaving PutBack nothing to restore.
    if (!lifted) {
        lifted = true;
        carried = LiftDraggedTiles(Board(), dragOrigin);
        ShowTiles();
    }
    if (tileView)
        tileView->DragTo(point->h, point->v);
}

void clFreeCell::MouseUp(const clPoint* point)
{
    u16 tile = kNoTile;
    if (!EndTileDrag(point, &tile))
        return;
    // The hooks check the step against the rules, which must hold the tile at dragOrigin again by
    // then. The drop search therefore also sees the dragged tiles in their old places.
    PutBack();
    clMove to;
    const bool aimed = Mouse().FindDropTarget(*point, &to);
    CommitDrop(FreeCellMouseHooks(Board(), nextColumn), tile, dragOrigin, aimed ? &to : nullptr, true);
}

void clFreeCell::RightMouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    clMove place;
    const u16 tile = Mouse().HitTest(*point, &place);
    // Only kSlideBack leaves work here: the tiles slide to their places in half the frames of a
    // move, 5 against 10.
    if (CommitClick(FreeCellMouseHooks(Board(), nextColumn), tile, place, true) != clClickResult::kSlideBack)
        return;
    PlaceTiles();
    if (!tileView)
        return;
    if (place == dragOrigin && place.kind == clMove::kCell) {
        for (u16 t : Mouse().DraggedTiles(place))
            tileView->MoveTile(Tile(t), kSlideFrames, kDelay);
    } else {
        tileView->MoveTile(Tile(tile), kSlideFrames, kDelay);
    }
}
