// The Klondike family: deck, staircase deal, placement rules, legality, and the apply of a step
// with its exact take-back.
#include "games/solitaire/klondike/clKlondikeRules.h"

#include "games/solitaire/common/clDeck.h"
#include "library/core/clRandom.h"

#include <algorithm>

// Keeps the position in column arrays, a face-down flag per tile id, grouped foundations and a
// stock with its waste, and changes it one step at a time. A step names a tile, a source and a
// target: IsLegal tests it against the placement rules, while ApplyMove checks only that the
// places fit the position. Each step applied from a column leaves one entry on `uncovered`, which
// UndoMove pops, so steps must be taken back in reverse order. Touched columns collect in
// `changedColumns` until TakeChangedColumns reads them.
clRotation gNextColumn;

// The entry counts tiles from the column's bottom and the level stays 0. A display place is also a
// cell, but its row and level come from the layout, so the two forms must not be mixed.
clMove KlondikeColumnEntry(u32 column, u32 entry)
{
    clMove place;
    place.SetCell(column, entry, 0);
    return place;
}

clKlondikeRules::clKlondikeRules(const clKlondikeVariant& newVariant)
    : clSolitaireRules(newVariant.info)
    , variant(newVariant)
{
    succession.suits = clSuccession::Suits::kOther;
    succession.flowerTakesWind = variant.flowers;
    foundationRule.byLevel = !variant.pilesByThemselves;
    foundationRule.hasTop = variant.flowers;
    foundationRule.topFirstFace = kFirstFlowerFace;
    uncovered.reserve(256);
    // Must come before DealTiles, which hands out as many tile ids as `faces` has elements. The
    // object thus holds a complete deal, all of face 0, before any shuffle.
    faces.assign(info.tileCount, 0);
    DealTiles();
}

void clKlondikeRules::ShuffleDeck()
{
    clDeckBuilder deck;
    deck.Grouped(0, kFirstWindFace - 1, 4).Cycled(kFirstWindFace, kFirstFlowerFace - 1, 3);
    if (variant.flowers)
        deck.Cycled(kFirstFlowerFace, kFirstSeasonFace - 1, 3);
    faces = deck.Take();
    // The index in `faces` is the tile id, and the cap keeps ids inside the arrays sized by
    // kMaxTiles. A shorter deck is filled up with face 0.
    faces.resize(std::min<u32>(info.tileCount, kMaxTiles), 0);
    // The deal hands out ids in ascending order, so shuffling the faces over the ids is what makes
    // it random.
    ShuffleFaces(faces, gRandom);
}

// Column k takes k + 1 tiles in id order, only the last face up; the rest makes the stock.
void clKlondikeRules::DealTiles()
{
    for (auto& column : columns)
        std::fill(std::begin(column), std::end(column), kNoTile);
    std::fill(std::begin(counts), std::end(counts), 0u);
    std::fill(std::begin(faceDown), std::end(faceDown), true);
    foundations.Clear();
    piles.Clear();
    uncovered.clear();
    // Every column is marked, even one that ends up with the same number of tiles, since its faces
    // may differ.
    changedColumns = kAllColumns;
    const u32 total = u32(faces.size());
    u16 tile = 0;
    // Twelve columns take 1 + 2 + ... + 12 = 78 tiles, so a deck of 144 leaves ids 78 to 143, 66
    // tiles, for the stock. A short deck ends the deal early and leaves the later columns empty.
    for (u32 k = 0; k < kColumns && tile < total; ++k) {
        for (u32 e = 0; e <= k && tile < total; ++e)
            columns[k][counts[k]++] = tile++;
        faceDown[columns[k][counts[k] - 1]] = false;
    }
    u16 rest[kMaxTiles];
    u32 stocked = 0;
    while (tile < total)
        rest[stocked++] = tile++;
    piles.FillStock(rest, stocked);
}

u16 clKlondikeRules::ColumnAt(u32 column, u32 entry) const
{
    return column < kColumns && entry < counts[column] ? columns[column][entry] : kNoTile;
}

// Relies on face-down tiles lying below face-up ones, so the result is also the number of
// face-down tiles in the column, which SearchValue sums. An empty column or one off the board
// gives 0.
u32 clKlondikeRules::LowestFaceUp(u32 column) const
{
    u32 entry = 0;
    while (entry < ColumnCount(column) && faceDown[columns[column][entry]])
        ++entry;
    return entry;
}

