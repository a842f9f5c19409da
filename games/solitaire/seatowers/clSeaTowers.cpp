// The Sea Towers play field: drawing, animation and the mouse over the family's rules.
#include "games/solitaire/seatowers/clSeaTowers.h"

#include "framework/clAudio.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "games/solitaire/common/clMouseCycle.h"

#include <algorithm>

namespace {

// Frames given to MoveTile when a move or its undo is shown. The slide back after a right click
// uses kSlideFrames, half as many.
constexpr u32 kMoveFrames = 10;
constexpr u32 kSlideFrames = 5;
constexpr u32 kDelay = 8;
// Narrows the rectangle in HitTest only. The drop tests pass 0, so a drop may land on the edge
// that a pick ignores.
constexpr i32 kTileInset = 2;
constexpr u32 kFoundations = clFoundationGroups::kPiles;

// The lambdas hold the rules by reference, so the hooks must not outlive them. MouseUp and
// RightMouseDown each build a fresh set for one call. The rotation gNextPile is a global, and so
// its state carries over from one click to the next.
clMouseHooks SeaTowersMouseHooks(const clSeaTowersRules& rules)
{
    clMouseHooks hooks;
    hooks.canPick = [&rules](const clMove& from) { return rules.CanPick(from); };
    hooks.isLegal = [&rules](const clMoveStep& step) { return rules.IsLegal(step); };
    hooks.retryDrop = [&rules](clMoveStep* step) { return rules.RetryDrop(step); };
    hooks.findDestination = [&rules](clMoveStep* step, u32 tile, const clMove& from) {
        return rules.FindAutoDestination(step, tile, from, gNextPile);
    };
    return hooks;
}

} // namespace

clSeaTowers::clSeaTowers()
    : clSeaTowers(kSeaTowersVariant.info.key)
{
}

// The derived games come through here with their own variant's key; the public constructor passes
// the Sea Towers key the same way.
clSeaTowers::clSeaTowers(const char* key)
    : clSolitaire(key)
{
}

clSeaTowers::~clSeaTowers()
{
    dragTile = kNoTile;
}

clSeaBreeze::clSeaBreeze()
    : clSeaBreeze(kSeaBreezeVariant.info.key)
{
}

clSeaBreeze::clSeaBreeze(const char* key)
    : clSeaTowers(key)
{
}

clSeaWinds::clSeaWinds()
    : clSeaBreeze(kSeaWindsVariant.info.key)
{
}

clSeaLevel::clSeaLevel()
    : clSeaTowers(kSeaLevelVariant.info.key)
{
}

clSeaCell::clSeaCell()
    : clSeaTowers(kSeaCellVariant.info.key)
{
}

// Free cells, foundations level by level, then the piles one after the other from the top: the
// order of every full redraw.
template <class Visit> void clSeaTowers::ForEachPlace(Visit&& visit) const
{
    // Empty places are visited too, up to the variant's cell count and pile length, so a visitor
    // has to cope with a place that holds kNoTile.
    const clSeaTowersRules& board = Board();
    for (u32 cell = 0; cell < board.CellCount(); ++cell)
        visit(clSeaTowersRules::CellPlace(cell));
    for (u32 level = 0; level < clSeaTowersRules::kLevels; ++level) {
        for (u32 pile = 0; pile < kFoundations; ++pile)
            visit(clSeaTowersRules::FoundationPlace(pile, level));
    }
    for (u32 pile = 0; pile < clSeaTowersRules::kPiles; ++pile) {
        for (u32 place = 0; place < board.MaxPileLength(); ++place)
            visit(clSeaTowersRules::PilePlace(pile, place));
    }
}

void clSeaTowers::ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit)
{
    ForEachPlace([&](const clMove& place) { visit(Tile(Board().TileAt(place))); });
}

void clSeaTowers::PlaceTiles()
{
    if (!tiles)
        return;
    const clSeaTowersRules& board = Board();
    // Records start from the reset state, and only tiles found at a place become present. A run
    // taken out of the position by Lift is therefore not marked present until PutBack restores it.
    ResetTileRecords();
    for (u32 i = 0; i < info.tileCount; ++i)
        tiles[i].faceDown = false;
    ForEachPlace([this, &board](const clMove& place) {
        clTilePiece* tile = Tile(board.TileAt(place));
        double column = 0, row = 0, layer = 0;
        if (tile && clSeaTowersRules::BoardPosition(place, &column, &row, &layer)) {
            tile->present = true;
            tile->SetPosition(column, row, layer);
        }
    });
}

