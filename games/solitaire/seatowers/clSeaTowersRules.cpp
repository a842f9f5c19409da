// The Sea Towers family: deck, deal, run limits, placement rules, legality and the apply of a step.
#include "games/solitaire/seatowers/clSeaTowersRules.h"

#include "games/solitaire/common/clDeck.h"
#include "games/solitaire/common/clFreeCellPlaces.h"
#include "library/core/clRandom.h"

#include <algorithm>

// name, key, tiles, board, depth; pile length, cells, deal to piles, limit from cells only,
// empty pile takes a wind, groups rise, other suit.
const clSeaTowersVariant kSeaTowersVariant
    = { { "Sea Towers", "seatowers", 132, 18, 12, 11, 0 }, 10, 6, false, false, false, false, false };
// Differs from Sea Towers in two flags: empty piles do not lengthen a run, and an empty pile takes
// only a wind.
const clSeaTowersVariant kSeaBreezeVariant
    = { { "Sea Breeze", "seabreeze", 132, 18, 12, 11, 0 }, 10, 6, false, true, true, false, false };
// Sea Breeze with the foundation rule switched to byLevel.
const clSeaTowersVariant kSeaWindsVariant
    = { { "Sea Winds", "seawinds", 132, 18, 12, 11, 0 }, 10, 6, false, true, true, true, false };
// Sea Towers with the foundation rule switched to byLevel; run limit and empty piles stay as
// there.
const clSeaTowersVariant kSeaLevelVariant
    = { { "Sea Level", "sealevel", 132, 18, 12, 11, 0 }, 10, 6, false, false, false, true, false };
// Nine places to a pile and four cells. The last four tiles go to the piles, so the cells start
// empty, and tiles follow one another in another suit.
const clSeaTowersVariant kSeaCellVariant
    = { { "Sea Cell", "seacell", 132, 18, 11, 11, 0 }, 9, 4, true, false, false, false, true };

// Shared by all games of the family; the play field hands it to FindAutoDestination.
clRotation gNextPile;

clSeaTowersRules::clSeaTowersRules(const clSeaTowersVariant& newVariant)
    : clSolitaireRules(newVariant.info)
    , variant(newVariant)
{
    // succession decides which runs move and what a pile accepts. hintOrder serves CanStack and
    // stays on the same suit in all variants, so CanStack is no substitute for IsLegal.
    succession.suits = variant.otherSuit ? clSuccession::Suits::kOther : clSuccession::Suits::kSame;
    hintOrder.suits = clSuccession::Suits::kSame;
    foundationRule.byLevel = variant.groupRises;
    // DealTiles takes the number of tiles from faces, so the vector needs its size first. The zero
    // faces are placeholders until ShuffleDeck fills in a deck, but the position is complete from
    // the start.
    faces.assign(info.tileCount, 0);
    DealTiles();
}

// Shuffling changes faces only. A tile number is an index into faces and DealTiles gives it a
// fixed place, so the shuffled order of the faces is what makes one deal differ from another.
void clSeaTowersRules::ShuffleDeck()
{
    clDeckBuilder deck;
    deck.Grouped(0, kFirstWindFace - 1, 4).Cycled(kFirstWindFace, kFirstFlowerFace - 1, 3);
    faces = deck.Take();
    ShuffleFaces(faces, gRandom);
}

void clSeaTowersRules::DealTiles()
{
    for (auto& pile : piles)
        std::fill(std::begin(pile), std::end(pile), kNoTile);
    foundations.Clear();
    std::fill(std::begin(cells), std::end(cells), kNoTile);
    const u32 total = u32(faces.size());
    const u32 inPiles = kPiles * 8;
    // Tiles are dealt in rows across the piles: tile 0 goes to pile 0, place 0, and tile kPiles to
    // pile 0, place 1, until each pile has eight.
    for (u32 tile = 0; tile < total && tile < inPiles; ++tile)
        piles[tile % kPiles][tile / kPiles] = u16(tile);
    for (u32 tile = inPiles; tile < total && tile < inPiles + 4; ++tile) {
        const u32 k = tile - inPiles;
        // The four remaining tiles become the ninth tile of piles 0, 5, 10 and 15, or fill cells 0
        // to 3. Place 8 is the last one allowed when the pile length is 9.
        if (variant.dealsToPiles)
            piles[5 * k][8] = u16(tile);
        else
            cells[k] = u16(tile);
    }
}