// Of the stock and the waste only the top entry answers. A buried entry gives kNoTile, which makes
// ApplyMove refuse a step that names one.
u16 clKlondikeRules::TileAt(const clMove& place) const
{
    u32 a = 0, b = 0, c = 0;
    if (place.GetCell(&a, &b, &c))
        return ColumnAt(a, b);
    if (place.GetFoundation(&a, &b))
        return foundations.At(a, b);
    if (place.GetStock(&a))
        return a + 1 == piles.StockCount() ? piles.StockTop() : kNoTile;
    if (place.GetWaste(&a))
        return a + 1 == piles.WasteCount() ? piles.WasteTop() : kNoTile;
    return kNoTile;
}

// The entry must be the column's first free one, so a place worked out before another move is
// refused once the column has grown or shrunk.
bool clKlondikeRules::CanPlaceOnTableau(u16 tile, u32 column, u32 entry) const
{
    if (tile >= faces.size() || column >= kColumns || entry >= kEntries || entry != counts[column])
        return false;
    const u32 face = faces[tile];
    // Tested before the empty-column rule, so a dragon is refused on every column, empty or not.
    if (IsDragonFace(face))
        return false;
    if (entry == 0) {
        switch (variant.emptyColumn) {
        case clKlondikeHead::kWind:
            return IsWindFace(face);
        case clKlondikeHead::kFlower:
            return IsFlowerFace(face);
        case clKlondikeHead::kAnyButDragon:
            return true;
        }
        return false;
    }
    // Here the entry is above 0 and equals the count, so entry - 1 is the column's top tile.
    return succession.Follows(faces[columns[column][entry - 1]], face);
}

bool clKlondikeRules::CanPlaceOnFoundation(u16 tile, u32 pile, u32 level) const
{
    if (tile >= faces.size())
        return false;
    return CanPlaceOnGroupedFoundation(foundations, faces.data(), faces[tile], pile, level, foundationRule);
}

// With a deal size of 3 that shrinks, 0, 1 and 2 redeals give 3, 2 and 1, and it stays 1 from then
// on. Comparing before subtracting keeps the unsigned difference from wrapping.
u32 clKlondikeRules::DealSize() const
{
    if (!variant.dealShrinks)
        return variant.dealSize;
    return redeals + 1 < variant.dealSize ? variant.dealSize - redeals : 1;
}

bool clKlondikeRules::CanRedeal() const
{
    return variant.redealLimit == clKlondikeVariant::kUnlimited || redeals < variant.redealLimit;
}

// False only when redeals are limited, the stock is empty and no redeal is left.
bool clKlondikeRules::CanAccept() const
{
    return variant.redealLimit == clKlondikeVariant::kUnlimited || piles.StockCount() > 0 || CanRedeal();
}

bool clKlondikeRules::BuildStockMove(clMoveStep* step) const
{
    clMove from, to;
    if (piles.StockCount() > 0) {
        from.SetStock(piles.StockCount() - 1);
        // The target is the waste count before the deal, from which UndoMove works out how many
        // tiles moved. With 7 tiles on the waste it is 7; after a deal of 3 the take-back returns
        // 10 - 7 = 3.
        to.SetWaste(piles.WasteCount());
        step->SetMove(piles.StockTop(), &from, &to);
        return true;
    }
    if (piles.WasteCount() == 0 || !CanRedeal())
        return false;
    // A redeal names the waste count, one past the top, where a move of the waste's top names
    // count - 1.
    from.SetWaste(piles.WasteCount());
    to.SetStock(0);
    step->SetMove(piles.WasteTop(), &from, &to);
    return true;
}

bool clKlondikeRules::IsStockMove(const clMoveStep& step) const
{
    clMoveStep expected;
    return BuildStockMove(&expected) && expected == step;
}

bool clKlondikeRules::IsLegalFromColumn(u16 tile, u32 column, u32 entry, const clMove& to) const
{
    // A match also proves that the column and entry are in range, so `counts` can be indexed
    // below.
    if (ColumnAt(column, entry) != tile || faceDown[tile])
        return false;
    const u32 run = counts[column] - entry;
    u32 a = 0, b = 0, c = 0;
    // The whole run must fit: 5 tiles onto a column of 20 would need 25 entries and are refused.
    // Only the run's lowest tile is tested against the target; the tiles above it travel along
    // unchecked.
    if (to.GetCell(&a, &b, &c))
        return a != column && a < kColumns && b + run <= kEntries && CanPlaceOnTableau(tile, a, b);
    if (to.GetFoundation(&a, &b))
        return run == 1 && CanPlaceOnFoundation(tile, a, b);
    return false;
}