void clSeaTowers::DrawMarkers()
{
    if (!tileView)
        return;
    const clSeaTowersRules& board = Board();
    double column = 0, row = 0, layer = 0;
    // The foundation markers must be added before the others, because UpdateScore addresses them
    // by foundation number. Level 0 gives the marker's position, and the foundations of one group
    // share one symbol.
    for (u32 pile = 0; pile < kFoundations; ++pile) {
        clSeaTowersRules::BoardPosition(clSeaTowersRules::FoundationPlace(pile, 0), &column, &row, &layer);
        tileView->AddMarker(board.MarkerSymbol(pile / clFoundationGroups::kGroupSize), column, row);
    }
    // Column pile + 2 and row 2 are what BoardPosition gives for place 0 of the pile, so the
    // marker lies under the pile's first tile.
    for (u32 pile = 0; pile < clSeaTowersRules::kPiles; ++pile)
        tileView->AddMarker(0, pile + 2.0, 2.0);
    for (u32 cell = 0; cell < board.CellCount(); ++cell) {
        clSeaTowersRules::BoardPosition(clSeaTowersRules::CellPlace(cell), &column, &row, &layer);
        tileView->AddMarker(0, column, row);
    }
}

// The group markers follow the dragons on the foundations.
u32 clSeaTowers::UpdateScore()
{
    const u32 score = clSolitaire::UpdateScore();
    if (tileView) {
        // Marker number and foundation number agree because DrawMarkers adds the foundations
        // first.
        for (u32 pile = 0; pile < kFoundations; ++pile)
            tileView->SetMarkerSymbol(pile, Board().MarkerSymbol(pile / clFoundationGroups::kGroupSize));
    }
    return score;
}

void clSeaTowers::BuildBoard()
{
    RedrawTiles();
}

// Tiles fly in from the last free cell: the foundations, the piles, the cells.
void clSeaTowers::AnimateDeal()
{
    if (!BeginRedraw())
        return;
    double column = 0, row = 0, layer = 0;
    // The start is the variant's last cell: with six cells that is cell 5 at row 2.5 + 1.5 * 5 =
    // 10, with four it is cell 3 at row 7.
    clSeaTowersRules::BoardPosition(
        clSeaTowersRules::CellPlace(Board().CellCount() - 1), &column, &row, &layer);
    // One pass over the places for each kind, since ForEachPlace alone would bring the cells
    // first. The three calls below set the order and give the piles half the frames of the others.
    const auto fly = [&](u32 kind, u32 frames) {
        ForEachPlace([&](const clMove& place) {
            if (place.kind == kind)
                AnimateFrom(Tile(Board().TileAt(place)), column, row, layer, frames);
        });
    };
    fly(clMove::kFoundation, 8);
    fly(clMove::kCell, 4);
    fly(clMove::kFreeCell, 8);
}

std::vector<u16> clSeaTowers::RunAt(const clMove& place) const
{
    std::vector<u16> run;
    const clSeaTowersRules& board = Board();
    const u16 tile = board.TileAt(place);
    if (tile == kNoTile)
        return run;
    run.push_back(tile);
    u32 pile = 0, at = 0, d = 0;
    if (place.GetCell(&pile, &at, &d)) {
        // PileAt answers kNoTile past the variant's pile length, so the loop also ends on a pile
        // filled to its last place. A foundation tile or a cell tile makes a run of one.
        for (u32 next = at + 1; board.PileAt(pile, next) != kNoTile; ++next)
            run.push_back(board.PileAt(pile, next));
    }
    return run;
}

// The records take their places from the rules first, so the position must already be the final
// one when this is called. The order of the vector is the order in which the tiles are handed to
// MoveTile. Without a view the records are still brought up to date.
void clSeaTowers::Slide(const std::vector<u16>& travelling, u32 frames)
{
    PlaceTiles();
    if (!tileView)
        return;
    for (u16 tile : travelling)
        tileView->MoveTile(Tile(tile), frames, kDelay);
}

void clSeaTowers::DoMove(const clMoveStep& step)
{
    // The run has to be read before the base makes the move, as its old places are empty
    // afterwards.
    const std::vector<u16> travelling = RunAt(step.from);
    clSolitaire::DoMove(step);
    Slide(travelling, kMoveFrames);
}

