// The Spider family: decks, deal, movable groups, tableau rules, completed runs, the reserve deal,
// legality, the apply of a step with its take-back, the score and the column layout.
#include "games/solitaire/spider/clSpiderRules.h"

#include "games/solitaire/common/clDeck.h"
#include "library/core/clRandom.h"

#include <algorithm>

// Each variant's tile count is exactly twelve completed runs: 12 × 11 = 132 here, 12 × 9 = 108 for
// the short game and 12 × 12 = 144 for the long one. A game that removes every run therefore fills
// all twelve foundations, and runPoints must change together with the tile count and the deck
// built in ShuffleDeck.
const clSpiderVariant kSpiderVariant
    = { { "RudUdize Spider", "spider", 132, 16, 10, 15, 0 }, clSpiderKind::kSpider, 11 };
const clSpiderVariant kShortSpiderVariant
    = { { "Short Spider", "shortspider", 108, 16, 10, 15, 0 }, clSpiderKind::kShort, 9 };
const clSpiderVariant kLongSpiderVariant
    = { { "Long Spider", "longspider", 144, 16, 10, 15, 0 }, clSpiderKind::kLong, 12 };

clRotation gSpiderHintStart;
clRotation gSpiderBuildStart;
clRotation gSpiderAnyBuildStart;
clRotation gSpiderEmptyStart;

clMove SpiderColumnEntry(u32 column, u32 entry)
{
    clMove place;
    place.SetCell(column, entry, 0);
    return place;
}

clMove SpiderFoundation(u32 foundation)
{
    clMove place;
    place.SetFoundation(foundation, 0);
    return place;
}

clMove SpiderReserve(u32 count)
{
    clMove place;
    place.SetStock(count);
    return place;
}

clSpiderRules::clSpiderRules(const clSpiderVariant& newVariant)
    : clSolitaireRules(newVariant.info)
    , variant(newVariant)
{
    uncovered.reserve(512);
    // DealTiles takes its tile total from the size of faces, so the vector needs its full length
    // before the first deal even though no deck has been shuffled yet.
    faces.assign(std::min<u32>(info.tileCount, kMaxTiles), 0);
    DealTiles();
}

// A tile is an index into faces, and shuffling changes only which face each index carries.
// DealTiles places the indices in a fixed order, so dealing again without shuffling restores the
// same starting position, which taking back by replay relies on.
void clSpiderRules::ShuffleDeck()
{
    clDeckBuilder deck;
    if (variant.kind == clSpiderKind::kShort) {
        deck.Grouped(0, kFirstDragonFace - 1, 4);
    } else {
        // Four copies of the 27 suit faces make 108 tiles; the dragons add 12, the winds at three
        // copies each add 12 more for 132, and the long game's flowers bring it to 144.
        deck.Grouped(0, kFirstWindFace - 1, 4).Cycled(kFirstWindFace, kFirstFlowerFace - 1, 3);
        if (variant.kind == clSpiderKind::kLong)
            deck.Cycled(kFirstFlowerFace, kFirstSeasonFace - 1, 3);
    }
    faces = deck.Take();
    ShuffleFaces(faces, gRandom);
}

// The first 72 tiles fill the columns, six each, and the rest go to the reserve: 60 tiles in
// Spider, 36 in the short game and 72 in the long one. These are whole multiples of twelve, so the
// reserve empties after 5, 3 or 6 deals with no remainder.
void clSpiderRules::DealTiles()
{
    for (auto& column : columns)
        std::fill(std::begin(column), std::end(column), kNoTile);
    std::fill(std::begin(counts), std::end(counts), 0u);
    std::fill(std::begin(faceDown), std::end(faceDown), false);
    for (auto& foundation : foundations)
        std::fill(std::begin(foundation), std::end(foundation), kNoTile);
    std::fill(std::begin(reserve), std::end(reserve), kNoTile);
    reserveCount = 0;
    lastMoved = kNoTile;
    // The take-back records describe steps from the previous position and would turn down the
    // wrong tiles if they outlived it.
    uncovered.clear();
    const u32 total = u32(faces.size());
    u16 tile = 0;
    for (u32 k = 0; k < kColumns; ++k) {
        for (u32 e = 0; e < kDealt && tile < total; ++e, ++tile) {
            // Entries 0 to 4 are dealt face down and entry 5, the exposed one, face up.
            faceDown[tile] = e + 1 < kDealt;
            columns[k][counts[k]++] = tile;
        }
    }
    for (; tile < total; ++tile) {
        faceDown[tile] = true;
        reserve[reserveCount++] = tile;
    }
}

