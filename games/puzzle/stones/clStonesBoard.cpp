// Stones rules: the rule table of the variants, placements, the nearby place, steps and replay.
#include "games/puzzle/stones/clStonesBoard.h"

#include "games/puzzle/clPuzzleRules.h"

#include <cstdio>
#include <cstring>

using enum clStoneNeed;

// Decides whether the current stone fits a cell and moves it between stock and grid. CanPlaceStone
// is the one test of fit, shared by the legality check, the nearby search and the placement count,
// and it takes its demand from the variant's row of the rule tables. ApplyMove and UndoMove change
// grid, stock, currentStone and stockIndex together but leave score and placeCount stale until
// CountStatus runs. Replays start from a fresh Deal, so nothing of the earlier position carries
// over.
const clStoneRule kStonesRule = { { kRefused, kAllowed, kOneEach, kOneEach, kTwoEach } };
// Even with kAllowed throughout, CanPlaceStone still refuses a neighbour that shares neither face
// nor colour; only the demand for a mix of matches is dropped.
const clStoneRule kLooseStonesRule = { { kRefused, kAllowed, kAllowed, kAllowed, kAllowed } };
// Differs from kStonesRule in the first entry alone: a stone may also stand on a cell without
// neighbours.
const clStoneRule kFreeStonesRule = { { kAllowed, kAllowed, kOneEach, kOneEach, kTwoEach } };
const clStoneRule kThrowingStonesRule = { { kAllowed, kAllowed, kAllowed, kAllowed, kAllowed } };

// Two stones for each pair of face and colour: 6 groups give 72, which fills kStonesMaxStones
// exactly, 5 give 50 and 4 give 32. The variant is kept by pointer and must outlive the board.
clStonesBoard::clStonesBoard(const clStonesVariant& v)
    : variant(&v)
    , gridColumns(v.gridColumns)
    , gridRows(v.gridRows)
    , pileDepth(v.pileDepth)
    , groupCount(v.groupCount)
    , stoneCount(2 * v.groupCount * v.groupCount)
{
    std::memset(grid, kStonesNone, sizeof grid);
    std::memset(stock, kStonesNone, sizeof stock);
}

u8 clStonesBoard::StoneAt(u32 column, u32 row) const
{
    return column < gridColumns && row < gridRows ? grid[column][row] : kStonesNone;
}

bool clStonesBoard::CanPlaceStone(u32 stone, u32 column, u32 row) const
{
    // The first test also refuses kStonesNone, since 255 is above any stoneCount, so faces and
    // colours are not indexed with it.
    if (stone >= stoneCount || column >= gridColumns || row >= gridRows || grid[column][row] != kStonesNone)
        return false;
    const u8 around[4] = { column > 0 ? grid[column - 1][row] : kStonesNone,
        row > 0 ? grid[column][row - 1] : kStonesNone, StoneAt(column + 1, row), StoneAt(column, row + 1) };
    u32 neighbours = 0, sameFace = 0, sameColour = 0;
    for (u8 other : around) {
        if (other == kStonesNone)
            continue;
        // A neighbour with both the same face and the same colour counts towards both sums. Under
        // kTwoEach, three face matches and one colour match fail, as sameColour is only 1.
        const bool face = faces[other] == faces[stone];
        const bool colour = colours[other] == colours[stone];
        if (!face && !colour)
            return false;
        ++neighbours;
        sameFace += face ? 1 : 0;
        sameColour += colour ? 1 : 0;
    }
    switch (variant->rule->byNeighbours[neighbours]) {
    case kRefused:
        return false;
    case kAllowed:
        return true;
    case kOneEach:
        return sameFace >= 1 && sameColour >= 1;
    case kTwoEach:
        return sameFace >= 2 && sameColour >= 2;
    }
    return false;
}

// Whether the cell is empty is left to the callers: FindNearbyPlace has to accept an occupied cell
// as its starting point. The column and row are meaningful only when the result is true.
bool clStonesBoard::WellFormed(const clMoveStep* step, u32* column, u32* row) const
{
    u32 slot, level;
    return currentStone != kStonesNone && step && step->IsCompound() && step->from.GetStock(&slot)
        && slot == stockIndex && step->to.GetCell(column, row, &level) && level == 0 && *column < gridColumns
        && *row < gridRows;
}

bool clStonesBoard::CanPlace(const clMoveStep* step) const
{
    u32 column, row;
    return WellFormed(step, &column, &row) && CanPlaceStone(currentStone, column, row);
}