bool clKlondikeRules::IsLegalFromWaste(u16 tile, u32 entry, const clMove& to) const
{
    if (entry + 1 != piles.WasteCount() || piles.WasteTop() != tile)
        return false;
    u32 a = 0, b = 0, c = 0;
    if (to.GetCell(&a, &b, &c))
        return CanPlaceOnTableau(tile, a, b);
    if (to.GetFoundation(&a, &b))
        return CanPlaceOnFoundation(tile, a, b);
    return false;
}

// Every index is checked before use, and a deal or a redeal must be exactly the one the
// position offers: a step read from a file can name any place.
bool clKlondikeRules::IsLegal(const clMoveStep& step) const
{
    u32 tile = 0;
    clMove from, to;
    // The tile is compared before it is narrowed to u16; otherwise 65539 would pass as tile 3.
    if (!step.GetMove(&tile, &from, &to) || tile >= faces.size())
        return false;
    u32 a = 0, b = 0, c = 0;
    if (from.GetCell(&a, &b, &c))
        return IsLegalFromColumn(u16(tile), a, b, to);
    if (from.kind == clMove::kStock || (from.kind == clMove::kWaste && to.kind == clMove::kStock))
        return IsStockMove(step);
    if (from.GetWaste(&a))
        return IsLegalFromWaste(u16(tile), a, to);
    // A foundation source ends here, so a tile never comes back from a foundation except by a
    // take-back.
    return false;
}

u16 clKlondikeRules::TurnUpTop(u32 column)
{
    if (counts[column] == 0)
        return kNoTile;
    const u16 top = columns[column][counts[column] - 1];
    if (!faceDown[top])
        return kNoTile;
    faceDown[top] = false;
    return top;
}

// A full column leaves the tile unplaced, so ApplyMove and ApplyFromColumn test for room before
// they take a tile from its source.
void clKlondikeRules::PutOnColumn(u32 column, u16 tile)
{
    if (counts[column] < kEntries) {
        columns[column][counts[column]++] = tile;
        changedColumns |= 1u << column;
    }
}

// The tiles from `entry` up travel to the end of column `to`.
void clKlondikeRules::MoveRun(u32 from, u32 entry, u32 to)
{
    // The two columns must differ, which both callers check. From a column of 5 with entry 3,
    // entries 3 and 4 move in that order and the source keeps 3 tiles.
    const u32 count = counts[from];
    for (u32 e = entry; e < count; ++e) {
        PutOnColumn(to, columns[from][e]);
        columns[from][e] = kNoTile;
    }
    counts[from] = entry;
    changedColumns |= 1u << from;
}

void clKlondikeRules::ApplyFromColumn(u32 column, u32 entry, const clMove& to)
{
    u32 a = 0, b = 0, c = 0;
    if (to.GetCell(&a, &b, &c)) {
        // Returning before anything moves also leaves `uncovered` without an entry, so a refused
        // step does not shift the later take-backs.
        if (a >= kColumns || a == column || b != counts[a] || b + counts[column] - entry > kEntries)
            return;
        MoveRun(column, entry, a);
    } else if (to.GetFoundation(&a, &b)) {
        if (entry + 1 != counts[column] || !foundations.IsPlace(a, b) || foundations.Holds(a, b))
            return;
        foundations.Put(a, b, columns[column][entry]);
        columns[column][entry] = kNoTile;
        counts[column] = entry;
        changedColumns |= 1u << column;
    } else {
        return;
    }
    // Pushed even when nothing was turned: the kNoTile keeps one entry for each applied column
    // step.
    uncovered.push_back(TurnUpTop(column));
}

