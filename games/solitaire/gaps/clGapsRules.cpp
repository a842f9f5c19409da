// The Gaps family: decks with their gap tiles, the fill rules, the redeals, legality, the apply
// of a step with its take-back, the hint and the score.
#include "games/solitaire/gaps/clGapsRules.h"

#include "framework/clDealNumber.h"
#include "games/solitaire/common/clDeck.h"
#include "games/solitaire/common/clFaces.h"

#include <algorithm>

namespace {

// Keeps a grid of tile numbers, which index the faces, and changes it by moving one tile into a
// gap or by redealing what lies behind each row's leading run. ShuffleDeck orders the faces and
// saves the generator, then DealTiles lays the grid from them. Hints, move lists and refused drops
// all build a step and pass it through IsLegal, so CanFillGap alone decides the fill rule.
// ApplyMove pushes the grid and generator before a redeal and UndoMove pops them, so redeals must
// be taken back in reverse order.
constexpr u32 kNoFace = 0xFFFFFFFF;

constexpr clSolitaireInfo GapsInfo(const char* name, const char* key)
{
    return { name, key, 90, 17, 10, 1, 0 };
}

// Does `next` continue `previous` along a row: dragon, a suit's 1 to 9, then the flowers or the
// seasons in face order?
bool Continues(u32 previous, u32 next)
{
    if (previous == kNoFace || next == kNoFace)
        return false;
    if (IsSuitFace(next)) {
        if (RankOf(next) == 1)
            return IsDragonFace(previous);
        return IsSuitFace(previous) && SuitOf(previous) == SuitOf(next)
            && RankOf(previous) + 1 == RankOf(next);
    }
    // Tested before the general case below, so the first season does not continue the last flower:
    // both groups start only behind a 9, of whichever suit.
    if (next == kFirstFlowerFace || next == kFirstSeasonFace)
        return IsSuitFace(previous) && RankOf(previous) == 9;
    if (IsFlowerFace(next) || IsSeasonFace(next))
        return previous == next - 1;
    return false;
}

} // namespace

// After the info come the columns, the rows, the redeals allowed, the fill rule and the redeal
// rule, in that fixed order.
const clGapsVariant kGapsVariant = {
    GapsInfo("RudUdize Gaps", "gaps"),
    15,
    6,
    2,
    clGapsVariant::Fill::kLeft,
    clGapsVariant::Redeal::kOneGapPerRow,
};
const clGapsVariant kMontanaVariant = {
    GapsInfo("RudUdize Montana", "montana"),
    15,
    6,
    2,
    clGapsVariant::Fill::kLeft,
    clGapsVariant::Redeal::kWithGaps,
};
const clGapsVariant kSimpleGapsVariant = {
    GapsInfo("Simple Gaps", "simplegaps"),
    15,
    6,
    5,
    clGapsVariant::Fill::kLeft,
    clGapsVariant::Redeal::kOneGapPerRow,
};
const clGapsVariant kValetParkingVariant = {
    GapsInfo("Valet Parking", "valetparking"),
    15,
    6,
    1,
    clGapsVariant::Fill::kLeftOrRight,
    clGapsVariant::Redeal::kOneGapPerRow,
};
const clGapsVariant kFreeParkingVariant = {
    GapsInfo("Free Parking", "freeparking"),
    15,
    6,
    3,
    clGapsVariant::Fill::kLeftOrRight,
    clGapsVariant::Redeal::kOneGapPerRow,
};
const clGapsVariant kSlideGapsVariant = {
    GapsInfo("Slide Gaps", "slidegaps"),
    15,
    6,
    2,
    clGapsVariant::Fill::kLeft,
    clGapsVariant::Redeal::kSlide,
};
// Nine columns fit one suit's 1 to 9, and ten rows leave room for nine full runs and one empty
// row.
const clGapsVariant kCompulsiveGapsVariant = {
    { "Compulsive Gaps", "compulsivegaps", 90, 19, 9, 1, 0 },
    9,
    10,
    2,
    clGapsVariant::Fill::kSuit,
    clGapsVariant::Redeal::kSlideAfterRanks,
};

// The variant is kept by reference and not copied, so it must outlive the rules; the constants
// above do.
clGapsRules::clGapsRules(const clGapsVariant& newVariant)
    : clSolitaireRules(newVariant.info)
    , variant(newVariant)
{
    // A board laid without a deal still redeals the same way every time.
    redealRandom.Seed(kFirstDeal);
    // With only gap faces, DealTiles leaves every cell empty until a deck has been shuffled.
    faces.assign(info.tileCount, kGapFace);
    DealTiles();
}