bool clStonesBoard::FindNearbyPlace(clMoveStep* step) const
{
    u32 column, row;
    if (!WellFormed(step, &column, &row))
        return false;
    static constexpr i32 kAround[8][2]
        = { { -1, 0 }, { 0, -1 }, { 1, 0 }, { 0, 1 }, { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    for (const auto& offset : kAround) {
        // An offset of -1 becomes the largest u32 and the sum wraps: column 3 gives 2, while
        // column 0 gives a huge value that CanPlaceStone refuses as off the grid.
        const u32 c = column + u32(offset[0]);
        const u32 r = row + u32(offset[1]);
        if (CanPlaceStone(currentStone, c, r)) {
            step->to.SetCell(c, r, 0);
            return true;
        }
    }
    return false;
}

clMoveStep clStonesBoard::Placement(u32 column, u32 row) const
{
    clMove from, to;
    from.SetStock(stockIndex);
    to.SetCell(column, row, 0);
    clMoveStep step;
    // With the stock used up the step names stone 0 instead of kStonesNone; WellFormed refuses it
    // anyway while there is no current stone.
    step.SetMove(currentStone == kStonesNone ? 0 : currentStone, &from, &to);
    return step;
}

void clStonesBoard::ApplyMove(const clMoveStep* step)
{
    u32 column, row;
    // Only the form and the empty cell are tested here, not the matching rule, which is for
    // CanPlace to settle beforehand.
    if (!WellFormed(step, &column, &row) || grid[column][row] != kStonesNone)
        return;
    grid[column][row] = currentStone;
    stock[stockIndex] = kStonesNone;
    // The stock is filled from slot 0 up to stockIndex without gaps. After slot 0 is played the
    // index stays 0, so currentStone alone tells that the stock is empty.
    if (stockIndex > 0)
        currentStone = stock[--stockIndex];
    else
        currentStone = kStonesNone;
}

void clStonesBoard::UndoMove(const clMoveStep* step)
{
    u32 slot, column, row, level;
    if (!step || !step->IsCompound() || !step->from.GetStock(&slot)
        || !step->to.GetCell(&column, &row, &level) || slot >= stoneCount || stock[slot] != kStonesNone
        || StoneAt(column, row) == kStonesNone)
        return;
    // The stone that was current needs no putting back, because ApplyMove left it in its own slot.
    // Steps must be undone last first, as currentStone and stockIndex are simply overwritten.
    currentStone = grid[column][row];
    grid[column][row] = kStonesNone;
    stock[slot] = currentStone;
    stockIndex = slot;
}

// Either array may be null to get just the count; otherwise it needs room for every cell of the
// grid, at most 12 * 8 = 96.
u32 clStonesBoard::Placements(u32 columnsOut[], u32 rowsOut[]) const
{
    u32 count = 0;
    if (currentStone == kStonesNone)
        return 0;
    for (u32 column = 0; column < gridColumns; ++column) {
        for (u32 row = 0; row < gridRows; ++row) {
            if (!CanPlaceStone(currentStone, column, row))
                continue;
            if (columnsOut)
                columnsOut[count] = column;
            if (rowsOut)
                rowsOut[count] = row;
            ++count;
        }
    }
    return count;
}

void clStonesBoard::CountStatus()
{
    // Counted afresh from the grid, so it is right after steps and undos alike. The stones dealt
    // onto the grid count too: a six-group game starts at 6.
    score = 0;
    for (u32 column = 0; column < gridColumns; ++column) {
        for (u32 row = 0; row < gridRows; ++row)
            score += grid[column][row] != kStonesNone ? 1 : 0;
    }
    placeCount = Placements(nullptr, nullptr);
}

void clStonesBoard::RebuildTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves)
{
    Deal(dealNumber, tileSetType);
    ApplySteps(*this, moves);
    CountStatus();
}

bool clStonesBoard::Verify(u32 dealNumber, i32 tileSetType, const clMoveList& moves)
{
    if (!CanVerifyPuzzleDeal(dealNumber))
        return false;
    Deal(dealNumber, tileSetType);
    const bool fits = ApplyCheckedSteps(*this, moves);
    // Runs for a failed replay as well, so the counters match the position where the replay
    // stopped.
    CountStatus();
    return fits;
}

std::string clStonesBoard::Dump() const
{
    char line[96];
    std::snprintf(line, sizeof line, "# %s %u\nscore %u moves %u current %d slot %u\n", variant->name, number,
        score, placeCount, currentStone == kStonesNone ? -1 : currentStone, stockIndex);
    std::string text = line;
    for (u32 row = 0; row < gridRows; ++row) {
        for (u32 column = 0; column < gridColumns; ++column) {
            const u8 id = grid[column][row];
            // An empty cell passes 0 as its face, which keeps kStonesNone from indexing faces.
            AppendPuzzleCell(text, column == 0, id == kStonesNone, id, id == kStonesNone ? 0 : faces[id]);
            text += id == kStonesNone ? ' ' : char('0' + colours[id]);
        }
        text += "\n";
    }
    text += "stock";
    for (u32 slot = 0; slot < stoneCount; ++slot) {
        const u8 id = stock[slot];
        if (id == kStonesNone)
            continue;
        AppendPuzzleCell(text, false, false, id, faces[id]);
        text += char('0' + colours[id]);
    }
    text += "\n";
    return text;
}