// A step whose source is empty or names another tile changes nothing.
void clKlondikeRules::ApplyMove(const clMoveStep& step)
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to))
        return;
    // Handled before the source check below, because a redeal's source lies one past the waste's
    // top and TileAt would answer kNoTile for it.
    if (from.kind == clMove::kWaste && to.kind == clMove::kStock) {
        if (!piles.RedealNamed(from.d, tile))
            return;
        for (u32 i = 0; i < piles.StockCount(); ++i)
            faceDown[piles.StockAt(i)] = true;
        // The count feeds both DealSize and CanRedeal, so the next deal may already be smaller.
        ++redeals;
        return;
    }
    if (TileAt(from) != tile)
        return;
    u32 a = 0, b = 0, c = 0;
    if (from.GetCell(&a, &b, &c)) {
        ApplyFromColumn(a, b, to);
    } else if (from.kind == clMove::kStock && to.kind == clMove::kWaste) {
        // Read before the deal, so the loop turns up only the tiles that have just arrived.
        const u32 first = piles.WasteCount();
        const u32 moved = piles.Deal(DealSize());
        for (u32 i = first; i < first + moved; ++i)
            faceDown[piles.WasteAt(i)] = false;
    } else if (from.kind == clMove::kWaste) {
        // The target is checked in full before PopWaste, so a refused step cannot lose the tile.
        // Waste steps turn no column tile and leave `uncovered` alone.
        if (to.GetCell(&a, &b, &c) && a < kColumns && b == counts[a] && b < kEntries) {
            PutOnColumn(a, piles.PopWaste());
        } else if (to.GetFoundation(&a, &b) && foundations.IsPlace(a, b) && !foundations.Holds(a, b)) {
            foundations.Put(a, b, piles.PopWaste());
        }
    }
}

void clKlondikeRules::UndoToColumn(u32 column, u32 entry, const clMove& to)
{
    // After the step the source column held exactly `entry` tiles; another count means this is not
    // the last step applied to it.
    if (uncovered.empty() || counts[column] != entry)
        return;
    u32 a = 0, b = 0, c = 0;
    // Only read here and popped at the end, so a refused take-back keeps the entry.
    const u16 turned = uncovered.back();
    if (to.GetCell(&a, &b, &c)) {
        if (a >= kColumns || a == column || b >= counts[a])
            return;
        if (turned != kNoTile)
            faceDown[turned] = true;
        // In reverse order, everything from b up is the run that was moved. Three tiles put on a
        // column of 5 fill entries 5 to 7 and return from 5.
        MoveRun(a, b, column);
    } else if (to.GetFoundation(&a, &b)) {
        const u16 tile = foundations.Take(a, b);
        if (tile == kNoTile)
            return;
        if (turned != kNoTile)
            faceDown[turned] = true;
        PutOnColumn(column, tile);
    } else {
        return;
    }
    uncovered.pop_back();
}

void clKlondikeRules::UndoMove(const clMoveStep& step)
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to))
        return;
    u32 a = 0, b = 0, c = 0;
    if (from.GetCell(&a, &b, &c)) {
        if (a < kColumns)
            UndoToColumn(a, b, to);
    } else if (from.kind == clMove::kStock && to.kind == clMove::kWaste) {
        if (to.d > piles.WasteCount() || piles.WasteAt(to.d) != tile)
            return;
        // Counted from the waste rather than from DealSize, since the last deal of a stock can
        // move fewer tiles.
        const u32 moved = piles.WasteCount() - to.d;
        piles.ReturnToStock(moved);
        for (u32 i = 0; i < moved; ++i)
            faceDown[piles.StockAt(piles.StockCount() - 1 - i)] = true;
    } else if (from.kind == clMove::kWaste && to.kind == clMove::kStock) {
        // A redeal empties the waste, so tiles still on it mean that later deals have to be taken
        // back first.
        if (piles.WasteCount() > 0 || redeals == 0)
            return;
        piles.UndoRedeal();
        for (u32 i = 0; i < piles.WasteCount(); ++i)
            faceDown[piles.WasteAt(i)] = false;
        --redeals;
    } else if (from.kind == clMove::kWaste) {
        u16 taken = kNoTile;
        if (to.GetCell(&a, &b, &c) && a < kColumns && b + 1 == counts[a] && columns[a][b] == tile) {
            taken = columns[a][b];
            columns[a][b] = kNoTile;
            counts[a] = b;
            changedColumns |= 1u << a;
        } else if (to.GetFoundation(&a, &b) && foundations.At(a, b) == tile) {
            taken = foundations.Take(a, b);
        }
        // Stays kNoTile when the target does not hold the step's tile on top, and then nothing has
        // changed. The tile was face up on the waste before, so its flag needs no change.
        if (taken != kNoTile)
            piles.PushWaste(taken);
    }
}