u16 clSpiderRules::ColumnAt(u32 column, u32 entry) const
{
    return column < kColumns && entry < counts[column] ? columns[column][entry] : kNoTile;
}

u16 clSpiderRules::FoundationAt(u32 foundation, u32 slot) const
{
    return foundation < kFoundations && slot < kSlots ? foundations[foundation][slot] : kNoTile;
}

u32 clSpiderRules::Score() const
{
    u32 runs = 0;
    for (u32 f = 0; f < kFoundations; ++f)
        runs += !IsFoundationEmpty(f);
    return runs * variant.runPoints;
}

bool clSpiderRules::IsRunHead(u16 tile) const
{
    if (tile >= faces.size())
        return false;
    const u32 face = faces[tile];
    switch (variant.kind) {
    case clSpiderKind::kSpider:
        return IsWindFace(face);
    case clSpiderKind::kLong:
        return IsFlowerFace(face) || IsSeasonFace(face);
    case clSpiderKind::kShort:
        break;
    }
    return RankOf(face) == 9;
}

// Checks each neighbouring pair from the entry to the column's end, so a lone exposed tile passes
// with no pair to test. Suits must match here, unlike when placing: a 5 covered by a 4 of another
// suit cannot be moved. Facing is not tested; callers check the first tile, which is enough
// because face-down tiles lie below face-up ones.
bool clSpiderRules::IsMovableRun(u32 column, u32 entry) const
{
    if (column >= kColumns || entry >= kEntries - 1 || entry >= counts[column])
        return false;
    for (u32 e = entry; e + 1 < counts[column]; ++e) {
        const u32 t = faces[columns[column][e]];
        const u32 u = faces[columns[column][e + 1]];
        if (IsDragonFace(t))
            return false;
        if (IsFlowerFace(t) && !IsWindFace(u))
            return false;
        if (IsWindFace(t) && RankOf(u) != 9)
            return false;
        if (IsSuitFace(t) && RankOf(t) > 1 && (SuitOf(u) != SuitOf(t) || RankOf(u) + 1 != RankOf(t)))
            return false;
        if (IsSuitFace(t) && RankOf(t) == 1 && !IsDragonFace(u))
            return false;
    }
    return true;
}

bool clSpiderRules::CanPlaceOnTableau(u16 tile, const clMove& to, const clMove& from) const
{
    u32 d = 0, j = 0, level = 0, s = 0, i = 0;
    // The target entry may not be occupied, and the lookup of entry j - 1 below rejects a gap.
    // With four tiles in the column, entry 3 fails here, entry 5 fails there, and entry 4 is
    // accepted.
    if (tile >= faces.size() || !to.GetCell(&d, &j, &level) || d >= kColumns || j >= kEntries
        || j < counts[d])
        return false;
    if (from.GetCell(&s, &i, &level) && s == d)
        return false;
    // Entry 0 gets past the occupancy test only when the column is empty, and an empty column
    // takes any tile.
    if (j == 0)
        return true;
    const u16 belowTile = ColumnAt(d, j - 1);
    if (belowTile == kNoTile)
        return false;
    const u32 below = faces[belowTile];
    const u32 face = faces[tile];
    if (variant.kind == clSpiderKind::kShort)
        return RankOf(below) >= 2 && RankOf(face) + 1 == RankOf(below);
    if (IsWindFace(below))
        return RankOf(face) == 9;
    if (variant.kind == clSpiderKind::kLong && IsFlowerFace(below))
        return IsWindFace(face);
    if (RankOf(below) == 1)
        return IsDragonFace(face);
    // Suits are not compared, so a 6 takes a 5 of any suit. Such a mixed pair is a legal build but
    // can no longer move as one group.
    return RankOf(below) >= 2 && RankOf(face) + 1 == RankOf(below);
}

