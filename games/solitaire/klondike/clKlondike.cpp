// The Klondike play field: drawing, animation, the stock and the mouse over the family's rules.
#include "games/solitaire/klondike/clKlondike.h"

#include "framework/clAudio.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "platform/Animation.h"

#include <algorithm>
#include <array>

namespace {

// A tile that lands in the stock and waste row slides in 5 frames and one that lands elsewhere in
// 10, unless the caller of ShowChanges names a length for the tiles that travel.
constexpr u32 kMoveFrames = 10;
constexpr u32 kSlideFrames = 5;
constexpr u32 kDelay = 8;
constexpr double kStockColumn = 0.5;
constexpr double kWasteColumn = 2.0;
constexpr double kPileRow = 8.0;
// The markers in the order DrawMarkers adds them: the stock, the waste, the twelve piles, the
// twelve columns.
constexpr u32 kStockMarker = 0;
// Markers have no names, only the index of their AddMarker call, so these constants and
// DrawMarkers must change together. The stock is 0 and the waste 1, which puts the twelve piles at
// 2 to 13 and the first column at 14.
constexpr u32 kFirstPileMarker = 2;
constexpr u32 kFirstColumnMarker = kFirstPileMarker + clFoundationGroups::kPiles;
// A redeal and its undo send the tiles one after another.
constexpr double kCascadeSeconds = 0.1;

clMove FoundationPlace(u32 pile, u32 level)
{
    clMove place;
    place.SetFoundation(pile, level);
    return place;
}

// What a step can change: the counts of every pile. A step that changed none moved no tile.
std::array<u32, 15> Counts(const clKlondikeRules& board)
{
    std::array<u32, 15> counts {};
    for (u32 column = 0; column < clKlondikeRules::kColumns; ++column)
        counts[column] = board.ColumnCount(column);
    // Slots 0 to 11 belong to the twelve columns, so the three piles follow at 12 to 14. DoMove
    // reads slot 13 by number to learn how many tiles a deal turned.
    counts[12] = board.piles.StockCount();
    counts[13] = board.piles.WasteCount();
    counts[14] = board.foundations.Count();
    return counts;
}

// An undo is handed the same step as the move, with from and to not swapped, so this test and
// IsRedeal serve DoMove and UndoMove alike.
bool IsDeal(const clMoveStep& step)
{
    return step.IsCompound() && step.from.kind == clMove::kStock && step.to.kind == clMove::kWaste;
}

bool IsRedeal(const clMoveStep& step)
{
    return step.IsCompound() && step.from.kind == clMove::kWaste && step.to.kind == clMove::kStock;
}

} // namespace

clKlondike::clKlondike()
    : clKlondike(kKlondikeVariant.info.key)
{
}

clKlondike::clKlondike(const char* key)
    : clSolitaire(key)
{
    // One entry per tile, in the order of `tiles`. The entries start at position -1, so a tile
    // placed on the board counts as moved until RememberDrawn has run.
    drawn.resize(info.tileCount);
}

clKlondike::~clKlondike()
{
    dragTile = kNoTile;
}

clStrictKlondike::clStrictKlondike()
    : clKlondike(kStrictKlondikeVariant.info.key)
{
}

clStrictKlondike::clStrictKlondike(const char* key)
    : clKlondike(key)
{
}

clKlondikeDealThree::clKlondikeDealThree()
    : clKlondike(kKlondikeDealThreeVariant.info.key)
{
}

clKlondikeGoldRush::clKlondikeGoldRush()
    : clKlondike(kKlondikeGoldRushVariant.info.key)
{
}

clLongKlondike::clLongKlondike()
    : clKlondike(kLongKlondikeVariant.info.key)
{
}

clLooseKlondike::clLooseKlondike()
    : clStrictKlondike(kLooseKlondikeVariant.info.key)
{
}

clFreeKlondike::clFreeKlondike()
    : clStrictKlondike(kFreeKlondikeVariant.info.key)
{
}