void clGapsRules::ShuffleDeck()
{
    clDeckBuilder deck;
    if (variant.fill == clGapsVariant::Fill::kSuit) {
        deck.Grouped(0, kFirstDragonFace - 1, 3).Grouped(kGapFace, kGapFace, 9);
    } else {
        // A finished row is a dragon, nine suit tiles and four flowers or seasons, 14 in all. Six
        // such rows take 84 tiles, and the six gaps fill the grid's 90 cells.
        deck.Grouped(0, kFirstWindFace - 1, 2)
            .Cycled(kFirstFlowerFace, kFirstSeasonFace - 1, 3)
            .Cycled(kFirstSeasonFace, kFaceLimit - 1, 3)
            .Grouped(kGapFace, kGapFace, 6);
    }
    faces = deck.Take();
    ShuffleFaces(faces, gRandom);
    // Copied after the shuffle: a copy taken before it would make the first redeal repeat the
    // random draws that ordered the deck.
    redealRandom = gRandom;
}

void clGapsRules::DealTiles()
{
    for (auto& column : grid)
        std::fill(std::begin(column), std::end(column), kNoTile);
    // The saved grids belong to the position being replaced, so no undo may reach them after a new
    // deal.
    beforeRedeals.clear();
    for (u32 row = 0; row < variant.gridRows; ++row) {
        for (u32 column = 0; column < variant.gridColumns; ++column) {
            // Tiles are numbered along the rows while the grid is indexed by column first. With 15
            // columns, tile 17 lies in column 2 of row 1.
            const u32 tile = row * variant.gridColumns + column;
            if (tile < faces.size() && faces[tile] != kGapFace)
                grid[column][row] = u16(tile);
        }
    }
}

clMove clGapsRules::CellPlace(u32 column, u32 row)
{
    clMove place;
    place.SetCell(column, row, 0);
    return place;
}

// The stock place carries the number of redeals already made, which IsLegal compares with the
// current count. Tile 0 and cell (0, 0) only fill the step's other fields and are not read for a
// redeal.
clMoveStep clGapsRules::RedealStep(u32 redealsBefore)
{
    clMove from, to;
    from.SetStock(redealsBefore);
    to.SetCell(0, 0, 0);
    clMoveStep step;
    step.SetMove(0, &from, &to);
    return step;
}

u32 clGapsRules::FaceAt(u32 column, u32 row) const
{
    const u16 tile = TileAt(column, row);
    return tile < faces.size() ? faces[tile] : kNoFace;
}

// Column 0 takes a dragon and nothing else, and a dragon goes nowhere else by this rule. Settling
// both cases first also keeps column - 1 from wrapping below zero.
bool clGapsRules::FillsLeft(u32 face, u32 column, u32 row) const
{
    if (column == 0 || IsDragonFace(face))
        return column == 0 && IsDragonFace(face);
    return Continues(FaceAt(column - 1, row), face);
}

// The mirror of FillsLeft: the tile must be one that its right neighbour continues. A 4 may go
// before the 5 of its suit, and a dragon before a 1 in whatever column that lies. The last column
// has no right neighbour and always fails.
bool clGapsRules::FillsRight(u32 face, u32 column, u32 row) const
{
    return column + 1 < variant.gridColumns && Continues(face, FaceAt(column + 1, row));
}

bool clGapsRules::FillsSuit(u32 face, u32 column, u32 row) const
{
    if (!IsSuitFace(face))
        return false;
    // A 1 belongs in column 0 and column 0 takes only a 1, so the test on the left neighbour below
    // always has a column to read.
    if (column == 0 || RankOf(face) == 1)
        return column == 0 && RankOf(face) == 1;
    const u32 left = FaceAt(column - 1, row);
    return left != kNoFace && IsSuitFace(left) && SuitOf(left) == SuitOf(face)
        && RankOf(left) + 1 == RankOf(face);
}

