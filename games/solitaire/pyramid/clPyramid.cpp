// The Pyramid play field: drawing, animation, menus and the mouse over the family's rules.
#include "games/solitaire/pyramid/clPyramid.h"

#include "framework/clAudio.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "library/ui/clMenu.h"
#include "shell/clSettings.h"

#include <cstdio>

namespace {

constexpr u32 kMoveFrames = 10;
constexpr u32 kSlideFrames = 5;
constexpr u32 kDealFrames = 8;
constexpr u32 kDelay = 8;
constexpr u32 kOpenSymbol = 0;
constexpr u32 kStockSymbol = 15;
// The top, which stands out, and the tile it stands on.
constexpr u32 kDrawnStock = 2;

} // namespace

clPyramid::clPyramid()
    : clPyramid(kPyramidVariant.info.key)
{
}

clPyramid::clPyramid(const char* key)
    : clSolitaire(key)
{
}

clPyramidComplete::clPyramidComplete()
    : clPyramid(kPyramidCompleteVariant.info.key)
{
}

clContinuousPyramid::clContinuousPyramid()
    : clPyramid(kContinuousPyramidVariant.info.key)
{
}

clEasyPyramid::clEasyPyramid()
    : clPyramid(kEasyPyramidVariant.info.key)
{
}

template <class Visit> void clPyramid::ForEachPlacedTile(Visit&& visit)
{
    const clPyramidRules& board = Board();
    for (u32 entry = 0; entry < board.StockCount(); ++entry) {
        clMove place;
        place.SetStock(entry);
        visit(place);
    }
    for (u32 level = 0; level < clPyramidRules::kLevels; ++level) {
        for (u32 column = 0; column < clPyramidRules::kGrid; ++column) {
            for (u32 row = 0; row < clPyramidRules::kGrid; ++row) {
                if (board.PyramidAt(column, row, level) != kNoTile)
                    visit(clPyramidRules::PyramidPlace(column, row, level));
            }
        }
    }
    for (u32 hand = 0; hand < clPyramidRules::kHand; ++hand) {
        if (board.HandAt(hand) != kNoTile)
            visit(clPyramidRules::HandPlace(hand));
    }
}

void clPyramid::ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit)
{
    ForEachPlacedTile([&](const clMove& place) {
        if (!IsBuried(place))
            visit(Tile(Board().TileAt(place)));
    });
}

bool clPyramid::IsBuried(const clMove& place)
{
    u32 entry = 0;
    return place.GetStock(&entry) && entry + kDrawnStock < Board().StockCount();
}

void clPyramid::PlaceTiles()
{
    if (!tiles)
        return;
    const clPyramidRules& board = Board();
    ResetTileRecords();
    ForEachPlacedTile([&](const clMove& place) {
        clTilePiece* tile = Tile(board.TileAt(place));
        double column = 0, row = 0, layer = 0;
        if (!tile || !board.BoardPosition(place, &column, &row, &layer))
            return;
        u32 c = 0, r = 0, l = 0;
        tile->present = true;
        tile->faceDown
            = place.kind == clMove::kStock || (place.GetCell(&c, &r, &l) && board.IsClosed(c, r, l));
        tile->SetPosition(column, row, layer);
    });
}

clPyramidMouse clPyramid::Mouse()
{
    return clPyramidMouse(Board(), [this](const clMove& place, clRect* rect) {
        double column = 0, row = 0, layer = 0;
        return Board().BoardPosition(place, &column, &row, &layer) && TileRectAt(column, row, layer, rect);
    });
}

void clPyramid::BuildMenus()
{
    clSolitaire::BuildMenus();
    // Kept off, so that the base's menu updates leave the item unchecked.
    gSettings.autoPlay = false;
    // The family plays no automatic moves and accepts nothing.
    HideAcceptItem(true);
    HideAutoMoveItems(true);
    clMenu preferences;
    if (preferences.Initialize("Preferences"))
        preferences.Check("AutoPlay", false);
    UpdateMenus();
}

void clPyramid::RemoveMenus()
{
    HideAcceptItem(false);
    HideAutoMoveItems(false);
    clSolitaire::RemoveMenus();
}

void clPyramid::AddStatusFields()
{
    ShellServices().AddStatusPane(" stock: 000");
}