// The mouse object is built anew for each event. It gets its rectangles from the tile view, so
// hits are measured where tiles are drawn. Without a view or a board position the lambda returns
// false, and the mouse then treats the point as a miss.
clKlondikeMouse clKlondike::Mouse()
{
    return clKlondikeMouse(Board(), field, [this](const clMove& place, clRect* rect) {
        clTilePiece scratch;
        double column = 0, row = 0, layer = 0;
        if (!tileView || !Board().BoardPosition(place, &column, &row, &layer))
            return false;
        // The empty stock and waste places are measured at level 0.
        if (place.kind == clMove::kStock || place.kind == clMove::kWaste)
            layer = Board().TileAt(place) == kNoTile ? 0 : layer;
        scratch.present = true;
        scratch.SetPosition(column, row, layer);
        return tileView->TileRect(scratch, rect);
    });
}

// The stock and the waste from entry 0 up, the foundations level by level, then the columns'
// display places level by level: the order of every full redraw.
template <class Visit> void clKlondike::ForEachShownTile(Visit&& visit)
{
    const clKlondikeRules& board = Board();
    for (u32 i = 0; i < board.piles.StockCount(); ++i)
        visit(board.piles.StockAt(i));
    for (u32 i = 0; i < board.piles.WasteCount(); ++i)
        visit(board.piles.WasteAt(i));
    for (u32 level = 0; level < clKlondikeRules::kLevels; ++level) {
        for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
            if (board.foundations.Holds(pile, level))
                visit(board.foundations.At(pile, level));
        }
    }
    // Read from the field, not from the rules' columns: a tile that Lift has taken out of the
    // field, or whose place lies beyond its grid, is not visited.
    for (u32 level = 0; level < clKlondikeField::kLevels; ++level) {
        for (u32 column = 0; column < clKlondikeField::kColumns; ++column) {
            for (u32 row = 0; row < clKlondikeField::kRows; ++row) {
                if (field.At(level, column, row) != kNoTile)
                    visit(field.At(level, column, row));
            }
        }
    }
}

void clKlondike::ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit)
{
    ForEachShownTile([&](u16 tile) { visit(Tile(tile)); });
}

// Brings the tile records in line with the rules but moves no sprite. The callers draw afterwards,
// and ShowChanges finds its work by comparing these records with `drawn`.
void clKlondike::PlaceTiles()
{
    if (!tiles)
        return;
    clKlondikeRules& board = Board();
    // Must come before the column loop below, which asks the field for each entry's row and level;
    // with an old layout the tiles would get the places they had before the move.
    field.Update(board);
    ResetTileRecords();
    for (u32 i = 0; i < info.tileCount; ++i)
        tiles[i].faceDown = board.IsFaceDown(u16(i));
    // A tile without a record, or a place without a board position, is passed over, so such a tile
    // stays as ResetTileRecords left it.
    const auto place = [this, &board](u16 tile, const clMove& at) {
        clTilePiece* piece = Tile(tile);
        double column = 0, row = 0, layer = 0;
        if (piece && board.BoardPosition(at, &column, &row, &layer)) {
            piece->present = true;
            piece->SetPosition(column, row, layer);
        }
    };
    for (u32 i = 0; i < board.piles.StockCount(); ++i) {
        clMove at;
        at.SetStock(i);
        place(board.piles.StockAt(i), at);
    }
    for (u32 i = 0; i < board.piles.WasteCount(); ++i) {
        clMove at;
        at.SetWaste(i);
        place(board.piles.WasteAt(i), at);
    }
    for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
        for (u32 level = 0; level < board.foundations.Height(pile); ++level)
            place(board.foundations.At(pile, level), FoundationPlace(pile, level));
    }
    for (u32 column = 0; column < clKlondikeRules::kColumns; ++column) {
        for (u32 e = 0; e < board.ColumnCount(column); ++e) {
            clMove at;
            if (field.PlaceOf(column, e, &at))
                place(board.ColumnAt(column, e), at);
        }
    }
}

// Takes the snapshot that the next ShowChanges compares with. Every drawing path ends here; a path
// that skipped it would make the next move slide tiles that already lie in place.
void clKlondike::RememberDrawn()
{
    if (!tiles)
        return;
    for (u32 i = 0; i < info.tileCount && i < drawn.size(); ++i)
        drawn[i] = { tiles[i].column, tiles[i].row, tiles[i].layer, tiles[i].faceDown };
}