// Looks only at the target and the tile's face; that the tile really lies at its source is for
// IsLegal to check. The grid is read only after the cell is known to be inside it.
bool clGapsRules::CanFillGap(u32 tile, const clMove& to) const
{
    u32 column = 0, row = 0, level = 0;
    if (tile >= faces.size() || !to.GetCell(&column, &row, &level) || level != 0 || !IsGridCell(column, row)
        || grid[column][row] != kNoTile)
        return false;
    const u32 face = faces[tile];
    switch (variant.fill) {
    case clGapsVariant::Fill::kLeft:
        return FillsLeft(face, column, row);
    case clGapsVariant::Fill::kLeftOrRight:
        return FillsLeft(face, column, row) || FillsRight(face, column, row);
    case clGapsVariant::Fill::kSuit:
        return FillsSuit(face, column, row);
    }
    return false;
}

bool clGapsRules::IsLegal(const clMoveStep& step) const
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to))
        return false;
    u32 a = 0, b = 0, c = 0;
    // A redeal step built for an earlier count is refused, so the same step cannot be played twice
    // in a row.
    if (from.GetStock(&a))
        return a == redeals && CanRedeal();
    // The cell is checked against the grid before the grid is read.
    return from.GetCell(&a, &b, &c) && c == 0 && IsGridCell(a, b) && grid[a][b] == tile
        && CanFillGap(tile, to);
}

void clGapsRules::ApplyMove(const clMoveStep& step)
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to))
        return;
    u32 a = 0, b = 0, c = 0, q = 0, r = 0;
    if (from.GetStock(&a)) {
        // The generator is saved with the grid because Redeal advances it. After an undo,
        // repeating the redeal then gives the same layout.
        Saved saved;
        std::copy(&grid[0][0], &grid[0][0] + kMaxColumns * kMaxRows, &saved.grid[0][0]);
        saved.random = redealRandom;
        beforeRedeals.push_back(saved);
        Redeal();
        ++redeals;
        return;
    }
    // The grid is tested again here, so a step that does not match the position changes nothing
    // instead of overwriting a tile.
    if (from.GetCell(&a, &b, &c) && to.GetCell(&q, &r, &c) && IsGridCell(a, b) && IsGridCell(q, r)
        && grid[a][b] == tile && grid[q][r] == kNoTile) {
        grid[a][b] = kNoTile;
        grid[q][r] = u16(tile);
    }
}

void clGapsRules::UndoMove(const clMoveStep& step)
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to))
        return;
    u32 a = 0, b = 0, c = 0, q = 0, r = 0;
    if (from.GetStock(&a)) {
        if (beforeRedeals.empty())
            return;
        // The last saved entry is the one restored; the count inside the step is not consulted.
        // The reference ends with pop_back, so both copies come first.
        const Saved& saved = beforeRedeals.back();
        std::copy(&saved.grid[0][0], &saved.grid[0][0] + kMaxColumns * kMaxRows, &grid[0][0]);
        redealRandom = saved.random;
        beforeRedeals.pop_back();
        --redeals;
        return;
    }
    // The reverse test of ApplyMove: the tile must still be at its target and its old cell must be
    // empty.
    if (from.GetCell(&a, &b, &c) && to.GetCell(&q, &r, &c) && IsGridCell(a, b) && IsGridCell(q, r)
        && grid[q][r] == tile && grid[a][b] == kNoTile) {
        grid[q][r] = kNoTile;
        grid[a][b] = u16(tile);
    }
}

u32 clGapsRules::CountOrdered(u32 row) const
{
    if (!IsDragonFace(FaceAt(0, row)))
        return 0;
    u32 count = 1;
    const u32 first = FaceAt(1, row);
    if (!IsSuitFace(first) || RankOf(first) != 1)
        return count;
    // Rank n belongs in column n, behind the dragon. With 1 to 4 in place and something else in
    // column 5, the loop stops at rank 5 and the count is 5, which is also the column of the first
    // tile out of order.
    for (u32 rank = 1; rank <= 9 && FaceAt(rank, row) == first + rank - 1; ++rank)
        ++count;
    if (count < 10)
        return count;
    const u32 head = FaceAt(10, row);
    if (head != kFirstFlowerFace && head != kFirstSeasonFace)
        return count;
    // Only a full run of nine gets here, with count at 10, so a whole row of four more gives 14.
    for (u32 step = 0; step < 4 && FaceAt(10 + step, row) == head + step; ++step)
        ++count;
    return count;
}

// Suits are ignored: a 1 of one suit followed by a 2 of another counts as 2. This makes the prefix
// that stays put in a slide longer than the run CompulsiveRowScore would count.
u32 clGapsRules::CountRankPrefix(u32 row) const
{
    u32 count = 0;
    while (count < variant.gridColumns && IsSuitFace(FaceAt(count, row))
        && RankOf(FaceAt(count, row)) == count + 1)
        ++count;
    return count;
}

