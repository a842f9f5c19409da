// The Sea Towers family's move finders: foundations, the click move from the rotating pile, the
// automatic moves, the five-phase hint and the moves a search expands. Every candidate goes
// through IsLegal.
#include "games/solitaire/seatowers/clSeaTowersRules.h"

#include <algorithm>

bool clSeaTowersRules::TryPile(clMoveStep* step, u32 tile, const clMove& source, u32 pile) const
{
    if (pile >= kPiles || piles[pile][0] == kNoTile)
        return false;
    return finders.TryPlace(step, tile, source, PilePlace(pile, PileLength(pile)));
}

bool clSeaTowersRules::FindEmptyPileMove(clMoveStep* step, u32 tile, const clMove& source) const
{
    for (u32 pile = 0; pile < kPiles; ++pile) {
        if (finders.TryPlace(step, tile, source, PilePlace(pile, 0)))
            return true;
    }
    return false;
}

bool clSeaTowersRules::FindAutoDestination(
    clMoveStep* step, u32 tile, const clMove& source, clRotation& nextPile) const
{
    if (finders.FindFoundationMove(step, tile, source))
        return true;
    if (nextPile.Search(kPiles, [&](u32 pile) { return TryPile(step, tile, source, pile); }))
        return true;
    if (source.kind == clMove::kFreeCell && FindEmptyPileMove(step, tile, source))
        return true;
    return finders.FindCellMove(step, tile, source) || FindEmptyPileMove(step, tile, source);
}

bool clSeaTowersRules::RetryDrop(clMoveStep* step) const
{
    return finders.RetryDrop(
        step, kPiles, [this](clMoveStep* retried, u32 tile, const clMove& source, u32 pile) {
            return TryPile(retried, tile, source, pile);
        });
}

bool clSeaTowersRules::FindAutoMove(clMoveStep* step) const
{
    for (u32 cell = 0; cell < variant.cellCount; ++cell) {
        if (cells[cell] != kNoTile && finders.FindFoundationMove(step, cells[cell], CellPlace(cell)))
            return true;
    }
    for (u32 pile = 0; pile < kPiles; ++pile) {
        const u32 length = PileLength(pile);
        if (length > 0
            && finders.FindFoundationMove(step, piles[pile][length - 1], PilePlace(pile, length - 1)))
            return true;
    }
    return false;
}

bool clSeaTowersRules::OrderedHead(u32 pile, u32* head) const
{
    const u32 length = PileLength(pile);
    if (length == 0)
        return false;
    u32 place = length - 1;
    while (place > 0 && CanStack(piles[pile][place], piles[pile][place - 1]))
        --place;
    *head = place;
    return place > 0 || !IsWindFace(faces[piles[pile][0]]);
}

bool clSeaTowersRules::FindHint(clMoveStep* step) const
{
    if (FindAutoMove(step))
        return true;
    for (u32 cell = 0; cell < variant.cellCount; ++cell) {
        if (cells[cell] == kNoTile)
            continue;
        for (u32 pile = 0; pile < kPiles; ++pile) {
            if (TryPile(step, cells[cell], CellPlace(cell), pile))
                return true;
        }
    }
    u32 head = 0;
    for (u32 pile = 0; pile < kPiles; ++pile) {
        if (!OrderedHead(pile, &head))
            continue;
        for (u32 target = 0; target < kPiles; ++target) {
            if (TryPile(step, piles[pile][head], PilePlace(pile, head), target))
                return true;
        }
    }
    for (u32 pile = 0; pile < kPiles; ++pile) {
        const u32 length = PileLength(pile);
        if (length == 0)
            continue;
        const u16 last = piles[pile][length - 1];
        const bool inOrder = length == 1 ? IsWindFace(faces[last]) : CanStack(last, piles[pile][length - 2]);
        if (!inOrder && finders.FindCellMove(step, last, PilePlace(pile, length - 1)))
            return true;
    }
    for (u32 pile = 0; pile < kPiles; ++pile) {
        if (OrderedHead(pile, &head) && FindEmptyPileMove(step, piles[pile][head], PilePlace(pile, head)))
            return true;
    }
    return false;
}

// Every movable run or cell tile to a foundation, to each pile holding tiles, to the first empty
// pile and to the first empty cell: empty piles and cells are alike, so one of each will do.
void clSeaTowersRules::ListMoves(std::vector<clMoveStep>& out) const
{
    // A run of several tiles goes to a pile only: IsLegal would refuse every foundation and
    // free cell, and asking it for each costs a search most of its time.
    const auto list = [&](u16 tile, const clMove& source, bool single) {
        clMoveStep step;
        if (single && finders.FindFoundationMove(&step, tile, source))
            out.push_back(step);
        for (u32 pile = 0; pile < kPiles; ++pile) {
            if (TryPile(&step, tile, source, pile))
                out.push_back(step);
        }
        if (FindEmptyPileMove(&step, tile, source))
            out.push_back(step);
        if (single && finders.FindCellMove(&step, tile, source))
            out.push_back(step);
    };
    for (u32 cell = 0; cell < variant.cellCount; ++cell) {
        if (cells[cell] != kNoTile)
            list(cells[cell], CellPlace(cell), true);
    }
    for (u32 pile = 0; pile < kPiles; ++pile) {
        const u32 length = PileLength(pile);
        for (u32 place = 0; place < length; ++place) {
            if (CanPickUpRun(pile, place, false))
                list(piles[pile][place], PilePlace(pile, place), place + 1 == length);
        }
    }
}

// Faces by place; the cells as a sorted set, so that positions differing only in which cell
// holds which tile are one.
u64 clSeaTowersRules::PositionKey() const
{
    u64 hash = 14695981039346656037ull;
    const auto mix = [&hash](u32 value) { hash = (hash ^ value) * 1099511628211ull; };
    const auto face = [this](u16 tile) { return tile == kNoTile ? 0xFFu : faces[tile]; };
    for (const auto& pile : piles) {
        for (u16 tile : pile)
            mix(face(tile));
    }
    for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile)
        mix(foundations.Height(pile) << 8 | face(foundations.At(pile, 0)));
    u32 held[kMaxCells];
    for (u32 cell = 0; cell < kMaxCells; ++cell)
        held[cell] = face(cells[cell]);
    std::sort(std::begin(held), std::end(held));
    for (u32 value : held)
        mix(value);
    return hash;
}

// The foundation tiles, the room to move, and how many tiles lie out of order above others.
i64 clSeaTowersRules::SearchValue() const
{
    i64 disorder = 0;
    for (u32 pile = 0; pile < kPiles; ++pile) {
        const u32 length = PileLength(pile);
        for (u32 place = 1; place < length; ++place) {
            if (!succession.Follows(faces[piles[pile][place - 1]], faces[piles[pile][place]]))
                disorder += length - place;
        }
    }
    return i64(Score()) * 1000 + i64(EmptyCells()) * 40 + i64(EmptyPiles()) * 80 - disorder * 15;
}