// Both conditions must hold: a compound step from the stock or the waste answers false, as does a
// simple step from a column.
bool clKlondikeRules::UndoesByRebuild(const clMoveStep& step) const
{
    return step.IsCompound() && step.from.kind == clMove::kCell;
}

// Bit k stands for column k. Reading clears the set, so a second reader would miss the changes the
// first one took.
u32 clKlondikeRules::TakeChangedColumns()
{
    const u32 changed = changedColumns;
    changedColumns = 0;
    return changed;
}

u32 clKlondikeRules::LayoutOf(u32 column, u32 openEntry, std::span<clColumnPlace> out) const
{
    if (column >= kColumns)
        return 0;
    bool down[kEntries];
    const u32 count = counts[column];
    for (u32 e = 0; e < count; ++e)
        down[e] = faceDown[columns[column][e]];
    // Clipped to the room in `out`, while the returned count is still the column's full number of
    // tiles.
    LayoutColumn(std::span<const bool>(down, count), openEntry, kLayout,
        out.first(std::min<size_t>(count, out.size())));
    return count;
}

bool clKlondikeRules::BoardPosition(const clMove& place, double* column, double* row, double* level) const
{
    // The four piles of a group form a diamond, and groups stand 2.5 rows apart. Pile 6 is slot 2
    // of group 1, so it lies at column 1, row 2.5 + 1.5 = 4.
    static constexpr double kSlotColumn[] = { 0.0, 1.0, 1.0, 2.0 };
    static constexpr double kSlotRow[] = { 1.0, 0.5, 1.5, 1.0 };
    u32 a = 0, b = 0, c = 0;
    // The cell is read as a display place, not a column entry, hence the limits of the layout.
    // Column 11, row 8 gives 15 and 8.5.
    if (place.GetCell(&a, &b, &c) && a < kColumns && b < kLayout.rows && c < kLayout.levels) {
        *column = a + 4.0;
        *row = b + 0.5;
        *level = c;
        return true;
    }
    if (place.GetFoundation(&a, &b) && a < clFoundationGroups::kPiles && b < kLevels) {
        const u32 slot = a % clFoundationGroups::kGroupSize;
        *column = kSlotColumn[slot];
        *row = (a / clFoundationGroups::kGroupSize) * 2.5 + kSlotRow[slot];
        *level = b;
        return true;
    }
    return piles.BoardPosition(place, 8.0, column, row, level);
}

std::string clKlondikeRules::PaneText(u32 pane) const
{
    switch (pane) {
    case 1:
        return " score: " + std::to_string(Score());
    case 2:
        return piles.StockPaneText();
    case 3:
        return piles.WastePaneText();
    case 4:
        if (variant.redealLimit == clKlondikeVariant::kUnlimited)
            return " unlimited";
        if (variant.redealLimit == 0)
            return " no redeals";
        // Shows the redeals left: a limit of 2 after one redeal gives 1. The comparison keeps the
        // unsigned difference from wrapping.
        return " redeals: "
            + std::to_string(redeals < variant.redealLimit ? variant.redealLimit - redeals : 0) + ' ';
    default:
        return {};
    }
}

void clKlondikeRules::DumpPiles(std::string& out) const
{
    // Appends " -1a" for a face-down tile, " 1a" for a face-up one.
    const auto put = [this, &out](u16 tile) {
        out += faceDown[tile] ? " -" : " ";
        out += FaceCode(faces[tile]);
    };
    piles.DumpPiles(out, faces);
    for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
        out += "foundation " + std::to_string(pile) + ':';
        const u32 height = foundations.Height(pile);
        for (u32 level = 0; level < height; ++level)
            put(foundations.At(pile, level));
        // An empty pile still gets its line, marked with a dot, so the dump has the same number of
        // foundation and column lines in every position.
        out += height == 0 ? " .\n" : "\n";
    }
    for (u32 column = 0; column < kColumns; ++column) {
        out += "column " + std::to_string(column) + ':';
        for (u32 e = 0; e < counts[column]; ++e)
            put(columns[column][e]);
        out += counts[column] ? "\n" : " .\n";
    }
    out += "redeals: " + std::to_string(redeals) + '\n';
}
