// The Spider play field: display places, drawing, animation and the mouse over the family's rules.
#include "games/solitaire/spider/clSpider.h"

#include "framework/clAudio.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns the position kept by the rules into display places and tile positions, and mouse input
// into moves on that position. LayoutColumn fills the shared `places` table from the board;
// PlaceTiles, the redraws and HitTest then read that table, so a changed column has to be laid out
// before any of them runs. A press lifts a run out of `places`, and a release puts it back, builds
// a step in column entries and hands it to Commit. Commit plays the step through DoMove, records
// it and runs the follow-up work. The reserve is dealt through the same path.
constexpr u32 kMoveFrames = 10;
constexpr u32 kSlideFrames = 5;
constexpr u32 kDelay = 8;
// HitTest passes this inset; the reserve, column and foundation areas pass 0.
constexpr i32 kTileInset = 2;
// Steps of the animation clock: 0.1 after each column of a deal, 0.007 after each foundation tile
// that has to move, so ten such tiles add 0.07.
constexpr double kColumnSeconds = 0.1;
constexpr double kFoundationTileSeconds = 0.007;
const char* kDealRefused = " cannot deal from reserve when columns are empty";
const char* kDealMessage = "All tableau piles must be filled prior to a deal.";

// A display place carries row and level where SpiderColumnEntry carries an entry number, though
// both are cell moves. EntryOf converts from one to the other before a step is built.
clMove DisplayPlace(u32 column, u32 row, u32 level)
{
    clMove place;
    place.SetCell(column, row, level);
    return place;
}

} // namespace

clSpider::clSpider()
    : clSpider(kSpiderVariant.info.key)
{
}

// Every place starts as kNoTile, so a hit test made before the first layout finds no column tile.
clSpider::clSpider(const char* key)
    : clSolitaire(key)
{
    for (auto& level : places) {
        for (auto& column : level)
            std::fill(std::begin(column), std::end(column), kNoTile);
    }
}

clSpider::~clSpider()
{
    dragTile = kNoTile;
}

clShortSpider::clShortSpider()
    : clSpider(kShortSpiderVariant.info.key)
{
}

clLongSpider::clLongSpider()
    : clSpider(kLongSpiderVariant.info.key)
{
}

u16 clSpider::PlaceAt(u32 level, u32 column, u32 row) const
{
    return level < kLevels && column < kColumns && row < kRows ? places[level][column][row] : kNoTile;
}

// Rebuilds one column of `places` from the board and moves its pieces' records to match. `focus`
// is an entry number handed on to LayoutOf, which picks the row and level of each entry. The table
// is filled even when there are no pieces to position.
void clSpider::LayoutColumn(u32 column, u32 focus)
{
    if (column >= kColumns)
        return;
    // The whole column is cleared on every level first; a tile that has left it or changed its row
    // would otherwise stay behind and still be hit.
    for (auto& level : places)
        std::fill(std::begin(level[column]), std::end(level[column]), kNoTile);
    const clSpiderRules& board = Board();
    clColumnPlace laid[clSpiderRules::kEntries];
    const u32 count = board.LayoutOf(column, focus, laid);
    for (u32 e = 0; e < count; ++e) {
        const clColumnPlace at = laid[e];
        const u16 tile = board.ColumnAt(column, e);
        // An entry laid outside the table gets no display place, so it is neither drawn by
        // ForEachPlaced nor found by HitTest.
        if (at.level >= kLevels || at.row >= kRows)
            continue;
        places[at.level][column][at.row] = tile;
        if (clTilePiece* piece = Tile(tile)) {
            double x = 0, y = 0, z = 0;
            clSpiderRules::BoardPosition(DisplayPlace(column, at.row, at.level), &x, &y, &z);
            piece->present = true;
            piece->faceDown = board.IsFaceDown(tile);
            piece->SetPosition(x, y, z);
        }
    }
}

void clSpider::LayoutAll()
{
    for (u32 column = 0; column < kColumns; ++column)
        LayoutColumn(column);
}

