// FreeCell and Long FreeCell: deck, deal, placement rules, legality and the apply of a step.
#include "games/solitaire/freecell/clFreeCellRules.h"

#include "games/solitaire/common/clDeck.h"
#include "games/solitaire/common/clFreeCellPlaces.h"
#include "library/core/clRandom.h"

#include <algorithm>

// Keeps a FreeCell position as tile numbers in tableau, foundations and free cells, and judges and
// carries out moves on it. A tile number indexes `faces`, so rank and suit questions go through
// the deck while places hold only numbers. A new game needs ShuffleDeck and then DealTiles.
// IsLegal judges a step in two halves, first whether the source may be picked up, then whether the
// target takes it. Applying and undoing share one helper, which works through Lift, CanReceive,
// Remove and Place. Legal moves keep each tableau level filled from row 0 down without gaps, and
// several checks rely on that.
const clFreeCellVariant kFreeCellVariant = {
    { "RudUdize FreeCell", "freecell", 132, 18, 11, 12, 0 },
    8,
    false,
};

const clFreeCellVariant kLongFreeCellVariant = {
    { "Long FreeCell", "longfreecell", 144, 18, 12, 12, 0 },
    9,
    true,
};

// The variant is kept by reference, so it must outlive the rules. The place arrays have no initial
// values of their own; the deal at the end fills them, and it needs `variant` set first.
clFreeCellRules::clFreeCellRules(const clFreeCellVariant& newVariant)
    : clSolitaireRules(newVariant.info)
    , variant(newVariant)
{
    succession.suits = clSuccession::Suits::kOther;
    succession.flowerTakesWind = true;
    succession.seasonTakesWind = variant.seasons;
    foundationRule.byLevel = true;
    foundationRule.hasTop = variant.seasons;
    foundationRule.topFirstFace = kFirstSeasonFace;
    DealTiles();
}

// Replaces only the faces. The places keep their old numbers until DealTiles runs, so the two
// belong together.
void clFreeCellRules::ShuffleDeck()
{
    clDeckBuilder deck;
    deck.Grouped(0, kFirstWindFace - 1, 4).Cycled(kFirstWindFace, kFirstFlowerFace - 1, 3);
    if (variant.seasons)
        deck.Cycled(kFirstSeasonFace, kFaceLimit - 1, 3);
    faces = deck.Take();
    ShuffleFaces(faces, gRandom);
}

void clFreeCellRules::DealTiles()
{
    for (auto& level : tableau) {
        for (auto& column : level)
            std::fill(std::begin(column), std::end(column), kNoTile);
    }
    foundations.Clear();
    std::fill(std::begin(freeCells), std::end(freeCells), kNoTile);
    // The smaller count wins, so a short deck leaves places empty. With 8 rows the tableau takes
    // tiles 0 to 127 and the cells 128 to 131; with 9 rows it takes up to 144 tiles, and a cell is
    // filled only from a larger deck.
    const u32 dealt = std::min<u32>(u32(faces.size()), kColumns * variant.rows + kCells);
    for (u32 tile = 0; tile < dealt; ++tile) {
        // The deal goes row by row across the columns: tile 37 lands in column 37 % 16 = 5, row 37
        // / 16 = 2.
        if (tile < kColumns * variant.rows)
            tableau[0][tile % kColumns][tile / kColumns] = u16(tile);
        else
            freeCells[tile - kColumns * variant.rows] = u16(tile);
    }
}

// The range check lets callers step one level or row past the edge and read an empty place there;
// TopLevel, IsCovered and RunLength end their searches that way.
u16 clFreeCellRules::TableauAt(u32 level, u32 column, u32 row) const
{
    return IsTableauPlace(level, column, row) ? tableau[level][column][row] : kNoTile;
}

u16 clFreeCellRules::TileAt(const clMove& place) const
{
    u32 a = 0, b = 0, c = 0;
    if (place.GetCell(&a, &b, &c))
        return TableauAt(c, a, b);
    return FoundationOrCellAt(place, foundations, freeCells, kCells);
}

// Stops at the first empty level, which is enough because a tile on a higher level needs one under
// it.
int clFreeCellRules::TopLevel(u32 column, u32 row) const
{
    int level = -1;
    while (level + 1 < int(kLevels) && TableauAt(u32(level + 1), column, row) != kNoTile)
        ++level;
    return level;
}

// On level 11 this asks for level 12, which is off the board and so reads as uncovered.
bool clFreeCellRules::IsCovered(u32 level, u32 column, u32 row) const
{
    return TableauAt(level + 1, column, row) != kNoTile;
}

u32 clFreeCellRules::RunLength(u32 level, u32 column, u32 row) const
{
    u32 length = 0;
    while (TableauAt(level, column, row + length) != kNoTile)
        ++length;
    return length;
}

u32 clFreeCellRules::EmptyCells() const
{
    return u32(std::count(std::begin(freeCells), std::end(freeCells), kNoTile));
}