bool clGapsRules::IsInPlace(u32 tile, u32 column, u32 row) const
{
    if (tile >= faces.size() || !IsGridCell(column, row))
        return false;
    // By the left rule a 1 in column 0 would never be in place, and the hint would move it from
    // one first-column gap to the next and back for ever.
    if (variant.fill == clGapsVariant::Fill::kSuit)
        return FillsSuit(faces[tile], column, row);
    return FillsLeft(faces[tile], column, row);
}

bool clGapsRules::TryTarget(clMoveStep* step, u32 tile, const clMove& from, const clMove& to) const
{
    // Built apart from the caller's step, so a refused target leaves that step as it was.
    // TrySameRow counts on this to keep the refused drop when no cell takes the tile.
    clMoveStep candidate;
    candidate.SetMove(tile, &from, &to);
    if (!IsLegal(candidate))
        return false;
    *step = candidate;
    return true;
}

bool clGapsRules::FindGapFor(clMoveStep* step, u32 tile, const clMove& from) const
{
    for (u32 column = 0; column < variant.gridColumns; ++column) {
        for (u32 row = 0; row < variant.gridRows; ++row) {
            if (grid[column][row] == kNoTile && TryTarget(step, tile, from, CellPlace(column, row)))
                return true;
        }
    }
    return false;
}

bool clGapsRules::TrySameRow(clMoveStep* step) const
{
    u32 tile = 0, column = 0, row = 0, level = 0;
    clMove from, to;
    if (!step->GetMove(&tile, &from, &to) || !to.GetCell(&column, &row, &level) || row >= variant.gridRows)
        return false;
    // Only the row of the drop is kept; its column is overwritten as the search restarts from
    // column 0.
    for (column = 0; column < variant.gridColumns; ++column) {
        if (TryTarget(step, tile, from, CellPlace(column, row)))
            return true;
    }
    return false;
}

bool clGapsRules::FindHint(clMoveStep* step) const
{
    for (u32 column = 0; column < variant.gridColumns; ++column) {
        for (u32 row = 0; row < variant.gridRows; ++row) {
            const u16 tile = grid[column][row];
            // Tiles already continuing their left neighbour are passed over, so a hint does not
            // break up a run. A redeal is not hinted.
            if (tile != kNoTile && !IsInPlace(tile, column, row)
                && FindGapFor(step, tile, CellPlace(column, row)))
                return true;
        }
    }
    return false;
}

// Unlike FindHint, this also lists moves of tiles already in place, such as a dragon going from
// column 0 to another gap in column 0.
void clGapsRules::ListMoves(std::vector<clMoveStep>& out) const
{
    for (u32 column = 0; column < variant.gridColumns; ++column) {
        for (u32 row = 0; row < variant.gridRows; ++row) {
            const u16 tile = grid[column][row];
            if (tile == kNoTile)
                continue;
            const clMove from = CellPlace(column, row);
            for (u32 q = 0; q < variant.gridColumns; ++q) {
                for (u32 r = 0; r < variant.gridRows; ++r) {
                    clMoveStep step;
                    if (grid[q][r] == kNoTile && TryTarget(&step, tile, from, CellPlace(q, r)))
                        out.push_back(step);
                }
            }
        }
    }
    const clMoveStep redeal = RedealStep(redeals);
    if (IsLegal(redeal))
        out.push_back(redeal);
}

// A row that starts with a gap scores its leading gaps; otherwise it scores its run of one suit
// from the 1. Nine full runs and one empty row give 10 times 9, or 90.
u32 clGapsRules::CompulsiveRowScore(u32 row) const
{
    if (grid[0][row] == kNoTile) {
        u32 gaps = 0;
        while (gaps < variant.gridColumns && grid[gaps][row] == kNoTile)
            ++gaps;
        return gaps;
    }
    const u32 head = FaceAt(0, row);
    if (!IsSuitFace(head) || RankOf(head) != 1)
        return 0;
    u32 count = 1;
    while (count < variant.gridColumns && FaceAt(count, row) == head + count)
        ++count;
    return count;
}