// Resets all tile records and sets them again from the board and from `places`, so the columns
// must have been laid out before. It changes records alone; the callers that animate then compare
// or move the pieces through the view.
void clSpider::PlaceTiles()
{
    if (!tiles)
        return;
    const clSpiderRules& board = Board();
    ResetTileRecords();
    for (u32 i = 0; i < info.tileCount; ++i)
        tiles[i].faceDown = board.IsFaceDown(u16(i));
    double x = 0, y = 0, z = 0;
    clSpiderRules::BoardPosition(SpiderReserve(0), &x, &y, &z);
    // All reserve tiles share one position, that of reserve place 0.
    for (u32 e = 0; e < board.ReserveCount(); ++e) {
        if (clTilePiece* piece = Tile(board.ReserveAt(e))) {
            piece->present = true;
            piece->SetPosition(x, y, z);
        }
    }
    for (u32 f = 0; f < clSpiderRules::kFoundations; ++f) {
        for (u32 slot = 0; slot < clSpiderRules::kSlots; ++slot) {
            clTilePiece* piece = Tile(board.FoundationAt(f, slot));
            clMove place;
            place.SetFoundation(f, slot);
            // A slot without a tile or without a place on the board is passed over.
            if (piece && clSpiderRules::BoardPosition(place, &x, &y, &z)) {
                piece->present = true;
                piece->SetPosition(x, y, z);
            }
        }
    }
    ForEachPlaced([this](u16 tile, u32 column, u32 row, u32 level) {
        if (clTilePiece* piece = Tile(tile)) {
            double px = 0, py = 0, pz = 0;
            clSpiderRules::BoardPosition(DisplayPlace(column, row, level), &px, &py, &pz);
            piece->present = true;
            piece->SetPosition(px, py, pz);
        }
    });
}

// Levels from the bottom, within a level columns from the left, within a column rows from the
// top: the order of every full redraw.
template <class Visit> void clSpider::ForEachPlaced(Visit&& visit) const
{
    for (u32 level = 0; level < kLevels; ++level) {
        for (u32 column = 0; column < kColumns; ++column) {
            for (u32 row = 0; row < kRows; ++row) {
                if (places[level][column][row] != kNoTile)
                    visit(places[level][column][row], column, row, level);
            }
        }
    }
}

void clSpider::DrawMarkers()
{
    if (!tileView)
        return;
    double x = 0, y = 0, z = 0;
    // The marker takes the position of slot 1, the same place IsInFoundationArea tests, so a drop
    // on the marker of an empty foundation counts.
    for (u32 f = 0; f < clSpiderRules::kFoundations; ++f) {
        clMove place;
        place.SetFoundation(f, 1);
        clSpiderRules::BoardPosition(place, &x, &y, &z);
        tileView->AddMarker(0, x, y);
    }
    for (u32 column = 0; column < kColumns; ++column)
        tileView->AddMarker(0, column + 4.0, 0.5);
    clSpiderRules::BoardPosition(SpiderReserve(0), &x, &y, &z);
    tileView->AddMarker(15, x, y);
}

bool clSpider::BeginRedraw()
{
    // The layout comes before the base call because the redraw works from `places`, which may be
    // out of date.
    LayoutAll();
    if (!clSolitaire::BeginRedraw())
        return false;
    const clSpiderRules& board = Board();
    // The view is used unchecked from here on, so true from the base has to mean that there is
    // one. The reserve is shown first, before the foundations and columns that BuildBoard adds.
    for (u32 e = 0; e < board.ReserveCount(); ++e)
        tileView->ShowTile(Tile(board.ReserveAt(e)));
    return true;
}

void clSpider::BuildBoard()
{
    if (!BeginRedraw())
        return;
    const clSpiderRules& board = Board();
    for (u32 f = 0; f < clSpiderRules::kFoundations; ++f) {
        for (u32 slot = 0; slot < clSpiderRules::kSlots; ++slot)
            tileView->ShowTile(Tile(board.FoundationAt(f, slot)));
    }
    ForEachPlaced([this](u16 tile, u32, u32, u32) { tileView->ShowTile(Tile(tile)); });
}

// Every tile off the reserve flies from the reserve to its place, column by column.
void clSpider::AnimateDeal()
{
    if (!BeginRedraw())
        return;
    double x = 0, y = 0, z = 0;
    clSpiderRules::BoardPosition(SpiderReserve(0), &x, &y, &z);
    const clSpiderRules& board = Board();
    for (u32 f = 0; f < clSpiderRules::kFoundations; ++f) {
        for (u32 slot = 0; slot < clSpiderRules::kSlots; ++slot)
            AnimateFrom(Tile(board.FoundationAt(f, slot)), x, y, z, 8);
    }
    // Column by column, then down the rows, unlike ForEachPlaced, which finishes a level across
    // all columns before starting the next.
    for (u32 column = 0; column < kColumns; ++column) {
        for (u32 row = 0; row < kRows; ++row) {
            for (u32 level = 0; level < kLevels; ++level)
                AnimateFrom(Tile(places[level][column][row]), x, y, z, 4);
        }
    }
}