// From the entry to the end of the column lies exactly this game's run.
bool clSpiderRules::HasRunAt(u32 column, u32 entry) const
{
    // The count is compared with the entry before the unsigned subtraction, which would otherwise
    // wrap. The exact length also keeps every read below inside the column, so no later step needs
    // its own bound.
    if (column >= kColumns || entry >= kEntries || counts[column] < entry
        || counts[column] - entry != variant.runPoints)
        return false;
    const u16* run = columns[column] + entry;
    u32 at = 0;
    if (variant.kind == clSpiderKind::kLong && !IsFlowerFace(faces[run[at++]]))
        return false;
    if (variant.kind != clSpiderKind::kShort && !IsWindFace(faces[run[at++]]))
        return false;
    const u32 suit = SuitOf(faces[run[at]]);
    // The index at carries on from the head tiles. In the long game the flower is at 0, the wind
    // at 1, ranks 9 to 1 at 2 to 10 and the dragon at 11; in the short game the ranks take 0 to 8
    // and nothing follows.
    for (u32 rank = 9; rank >= 1; --rank) {
        const u32 face = faces[run[at++]];
        if (RankOf(face) != rank || SuitOf(face) != suit)
            return false;
    }
    return variant.kind == clSpiderKind::kShort || IsDragonFace(faces[run[at]]);
}

bool clSpiderRules::CanRemoveRun(u16 tile, const clMove& to, const clMove& from) const
{
    u32 f = 0, slot = 0, column = 0, entry = 0, level = 0;
    if (!to.GetFoundation(&f, &slot) || f >= kFoundations || !IsFoundationEmpty(f)
        || !from.GetCell(&column, &entry, &level))
        return false;
    return ColumnAt(column, entry) == tile && HasRunAt(column, entry);
}

bool clSpiderRules::CanFollow(u16 below, u16 tile) const
{
    if (below >= faces.size() || tile >= faces.size())
        return false;
    const u32 b = faces[below];
    const u32 t = faces[tile];
    if (IsFlowerFace(b) || IsSeasonFace(b))
        return IsWindFace(t);
    if (IsWindFace(b))
        return RankOf(t) == 9;
    if (RankOf(b) == 1)
        return IsDragonFace(t);
    return RankOf(b) >= 2 && RankOf(t) + 1 == RankOf(b);
}

// Stricter than CanFollow: a 7 on an 8 of another suit is a legal build but not well placed. Only
// the tile directly below is examined, so a true result says nothing about the rest of the column.
bool clSpiderRules::IsWellPlaced(u16 tile, u32 column, u32 entry) const
{
    if (entry == 0)
        return IsRunHead(tile);
    const u16 below = ColumnAt(column, entry - 1);
    if (below == kNoTile || faceDown[below] || !CanFollow(below, tile))
        return false;
    const u32 b = faces[below];
    const u32 t = faces[tile];
    // Suits are compared only between two suit tiles, since a 9 on a wind or a dragon on a 1 has
    // no suit in common with what it covers.
    return !(IsSuitFace(b) && IsSuitFace(t)) || SuitOf(b) == SuitOf(t);
}

bool clSpiderRules::BuildReserveDeal(clMoveStep* step) const
{
    if (reserveCount == 0)
        return false;
    const clMove from = SpiderReserve(reserveCount);
    const clMove to = SpiderColumnEntry(0, 0);
    // A deal is recorded as one step whose tile and reserve count identify it. The target is fixed
    // at column 0, entry 0, whatever the columns hold, and applying the step uses the count to
    // place all twelve tiles.
    step->SetMove(reserve[reserveCount - 1], &from, &to);
    return true;
}

