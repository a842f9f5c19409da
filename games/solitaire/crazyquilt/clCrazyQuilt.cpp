// The Crazy Quilt play field: drawing, animation and the mouse over the family's rules.
#include "games/solitaire/crazyquilt/clCrazyQuilt.h"

#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"

namespace {

// Turns clicks, drags and commands into steps over the rules behind Board() and shows the outcome
// on the tile records and their sprites. DoMove and UndoMove note how each tile looks, let the
// base class handle the step, then have PlaceTiles rewrite the records and animate the difference.
// A drag takes its tile out of the rules' position for as long as it lasts, so Lift and PutBack
// must pair up before a drop is judged. ShowWasteTop ends each deal animation and change, because
// the drawing before it makes buried waste tiles visible.
constexpr u32 kMoveFrames = 10;
// The whole waste travels in a redeal, so each tile moves quickly; back again quicker still.
constexpr u32 kRedealFrames = 3;
constexpr u32 kUndoRedealFrames = 2;
constexpr u32 kSlideFrames = 5;
constexpr u32 kDelay = 8;
constexpr i32 kTileInset = 2;

// Bits of a tile record's look that a change of place can alter.
constexpr u8 kPresent = 1;
constexpr u8 kFaceDown = 2;
constexpr u8 kTurned = 4;

using Quilt = clCrazyQuiltRules;

// The direction alone identifies a redeal: IsLegal accepts no other step from the waste to the
// stock.
bool IsRedeal(const clMoveStep& step)
{
    return step.from.kind == clMove::kWaste && step.to.kind == clMove::kStock;
}

} // namespace

clCrazyQuilt::clCrazyQuilt()
    : clCrazyQuilt(kCrazyQuiltVariant.info.key)
{
}

// The four games share this class and differ here only in the key; what varies in play comes from
// the rules' variant.
clCrazyQuilt::clCrazyQuilt(const char* key)
    : clSolitaire(key)
{
}

clIndianCarpet::clIndianCarpet()
    : clCrazyQuilt(kIndianCarpetVariant.info.key)
{
}

clJapaneseRug::clJapaneseRug()
    : clCrazyQuilt(kJapaneseRugVariant.info.key)
{
}

clCarPark::clCarPark()
    : clCrazyQuilt(kCarParkVariant.info.key)
{
}

// The stock, the waste, the foundations level by level, then the quilt row by row: the order of
// every full redraw.
template <class Visit> void clCrazyQuilt::ForEachPlacedTile(Visit&& visit)
{
    // Foundations go level by level so that a lower tile is visited before the one lying over it.
    // Empty places are visited too, so a visitor must cope with TileAt answering kNoTile.
    const Quilt& board = Board();
    for (u32 entry = 0; entry < board.piles.StockCount(); ++entry)
        visit(Quilt::StockPlace(entry));
    for (u32 entry = 0; entry < board.piles.WasteCount(); ++entry)
        visit(Quilt::WastePlace(entry));
    for (u32 level = 0; level < Quilt::kLevels; ++level) {
        for (u32 pile = 0; pile < Quilt::kPiles; ++pile)
            visit(Quilt::FoundationPlace(pile, level));
    }
    for (u32 row = 0; row < Quilt::kQuiltSize; ++row) {
        for (u32 column = 0; column < Quilt::kQuiltSize; ++column)
            visit(Quilt::QuiltPlace(column, row));
    }
}

void clCrazyQuilt::ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit)
{
    ForEachPlacedTile([&](const clMove& place) { visit(Tile(Board().TileAt(place))); });
}

void clCrazyQuilt::PlaceTiles()
{
    if (!tiles)
        return;
    // The loop below touches only tiles that lie on some place, and a tile lifted by a drag lies
    // on none, so the records are reset first.
    ResetTileRecords();
    ForEachPlacedTile([this](const clMove& place) {
        clTilePiece* tile = Tile(Board().TileAt(place));
        double column = 0, row = 0, layer = 0;
        if (!tile || !Board().BoardPosition(place, &column, &row, &layer))
            return;
        u32 a = 0, b = 0, c = 0;
        tile->present = true;
        tile->faceDown = place.kind == clMove::kStock;
        // Only quilt cells can be turned. GetCell comes first because a and b mean a column and a
        // row only when it succeeds.
        tile->rotated = place.GetCell(&a, &b, &c) && Quilt::IsTurnedPlace(a, b);
        tile->SetPosition(column, row, layer);
    });
}