void clSpider::ShowTiles()
{
    if (!tileView)
        return;
    // Slot 0 stands for the whole foundation here and in HideTiles. Both walk the same set of
    // tiles, so a change to one belongs in the other.
    for (u32 f = 0; f < clSpiderRules::kFoundations; ++f)
        tileView->ShowFace(Tile(Board().FoundationAt(f, 0)));
    ForEachPlaced([this](u16 tile, u32, u32, u32) { tileView->ShowFace(Tile(tile)); });
}

void clSpider::HideTiles()
{
    if (!tileView)
        return;
    for (u32 f = 0; f < clSpiderRules::kFoundations; ++f)
        tileView->HideFace(Tile(Board().FoundationAt(f, 0)));
    ForEachPlaced([this](u16 tile, u32, u32, u32) { tileView->HideFace(Tile(tile)); });
}

// Shows the tile's face and starts a move when the view finds it displaced from its record. The
// record must therefore hold the new position before this is called.
void clSpider::ShowAndSlide(u16 tile, u32 frames)
{
    clTilePiece* piece = Tile(tile);
    if (!tileView || !piece)
        return;
    tileView->ShowFace(piece);
    if (tileView->IsDisplaced(piece))
        tileView->MoveTile(piece, frames, kDelay);
}

void clSpider::ShowColumn(u32 column)
{
    const clSpiderRules& board = Board();
    for (u32 e = 0; e < board.ColumnCount(column); ++e)
        ShowAndSlide(board.ColumnAt(column, e), kMoveFrames);
}

// Foundations are numbered in groups of four: group 1, place 2 is foundation 6, and callers split
// 6 back into 6 / 4 = 1 and 6 % 4 = 2. Slots run from the last down to 0, and the clock advances
// just for tiles that move, so tiles at rest cause no pause.
void clSpider::AnimateFoundation(u32 group, u32 place)
{
    const u32 f = group * 4 + place;
    if (!tileView || f >= clSpiderRules::kFoundations)
        return;
    // A tile already in its place (a foundation the undo left as it was) is not moved on the spot,
    // which would draw it again in every frame of the other moves.
    for (u32 slot = clSpiderRules::kSlots; slot-- > 0;) {
        clTilePiece* piece = Tile(Board().FoundationAt(f, slot));
        if (!piece)
            continue;
        tileView->ShowFace(piece);
        if (!tileView->IsDisplaced(piece))
            continue;
        tileView->MoveTile(piece, kMoveFrames, kDelay);
        AdvanceAnimationClock(kFoundationTileSeconds);
    }
}

// Reads the step's two ends, lets the base carry it out, then lays out the columns it touched from
// the new board. PlaceTiles follows the layout, and the slides follow PlaceTiles, since they
// depend on the new records.
void clSpider::DoMove(const clMoveStep& step)
{
    u32 tile = 0, a = 0, b = 0, c = 0;
    clMove from, to;
    step.GetMove(&tile, &from, &to);
    clSolitaire::DoMove(step);
    const clSpiderRules& board = Board();
    // A deal from the reserve can reach every column, so all are laid out and shown, with a clock
    // step after each.
    if (from.kind == clMove::kStock) {
        LayoutAll();
        PlaceTiles();
        for (u32 column = 0; column < kColumns && tileView; ++column) {
            ShowColumn(column);
            AdvanceAnimationClock(kColumnSeconds);
        }
        return;
    }
    // `a` is the target column when this is true; otherwise GetFoundation below reuses it for the
    // foundation number.
    const bool toColumn = to.GetCell(&a, &b, &c);
    u32 source = 0;
    from.GetCell(&source, &b, &c);
    LayoutColumn(source);
    if (toColumn)
        LayoutColumn(a);
    PlaceTiles();
    if (!tileView)
        return;
    ShowColumn(source);
    if (board.LastMoved() == kNoTile)
        return;
    if (toColumn)
        ShowColumn(a);
    else if (to.GetFoundation(&a, &b))
        AnimateFoundation(a / 4, a % 4);
}