u32 clPyramid::UpdateScore()
{
    const u32 score = clSolitaire::UpdateScore();
    const clPyramidRules& board = Board();
    if (tileView) {
        for (u32 column = 0; column < clPyramidRules::kGrid; ++column) {
            for (u32 row = 0; row < clPyramidRules::kGrid; ++row) {
                const u32 marker = column * clPyramidRules::kGrid + row;
                if (board.IsOpen(column, row))
                    tileView->ShowMarker(marker);
                else
                    tileView->HideMarker(marker);
            }
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, " stock: %u", board.StockCount());
    ShellServices().SetPaneText(2, text);
    return score;
}

// The markers show where the next bottom tile may go.
void clPyramid::DrawMarkers()
{
    if (!tileView)
        return;
    for (u32 column = 0; column < clPyramidRules::kGrid; ++column) {
        for (u32 row = 0; row < clPyramidRules::kGrid; ++row) {
            tileView->AddMarker(kOpenSymbol, column + 5.0, row);
            if (!Board().IsOpen(column, row))
                tileView->HideMarker(column * clPyramidRules::kGrid + row);
        }
    }
    tileView->AddMarker(kStockSymbol, 0.0, 4.0);
}

void clPyramid::BuildBoard()
{
    RedrawTiles();
}

void clPyramid::ShowStockTop()
{
    const clPyramidRules& board = Board();
    const u32 count = board.StockCount();
    for (u32 entry = count > kDrawnStock ? count - kDrawnStock : 0; entry < count; ++entry) {
        if (clTilePiece* tile = Tile(board.StockAt(entry)); tile && !tile->shown)
            tileView->ShowTile(tile);
    }
}

void clPyramid::HideBuriedStock()
{
    const clPyramidRules& board = Board();
    const u32 count = board.StockCount();
    for (u32 entry = 0; entry + kDrawnStock < count; ++entry)
        tileView->HideTile(Tile(board.StockAt(entry)));
}

// The stock is laid, then the pyramid and the hand fly in from its top.
void clPyramid::AnimateDeal()
{
    if (!BeginRedraw())
        return;
    clTilePiece source;
    source.present = true;
    source.SetPosition(0.0, 4.0, 1.0);
    ForEachPlacedTile([&](const clMove& place) {
        if (IsBuried(place))
            return;
        clTilePiece* tile = Tile(Board().TileAt(place));
        tileView->ShowTile(tile);
        if (place.kind == clMove::kStock)
            return;
        tileView->SetOrigin(&source, false);
        tileView->MoveFromOrigin(tile, kDealFrames, kDelay);
    });
}

void clPyramid::SlideTiles(const std::vector<u16>& travelling)
{
    PlaceTiles();
    if (!tileView)
        return;
    // The tile a move uncovers is drawn before the top slides off it; one an undo buries goes
    // once the tiles returning over it have arrived.
    ShowStockTop();
    // The hand tiles that stay in their places show a new face at most: they are not moved on the
    // spot, which would draw them again in every frame of the others' moves.
    for (u16 tile : travelling) {
        if (clTilePiece* piece = Tile(tile); piece && piece->present) {
            tileView->ShowFace(piece);
            if (tileView->IsDisplaced(piece))
                tileView->MoveTile(piece, kMoveFrames, kDelay);
        }
    }
    tileView->WaitForMoves();
    HideBuriedStock();
    ShowTiles();
}

// The placed tile, then the hand with the refill from the stock, then the stock's new top.
void clPyramid::DoMove(const clMoveStep& step)
{
    const u16 placed = Board().TileAt(step.from);
    clSolitaire::DoMove(step);
    std::vector<u16> travelling { placed };
    for (u32 hand = 0; hand < clPyramidRules::kHand; ++hand)
        travelling.push_back(Board().HandAt(hand));
    if (Board().StockCount() > 0)
        travelling.push_back(Board().StockAt(Board().StockCount() - 1));
    SlideTiles(travelling);
}

// The refill back onto the stock over the former top, and the placed tile back to the hand.
void clPyramid::UndoMove(const clMoveStep& step)
{
    const u16 refill = Board().TileAt(step.from);
    const u16 placed = Board().TileAt(step.to);
    clSolitaire::UndoMove(step);
    std::vector<u16> travelling { refill };
    const u32 count = Board().StockCount();
    if (count >= 2)
        travelling.push_back(Board().StockAt(count - 2));
    travelling.push_back(placed);
    SlideTiles(travelling);
}

void clPyramid::MouseDown(const clPoint* point)
{
    if (!point)
        return;
    lastPoint = *point;
    dragTile = kNoTile;
    clMove place;
    const u16 tile = Mouse().HitTest(*point, &place);
    if (tile == kNoTile)
        return;
    if (place.kind != clMove::kFreeCell) {
        gAudio.PlayError();
        return;
    }
    dragTile = tile;
    dragOrigin = place;
    if (tileView)
        tileView->BeginDrag(Tile(tile));
    MouseDragged(point);
}

// The dragged tile keeps its hand place in the rules, so that a command arriving during the drag
// (an undo, a hint) sees the whole position; only its picture travels.
void clPyramid::MouseDragged(const clPoint* point)
{
    if (dragTile == kNoTile || !point)
        return;
    if (tileView)
        tileView->DragTo(point->h, point->v);
}

void clPyramid::MouseUp(const clPoint* point)
{
    u16 tile = kNoTile;
    if (!EndTileDrag(point, &tile))
        return;
    clMove to;
    const bool aimed = Mouse().FindDropTarget(*point, &to);
    CommitDrop(PyramidMouseHooks(Board()), tile, dragOrigin, aimed ? &to : nullptr, false);
}

void clPyramid::RightMouseDown(const clPoint* point)
{
    if (!point)
        return;
    clMove place;
    const u16 tile = Mouse().HitTest(*point, &place);
    if (CommitClick(PyramidMouseHooks(Board()), tile, place, false) != clClickResult::kSlideBack)
        return;
    PlaceTiles();
    if (tileView)
        tileView->MoveTile(Tile(tile), kSlideFrames, kDelay);
}