u32 clGapsRules::Score() const
{
    u32 score = 0;
    for (u32 row = 0; row < variant.gridRows; ++row) {
        if (variant.fill == clGapsVariant::Fill::kSuit) {
            score += CompulsiveRowScore(row);
            continue;
        }
        const u32 ordered = CountOrdered(row);
        score += ordered;
        // A gap right behind the ordered tiles earns one more point, so a finished row of 14 with
        // its gap last scores 15. The bound is tested before the grid is indexed.
        if (ordered < variant.gridColumns && grid[ordered][row] == kNoTile)
            ++score;
    }
    return score;
}

void clGapsRules::Redeal()
{
    switch (variant.redeal) {
    case clGapsVariant::Redeal::kOneGapPerRow:
        RedealOneGapPerRow();
        break;
    case clGapsVariant::Redeal::kWithGaps:
        RedealWithGaps();
        break;
    case clGapsVariant::Redeal::kSlide:
        Slide(false);
        break;
    case clGapsVariant::Redeal::kSlideAfterRanks:
        Slide(true);
        break;
    }
}

// Gathers the tiles behind every row's ordered start and deals them back shuffled across the rows.
// The ordered counts are stored in the first pass because the cells are cleared before the second.
void clGapsRules::RedealOneGapPerRow()
{
    std::vector<u32> gathered;
    u32 ordered[kMaxRows] = {};
    for (u32 row = 0; row < variant.gridRows; ++row) {
        ordered[row] = CountOrdered(row);
        for (u32 column = ordered[row]; column < variant.gridColumns; ++column) {
            if (grid[column][row] != kNoTile)
                gathered.push_back(grid[column][row]);
            grid[column][row] = kNoTile;
        }
    }
    ShuffleFaces(gathered, redealRandom);
    size_t next = 0;
    for (u32 row = 0; row < variant.gridRows; ++row) {
        // Starting one past the ordered tiles leaves the gap where the row can go on. A row with 5
        // in order, a dragon and 1 to 4, has its gap in column 5, ready for the 5.
        for (u32 column = ordered[row] + 1; column < variant.gridColumns && next < gathered.size(); ++column)
            grid[column][row] = u16(gathered[next++]);
    }
}

void clGapsRules::RedealWithGaps()
{
    std::vector<u32> gathered;
    u32 ordered[kMaxRows] = {};
    for (u32 row = 0; row < variant.gridRows; ++row) {
        ordered[row] = CountOrdered(row);
        // Gaps are gathered as kNoTile along with the tiles, so there is one entry for each cell
        // to refill and the second pass cannot run out. One row may end up with several gaps and
        // another with none.
        for (u32 column = ordered[row]; column < variant.gridColumns; ++column)
            gathered.push_back(grid[column][row]);
    }
    ShuffleFaces(gathered, redealRandom);
    size_t next = 0;
    for (u32 row = 0; row < variant.gridRows; ++row) {
        for (u32 column = ordered[row]; column < variant.gridColumns; ++column)
            grid[column][row] = u16(gathered[next++]);
    }
}

// Pushes the tiles behind each row's prefix to the right end without changing their order, which
// collects the gaps just after the prefix. No random draw is made.
void clGapsRules::Slide(bool byRanks)
{
    for (u32 row = 0; row < variant.gridRows; ++row) {
        const u32 first = byRanks ? CountRankPrefix(row) : CountOrdered(row);
        bool moved = true;
        while (moved) {
            moved = false;
            // One pass can carry a tile across several gaps, but a tile waiting behind it needs
            // another pass. From column 0, "A _ B _" becomes "_ A _ B", then "_ _ A B", and a
            // third pass moves nothing and ends the loop.
            for (u32 column = first; column + 1 < variant.gridColumns; ++column) {
                if (grid[column][row] != kNoTile && grid[column + 1][row] == kNoTile) {
                    grid[column + 1][row] = grid[column][row];
                    grid[column][row] = kNoTile;
                    moved = true;
                }
            }
        }
    }
}

void clGapsRules::DumpPiles(std::string& out) const
{
    for (u32 row = 0; row < variant.gridRows; ++row) {
        out += "row " + std::to_string(row) + ':';
        for (u32 column = 0; column < variant.gridColumns; ++column) {
            const u32 face = FaceAt(column, row);
            out += ' ' + (face == kNoFace ? std::string(".") : FaceCode(face));
        }
        out += '\n';
    }
    out += "redeals: " + std::to_string(redeals) + " of " + std::to_string(variant.redealsAllowed) + '\n';
}