std::array<u8, clCrazyQuiltRules::kTiles> clCrazyQuilt::FaceStates() const
{
    std::array<u8, Quilt::kTiles> states {};
    for (u32 i = 0; tiles && i < info.tileCount && i < Quilt::kTiles; ++i) {
        const clTilePiece& tile = tiles[i];
        // A stock tile gives kPresent | kFaceDown = 3 and the same tile on the waste gives 1;
        // ShowChange redraws the face because the two differ.
        states[i] = u8((tile.present ? kPresent : 0) | (tile.faceDown ? kFaceDown : 0) | (tile.rotated ? kTurned : 0));
    }
    return states;
}

void clCrazyQuilt::DrawMarkers()
{
    if (!tileView)
        return;
    const Quilt& board = Board();
    // UpdateScore later renews the stock marker by index 0, so it has to be added before the
    // others.
    tileView->AddMarker(board.StockMarkerSymbol(), 0.5, 0.5);
    tileView->AddMarker(0, 2.0, 0.5);
    if (!board.Variant().foundationMarks)
        return;
    for (u32 pile = 0; pile < Quilt::kPiles; ++pile) {
        double column = 0, row = 0, layer = 0;
        board.BoardPosition(Quilt::FoundationPlace(pile, 0), &column, &row, &layer);
        // A symbol file without the suit marks still shows the end the foundation starts from.
        const u32 mark = Quilt::FoundationMarkSymbol(pile);
        tileView->AddMarker(gDisplay.SymbolPicture(mark) ? mark
                : Quilt::BuildsDown(pile)                ? 9
                                                         : 1,
            column, row);
    }
}

void clCrazyQuilt::BuildBoard()
{
    if (RedrawTiles())
        ShowWasteTop();
}

// Tiles fly from the waste's place: the foundations, the quilt, then the stock.
void clCrazyQuilt::AnimateDeal()
{
    if (!BeginRedraw())
        return;
    // This tile belongs to no record of the game; it only gives every flight its starting point on
    // the waste.
    clTilePiece source;
    source.present = true;
    source.SetPosition(2.0, 0.5, 0.0);
    const auto fly = [&](const clMove& place, u32 frames) {
        clTilePiece* tile = Tile(Board().TileAt(place));
        // After a fresh deal the upper foundation levels are empty, and level 0 as well when the
        // bases are not dealt, so those places have nothing to fly.
        if (!tile)
            return;
        tileView->ShowTile(tile);
        tileView->SetOrigin(&source, false);
        tileView->MoveFromOrigin(tile, frames, kDelay);
    };
    // Waste tiles already lie where the flights start, so they are shown without one.
    for (u32 entry = 0; entry < Board().piles.WasteCount(); ++entry)
        tileView->ShowTile(Tile(Board().piles.WasteAt(entry)));
    for (u32 level = 0; level < Quilt::kLevels; ++level) {
        for (u32 pile = 0; pile < Quilt::kPiles; ++pile)
            fly(Quilt::FoundationPlace(pile, level), 8);
    }
    for (u32 row = 0; row < Quilt::kQuiltSize; ++row) {
        for (u32 column = 0; column < Quilt::kQuiltSize; ++column)
            fly(Quilt::QuiltPlace(column, row), 4);
    }
    for (u32 entry = 0; entry < Board().piles.StockCount(); ++entry)
        fly(Quilt::StockPlace(entry), 2);
    ShowWasteTop();
}

void clCrazyQuilt::ShowWasteTop()
{
    if (!tileView)
        return;
    const clStockWaste& piles = Board().piles;
    for (u32 entry = 0; entry < piles.WasteCount(); ++entry) {
        clTilePiece* tile = Tile(piles.WasteAt(entry));
        if (!tile || !tile->shown)
            continue;
        // With five waste tiles, entries 3 and 4 stay visible and 0 to 2 are hidden. The second
        // one has to be there already when the top tile is dragged away.
        if (piles.IsWasteShown(entry))
            tile->sprite.SetVisible();
        else
            tile->sprite.SetInvisible();
    }
}