void clKlondike::DrawMarkers()
{
    if (!tileView)
        return;
    const clKlondikeRules& board = Board();
    // The symbols are kept as well as drawn, so that UpdateScore can tell when one has changed and
    // leave the other markers alone.
    stockMarker = board.StockMarkerSymbol();
    tileView->AddMarker(stockMarker, kStockColumn, kPileRow);
    tileView->AddMarker(0, kWasteColumn, kPileRow);
    for (u32 group = 0; group < clFoundationGroups::kGroups; ++group)
        groupMarkers[group] = GroupMarkerSymbol(board.foundations, board.faces.data(), group);
    for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
        double column = 0, row = 0, layer = 0;
        board.BoardPosition(FoundationPlace(pile, 0), &column, &row, &layer);
        tileView->AddMarker(groupMarkers[pile / clFoundationGroups::kGroupSize], column, row);
    }
    // Columns begin four board columns to the right of the left edge: column 0 has its marker at
    // 4.0 and column 11 at 15.0.
    for (u32 column = 0; column < clKlondikeRules::kColumns; ++column)
        tileView->AddMarker(0, column + 4.0, 0.5);
}

// Resetting the field closes any stack the player had opened, so a full redraw starts from the
// plain layout. A false result tells the caller to draw nothing.
bool clKlondike::BeginRedraw()
{
    field.Reset(Board());
    return clSolitaire::BeginRedraw();
}

void clKlondike::BuildBoard()
{
    dragTile = kNoTile;
    lifted = false;
    if (BeginRedraw()) {
        ForEachShownTile([this](u16 tile) { tileView->ShowTile(Tile(tile)); });
        ShowWasteTop();
    }
    // Runs even when nothing was drawn, so the snapshot still agrees with the records.
    RememberDrawn();
}

// Every tile flies from the waste place to its own: the foundations, the columns, the stock.
void clKlondike::AnimateDeal()
{
    dragTile = kNoTile;
    lifted = false;
    if (!BeginRedraw()) {
        RememberDrawn();
        return;
    }
    // This piece belongs to no tile. It only holds the waste position, which SetOrigin takes as
    // the start of each flight.
    clTilePiece source;
    source.present = true;
    source.SetPosition(kWasteColumn, kPileRow, 0.0);
    const auto fly = [&](u16 tile, u32 frames) {
        clTilePiece* piece = Tile(tile);
        if (!piece)
            return;
        tileView->ShowTile(piece);
        tileView->SetOrigin(&source, false);
        tileView->MoveFromOrigin(piece, frames, kDelay);
    };
    const clKlondikeRules& board = Board();
    for (u32 level = 0; level < clKlondikeRules::kLevels; ++level) {
        for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
            if (board.foundations.Holds(pile, level))
                fly(board.foundations.At(pile, level), 8);
        }
    }
    // Goes column by column, and within a column row by row from the lowest level up, so a column
    // is filled before the next one starts. ForEachShownTile goes level by level across all the
    // columns instead.
    for (u32 column = 0; column < clKlondikeField::kColumns; ++column) {
        for (u32 row = 0; row < clKlondikeField::kRows; ++row) {
            for (u32 level = 0; level < clKlondikeField::kLevels; ++level) {
                if (field.At(level, column, row) != kNoTile)
                    fly(field.At(level, column, row), 4);
            }
        }
    }
    // Stock tiles fly in 2 frames, against 4 for the columns and 8 for the foundations and the
    // waste.
    for (u32 i = 0; i < board.piles.StockCount(); ++i)
        fly(board.piles.StockAt(i), 2);
    for (u32 i = 0; i < board.piles.WasteCount(); ++i)
        fly(board.piles.WasteAt(i), 8);
    ShowWasteTop();
    RememberDrawn();
}

// False also when the tile has no record or its sprite has no layer yet. The entry must be below
// the waste count, as it goes straight to WasteAt.
bool clKlondike::IsWasteSpriteVisible(u32 entry) const
{
    const clTilePiece* piece = Tile(Board().piles.WasteAt(entry));
    return piece && piece->sprite.Layer() && piece->sprite.Layer()->Opacity() > 0;
}

// Changes sprites only, and only those of tiles in the waste now. A tile that was hidden here and
// has since left the waste is not shown again by this method, which is why moves begin with
// ShowAllWaste.
void clKlondike::ShowWasteTop()
{
    const clStockWaste& piles = Board().piles;
    for (u32 i = 0; i < piles.WasteCount(); ++i) {
        if (clTilePiece* piece = Tile(piles.WasteAt(i))) {
            if (piles.IsWasteShown(i))
                piece->sprite.SetVisible();
            else
                piece->sprite.SetInvisible();
        }
    }
}

