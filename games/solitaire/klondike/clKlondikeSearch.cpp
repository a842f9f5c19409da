// The Klondike family's move finders: foundations, the click move in rotation, the automatic
// moves, the six-step hints and the moves a search expands. Every candidate goes through IsLegal.
#include "games/solitaire/klondike/clKlondikeRules.h"

namespace {

clMove WasteEntry(u32 entry)
{
    clMove place;
    place.SetWaste(entry);
    return place;
}

} // namespace

bool clKlondikeRules::TryColumn(clMoveStep* step, u32 tile, const clMove& source, u32 column) const
{
    const clMove to = KlondikeColumnEntry(column, counts[column]);
    step->SetMove(tile, &source, &to);
    return IsLegal(*step);
}

bool clKlondikeRules::FindFoundationMove(clMoveStep* step, u32 tile, const clMove& source) const
{
    return FindGroupedFoundationMove(foundations, step, tile, source);
}

bool clKlondikeRules::FindAutoDestination(
    clMoveStep* step, u32 tile, const clMove& source, clRotation& nextColumn) const
{
    if (FindFoundationMove(step, tile, source))
        return true;
    const auto occupied
        = [&](u32 column) { return counts[column] > 0 && TryColumn(step, tile, source, column); };
    if (nextColumn.Search(kColumns, occupied))
        return true;
    return nextColumn.Search(kColumns, [&](u32 column) { return TryColumn(step, tile, source, column); });
}

bool clKlondikeRules::FindOccupiedDestination(clMoveStep* step, u32 tile, const clMove& source) const
{
    if (FindFoundationMove(step, tile, source))
        return true;
    for (u32 column = 0; column < kColumns; ++column) {
        if (counts[column] > 0 && TryColumn(step, tile, source, column))
            return true;
    }
    return false;
}

bool clKlondikeRules::FindAutoMove(clMoveStep* step) const
{
    for (u32 column = 0; column < kColumns; ++column) {
        if (counts[column] == 0)
            continue;
        const u32 top = counts[column] - 1;
        if (FindFoundationMove(step, columns[column][top], KlondikeColumnEntry(column, top)))
            return true;
    }
    const u32 waste = piles.WasteCount();
    return waste > 0 && FindFoundationMove(step, piles.WasteTop(), WasteEntry(waste - 1));
}

bool clKlondikeRules::FindHint(clMoveStep* step) const
{
    return variant.ownHint ? FindFreeHint(step) : FindHeadHint(step);
}

bool clKlondikeRules::FindHeadHint(clMoveStep* step) const
{
    const auto fromEntry = [&](u32 column, u32 entry) {
        return FindAutoDestination(
            step, columns[column][entry], KlondikeColumnEntry(column, entry), gNextColumn);
    };
    const auto onFaceDown = [&](u32 column) { return counts[column] > 0 && faceDown[columns[column][0]]; };
    if (FindAutoMove(step))
        return true;
    for (u32 column = kColumns; column-- > 0;) {
        if (onFaceDown(column) && fromEntry(column, LowestFaceUp(column)))
            return true;
    }
    // A column headed by what an empty column takes is already in order.
    for (u32 column = kColumns; column-- > 0;) {
        if (counts[column] == 0 || onFaceDown(column))
            continue;
        const u32 head = faces[columns[column][0]];
        const bool inOrder
            = info.tileCount >= kMaxTiles ? IsFlowerFace(head) || IsSeasonFace(head) : IsWindFace(head);
        if (!inOrder && fromEntry(column, 0))
            return true;
    }
    return FindLateHint(step);
}

// Free Klondike's empty columns take almost anything, so its own searches leave them out: a whole
// column never shuttles from one empty place to another.
bool clKlondikeRules::FindFreeHint(clMoveStep* step) const
{
    const auto onFaceDown = [&](u32 column) { return counts[column] > 0 && faceDown[columns[column][0]]; };
    const auto occupiedFrom = [&](u32 column, u32 entry) {
        return FindOccupiedDestination(step, columns[column][entry], KlondikeColumnEntry(column, entry));
    };
    if (FindAutoMove(step))
        return true;
    for (u32 column = 0; column < kColumns; ++column) {
        if (counts[column] > 0 && !onFaceDown(column) && occupiedFrom(column, 0))
            return true;
    }
    for (u32 column = kColumns; column-- > 0;) {
        if (onFaceDown(column) && occupiedFrom(column, LowestFaceUp(column)))
            return true;
    }
    return FindLateHint(step);
}

// The last steps of every hint: the waste's top, the stock, then any face-up tile of a column
// that still hides tiles, from the lowest up.
bool clKlondikeRules::FindLateHint(clMoveStep* step) const
{
    const u32 waste = piles.WasteCount();
    if (waste > 0 && FindAutoDestination(step, piles.WasteTop(), WasteEntry(waste - 1), gNextColumn))
        return true;
    if (BuildStockMove(step))
        return true;
    for (u32 column = kColumns; column-- > 0;) {
        if (counts[column] == 0 || !faceDown[columns[column][0]])
            continue;
        for (u32 entry = LowestFaceUp(column); entry < counts[column]; ++entry) {
            if (FindAutoDestination(
                    step, columns[column][entry], KlondikeColumnEntry(column, entry), gNextColumn))
                return true;
        }
    }
    return false;
}

// Foundation moves first, then the runs worth moving: those that uncover a tile or free the tile
// below them for a foundation, never a whole column to an empty one; the waste's top; the stock.
void clKlondikeRules::ListMoves(std::vector<clMoveStep>& out) const
{
    clMoveStep step;
    const auto toColumns = [&](u16 tile, const clMove& source, bool toEmpty) {
        for (u32 column = 0; column < kColumns; ++column) {
            if ((toEmpty || counts[column] > 0) && TryColumn(&step, tile, source, column))
                out.push_back(step);
        }
    };
    const auto wanted = [&](u16 tile) {
        for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
            if (CanPlaceOnFoundation(tile, pile, foundations.Height(pile)))
                return true;
        }
        return false;
    };
    for (u32 column = 0; column < kColumns; ++column) {
        if (counts[column] == 0)
            continue;
        const u32 top = counts[column] - 1;
        if (FindFoundationMove(&step, columns[column][top], KlondikeColumnEntry(column, top)))
            out.push_back(step);
        const u32 lowest = LowestFaceUp(column);
        for (u32 entry = lowest; entry < counts[column]; ++entry) {
            if (entry == lowest || wanted(columns[column][entry - 1]))
                toColumns(columns[column][entry], KlondikeColumnEntry(column, entry), entry > 0);
        }
    }
    if (piles.WasteCount() > 0) {
        const clMove source = WasteEntry(piles.WasteCount() - 1);
        if (FindFoundationMove(&step, piles.WasteTop(), source))
            out.push_back(step);
        toColumns(piles.WasteTop(), source, true);
    }
    if (BuildStockMove(&step))
        out.push_back(step);
}

// The foundation tiles first, then how few tiles lie face down.
i64 clKlondikeRules::SearchValue() const
{
    i64 down = 0;
    for (u32 column = 0; column < kColumns; ++column)
        down += LowestFaceUp(column);
    i64 empty = 0;
    for (u32 column = 0; column < kColumns; ++column)
        empty += counts[column] == 0;
    // Without another pass every waste tile still has to come off its top.
    const i64 buried = variant.redealLimit == 0 ? i64(piles.WasteCount()) * 70 : 0;
    return i64(Score()) * 100 - down * 40 + empty * 10 - i64(redeals) * 5 - buried;
}