// The tiles after the step's tile go back first, the step's tile last.
void clSeaTowers::UndoMove(const clMoveStep& step)
{
    // Before the undo the run still stands at the step's destination, so it is collected there and
    // not at step.from.
    std::vector<u16> travelling = RunAt(step.to);
    std::reverse(travelling.begin(), travelling.end());
    clSolitaire::UndoMove(step);
    Slide(travelling, kMoveFrames);
}

void clSeaTowers::Options()
{
    RunOptions(true);
}

void clSeaTowers::AutoPlay()
{
    FlipAutoPlay();
}

// The family has nothing to accept.
void clSeaTowers::BuildMenus()
{
    clSolitaire::BuildMenus();
    HideMenuItem("Action", "Accept", true);
}

void clSeaTowers::RemoveMenus()
{
    // The reverse order of BuildMenus: the item is restored while the base's menus are still
    // there, then the base removes them.
    HideMenuItem("Action", "Accept", false);
    clSolitaire::RemoveMenus();
}

bool clSeaTowers::IsIn(const clPoint& point, const clMove& place, i32 inset) const
{
    double column = 0, row = 0, layer = 0;
    // A place that BoardPosition rejects counts as a miss, and the zero coordinates are then not
    // used.
    return clSeaTowersRules::BoardPosition(place, &column, &row, &layer)
        && IsInTileAt(point, column, row, layer, inset);
}

bool clSeaTowers::IsOnPilePlace(const clPoint& point, u32 pile, u32 place) const
{
    return IsIn(point, clSeaTowersRules::PilePlace(pile, place), 0);
}

bool clSeaTowers::IsOnFoundationPlace(const clPoint& point, u32 group, u32 index, u32 level) const
{
    return IsIn(point, clSeaTowersRules::FoundationPlace(group * clFoundationGroups::kGroupSize + index, level), 0);
}

bool clSeaTowers::IsOnCell(const clPoint& point, u32 cell) const
{
    return IsIn(point, clSeaTowersRules::CellPlace(cell), 0);
}

u16 clSeaTowers::HitTest(const clPoint& point, clMove* place) const
{
    const clSeaTowersRules& board = Board();
    // The caller's place is written only on a hit, so after a miss on all places it keeps its old
    // value.
    const auto hit = [&](const clMove& at) {
        if (board.TileAt(at) == kNoTile || !IsIn(point, at, kTileInset))
            return false;
        *place = at;
        return true;
    };
    for (u32 pile = 0; pile < clSeaTowersRules::kPiles; ++pile) {
        for (u32 at = 0; at < board.MaxPileLength(); ++at) {
            if (hit(clSeaTowersRules::PilePlace(pile, at)))
                return board.TileAt(*place);
        }
    }
    for (u32 pile = 0; pile < kFoundations; ++pile) {
        // Only the top tile of a foundation can be hit. The height test comes first, because
        // height - 1 would wrap around on an empty one.
        const u32 height = board.foundations.Height(pile);
        if (height > 0 && hit(clSeaTowersRules::FoundationPlace(pile, height - 1)))
            return board.TileAt(*place);
    }
    for (u32 cell = 0; cell < board.CellCount(); ++cell) {
        if (hit(clSeaTowersRules::CellPlace(cell)))
            return board.TileAt(*place);
    }
    return kNoTile;
}

bool clSeaTowers::FindDropTarget(const clPoint& point, clMove* place) const
{
    const clSeaTowersRules& board = Board();
    // Filled places count as targets as well, since this only says where the drop aims. Whether
    // the tile may go there is left to the hooks.
    for (u32 pile = 0; pile < clSeaTowersRules::kPiles; ++pile) {
        for (u32 at = 0; at < board.MaxPileLength(); ++at) {
            if (IsOnPilePlace(point, pile, at)) {
                *place = clSeaTowersRules::PilePlace(pile, at);
                return true;
            }
        }
    }
    for (u32 pile = 0; pile < kFoundations; ++pile) {
        // The target is the level just above the top tile: a foundation of height 2 offers level
        // 2. One that already holds kLevels tiles offers none.
        const u32 height = board.foundations.Height(pile);
        const u32 group = pile / clFoundationGroups::kGroupSize;
        if (height < clSeaTowersRules::kLevels
            && IsOnFoundationPlace(point, group, pile % clFoundationGroups::kGroupSize, height)) {
            *place = clSeaTowersRules::FoundationPlace(pile, height);
            return true;
        }
    }
    for (u32 cell = 0; cell < board.CellCount(); ++cell) {
        if (IsOnCell(point, cell)) {
            *place = clSeaTowersRules::CellPlace(cell);
            return true;
        }
    }
    return false;
}