// False for a number outside the deck. The arguments change order on the way to Follows, which
// gets the upper face first.
bool clFreeCellRules::CanStack(u16 lower, u16 upper) const
{
    if (lower >= faces.size() || upper >= faces.size())
        return false;
    return succession.Follows(faces[upper], faces[lower]);
}

bool clFreeCellRules::CanPickUpRun(u32 level, u32 column, u32 row) const
{
    u16 upper = TableauAt(level, column, row);
    if (upper == kNoTile)
        return false;
    // Each tile after the first uses up one empty cell, as if the run were moved tile by tile.
    // With two empty cells a run of three passes and a run of four fails at its last tile; with
    // all four empty the limit is five, which is kMaxRun.
    u32 free = EmptyCells();
    for (u32 next = row + 1; next < variant.rows; ++next) {
        const u16 lower = tableau[level][column][next];
        if (lower == kNoTile)
            return true;
        if (free == 0 || !CanStack(lower, upper))
            return false;
        upper = lower;
        --free;
    }
    return true;
}

bool clFreeCellRules::IsTableauHead(u16 tile) const
{
    const u32 face = faces[tile];
    return variant.seasons ? IsSeasonFace(face) : IsWindFace(face);
}

bool clFreeCellRules::CanPlaceOnTableau(u16 tile, const clMove& to, u32 count) const
{
    u32 column = 0, row = 0, level = 0;
    if (tile >= faces.size() || count == 0 || !to.GetCell(&column, &row, &level)
        || !IsTableauPlace(level, column, row) || row + count > variant.rows
        || tableau[level][column][row] != kNoTile)
        return false;
    // Only the first target place was tested for being empty. The rest of the run's places are
    // empty too, since a level has no gaps.
    if (level > 0) {
        // A run laid on a higher level lies entirely on tiles.
        for (u32 r = row; r < row + count; ++r) {
            const u16 below = tableau[level - 1][column][r];
            // The moved tile still stands at its source while the step is judged, so without the
            // second test it could be laid on top of itself.
            if (below == kNoTile || below == tile)
                return false;
        }
    }
    // This comes before the row tests, so a dragon is refused on an empty column as well; one
    // dealt into the tableau can leave only for a foundation or a free cell.
    if (IsDragonFace(faces[tile]))
        return false;
    u16 previous = kNoTile;
    // Below row 0 the tile follows its neighbour on the same level, whatever lies under it. At row
    // 0 of a higher level it follows the tile it covers, and at row 0 of level 0 only a column
    // head will do.
    if (row > 0) {
        previous = tableau[level][column][row - 1];
        if (previous == kNoTile || IsCovered(level, column, row - 1))
            return false;
    } else if (level > 0) {
        previous = tableau[level - 1][column][0];
    } else {
        return IsTableauHead(tile);
    }
    return CanStack(tile, previous);
}

bool clFreeCellRules::CanPlaceOnFoundation(u16 tile, const clMove& to, u32 count) const
{
    u32 pile = 0, level = 0;
    if (tile >= faces.size() || count != 1 || !to.GetFoundation(&pile, &level))
        return false;
    return CanPlaceOnGroupedFoundation(foundations, faces.data(), faces[tile], pile, level, foundationRule);
}

// Only the first tile of the run is tested for cover. A level above is filled from row 0 down, so
// if that tile is free, those below it are too. A foundation place matches neither kind, so its
// tiles stay put.
bool clFreeCellRules::CanPick(const clMove& from) const
{
    u32 column = 0, row = 0, level = 0, cell = 0;
    if (from.GetCell(&column, &row, &level))
        return IsTableauPlace(level, column, row) && !IsCovered(level, column, row)
            && CanPickUpRun(level, column, row);
    return from.GetFreeCell(&cell) && CellAt(cell) != kNoTile;
}

bool clFreeCellRules::IsLegal(const clMoveStep& step) const
{
    u32 tile = 0;
    clMove from, to;
    // The step must name the tile that really stands at its source, so a stale step is refused
    // even when its places would fit.
    if (!step.GetMove(&tile, &from, &to) || tile >= faces.size() || !CanPick(from) || TileAt(from) != tile)
        return false;
    // The step carries no run length; it is counted from the board. Two or more tiles can
    // therefore go only to the tableau.
    u32 count = 1, a = 0, b = 0, c = 0;
    if (from.GetCell(&a, &b, &c))
        count = RunLength(c, a, b);
    switch (to.kind) {
    case clMove::kFreeCell:
        return count == 1 && to.a < kCells && freeCells[to.a] == kNoTile;
    case clMove::kCell:
        return CanPlaceOnTableau(u16(tile), to, count);
    case clMove::kFoundation:
        return CanPlaceOnFoundation(u16(tile), to, count);
    default:
        return false;
    }
}