void clCrazyQuilt::ShowChange(const std::array<u8, clCrazyQuiltRules::kTiles>& before, u32 frames)
{
    // The records get their new positions while the sprites still stand at the old ones;
    // IsDisplaced below finds the tiles that have to travel from that difference.
    PlaceTiles();
    if (!tileView)
        return;
    const std::array<u8, Quilt::kTiles> after = FaceStates();
    bool toWaste = false;
    for (u32 i = 0; i < info.tileCount && i < Quilt::kTiles; ++i) {
        clTilePiece& tile = tiles[i];
        if (!tile.present || !tile.shown)
            continue;
        // Waste tiles hidden until now must be seen while they travel in a redeal; ShowWasteTop
        // hides again whatever ends up buried.
        tile.sprite.SetVisible();
        if (after[i] != before[i])
            tileView->ShowFace(&tile);
        if (tileView->IsDisplaced(&tile)) {
            // Comparing doubles exactly works here because BoardPosition gives every waste tile
            // these same two constants.
            toWaste = toWaste || (tile.column == 2.0 && tile.row == 0.5);
            tileView->MoveTile(&tile, frames, kDelay);
        }
    }
    // A tile arriving on the waste buries another one. Without the wait, ShowWasteTop would hide
    // that one while the new tile is still in flight.
    if (toWaste)
        tileView->WaitForMoves();
    ShowWasteTop();
}

void clCrazyQuilt::DoMove(const clMoveStep& step)
{
    // The looks must be noted before ShowChange runs, since its PlaceTiles overwrites the records
    // they are read from.
    const std::array<u8, Quilt::kTiles> before = FaceStates();
    clSolitaire::DoMove(step);
    ShowChange(before, IsRedeal(step) ? kRedealFrames : kMoveFrames);
}

void clCrazyQuilt::UndoMove(const clMoveStep& step)
{
    const std::array<u8, Quilt::kTiles> before = FaceStates();
    clSolitaire::UndoMove(step);
    ShowChange(before, IsRedeal(step) ? kUndoRedealFrames : kMoveFrames);
}

void clCrazyQuilt::BuildMenus()
{
    clSolitaire::BuildMenus();
    HideAutoMoveItems(true);
}

// The menus are shared by every solitaire game: the next one finds them as they were.
void clCrazyQuilt::RemoveMenus()
{
    HideAutoMoveItems(false);
    clSolitaire::RemoveMenus();
}

void clCrazyQuilt::AddStatusFields()
{
    // The order matters: these become panes 2, 3 and 4, the numbers UpdateScore passes to
    // PaneText, where 1 is the score.
    clShellServices& shell = ShellServices();
    shell.AddStatusPane(" stock: 000");
    shell.AddStatusPane(" waste: 000");
    shell.AddStatusPane(" no redeals");
}

u32 clCrazyQuilt::UpdateScore()
{
    const u32 score = clSolitaire::UpdateScore();
    for (u32 pane = 2; pane <= 4; ++pane)
        ShellServices().SetPaneText(pane, Board().PaneText(pane).c_str());
    if (tileView)
        tileView->SetMarkerSymbol(0, Board().StockMarkerSymbol());
    return score;
}

// The common end of DealOne and Redeal, whose step comes from BuildStockMove and needs no further
// check. The position changes before ShowTiles draws it, and the step is in the history before the
// menus are updated.
void clCrazyQuilt::PlayStockStep(const clMoveStep& step)
{
    DoMove(step);
    ShowTiles();
    Moves().Push(&step);
    UpdateMenus();
    CheckVictory();
}

void clCrazyQuilt::DealOne()
{
    clMoveStep step;
    // BuildStockMove offers a redeal once the stock is empty, so the count is tested first to keep
    // this command to deals alone.
    if (Board().piles.StockCount() == 0 || !Board().BuildStockMove(&step)) {
        gAudio.PlayError();
        return;
    }
    gAudio.PlayTile();
    PlayStockStep(step);
}

void clCrazyQuilt::Redeal()
{
    clMoveStep step;
    // The reverse of the test in DealOne. BuildStockMove also fails when the waste is empty or no
    // redeal is left, and both end in the error sound.
    if (Board().piles.StockCount() > 0 || !Board().BuildStockMove(&step)) {
        gAudio.PlayError();
        return;
    }
    gAudio.PlayBlock();
    PlayStockStep(step);
}