// Runs before the rules change, while the hidden tiles can still be found in the waste. Without it
// a redeal would send unseen tiles to the stock and leave them unseen there.
void clKlondike::ShowAllWaste()
{
    const clStockWaste& piles = Board().piles;
    for (u32 i = 0; i < piles.WasteCount(); ++i) {
        if (clTilePiece* piece = Tile(piles.WasteAt(i)))
            piece->sprite.SetVisible();
    }
}

// Redraws by difference: PlaceTiles writes the new records, then each one is compared with the
// snapshot in `drawn`. Side and position are tested apart, so a column tile that is only turned
// over shows its other face without sliding.
void clKlondike::ShowChanges(const std::vector<u16>& travelling, u32 frames)
{
    PlaceTiles();
    if (tileView) {
        for (u32 i = 0; i < info.tileCount && i < drawn.size(); ++i) {
            clTilePiece& piece = tiles[i];
            const Drawn& was = drawn[i];
            if (piece.faceDown != was.faceDown)
                tileView->ShowFace(&piece);
            // Exact comparison of doubles works here because the snapshot is a plain copy of the
            // same record fields, with no arithmetic in between.
            const bool moved = piece.column != was.column || piece.row != was.row || piece.layer != was.layer;
            const bool travels = std::find(travelling.begin(), travelling.end(), u16(i)) != travelling.end();
            if (!moved && !travels)
                continue;
            const bool pile = piece.row == kPileRow;
            // A travelling tile takes `frames`; any other takes 5 frames if its new place is in
            // the pile row and 10 if not. When a deal is undone, the returning tiles take 10
            // frames, and a waste tile whose layer changes takes 5.
            tileView->MoveTile(&piece, travels ? frames : pile ? kSlideFrames : kMoveFrames, kDelay);
        }
    }
    RememberDrawn();
}

// Each dealt tile turns face up at the stock and slides onto the waste, the one it covers
// sinking a level first.
void clKlondike::AnimateStockToWaste(u32 count)
{
    PlaceTiles();
    if (tileView) {
        const clStockWaste& piles = Board().piles;
        const u32 waste = piles.WasteCount();
        // With 8 tiles in the waste after a deal of 3, i runs over 5, 6 and 7. The test keeps the
        // unsigned subtraction from wrapping when count is as large as the waste.
        for (u32 i = waste > count ? waste - count : 0; i < waste; ++i) {
            if (clTilePiece* below = i > 0 ? Tile(piles.WasteAt(i - 1)) : nullptr) {
                // These positions serve the animation only and overwrite what PlaceTiles wrote.
                // The covered tile goes to layer 0 so that the next one can land above it on layer
                // 1.
                below->SetPosition(kWasteColumn, kPileRow, 0.0);
                tileView->MoveTile(below, kSlideFrames, kDelay);
            }
            clTilePiece* piece = Tile(piles.WasteAt(i));
            if (!piece)
                continue;
            tileView->ShowFace(piece);
            // The record holds the stock place while the tile is lifted and the waste place when
            // it is sent off, so the slide runs from one to the other. Swapping these steps would
            // lose the starting point.
            piece->SetPosition(kStockColumn, kPileRow, 1.0);
            tileView->LiftTile(piece);
            piece->SetPosition(kWasteColumn, kPileRow, i > 0 ? 1.0 : 0.0);
            tileView->MoveFromOrigin(piece, kSlideFrames, kDelay);
            // Waiting inside the loop makes a deal of three show its tiles one after another,
            // since each must have landed before the next one covers it.
            tileView->WaitForMoves();
        }
        // Puts the rules' positions back over the animation's. Otherwise RememberDrawn would store
        // the temporary ones, and the next ShowChanges would compare with places that no rule
        // gave.
        PlaceTiles();
        if (piles.StockCount() >= 2)
            tileView->MoveTile(Tile(piles.StockTop()), kSlideFrames, kDelay);
        tileView->WaitForMoves();
    }
    RememberDrawn();
}