// The dragged tiles leave their places, so that the position draws without them.
void clSeaTowers::Lift()
{
    clSeaTowersRules& board = Board();
    // The run is copied before its places are emptied; this copy is what PutBack restores.
    // dragOrigin must stay unchanged between the two calls.
    carried = RunAt(dragOrigin);
    u32 a = 0, b = 0, c = 0;
    if (dragOrigin.GetCell(&a, &b, &c)) {
        for (u32 i = 0; i < carried.size(); ++i)
            board.piles[a][b + i] = kNoTile;
    } else if (dragOrigin.GetFreeCell(&a) && a < clSeaTowersRules::kMaxCells) {
        board.cells[a] = kNoTile;
    }
    lifted = true;
    ShowTiles();
}

void clSeaTowers::PutBack()
{
    // The flag makes a second call harmless: once the run is back, nothing is written again over a
    // position that may have changed since.
    if (!lifted)
        return;
    clSeaTowersRules& board = Board();
    u32 a = 0, b = 0, c = 0;
    if (!carried.empty() && dragOrigin.GetCell(&a, &b, &c)) {
        for (u32 i = 0; i < carried.size() && b + i < board.MaxPileLength(); ++i)
            board.piles[a][b + i] = carried[i];
    } else if (!carried.empty() && dragOrigin.GetFreeCell(&a) && a < clSeaTowersRules::kMaxCells) {
        board.cells[a] = carried[0];
    }
    carried.clear();
    lifted = false;
    ShowTiles();
}

void clSeaTowers::MouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    lastPoint = *point;
    // A drag still open is closed first. PutBack needs the old dragOrigin, which is overwritten
    // below, and HitTest should see the complete position.
    if (dragTile != kNoTile) {
        PutBack();
        dragTile = kNoTile;
    }
    clMove place;
    const u16 tile = HitTest(*point, &place);
    if (tile == kNoTile)
        return;
    // This is kept after the drag ends, and RightMouseDown compares its place with it.
    dragOrigin = place;
    if (!Board().CanPick(place)) {
        gAudio.PlayError();
        return;
    }
    dragTile = tile;
    // The run is read here while it still stands in the pile. The MouseDragged call that follows
    // finds nothing lifted and calls Lift, so pressing the button already takes the run off the
    // board.
    BeginTileDrag(tile, RunAt(place), place.kind == clMove::kCell);
    MouseDragged(point);
}

void clSeaTowers::MouseDragged(const clPoint* point)
{
    if (dragTile == kNoTile || !point)
        return;
    if (!lifted)
        Lift();
    if (tileView)
        tileView->DragTo(point->h, point->v);
}

void clSeaTowers::MouseUp(const clPoint* point)
{
    u16 tile = kNoTile;
    if (!EndTileDrag(point, &tile))
        return;
    // The run must be back before the drop is judged: IsLegal compares the tile at the origin with
    // the step's tile and counts the run from the pile's length. With the run lifted, the origin
    // would be empty and the drop refused.
    PutBack();
    clMove to;
    const bool aimed = FindDropTarget(*point, &to);
    // A null destination tells CommitDrop that the point was over no place.
    CommitDrop(SeaTowersMouseHooks(Board()), tile, dragOrigin, aimed ? &to : nullptr, true);
}

void clSeaTowers::RightMouseDown(const clPoint* point)
{
    if (!point)
        return;
    SetStatusText("");
    clMove place;
    const u16 tile = HitTest(*point, &place);
    // Other results end here; only kSlideBack leaves an animation to be shown. The tiles have not
    // changed places then, so Slide brings them back to where they were.
    if (CommitClick(SeaTowersMouseHooks(Board()), tile, place, true) != clClickResult::kSlideBack)
        return;
    // After a drag of the run, the whole run slides back; after a plain click, the tile.
    Slide(place == dragOrigin && place.kind == clMove::kCell ? RunAt(place) : std::vector<u16> { tile },
        kSlideFrames);
}