// The base deals again and replays to the cursor; every tile then goes to its new place.
void clSpider::UndoMove(const clMoveStep& step)
{
    // Replaying can change more than the two ends of the step, so columns, foundations and reserve
    // are all gone over. Tiles of an undone deal slide back to the reserve in the last loop.
    clSolitaire::UndoMove(step);
    LayoutAll();
    PlaceTiles();
    if (!tileView)
        return;
    for (u32 column = 0; column < kColumns; ++column)
        ShowColumn(column);
    for (u32 f = 0; f < clSpiderRules::kFoundations; ++f)
        AnimateFoundation(f / 4, f % 4);
    const clSpiderRules& board = Board();
    for (u32 e = 0; e < board.ReserveCount(); ++e)
        ShowAndSlide(board.ReserveAt(e), kMoveFrames);
}

bool clSpider::CanAccept()
{
    return Board().CanAccept();
}

void clSpider::AddStatusFields()
{
    ShellServices().AddStatusPane(" reserve: 000");
}

u32 clSpider::UpdateScore()
{
    const u32 score = clSolitaire::UpdateScore();
    char text[32];
    // Ten characters of label, at most ten digits and the terminator make 21, within the 32 of the
    // buffer.
    std::snprintf(text, sizeof text, " reserve: %u", Board().ReserveCount());
    ShellServices().SetPaneText(2, text);
    return score;
}

// Carries out a step, records it and runs AfterMove, in that order. It does not test the step, so
// callers must pass one the rules have accepted or found. A tile move sounds before the animation
// is set up, a deal after it.
void clSpider::Commit(const clMoveStep& step, bool deal)
{
    if (!deal)
        gAudio.PlayTile();
    DoMove(step);
    if (deal)
        gAudio.PlayBlock();
    Moves().Push(&step);
    AfterMove();
}

void clSpider::Accept()
{
    clMoveStep step;
    // BuildReserveDeal fills the step that IsLegal reads, so the order matters. A refusal is
    // silent here, while PressReserve answers with a sound.
    if (CanAccept() && Board().BuildReserveDeal(&step) && Board().IsLegal(step))
        Commit(step, true);
}

void clSpider::Options()
{
    RunOptions(true);
}

void clSpider::AutoPlay()
{
    FlipAutoPlay();
}

bool clSpider::IsIn(const clPoint& point, const clMove& place, i32 inset) const
{
    double x = 0, y = 0, z = 0;
    return clSpiderRules::BoardPosition(place, &x, &y, &z) && IsInTileAt(point, x, y, z, inset);
}

// Searches in the reverse of ForEachPlaced, so the tile drawn last is found first where tiles
// overlap. For a column tile `place` receives a display place, not an entry; on kNoTile it is left
// as it was. Reserve tiles are not searched, which is why MouseDown asks IsOnReserve.
u16 clSpider::HitTest(const clPoint& point, clMove* place) const
{
    for (u32 level = kLevels; level-- > 0;) {
        for (u32 column = kColumns; column-- > 0;) {
            for (u32 row = kRows; row-- > 0;) {
                const clMove at = DisplayPlace(column, row, level);
                if (places[level][column][row] != kNoTile && IsIn(point, at, kTileInset)) {
                    *place = at;
                    return places[level][column][row];
                }
            }
        }
    }
    for (u32 f = clSpiderRules::kFoundations; f-- > 0;) {
        clMove at;
        at.SetFoundation(f, 0);
        if (!Board().IsFoundationEmpty(f) && IsIn(point, at, kTileInset)) {
            *place = SpiderFoundation(f);
            return Board().FoundationAt(f, 0);
        }
    }
    return kNoTile;
}

bool clSpider::IsOnReserve(const clPoint& point) const
{
    return IsIn(point, SpiderReserve(0), 0);
}

bool clSpider::IsInColumnArea(const clPoint& point, u32 column, u32 row) const
{
    return IsIn(point, DisplayPlace(column, row, 0), 0);
}

bool clSpider::IsInFoundationArea(const clPoint& point, u32 group, u32 place) const
{
    clMove at;
    at.SetFoundation(group * 4 + place, 1);
    return IsIn(point, at, 0);
}