void clCrazyQuilt::Accept()
{
    if (paused || !CanAccept())
        return;
    if (Board().piles.StockCount() == 0)
        Redeal();
    else
        DealOne();
}

bool clCrazyQuilt::PlaceRect(const clMove& place, clRect* rect) const
{
    double column = 0, row = 0, layer = 0;
    if (!tileView || !Board().BoardPosition(place, &column, &row, &layer))
        return false;
    u32 a = 0, b = 0, c = 0;
    // A scratch record carries the position and turn of the place, so the rectangle can be had for
    // an empty place as well.
    clTilePiece scratch;
    scratch.present = true;
    scratch.rotated = place.GetCell(&a, &b, &c) && Quilt::IsTurnedPlace(a, b);
    scratch.SetPosition(column, row, layer);
    return tileView->TileRect(scratch, rect);
}

bool clCrazyQuilt::IsOnPlace(const clPoint& point, const clMove& place) const
{
    clRect rect;
    // The left and top edges count and the right and bottom ones do not: a rectangle from 10 to 50
    // takes 10 through 49, so places that touch never share a point.
    return PlaceRect(place, &rect) && point.h >= rect.left && point.h < rect.right && point.v >= rect.top
        && point.v < rect.bottom;
}

u16 clCrazyQuilt::HitTest(const clPoint& point, clMove* place) const
{
    const Quilt& board = Board();
    const auto hit = [&](const clMove& at) {
        clRect rect;
        if (board.TileAt(at) == kNoTile || !PlaceRect(at, &rect))
            return false;
        // The inset narrows a rectangle from 10 to 50 down to 12 through 47, so a press on the
        // outermost pixels does not take the tile.
        if (point.h < rect.left + kTileInset || point.h >= rect.right - kTileInset
            || point.v < rect.top + kTileInset || point.v >= rect.bottom - kTileInset)
            return false;
        *place = at;
        return true;
    };
    for (u32 pile = Quilt::kPiles; pile-- > 0;) {
        // Going down from the highest level finds a pile's top tile before the ones it covers.
        for (u32 level = Quilt::kLevels; level-- > 0;) {
            if (hit(Quilt::FoundationPlace(pile, level)))
                return board.TileAt(*place);
        }
    }
    for (u32 row = Quilt::kQuiltSize; row-- > 0;) {
        for (u32 column = Quilt::kQuiltSize; column-- > 0;) {
            if (hit(Quilt::QuiltPlace(column, row)))
                return board.TileAt(*place);
        }
    }
    // Only the top of the waste can be hit, and the stock is not searched at all; MouseDown tests
    // the stock by its place instead.
    const u32 waste = board.piles.WasteCount();
    if (waste > 0 && hit(Quilt::WastePlace(waste - 1)))
        return board.TileAt(*place);
    return kNoTile;
}

// Empty places are tested with the whole rectangle a tile would have there.
bool clCrazyQuilt::FindDropTarget(const clPoint& point, clMove* place) const
{
    const Quilt& board = Board();
    for (u32 pile = 0; pile < Quilt::kPiles; ++pile) {
        // The search starts at the first free level, so with three tiles down a drop where places
        // overlap names level 3 rather than a higher one.
        for (u32 level = board.FoundationHeight(pile); level < Quilt::kLevels; ++level) {
            if (IsOnPlace(point, Quilt::FoundationPlace(pile, level))) {
                *place = Quilt::FoundationPlace(pile, level);
                return true;
            }
        }
    }
    // All waste entries share one column and row, so entry 0 serves as the target area. The step
    // must name the next free entry, which is 4 when entries 0 to 3 are filled.
    if (IsOnPlace(point, Quilt::WastePlace(0))) {
        *place = Quilt::WastePlace(board.piles.WasteCount());
        return true;
    }
    return false;
}

clMouseHooks clCrazyQuilt::Hooks()
{
    Quilt& board = Board();
    clMouseHooks hooks;
    // The hooks hold a reference to the rules object, which a loaded game can replace, so they are
    // built anew for each drop or click and must not be kept.
    hooks.canPick = [&board](const clMove& from) { return board.CanPick(from); };
    hooks.isLegal = [&board](const clMoveStep& step) { return board.IsLegal(step); };
    // A tile dropped on the wrong foundation goes to the first one that takes it.
    hooks.retryDrop = [&board](clMoveStep* step) {
        // Only a drop aimed at a foundation gets this second chance; one refused on the waste does
        // not wander off to a foundation.
        return step->to.kind == clMove::kFoundation && board.FindFoundationMove(step, step->index, step->from);
    };
    hooks.findDestination = [&board](clMoveStep* step, u32 tile, const clMove& from) {
        return board.FindAutoDestination(step, tile, from);
    };
    return hooks;
}