bool clSpiderRules::CanAccept() const
{
    return reserveCount > 0 && std::all_of(std::begin(counts), std::end(counts), [](u32 n) { return n > 0; });
}

// Only the deal the reserve offers: its size, its last tile, one tile for every column, and no
// column pushed past its last entry. An empty column must be filled first whenever a column
// could give it a tile.
bool clSpiderRules::IsReserveDeal(const clMoveStep& step) const
{
    clMoveStep offered;
    if (!BuildReserveDeal(&offered) || reserveCount < kColumns || step != offered)
        return false;
    const bool anyEmpty = std::any_of(std::begin(counts), std::end(counts), [](u32 n) { return n == 0; });
    const bool anyLong = std::any_of(std::begin(counts), std::end(counts), [](u32 n) { return n > 1; });
    const bool anyFull
        = std::any_of(std::begin(counts), std::end(counts), [](u32 n) { return n >= kEntries; });
    // An empty column blocks the deal only while some column has two or more tiles. If every
    // column has at most one, moving a tile would merely shift the gap, so the deal is allowed.
    return !(anyEmpty && anyLong) && !anyFull;
}

bool clSpiderRules::IsLegalFromColumn(u32 tile, u32 column, u32 entry, const clMove& to) const
{
    // IsMovableRun goes first because it proves the column and entry are in range before columns
    // is indexed.
    if (!IsMovableRun(column, entry) || columns[column][entry] != tile || faceDown[tile])
        return false;
    const clMove from = SpiderColumnEntry(column, entry);
    u32 d = 0, j = 0, level = 0;
    if (to.GetCell(&d, &j, &level)) {
        // CanPlaceOnTableau has already bounded d when counts[d] is read. It judges only the
        // group's first tile, so the room for the whole group is checked here: 75 tiles can take 5
        // more, not 6.
        return CanPlaceOnTableau(u16(tile), to, from) && counts[d] + counts[column] - entry <= kEntries;
    }
    if (to.kind == clMove::kFoundation)
        return CanRemoveRun(u16(tile), to, from);
    return false;
}

bool clSpiderRules::IsLegal(const clMoveStep& step) const
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to) || tile >= faces.size())
        return false;
    if (from.kind == clMove::kStock)
        return IsReserveDeal(step);
    u32 column = 0, entry = 0, level = 0;
    return from.GetCell(&column, &entry, &level) && IsLegalFromColumn(tile, column, entry, to);
}

u16 clSpiderRules::TurnUpTop(u32 column)
{
    // An empty column and a tile already face up both return kNoTile, so the take-back turns down
    // only what this call turned up.
    if (counts[column] == 0)
        return kNoTile;
    const u16 top = columns[column][counts[column] - 1];
    if (!faceDown[top])
        return kNoTile;
    faceDown[top] = false;
    return top;
}

// Guards the structure of the piles, not the rules of play, which IsLegal judges. Every refusal
// returns before anything changes, and then no take-back record is added either.
void clSpiderRules::ApplyFromColumn(u32 column, u32 entry, const clMove& to)
{
    const u32 moving = counts[column] - entry;
    u32 d = 0, j = 0, level = 0;
    if (to.GetCell(&d, &j, &level)) {
        if (d >= kColumns || d == column || j != counts[d] || counts[d] + moving > kEntries)
            return;
        for (u32 i = 0; i < moving; ++i)
            columns[d][counts[d]++] = columns[column][entry + i];
    } else if (to.GetFoundation(&d, &j)) {
        if (d >= kFoundations || !IsFoundationEmpty(d) || moving > kSlots)
            return;
        // The run is stored reversed, so slot 0 holds its last tile and shows whether the
        // foundation is occupied. For an 11-tile run the dragon goes to slot 0 and the wind to
        // slot 10.
        for (u32 i = 0; i < moving; ++i)
            foundations[d][moving - 1 - i] = columns[column][entry + i];
    } else {
        return;
    }
    // Must be read before the source entries are cleared and the count is cut.
    lastMoved = columns[column][counts[column] - 1];
    for (u32 i = entry; i < counts[column]; ++i)
        columns[column][i] = kNoTile;
    counts[column] = entry;
    // A record is pushed even when no tile was turned, because UndoMove pops exactly one per step;
    // skipping it would pair later take-backs with the wrong record.
    uncovered.push_back(TurnUpTop(column));
}