// Any row of a column counts, even below its last tile or in an empty column, and the answer is
// the entry after the last: a column of seven gives entry 7. Columns are tried before foundations.
bool clSpider::FindDropTarget(const clPoint& point, clMove* place) const
{
    for (u32 column = 0; column < kColumns; ++column) {
        for (u32 row = 0; row < kRows; ++row) {
            if (IsInColumnArea(point, column, row)) {
                *place = SpiderColumnEntry(column, Board().ColumnCount(column));
                return true;
            }
        }
    }
    for (u32 f = 0; f < clSpiderRules::kFoundations; ++f) {
        if (IsInFoundationArea(point, f / 4, f % 4)) {
            *place = SpiderFoundation(f);
            return true;
        }
    }
    return false;
}

// A tile that is not in the column gives the column's count, one past its last entry, and RunFrom
// then returns an empty run.
u32 clSpider::EntryOf(u32 column, u16 tile) const
{
    const clSpiderRules& board = Board();
    u32 entry = 0;
    while (entry < board.ColumnCount(column) && board.ColumnAt(column, entry) != tile)
        ++entry;
    return entry;
}

std::vector<u16> clSpider::RunFrom(u32 column, u32 entry) const
{
    std::vector<u16> run;
    for (u32 e = entry; e < Board().ColumnCount(column); ++e)
        run.push_back(Board().ColumnAt(column, e));
    return run;
}

// Handles a press on a tile above level 0 by laying the column out again with the level 0 tile of
// that spot as focus. True means the press is used up and no drag may start; a tile on level 0
// gives false and can be picked up.
bool clSpider::FanOutColumn(const clMove& place)
{
    u32 column = 0, row = 0, level = 0;
    if (!place.GetCell(&column, &row, &level) || level == 0 || column >= kColumns || row >= kRows)
        return false;
    LayoutColumn(column, EntryOf(column, places[0][column][row]));
    ShowColumn(column);
    return true;
}

// Rewrites a refused step with another target. A foundation drop is left to FindRunRemoval; a
// column drop tries the left neighbour, then the right, so column 3 tries 2 and then 4. On false
// the step may hold the last target tried.
bool clSpider::TryNeighbourColumns(clMoveStep* step) const
{
    const clSpiderRules& board = Board();
    // Copied out first because each SetMove below overwrites the step.
    const u32 tile = step->index;
    const clMove from = step->from;
    u32 column = 0, entry = 0, level = 0;
    if (step->to.kind == clMove::kFoundation)
        return board.FindRunRemoval(step, tile, from);
    if (!step->to.GetCell(&column, &entry, &level))
        return false;
    const auto tryColumn = [&](u32 k) {
        const clMove to = SpiderColumnEntry(k, board.ColumnCount(k));
        step->SetMove(tile, &from, &to);
        return board.IsLegal(*step);
    };
    return (column > 0 && tryColumn(column - 1)) || (column + 1 < kColumns && tryColumn(column + 1));
}

// A refused deal is explained only when an empty column could be filled first; a column at its
// last entry refuses it with the error sound alone.
void clSpider::PressReserve()
{
    const clSpiderRules& board = Board();
    clMoveStep step;
    if (!board.BuildReserveDeal(&step)) {
        gAudio.PlayError();
        return;
    }
    if (board.IsLegal(step)) {
        Commit(step, true);
        return;
    }
    gAudio.PlayError();
    const bool anyEmpty = std::any_of(std::begin(board.counts), std::end(board.counts), [](u32 n) { return n == 0; });
    // Filling the gap takes a column with more than one entry. With counts of 0 and 1 alone,
    // moving a tile would just shift the gap, so the message would ask for something that cannot
    // be done.
    const bool anyLong = std::any_of(std::begin(board.counts), std::end(board.counts), [](u32 n) { return n > 1; });
    if (anyEmpty && anyLong) {
        SetStatusText(kDealRefused);
        ShowMessage(kDealMessage);
    }
}