// The bound is the variant's pile length. Loops elsewhere rely on getting kNoTile beyond it to
// stop.
u16 clSeaTowersRules::PileAt(u32 pile, u32 place) const
{
    return pile < kPiles && place < variant.maxPileLength ? piles[pile][place] : kNoTile;
}

// Counts up to the first empty place, which is the whole pile as long as piles have no gaps. Moves
// keep it so: a run is taken from its first tile to the end and put down directly on the last
// tile.
u32 clSeaTowersRules::PileLength(u32 pile) const
{
    u32 length = 0;
    while (PileAt(pile, length) != kNoTile)
        ++length;
    return length;
}

u16 clSeaTowersRules::TileAt(const clMove& place) const
{
    u32 a = 0, b = 0, c = 0;
    // Piles are one layer deep, so a cell place with a depth other than 0 holds nothing.
    if (place.GetCell(&a, &b, &c))
        return c == 0 ? PileAt(a, b) : kNoTile;
    return FoundationOrCellAt(place, foundations, cells, variant.cellCount);
}

u32 clSeaTowersRules::EmptyCells() const
{
    // Counts within the variant's cells only; entries of the array beyond them are also kNoTile
    // and would raise the run limit.
    return u32(std::count(cells, cells + variant.cellCount, kNoTile));
}

u32 clSeaTowersRules::EmptyPiles() const
{
    u32 empty = 0;
    for (const auto& pile : piles)
        empty += pile[0] == kNoTile;
    return empty;
}

u32 clSeaTowersRules::MarkerSymbol(u32 group) const
{
    return GroupMarkerSymbol(foundations, faces.data(), group);
}

std::string clSeaTowersRules::PaneText(u32 pane) const
{
    return pane == 1 ? " score: " + std::to_string(Score()) : std::string();
}

// Says whether the tiles from this place to the pile's end may move together: each must follow the
// one before it, and their number must fit the limit. A single tile passes whatever the limit is.
bool clSeaTowersRules::CanPickUpRun(u32 pile, u32 place, bool toEmptyPile) const
{
    if (PileAt(pile, place) == kNoTile)
        return false;
    // With two empty cells and one empty pile, a run of (2 + 1) * (1 + 1) = 6 may go onto another
    // pile, but only 3 * 1 = 3 into the empty one, as the destination does not help the move.
    // Under limitFromCellsOnly both are 3.
    const u32 cellFactor = EmptyCells() + 1;
    const u32 limit
        = variant.limitFromCellsOnly ? cellFactor : cellFactor * (EmptyPiles() + (toEmptyPile ? 0 : 1));
    for (u32 next = place + 1; next < variant.maxPileLength; ++next) {
        const u16 lower = piles[pile][next];
        if (lower == kNoTile)
            return true;
        // A limit of 0 (no empty pile to go to) leaves only single tiles.
        if (next - place >= limit || !succession.Follows(faces[piles[pile][next - 1]], faces[lower]))
            return false;
    }
    return true;
}

// Only the first tile of the run is checked against the pile; the order inside the run is
// CanPickUpRun's concern. The whole run must fit: with a pile length of 9, three tiles starting at
// place 7 need 7 + 3 = 10 places and are refused.
bool clSeaTowersRules::CanPlaceOnTableau(u16 tile, const clMove& to, u32 count) const
{
    u32 pile = 0, place = 0, d = 0;
    if (tile >= faces.size() || count == 0 || !to.GetCell(&pile, &place, &d) || pile >= kPiles || d != 0
        || place + count > variant.maxPileLength)
        return false;
    const u32 face = faces[tile];
    // Dragons are never put on a pile, not even an empty one.
    if (piles[pile][place] != kNoTile || IsDragonFace(face))
        return false;
    if (place == 0)
        return !variant.emptyTakesWind || IsWindFace(face);
    // An empty place below means the target would leave a gap in the pile, so it is refused.
    const u16 below = piles[pile][place - 1];
    return below != kNoTile && succession.Follows(faces[below], face);
}