void clSpiderRules::ApplyReserveDeal(u32 count)
{
    if (count != reserveCount || count < kColumns
        || std::any_of(std::begin(counts), std::end(counts), [](u32 n) { return n >= kEntries; }))
        return;
    // Tiles leave from the end of the reserve. With 60 left, column 0 gets the one at index 59 and
    // column 11 the one at 48, leaving 48.
    for (u32 k = 0; k < kColumns; ++k) {
        const u16 tile = reserve[count - 1 - k];
        reserve[count - 1 - k] = kNoTile;
        faceDown[tile] = false;
        columns[k][counts[k]++] = tile;
    }
    reserveCount = count - kColumns;
    uncovered.push_back(kNoTile);
}

// A step whose source is empty or names another tile changes nothing.
void clSpiderRules::ApplyMove(const clMoveStep& step)
{
    // Cleared before any check, so a deal or a refused step does not leave the previous move's
    // tile behind.
    lastMoved = kNoTile;
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to))
        return;
    u32 column = 0, entry = 0, level = 0, count = 0;
    if (from.GetStock(&count)) {
        // A count of 0 wraps to the largest index, for which ReserveAt gives kNoTile;
        // ApplyReserveDeal also refuses any count below twelve.
        if (ReserveAt(count - 1) == tile)
            ApplyReserveDeal(count);
    } else if (from.GetCell(&column, &entry, &level)) {
        if (ColumnAt(column, entry) == tile)
            ApplyFromColumn(column, entry, to);
    }
}

// Steps must be taken back in reverse order of applying, since the newest record in uncovered is
// assumed to belong to this step. The position checks below refuse a step that does not fit and
// leave both the piles and the record as they were.
void clSpiderRules::UndoMove(const clMoveStep& step)
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to) || uncovered.empty())
        return;
    u32 column = 0, entry = 0, level = 0, count = 0, d = 0, j = 0;
    if (from.GetStock(&count)) {
        // The step holds the reserve size before the deal, which must be twelve more than the
        // present one.
        if (count != reserveCount + kColumns || count > kMaxTiles)
            return;
        // All columns are checked before the first tile is lifted, so a refusal cannot leave the
        // deal half taken back.
        for (u32 k = 0; k < kColumns; ++k) {
            if (counts[k] == 0)
                return;
        }
        for (u32 k = 0; k < kColumns; ++k) {
            const u16 back = columns[k][--counts[k]];
            columns[k][counts[k]] = kNoTile;
            faceDown[back] = true;
            reserve[count - 1 - k] = back;
        }
        reserveCount = count;
    } else if (from.GetCell(&column, &entry, &level)) {
        // The move cut the source column to exactly this entry, so any other count means the
        // column has changed since.
        if (column >= kColumns || counts[column] != entry)
            return;
        const u16 turned = uncovered.back();
        if (to.GetCell(&d, &j, &level)) {
            if (d >= kColumns || j >= counts[d] || columns[d][j] != tile)
                return;
            for (u32 i = j; i < counts[d]; ++i) {
                columns[column][counts[column]++] = columns[d][i];
                columns[d][i] = kNoTile;
            }
            counts[d] = j;
        } else if (to.GetFoundation(&d, &j)) {
            if (d >= kFoundations || foundations[d][variant.runPoints - 1] != tile)
                return;
            // Reads the slots from the run's head down to slot 0, undoing the reversal made when
            // the run was stored, so the column regains its original order.
            for (u32 slot = variant.runPoints; slot-- > 0;) {
                columns[column][counts[column]++] = foundations[d][slot];
                foundations[d][slot] = kNoTile;
            }
        } else {
            return;
        }
        if (turned != kNoTile)
            faceDown[turned] = true;
    } else {
        return;
    }
    uncovered.pop_back();
}