// A redeal sends the waste onto the stock tile after tile; its undo sends them back face up.
void clKlondike::AnimateRedeal(bool toStock)
{
    PlaceTiles();
    if (tileView) {
        const clStockWaste& piles = Board().piles;
        // The rules have already moved the tiles, so they are counted and read in the pile they
        // are going to.
        const u32 count = toStock ? piles.StockCount() : piles.WasteCount();
        for (u32 i = 0; i < count; ++i) {
            clTilePiece* piece = Tile(toStock ? piles.StockAt(i) : piles.WasteAt(i));
            tileView->ShowFace(piece);
            tileView->MoveTile(piece, kMoveFrames, kDelay);
            // The starts are 0.1 seconds apart: the eleventh tile sets off one second after the
            // first.
            AdvanceAnimationClock(kCascadeSeconds);
        }
        // UndoMove calls ShowWasteTop right after this, which would hide lower waste tiles still
        // in flight. A redeal's tiles are in the stock by then, out of that method's reach, so it
        // need not wait.
        if (!toStock)
            tileView->WaitForMoves();
    }
    RememberDrawn();
}

void clKlondike::DoMove(const clMoveStep& step)
{
    ShowAllWaste();
    clKlondikeRules& board = Board();
    const std::array<u32, 15> before = Counts(board);
    std::vector<u16> moving;
    u32 column = 0, entry = 0, level = 0;
    // In a step the second cell number is an entry of the column, not a display row. A move takes
    // that entry and everything after it: from entry 4 of a column of 7, entries 4, 5 and 6.
    if (step.from.GetCell(&column, &entry, &level)) {
        for (u32 e = entry; e < board.ColumnCount(column); ++e)
            moving.push_back(board.ColumnAt(column, e));
    } else if (!IsRedeal(step) && board.TileAt(step.from) != kNoTile) {
        // Only a single tile leaves a pile here. A redeal is kept out because it moves the whole
        // waste, which AnimateRedeal reads for itself.
        moving.push_back(board.TileAt(step.from));
    }
    clSolitaire::DoMove(step);
    // Nothing moved, so there is nothing to animate, but the waste tiles shown at the start must
    // be hidden again.
    if (Counts(board) == before) {
        ShowWasteTop();
        return;
    }
    // The number dealt is the growth of the waste: from 5 tiles to 8 makes 3.
    if (IsDeal(step))
        AnimateStockToWaste(board.piles.WasteCount() - before[13]);
    else if (IsRedeal(step))
        AnimateRedeal(true);
    else
        ShowChanges(moving, kMoveFrames);
    ShowWasteTop();
}

// Mirrors DoMove: the tiles that will go back are gathered at step.to while they still lie there,
// then the base undoes the step and the difference is drawn.
void clKlondike::UndoMove(const clMoveStep& step)
{
    ShowAllWaste();
    clKlondikeRules& board = Board();
    std::vector<u16> returning;
    u32 column = 0, entry = 0, level = 0;
    if (step.to.GetCell(&column, &entry, &level)) {
        for (u32 e = entry; e < board.ColumnCount(column); ++e)
            returning.push_back(board.ColumnAt(column, e));
    } else if (step.to.kind == clMove::kFoundation) {
        returning.push_back(board.TileAt(step.to));
    } else if (IsDeal(step)) {
        // The dealt tiles are the waste entries from step.to.d up: with d at 5 and 8 tiles in the
        // waste, entries 5, 6 and 7 go back to the stock.
        for (u32 i = step.to.d; i < board.piles.WasteCount(); ++i)
            returning.push_back(board.piles.WasteAt(i));
    }
    // Asked while the step still stands, since the base's undo changes the board the answer is
    // about.
    const bool rebuilt = board.UndoesByRebuild(step);
    clSolitaire::UndoMove(step);
    if (IsRedeal(step))
        AnimateRedeal(false);
    else
        ShowChanges(returning, kMoveFrames);
    // A rebuild lays every column out again: each one is drawn anew, not only the step's.
    if (rebuilt)
        RefreshColumns();
    ShowWasteTop();
}

// Carries the field's layout to the sprites whether or not a record changed. OpenStack alters only
// the field, so without this call an opened stack would not be seen.
void clKlondike::RefreshColumns()
{
    PlaceTiles();
    if (tileView) {
        const clKlondikeRules& board = Board();
        for (u32 column = 0; column < clKlondikeRules::kColumns; ++column) {
            for (u32 e = 0; e < board.ColumnCount(column); ++e) {
                clTilePiece* piece = Tile(board.ColumnAt(column, e));
                tileView->ShowFace(piece);
                tileView->PutTile(piece);
            }
        }
    }
    RememberDrawn();
}