bool clSeaTowersRules::CanPlaceOnFoundation(u16 tile, const clMove& to, u32 count) const
{
    u32 pile = 0, level = 0;
    if (tile >= faces.size() || count != 1 || !to.GetFoundation(&pile, &level))
        return false;
    return CanPlaceOnGroupedFoundation(foundations, faces.data(), faces[tile], pile, level, foundationRule);
}

bool clSeaTowersRules::CanPick(const clMove& from) const
{
    u32 pile = 0, place = 0, d = 0, cell = 0;
    // The destination is not known yet, so the wider limit for a non-empty pile applies. IsLegal
    // asks again with the real one, and a run that could be picked up may still be refused at an
    // empty pile. Foundation tiles cannot be picked.
    if (from.GetCell(&pile, &place, &d))
        return d == 0 && CanPickUpRun(pile, place, false);
    return from.GetFreeCell(&cell) && CellAt(cell) != kNoTile;
}

bool clSeaTowersRules::CanStack(u16 tile, u16 onto) const
{
    return tile < faces.size() && onto < faces.size() && hintOrder.Follows(faces[onto], faces[tile]);
}

bool clSeaTowersRules::IsLegal(const clMoveStep& step) const
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to) || tile >= faces.size())
        return false;
    u32 count = 1, a = 0, b = 0, c = 0;
    if (from.GetCell(&a, &b, &c)) {
        u32 toPile = 0, toPlace = 1, toD = 0;
        // Place 0 is taken to mean an empty pile here; CanPlaceOnTableau checks later that it
        // really is empty.
        const bool toEmptyPile = to.GetCell(&toPile, &toPlace, &toD) && toPlace == 0;
        if (c != 0 || !CanPickUpRun(a, b, toEmptyPile))
            return false;
        // The step names only its first tile, so the number comes from the position. CanPickUpRun
        // has found a tile at b, which makes this at least 1.
        count = PileLength(a) - b;
    } else if (!from.GetFreeCell(&a) || CellAt(a) == kNoTile) {
        return false;
    }
    // A step whose tile no longer stands at its origin is refused.
    if (TileAt(from) != tile)
        return false;
    switch (to.kind) {
    case clMove::kFreeCell:
        return count == 1 && to.a < variant.cellCount && cells[to.a] == kNoTile;
    case clMove::kCell:
        return CanPlaceOnTableau(u16(tile), to, count);
    case clMove::kFoundation:
        return CanPlaceOnFoundation(u16(tile), to, count);
    default:
        return false;
    }
}

// Copies the run and leaves the position as it is. Remove and Place work from this copy, so the
// tiles are not lost once their old places are emptied.
clSeaTowersRules::Carried clSeaTowersRules::Lift(const clMove& from) const
{
    Carried carried;
    const u16 tile = TileAt(from);
    if (tile == kNoTile)
        return carried;
    carried.tiles[carried.count++] = tile;
    u32 pile = 0, place = 0, d = 0;
    if (from.GetCell(&pile, &place, &d)) {
        for (u32 next = place + 1; next < variant.maxPileLength && piles[pile][next] != kNoTile; ++next)
            carried.tiles[carried.count++] = piles[pile][next];
    }
    return carried;
}

// For a pile this asks about room only, not whether the places are empty or the faces fit: with a
// pile length of 10, three tiles fit at place 7 but not at place 8.
bool clSeaTowersRules::CanReceive(const clMove& to, u32 count) const
{
    u32 a = 0, b = 0, c = 0;
    if (to.GetCell(&a, &b, &c))
        return a < kPiles && c == 0 && b + count <= variant.maxPileLength;
    return CanReceiveOnFoundationOrCell(to, count, foundations, variant.cellCount);
}