void clCrazyQuilt::Lift()
{
    // MouseDragged calls this on every movement, and the flag keeps a second call from popping
    // another tile off the waste.
    if (lifted)
        return;
    Quilt& board = Board();
    u32 column = 0, row = 0, level = 0;
    if (dragOrigin.GetCell(&column, &row, &level))
        board.quilt[column][row] = kNoTile;
    else if (dragOrigin.kind == clMove::kWaste)
        board.piles.PopWaste();
    lifted = true;
    ShowTiles();
}

// Writes dragTile back to dragOrigin, so callers must clear dragTile only afterwards.
void clCrazyQuilt::PutBack()
{
    if (!lifted)
        return;
    Quilt& board = Board();
    u32 column = 0, row = 0, level = 0;
    if (dragOrigin.GetCell(&column, &row, &level))
        board.quilt[column][row] = dragTile;
    else if (dragOrigin.kind == clMove::kWaste)
        board.piles.PushWaste(dragTile);
    lifted = false;
    ShowTiles();
}

// A paused game takes no move: a deal would show the faces the pause hides.
void clCrazyQuilt::MouseDown(const clPoint* point)
{
    if (!point || paused)
        return;
    SetStatusText("");
    lastPoint = *point;
    // A drag that is still open when a new press comes is closed first; otherwise its tile would
    // be missing from the position.
    if (dragTile != kNoTile) {
        PutBack();
        dragTile = kNoTile;
    }
    const u16 tile = HitTest(*point, &dragOrigin);
    if (tile == kNoTile) {
        // A press on the stock is no tile hit, so it is tested by place, which works the same
        // whether tiles lie there or not.
        if (IsOnPlace(*point, Quilt::StockPlace(0))) {
            if (Board().piles.StockCount() == 0)
                Redeal();
            else
                DealOne();
        } else if (IsOnPlace(*point, Quilt::WastePlace(0)) && Board().piles.WasteCount() == 0) {
            DealOne();
        }
        return;
    }
    // HitTest also finds foundation tiles, but CanPick accepts only quilt cells and the top of the
    // waste, so pressing a foundation gives the error sound.
    if (!Board().CanPick(dragOrigin)) {
        gAudio.PlayError();
        return;
    }
    dragTile = tile;
    if (tileView)
        tileView->BeginDrag(Tile(tile));
    // Lifts the tile at once, before the mouse has moved.
    MouseDragged(point);
}

void clCrazyQuilt::MouseDragged(const clPoint* point)
{
    if (dragTile == kNoTile || !point)
        return;
    Lift();
    if (tileView)
        tileView->DragTo(point->h, point->v);
}

void clCrazyQuilt::MouseUp(const clPoint* point)
{
    if (dragTile == kNoTile || !point)
        return;
    if (tileView)
        tileView->EndDrag();
    // The tile must be back at its source before the drop is judged: CanPick and TileAt look for
    // it there, and ApplyMove takes it from there.
    PutBack();
    const u16 tile = dragTile;
    dragTile = kNoTile;
    clMove to;
    const bool aimed = FindDropTarget(*point, &to);
    CommitDrop(Hooks(), tile, dragOrigin, aimed ? &to : nullptr, true);
}

void clCrazyQuilt::RightMouseDown(const clPoint* point)
{
    if (!point || paused)
        return;
    SetStatusText("");
    clMove place;
    const u16 tile = HitTest(*point, &place);
    switch (CommitClick(Hooks(), tile, place, true)) {
    case clClickResult::kNothing:
        // A click that led to nothing counts as an ordinary press, which is how the right button
        // can still deal from the stock.
        MouseDown(point);
        return;
    case clClickResult::kSlideBack:
        // The records return to the places the rules give, and the tile then slides from where its
        // sprite stands.
        PlaceTiles();
        if (tileView)
            tileView->MoveTile(Tile(tile), kSlideFrames, kDelay);
        return;
    default:
        return;
    }
}