// Copies without changing the board. The kMaxRun bound protects the fixed array even if the source
// was not checked by CanPick, and an empty source gives a count of zero.
clFreeCellRules::Carried clFreeCellRules::Lift(const clMove& from) const
{
    Carried carried;
    const u16 tile = TileAt(from);
    if (tile == kNoTile)
        return carried;
    carried.tiles[carried.count++] = tile;
    u32 column = 0, row = 0, level = 0;
    if (from.GetCell(&column, &row, &level)) {
        for (u32 r = row + 1; r < variant.rows && carried.count < kMaxRun; ++r) {
            const u16 below = tableau[level][column][r];
            if (below == kNoTile)
                break;
            carried.tiles[carried.count++] = below;
        }
    }
    return carried;
}

// Tests only that the tiles fit on the board, not order or whether the places are taken; those
// belong to IsLegal.
bool clFreeCellRules::CanReceive(const clMove& to, u32 count) const
{
    u32 a = 0, b = 0, c = 0;
    if (to.GetCell(&a, &b, &c))
        return IsTableauPlace(c, a, b) && b + count <= variant.rows;
    return CanReceiveOnFoundationOrCell(to, count, foundations, kCells);
}

void clFreeCellRules::Remove(const clMove& from, const Carried& carried)
{
    u32 a = 0, b = 0, c = 0;
    if (from.GetCell(&a, &b, &c)) {
        for (u32 i = 0; i < carried.count; ++i)
            tableau[c][a][b + i] = kNoTile;
    } else {
        TakeFromFoundationOrCell(from, foundations, freeCells);
    }
}

// Expects at least one tile and a target CanReceive has accepted, since the tableau writes are not
// range checked here. The run keeps its order down the rows.
void clFreeCellRules::Place(const clMove& to, const Carried& carried)
{
    u32 a = 0, b = 0, c = 0;
    if (to.GetCell(&a, &b, &c)) {
        for (u32 i = 0; i < carried.count; ++i)
            tableau[c][a][b + i] = carried.tiles[i];
    } else {
        PutOnFoundationOrCell(to, carried.tiles[0], foundations, freeCells);
    }
}

void clFreeCellRules::ApplyMove(const clMoveStep& step)
{
    clCarriedMoves<clFreeCellRules>::Apply(*this, step, false);
}

void clFreeCellRules::UndoMove(const clMoveStep& step)
{
    clCarriedMoves<clFreeCellRules>::Apply(*this, step, true);
}

clMove clFreeCellRules::TableauPlace(u32 column, u32 row, u32 level)
{
    clMove place;
    place.SetCell(column, row, level);
    return place;
}

clMove clFreeCellRules::FoundationPlace(u32 pile, u32 level)
{
    clMove place;
    place.SetFoundation(pile, level);
    return place;
}

clMove clFreeCellRules::CellPlace(u32 cell)
{
    clMove place;
    place.SetFreeCell(cell);
    return place;
}

bool clFreeCellRules::BoardPosition(const clMove& place, double* column, double* row, double* layer)
{
    // One entry per member of a group: left, top, bottom, right. Member 2 of group 1 stands at
    // column 5 + 4.5 = 9.5, row 1.
    static constexpr double kMemberColumn[] = { 3.5, 4.5, 4.5, 5.5 };
    static constexpr double kMemberRow[] = { 0.5, 0.0, 1.0, 0.5 };
    u32 a = 0, b = 0, c = 0;
    // Being static, this knows no variant and accepts rows up to kMaxRows even where a game has
    // fewer. The outputs are left alone when the answer is false.
    if (place.GetCell(&a, &b, &c) && a < kColumns && b < kMaxRows && c < kLevels) {
        *column = a + 2.0;
        *row = b + 3.0;
        *layer = c;
        return true;
    }
    if (place.GetFoundation(&a, &b) && a < clFoundationGroups::kPiles && b < kLevels) {
        const u32 group = a / clFoundationGroups::kGroupSize;
        const u32 member = a % clFoundationGroups::kGroupSize;
        *column = 5.0 * group + kMemberColumn[member];
        *row = kMemberRow[member];
        *layer = b;
        return true;
    }
    if (place.GetFreeCell(&a) && a < kCells) {
        *column = 0.0;
        *row = 3.5 + 2.0 * a;
        *layer = 0;
        return true;
    }
    return false;
}

void clFreeCellRules::DumpPiles(std::string& out) const
{
    const auto code = [this](u16 tile) { return tile == kNoTile ? std::string(".") : FaceCode(faces[tile]); };
    DumpCellsAndFoundations(out, faces, freeCells, kCells, foundations);
    for (u32 column = 0; column < kColumns; ++column) {
        for (u32 level = 0; level < kLevels; ++level) {
            const u16* places = tableau[level][column];
            // Level 0 is written even when empty, so each column shows up; empty higher levels are
            // left out.
            if (level > 0 && std::all_of(places, places + variant.rows, [](u16 t) { return t == kNoTile; }))
                continue;
            out += "column " + std::to_string(column) + " level " + std::to_string(level) + ':';
            for (u32 row = 0; row < variant.rows; ++row)
                out += ' ' + code(tableau[level][column][row]);
            out += '\n';
        }
    }
}