u32 clKlondike::UpdateScore()
{
    const u32 score = clSolitaire::UpdateScore();
    const clKlondikeRules& board = Board();
    // Three panes are filled, as many as AddStatusFields adds, so the two must stay in step.
    for (u32 pane = 2; pane <= 4; ++pane)
        ShellServices().SetPaneText(pane, board.PaneText(pane).c_str());
    // More than 14 markers means that the first column's marker exists, and with it the stock's
    // and all the piles' before it. Until then only the remembered symbols are updated, and
    // DrawMarkers works them out again when it runs.
    const bool marked = tileView && clTileView::MarkerCount() > kFirstColumnMarker;
    const u32 symbol = board.StockMarkerSymbol();
    if (symbol != stockMarker) {
        stockMarker = symbol;
        if (marked)
            tileView->SetMarkerSymbol(kStockMarker, symbol);
    }
    // A group's empty places show the dragon it took as soon as it takes one.
    for (u32 group = 0; group < clFoundationGroups::kGroups; ++group) {
        const u32 groupSymbol = GroupMarkerSymbol(board.foundations, board.faces.data(), group);
        if (groupSymbol == groupMarkers[group])
            continue;
        groupMarkers[group] = groupSymbol;
        // The index follows DrawMarkers, which adds a group's piles side by side: group g begins
        // at 2 + g * kGroupSize.
        for (u32 slot = 0; marked && slot < clFoundationGroups::kGroupSize; ++slot)
            tileView->SetMarkerSymbol(kFirstPileMarker + group * clFoundationGroups::kGroupSize + slot, groupSymbol);
    }
    return score;
}

void clKlondike::AddStatusFields()
{
    clShellServices& shell = ShellServices();
    shell.AddStatusPane(" stock: 000");
    shell.AddStatusPane(" waste: 000");
    shell.AddStatusPane(" no redeals");
}

// Return and Enter still reach Accept through the keys; only the menu item goes.
void clKlondike::BuildMenus()
{
    clSolitaire::BuildMenus();
    HideAcceptItem(true);
}

void clKlondike::RemoveMenus()
{
    // The item is brought back before the base takes its menus down, the reverse of the order in
    // BuildMenus.
    HideAcceptItem(false);
    clSolitaire::RemoveMenus();
}

bool clKlondike::CanAccept()
{
    return Board().CanAccept();
}

void clKlondike::Accept()
{
    // Returns silently, whereas PlayStockMove would sound an error when no move is to be had.
    if (!CanAccept())
        return;
    if (Board().piles.StockCount() > 0)
        DealToWaste();
    else
        Redeal();
}

// Deals and redeals share this path. The rules build the one stock move open now, and it is played
// only if it is of the kind asked for: DealToWaste called when the rules offer a redeal gets the
// error sound, and nothing is recorded.
bool clKlondike::PlayStockMove(bool redeal)
{
    clMoveStep step;
    if (!Board().BuildStockMove(&step) || IsRedeal(step) != redeal) {
        gAudio.PlayError();
        return false;
    }
    Moves().Push(&step);
    if (redeal)
        gAudio.PlayBlock();
    DoMove(step);
    if (redeal)
        ShowTiles();
    AfterMove();
    RefreshColumns();
    return true;
}

void clKlondike::DealToWaste()
{
    PlayStockMove(false);
}

void clKlondike::Redeal()
{
    PlayStockMove(true);
}

void clKlondike::Options()
{
    RunOptions(true);
}

void clKlondike::AutoPlay()
{
    FlipAutoPlay();
}

// Ends a lift by laying the origin column out again. The rules did not change during the drag, so
// they still hold the lifted tiles. A waste tile needs no layout, and a second call does nothing
// because `lifted` is already false.
void clKlondike::PutBack()
{
    if (!lifted)
        return;
    u32 column = 0, row = 0, level = 0;
    if (dragOrigin.GetCell(&column, &row, &level))
        field.Layout(Board(), column);
    lifted = false;
}