void clSpider::MouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    lastPoint = *point;
    // A drag still open from an earlier press gets its column laid out again before the new hit
    // test reads `places`.
    if (dragTile != kNoTile)
        PutBack();
    u32 column = 0, row = 0, level = 0;
    dragTile = HitTest(*point, &dragOrigin);
    if (dragTile == kNoTile) {
        if (IsOnReserve(*point))
            PressReserve();
        return;
    }
    if (FanOutColumn(dragOrigin)) {
        dragTile = kNoTile;
        return;
    }
    const clSpiderRules& board = Board();
    const bool inColumn = dragOrigin.GetCell(&column, &row, &level);
    const u32 entry = inColumn ? EntryOf(column, dragTile) : 0;
    // `dragTile` marks a drag in progress, so each way out without a drag resets it to kNoTile.
    // Foundation tiles, face-down tiles and runs the rules do not let move all end here.
    if (!inColumn || board.IsFaceDown(dragTile) || !board.IsMovableRun(column, entry)) {
        gAudio.PlayError();
        dragTile = kNoTile;
        return;
    }
    BeginTileDrag(dragTile, RunFrom(column, entry), true);
    // Lifts the run at once instead of waiting for the first mouse movement.
    MouseDragged(point);
}

// The dragged group's display places empty, so that hit tests no longer see it.
void clSpider::Lift()
{
    u32 column = 0, row = 0, level = 0;
    // Set before the early return, so that MouseDragged does not call this again for the same
    // drag.
    lifted = true;
    if (!dragOrigin.GetCell(&column, &row, &level) || column >= kColumns)
        return;
    for (u32 r = row; r < kRows; ++r) {
        // In the first row the levels below the dragged tile stay: with an origin at row 3, level
        // 1, level 0 of row 3 is kept and every level from row 4 on is cleared. The board itself
        // is untouched, which lets PutBack restore the column from it.
        for (u32 v = r == row ? level : 0; v < kLevels; ++v)
            places[v][column][r] = kNoTile;
    }
}

void clSpider::PutBack()
{
    u32 column = 0, row = 0, level = 0;
    if (lifted && dragOrigin.GetCell(&column, &row, &level))
        LayoutColumn(column);
    lifted = false;
}

void clSpider::MouseDragged(const clPoint* point)
{
    if (dragTile == kNoTile || !point)
        return;
    if (!lifted)
        Lift();
    if (tileView)
        tileView->DragTo(point->h, point->v);
}

// Ends the drag and tries the drop, then its neighbours. A release off every target, or a drop
// refused everywhere, is treated as a request for an automatic move of the tile at the press
// point.
void clSpider::MouseUp(const clPoint* point)
{
    u16 tile = kNoTile;
    if (!EndTileDrag(point, &tile))
        return;
    u32 column = 0, row = 0, level = 0;
    dragOrigin.GetCell(&column, &row, &level);
    // Must come before the calls to RightMouseDown, whose hit test would otherwise miss the run
    // Lift took out of `places`.
    PutBack();
    clMove to;
    if (!FindDropTarget(*point, &to)) {
        RightMouseDown(&lastPoint);
        return;
    }
    // The rules take entries, so the display place in `dragOrigin` supplies the column and EntryOf
    // the rest.
    const clMove from = SpiderColumnEntry(column, EntryOf(column, tile));
    clMoveStep step;
    step.SetMove(tile, &from, &to);
    if (Board().IsLegal(step) || TryNeighbourColumns(&step))
        Commit(step, false);
    else
        RightMouseDown(&lastPoint);
}

// Finds a move for the run under the point and commits it; MouseUp also uses it as its fallback. A
// point without a column or foundation tile goes to MouseDown, which deals if it lies on the
// reserve.
void clSpider::RightMouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    clMove place;
    const u16 tile = HitTest(*point, &place);
    if (tile == kNoTile) {
        MouseDown(point);
        return;
    }
    const clSpiderRules& board = Board();
    u32 column = 0, row = 0, level = 0;
    const bool inColumn = place.GetCell(&column, &row, &level);
    const u32 entry = inColumn ? EntryOf(column, tile) : 0;
    if (!inColumn || board.IsFaceDown(tile) || !board.IsMovableRun(column, entry)) {
        gAudio.PlayWarning();
        return;
    }
    clMoveStep step;
    if (board.FindMoveFor(&step, tile, SpiderColumnEntry(column, entry))) {
        Commit(step, false);
        return;
    }
    gAudio.PlayError();
    // After a failed drag the run may still stand where the mouse left it. The records are set
    // from `places` again and each tile of the run slides to its own, in 5 frames instead of the
    // 10 of a move.
    PlaceTiles();
    if (!tileView)
        return;
    for (u16 t : RunFrom(column, entry))
        tileView->MoveTile(Tile(t), kSlideFrames, kDelay);
}