void clSeaTowersRules::Remove(const clMove& from, const Carried& carried)
{
    u32 a = 0, b = 0, c = 0;
    if (from.GetCell(&a, &b, &c)) {
        // The places emptied are those from b upwards, one for each carried tile, so the place
        // must be the one the run was lifted from.
        for (u32 i = 0; i < carried.count; ++i)
            piles[a][b + i] = kNoTile;
    } else {
        TakeFromFoundationOrCell(from, foundations, cells);
    }
}

void clSeaTowersRules::Place(const clMove& to, const Carried& carried)
{
    u32 a = 0, b = 0, c = 0;
    if (to.GetCell(&a, &b, &c)) {
        for (u32 i = 0; i < carried.count; ++i)
            piles[a][b + i] = carried.tiles[i];
    } else {
        // Outside the piles only the first carried tile is put down, which is enough because
        // IsLegal lets just one tile go to a cell or foundation.
        PutOnFoundationOrCell(to, carried.tiles[0], foundations, cells);
    }
}

void clSeaTowersRules::ApplyMove(const clMoveStep& step)
{
    // Both directions share one routine, and the last argument is true for an undo. Legality is
    // not asked here; the caller does that beforehand.
    clCarriedMoves<clSeaTowersRules>::Apply(*this, step, false);
}

void clSeaTowersRules::UndoMove(const clMoveStep& step)
{
    clCarriedMoves<clSeaTowersRules>::Apply(*this, step, true);
}

clMove clSeaTowersRules::PilePlace(u32 pile, u32 place)
{
    clMove at;
    at.SetCell(pile, place, 0);
    return at;
}

clMove clSeaTowersRules::FoundationPlace(u32 pile, u32 level)
{
    clMove at;
    at.SetFoundation(pile, level);
    return at;
}

clMove clSeaTowersRules::CellPlace(u32 cell)
{
    clMove at;
    at.SetFreeCell(cell);
    return at;
}

// Static, so it checks against the family's largest sizes and not the variant's. The outputs are
// left untouched when the result is false.
bool clSeaTowersRules::BoardPosition(const clMove& place, double* column, double* row, double* layer)
{
    // Row offsets of the members in a group, which give it a staggered look. Member 2 of group 1
    // stands at column 3 + 5 + 2 = 10, row 0.5, and its level becomes the layer.
    static constexpr double kMemberRow[] = { 0.25, 0.0, 0.5, 0.25 };
    u32 a = 0, b = 0, c = 0;
    if (place.GetCell(&a, &b, &c) && a < kPiles && b < kMaxPlaces && c == 0) {
        *column = a + 2.0;
        *row = b + 2.0;
        *layer = 0;
        return true;
    }
    if (place.GetFoundation(&a, &b) && a < clFoundationGroups::kPiles && b < kLevels) {
        const u32 group = a / clFoundationGroups::kGroupSize;
        const u32 member = a % clFoundationGroups::kGroupSize;
        *column = 3.0 + 5.0 * group + member;
        *row = kMemberRow[member];
        *layer = b;
        return true;
    }
    if (place.GetFreeCell(&a) && a < kMaxCells) {
        *column = 0.0;
        *row = 2.5 + 1.5 * a;
        *layer = 0;
        return true;
    }
    return false;
}

void clSeaTowersRules::DumpPiles(std::string& out) const
{
    const auto code = [this](u16 tile) { return tile == kNoTile ? std::string(".") : FaceCode(faces[tile]); };
    DumpCellsAndFoundations(out, faces, cells, variant.cellCount, foundations);
    for (u32 pile = 0; pile < kPiles; ++pile) {
        out += "pile " + std::to_string(pile) + ':';
        // An empty pile is written as a single dot, so its line is never blank.
        const u32 length = PileLength(pile);
        for (u32 place = 0; place < length; ++place)
            out += ' ' + code(piles[pile][place]);
        out += length == 0 ? " .\n" : "\n";
    }
}