std::string clSpiderRules::PaneText(u32 pane) const
{
    switch (pane) {
    case 1:
        return " score: " + std::to_string(Score());
    case 2:
        return " reserve: " + std::to_string(reserveCount);
    default:
        return {};
    }
}

u32 clSpiderRules::LayoutOf(u32 column, u32 openEntry, std::span<clColumnPlace> out) const
{
    if (column >= kColumns)
        return 0;
    // The faceDown array is indexed by tile, while the layout needs the flags in column order.
    bool down[kEntries];
    const u32 count = counts[column];
    for (u32 e = 0; e < count; ++e)
        down[e] = faceDown[columns[column][e]];
    // Long columns stack higher so that they stay within the rows.
    const clColumnLayoutRule rule { kRows, std::max<u32>((count + 3) / 6, 5), false };
    // The rule's second value stays at 5 up to 32 tiles, becomes 6 at 33 and reaches 13 at the
    // full 80. The returned count is the column's own, even if out is shorter and fewer places
    // were filled.
    LayoutColumn(
        std::span<const bool>(down, count), openEntry, rule, out.first(std::min<size_t>(count, out.size())));
    return count;
}

bool clSpiderRules::BoardPosition(const clMove& place, double* column, double* row, double* level)
{
    static constexpr double kMemberColumn[] = { 0.0, 1.0, 1.0, 2.0 };
    static constexpr double kMemberRow[] = { 1.0, 0.5, 1.5, 1.0 };
    u32 a = 0, b = 0, c = 0;
    if (place.GetCell(&a, &b, &c) && a < kColumns && b < kRows) {
        *column = a + 4.0;
        *row = b + 0.5;
        *level = c;
        return true;
    }
    // Foundations form diamonds of four, 2.5 rows apart: a % 4 picks the corner and a / 4 the
    // diamond. Foundation 6 is corner 2 of the second diamond, at column 1.0 and row 2.5 + 1.5 =
    // 4.0. Slot 0 sits one level above the other slots, which share a single place beneath it.
    if (place.GetFoundation(&a, &b) && a < kFoundations && b < kSlots) {
        *column = kMemberColumn[a % 4];
        *row = 2.5 * (a / 4) + kMemberRow[a % 4];
        *level = b == 0 ? 1 : 0;
        return true;
    }
    if (place.kind == clMove::kStock) {
        *column = 1.0;
        *row = 8.5;
        *level = 0;
        return true;
    }
    // The outputs are left untouched here, so a caller must test the result before using them.
    return false;
}

void clSpiderRules::DumpPiles(std::string& out) const
{
    // Appends " -1a" for a face-down tile, " 1a" for a face-up one.
    const auto put = [this, &out](u16 tile) {
        out += faceDown[tile] ? " -" : " ";
        out += FaceCode(faces[tile]);
    };
    out += "reserve:";
    for (u32 e = 0; e < reserveCount; ++e)
        put(reserve[e]);
    out += reserveCount == 0 ? " .\n" : "\n";
    for (u32 f = 0; f < kFoundations; ++f) {
        out += "foundation " + std::to_string(f) + ':';
        // Slots fill from 0 without gaps, so the first kNoTile ends the run. Foundations are thus
        // listed last tile first, whereas columns are listed from the bottom up.
        for (u32 slot = 0; slot < kSlots && foundations[f][slot] != kNoTile; ++slot)
            put(foundations[f][slot]);
        out += IsFoundationEmpty(f) ? " .\n" : "\n";
    }
    for (u32 k = 0; k < kColumns; ++k) {
        out += "column " + std::to_string(k) + ':';
        for (u32 e = 0; e < counts[k]; ++e)
            put(columns[k][e]);
        out += counts[k] == 0 ? " .\n" : "\n";
    }
}