void clKlondike::MouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    // MouseUp plays the tile at this point again when the drop finds no target.
    lastPoint = *point;
    // A press can arrive while a drag is still open. The held tiles go back into the field first,
    // or the hit test below would miss them.
    if (dragTile != kNoTile) {
        PutBack();
        dragTile = kNoTile;
    }
    clKlondikeRules& board = Board();
    const clKlondikeMouse mouse = Mouse();
    clMove place;
    const u16 tile = mouse.HitTest(*point, &place);
    // The hit test does not look at the stock, so a press there always arrives here, even with
    // tiles on it. An empty waste place deals as well.
    if (tile == kNoTile) {
        if (mouse.IsOnStock(*point)) {
            if (board.piles.StockCount() > 0)
                DealToWaste();
            else
                Redeal();
        } else if (mouse.IsOnWaste(*point) && board.piles.WasteCount() == 0) {
            DealToWaste();
        }
        return;
    }
    // Refuses face-down tiles and those on the foundations, which the hit test does return.
    if (!CanPickKlondike(board, field, place)) {
        gAudio.PlayError();
        return;
    }
    // A press on an upper level of a stack opens the stack and picks nothing up; the tile can be
    // taken with the next press.
    if (field.OpenStack(board, place)) {
        RefreshColumns();
        return;
    }
    dragTile = tile;
    dragOrigin = place;
    lifted = false;
    BeginTileDrag(tile, mouse.DraggedTiles(place), place.kind == clMove::kCell);
    // Lifts the tiles at the press itself, without waiting for the mouse to move.
    MouseDragged(point);
}

void clKlondike::MouseDragged(const clPoint* point)
{
    if (dragTile == kNoTile || !point)
        return;
    // Only the first call of a drag lifts. With the held tiles out of the field, later hit tests
    // find what lies beneath them.
    if (!lifted) {
        lifted = true;
        field.Lift(Board(), dragOrigin);
    }
    if (tileView)
        tileView->DragTo(point->h, point->v);
}

void clKlondike::Commit(const clMoveStep& step)
{
    CommitStep(step, false);
    RefreshColumns();
}

void clKlondike::MouseUp(const clPoint* point)
{
    u16 tile = kNoTile;
    if (!EndTileDrag(point, &tile))
        return;
    // Must precede the lookups below, so that they work on the whole column again.
    PutBack();
    const clKlondikeMouse mouse = Mouse();
    clMove to;
    if (!mouse.FindDropTarget(*point, &to)) {
        // A release over no drop place, such as a click on the waste tile, is played as a right
        // click at the point of the press: the tile goes to a destination the rules find or slides
        // back.
        RightMouseDown(&lastPoint);
        return;
    }
    // dragOrigin is a display place, while the rules count entries along the column, so it is
    // converted before the step is built.
    const clMove from = mouse.ToColumnEntry(dragOrigin);
    if (CommitDrop(KlondikeMouseHooks(Board(), field), tile, from, &to, false))
        RefreshColumns();
}

// After a failed move the records have not changed, so ShowChanges would see no difference. The
// tiles are moved by name instead, from wherever their sprites were left to the places in their
// records.
void clKlondike::SlideBack(const clMove& place)
{
    PlaceTiles();
    if (!tileView)
        return;
    for (u16 t : Mouse().DraggedTiles(place))
        tileView->MoveTile(Tile(t), place.kind == clMove::kCell ? kMoveFrames : kSlideFrames, kDelay);
}

void clKlondike::RightMouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    clKlondikeRules& board = Board();
    const clKlondikeMouse mouse = Mouse();
    clMove place;
    const u16 tile = mouse.HitTest(*point, &place);
    // Off the tiles both buttons do the same. MouseDown never calls back here, so the two cannot
    // loop.
    if (tile == kNoTile) {
        MouseDown(point);
        return;
    }
    if (!CanPickKlondike(board, field, place)) {
        gAudio.PlayWarning();
        return;
    }
    clMoveStep step;
    // The step is built from the column entry, but SlideBack gets the display place, because
    // DraggedTiles looks tiles up by row and level.
    if (!board.FindAutoDestination(&step, tile, mouse.ToColumnEntry(place), gNextColumn)) {
        gAudio.PlayError();
        SlideBack(place);
        return;
    }
    DoMove(step);
    ShowTiles();
    Moves().Push(&step);
    gAudio.PlayTile();
    AfterMove();
    RefreshColumns();
}
