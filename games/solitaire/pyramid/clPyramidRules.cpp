// The Pyramid family: the deck without flowers, the shapes, the pair and support rules, legality,
// the apply of a step with the refill from the stock and its take-back, and the searches.
#include "games/solitaire/pyramid/clPyramidRules.h"

#include "games/solitaire/common/clDeck.h"
#include "library/core/clRandom.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Keeps a Pyramid position and decides which hand tiles may go where. Tiles are numbers that index
// faces: a shuffle reorders the faces, while DealTiles lays the numbers out in a fixed order.
// IsLegal checks the hand and leaves support and pairing to CanPlace; ApplyMove moves the tile and
// refills the hand, and UndoMove reverses this, last move first. The searches all go through
// TryAt, so they propose only steps that IsLegal accepts. openPlaces is derived from level 0 and
// must be rebuilt whenever that level changes.
constexpr clSolitaireInfo PyramidInfo(const char* name, const char* key)
{
    return { name, key, 144, 14, 9, 5, 0 };
}

// The four places beside (column, row) on a level, left, right, above, below; those off the
// grid are skipped by the callers.
constexpr int kSideColumn[4] = { -1, 1, 0, 0 };
constexpr int kSideRow[4] = { 0, 0, -1, 1 };

bool Side(u32 column, u32 row, u32 side, u32* outColumn, u32* outRow)
{
    const int c = int(column) + kSideColumn[side];
    const int r = int(row) + kSideRow[side];
    if (c < 0 || r < 0 || c >= int(clPyramidRules::kGrid) || r >= int(clPyramidRules::kGrid))
        return false;
    *outColumn = u32(c);
    *outRow = u32(r);
    return true;
}

bool IsSuitOfRank(u32 face, u32 rank)
{
    return IsSuitFace(face) && RankOf(face) == rank;
}

bool IsFlowerOrSeason(u32 face)
{
    return IsFlowerFace(face) || IsSeasonFace(face);
}

// Different suits and ranks exactly one apart: a 4 pairs with a 3 or a 5 of another suit, but a 9
// does not join a 1.
bool SuitsPair(u32 a, u32 b)
{
    return IsSuitFace(a) && IsSuitFace(b) && SuitOf(a) != SuitOf(b)
        && std::abs(int(RankOf(a)) - int(RankOf(b))) == 1;
}

// The faces from kFirstFlowerFace up to kFirstSeasonFace are left out. The deck must come to
// info.tileCount faces, because DealTiles hands out that many numbers and each one indexes faces.
std::vector<u32> PyramidDeck()
{
    return clDeckBuilder()
        .Grouped(0, kFirstWindFace - 1, 4)
        .Cycled(kFirstWindFace, kFirstFlowerFace - 1, 3)
        .Cycled(kFirstSeasonFace, kFaceLimit - 1, 3)
        .Take();
}

} // namespace

const clPyramidVariant kPyramidVariant = {
    PyramidInfo("Pyramid of Wild Dragons", "pyramid"),
    clPyramidVariant::Pair::kOneWay,
    clPyramidVariant::Support::kCross,
    false,
};
// The counts in IsSupported hold for the cornerless shape only, so this support rule must not be
// combined with full squares.
const clPyramidVariant kPyramidCompleteVariant = {
    PyramidInfo("Pyramid Complete", "pyramidcomplete"),
    clPyramidVariant::Pair::kOneWay,
    clPyramidVariant::Support::kLevelsComplete,
    false,
};
const clPyramidVariant kContinuousPyramidVariant = {
    PyramidInfo("Continuous Pyramid", "continuouspyramid"),
    clPyramidVariant::Pair::kBothWays,
    clPyramidVariant::Support::kCross,
    false,
};
// Full squares give 81 + 49 + 25 + 9 + 1 = 165 places for 144 tiles, so this pyramid is never
// filled.
const clPyramidVariant kEasyPyramidVariant = {
    PyramidInfo("Easy Pyramid", "easypyramid"),
    clPyramidVariant::Pair::kOneWay,
    clPyramidVariant::Support::kCross,
    true,
};

clPyramidRules::clPyramidRules(const clPyramidVariant& newVariant)
    : clSolitaireRules(newVariant.info)
    , variant(newVariant)
{
    faces = PyramidDeck();
    DealTiles();
}

void clPyramidRules::ShuffleDeck()
{
    // The deck is rebuilt first, so the shuffle starts from one fixed order and not from that of
    // the last game.
    faces = PyramidDeck();
    ShuffleFaces(faces, gRandom);
}

// The cornerless levels have 81 - 4 = 77, 49 - 4 = 45, 25 - 4 = 21 and 1 places, 144 in all, one
// for each tile of the deck.
void clPyramidRules::BuildShape()
{
    for (u32 i = 0; i < kGrid; ++i) {
        for (u32 j = 0; j < kGrid; ++j) {
            for (u32 l = 0; l < kLevels; ++l) {
                // Level l is the square l .. 8 - l; the cornerless shapes lose its corners and
                // keep only the centre of level 3.
                const u32 low = l, high = kGrid - 1 - l;
                bool in = i >= low && i <= high && j >= low && j <= high;
                if (!variant.fullSquares) {
                    const bool corner = (i == low || i == high) && (j == low || j == high);
                    in = in && l < 4 && (l == 3 ? i == kCentre && j == kCentre : !corner);
                }
                shape[i][j][l] = in ? 1 : 0;
            }
        }
    }
}

void clPyramidRules::DealTiles()
{
    for (auto& column : pyramid) {
        for (auto& place : column)
            std::fill(std::begin(place), std::end(place), kNoTile);
    }
    BuildShape();
    for (u32 place = 0; place < kHand; ++place)
        hand[place] = u16(place);
    std::fill(std::begin(stock), std::end(stock), kNoTile);
    stockCount = 0;
    // The stock is drawn from its end, so with 144 tiles number 143 is the first refill.
    for (u32 tile = kHand; tile < info.tileCount; ++tile)
        stock[stockCount++] = u16(tile);
    RebuildOpenPlaces();
}

// Marks the empty ground places of the shape that have a tile beside them. The whole grid is
// recomputed, which serves a placement and a take-back alike.
void clPyramidRules::RebuildOpenPlaces()
{
    for (u32 i = 0; i < kGrid; ++i) {
        for (u32 j = 0; j < kGrid; ++j) {
            bool open = false;
            if (shape[i][j][0] && pyramid[i][j][0] == kNoTile) {
                u32 c = 0, r = 0;
                for (u32 side = 0; side < 4 && !open; ++side)
                    open = Side(i, j, side, &c, &r) && pyramid[c][r][0] != kNoTile;
            }
            openPlaces[i][j] = open ? 1 : 0;
        }
    }
    // The centre needs no neighbour, or the first tile could not be placed.
    if (pyramid[kCentre][kCentre][0] == kNoTile)
        openPlaces[kCentre][kCentre] = 1;
}

// The order of the arguments matters: face is the tile being placed, neighbour the one already
// lying. A wind may go beside a 1, but a 1 may not go beside a wind, because a neighbour that is
// neither suit nor dragon is refused.
bool clPyramidRules::CanPairOneWay(u32 face, u32 neighbour) const
{
    if (IsDragonFace(face) || IsDragonFace(neighbour))
        return true;
    if (!IsSuitFace(neighbour))
        return false;
    if (IsWindFace(face))
        return RankOf(neighbour) == 1;
    if (IsFlowerOrSeason(face))
        return RankOf(neighbour) == 9;
    return SuitsPair(face, neighbour);
}

// Gives the same answer with the arguments swapped, which is why the special faces are tested on
// both sides. Winds also take flowers and seasons here, which the one-way rule refuses.
bool clPyramidRules::CanPairBothWays(u32 face, u32 neighbour) const
{
    if (IsDragonFace(face) || IsDragonFace(neighbour))
        return true;
    const auto windWith = [](u32 other) { return IsFlowerOrSeason(other) || IsSuitOfRank(other, 1); };
    if (IsWindFace(face))
        return windWith(neighbour);
    if (IsWindFace(neighbour))
        return windWith(face);
    if (IsFlowerOrSeason(face))
        return IsSuitOfRank(neighbour, 9);
    if (IsFlowerOrSeason(neighbour))
        return IsSuitOfRank(face, 9);
    return SuitsPair(face, neighbour);
}

bool clPyramidRules::CanPair(u16 tile, u16 neighbour) const
{
    if (tile >= faces.size() || neighbour >= faces.size())
        return false;
    if (variant.pair == clPyramidVariant::Pair::kBothWays)
        return CanPairBothWays(faces[tile], faces[neighbour]);
    return CanPairOneWay(faces[tile], faces[neighbour]);
}

bool clPyramidRules::IsSupported(u32 column, u32 row, u32 level) const
{
    if (variant.support == clPyramidVariant::Support::kLevelsComplete) {
        // Level 0 has 77 places, levels 0 and 1 together 122, and levels 0 to 2 together 143. A
        // level opens only when its count is reached, so the total alone proves the levels below
        // it full.
        const u32 count = PyramidCount();
        switch (level) {
        case 1:
            return count >= 77;
        case 2:
            return count >= 122;
        case 3:
            return count == 143 && column == kCentre && row == kCentre;
        default:
            return false;
        }
    }
    // These bounds keep the reads one column or row away inside 0 to 8, and the lower limit on
    // level keeps the subtraction below from wrapping.
    if (column < 1 || column > 7 || row < 1 || row > 7 || level < 1 || level >= kLevels)
        return false;
    const u32 below = level - 1;
    return pyramid[column][row][below] != kNoTile && pyramid[column - 1][row][below] != kNoTile
        && pyramid[column + 1][row][below] != kNoTile && pyramid[column][row - 1][below] != kNoTile
        && pyramid[column][row + 1][below] != kNoTile;
}

// A place must be open or supported first, and then the tile needs a partner. Above the ground,
// pairing with the tile directly below is enough; otherwise a side neighbour on the same level
// must pair and have nothing on top of it. The centre of level 0 takes any tile.
bool clPyramidRules::CanPlace(u16 tile, u32 column, u32 row, u32 level) const
{
    if (!IsShapePlace(column, row, level) || pyramid[column][row][level] != kNoTile)
        return false;
    if (level >= 1) {
        if (!IsSupported(column, row, level))
            return false;
        if (CanPair(tile, pyramid[column][row][level - 1]))
            return true;
    } else {
        if (!openPlaces[column][row])
            return false;
        if (column == kCentre && row == kCentre)
            return true;
    }
    u32 c = 0, r = 0;
    for (u32 side = 0; side < 4; ++side) {
        if (!Side(column, row, side, &c, &r))
            continue;
        const u16 neighbour = pyramid[c][r][level];
        // The level test comes first so that the top level does not read past the array.
        const bool uncovered = level + 1 == kLevels || pyramid[c][r][level + 1] == kNoTile;
        if (neighbour != kNoTile && uncovered && CanPair(tile, neighbour))
            return true;
    }
    return false;
}

// A tile is closed once no empty place of the shape remains at its sides or directly above it.
// Places outside the shape do not count as empty, so a border tile can close too.
bool clPyramidRules::IsClosed(u32 column, u32 row, u32 level) const
{
    if (PyramidAt(column, row, level) == kNoTile)
        return false;
    const auto emptyPlace
        = [this](u32 c, u32 r, u32 l) { return shape[c][r][l] && pyramid[c][r][l] == kNoTile; };
    u32 c = 0, r = 0;
    for (u32 side = 0; side < 4; ++side) {
        if (Side(column, row, side, &c, &r) && emptyPlace(c, r, level))
            return false;
    }
    return level + 1 == kLevels || !emptyPlace(column, row, level + 1);
}

u32 clPyramidRules::PyramidCount() const
{
    u32 count = 0;
    for (const auto& column : pyramid) {
        for (const auto& place : column)
            count
                += u32(std::count_if(std::begin(place), std::end(place), [](u16 t) { return t != kNoTile; }));
    }
    return count;
}

// Returns kLevels for a full column. Legal moves leave no gaps in a column, so this is the one
// level where a tile could go.
u32 clPyramidRules::FirstEmptyLevel(u32 column, u32 row) const
{
    u32 level = 0;
    while (level < kLevels && PyramidAt(column, row, level) != kNoTile)
        ++level;
    return level;
}

u16 clPyramidRules::TileAt(const clMove& place) const
{
    u32 a = 0, b = 0, c = 0;
    if (place.GetFreeCell(&a))
        return HandAt(a);
    if (place.GetCell(&a, &b, &c))
        return PyramidAt(a, b, c);
    if (place.GetStock(&a))
        return StockAt(a);
    return kNoTile;
}

bool clPyramidRules::IsLegal(const clMoveStep& step) const
{
    u32 place = 0, column = 0, row = 0, level = 0;
    if (!step.IsCompound() || !step.from.GetFreeCell(&place) || place >= kHand)
        return false;
    // The step names its tile, so a step made for an earlier content of this hand place is
    // refused.
    if (hand[place] == kNoTile || hand[place] != step.index)
        return false;
    if (!step.to.GetCell(&column, &row, &level))
        return false;
    return CanPlace(hand[place], column, row, level);
}

// Checks only that the step can be carried out, not that it is legal, and changes nothing when it
// cannot.
void clPyramidRules::ApplyMove(const clMoveStep& step)
{
    u32 place = 0, column = 0, row = 0, level = 0;
    if (!step.from.GetFreeCell(&place) || place >= kHand || hand[place] == kNoTile
        || !step.to.GetCell(&column, &row, &level) || !IsInGrid(column, row, level)
        || pyramid[column][row][level] != kNoTile)
        return;
    pyramid[column][row][level] = hand[place];
    hand[place] = kNoTile;
    if (level == 0)
        RebuildOpenPlaces();
    // The refill goes into the hand place just emptied; with no stock left, that place stays
    // empty.
    if (stockCount > 0) {
        hand[place] = stock[--stockCount];
        stock[stockCount] = kNoTile;
    }
}

void clPyramidRules::UndoMove(const clMoveStep& step)
{
    u32 place = 0, column = 0, row = 0, level = 0;
    if (!step.from.GetFreeCell(&place) || place >= kHand || !step.to.GetCell(&column, &row, &level)
        || !IsInGrid(column, row, level) || pyramid[column][row][level] == kNoTile)
        return;
    // The refill must return to the stock before the hand place is overwritten. From a stock of 3,
    // the move left 2 and put entry 2 in the hand; this writes it back as entry 2 and the count is
    // 3 again. An empty hand place means there was no refill.
    if (hand[place] != kNoTile && stockCount < std::size(stock))
        stock[stockCount++] = hand[place];
    hand[place] = pyramid[column][row][level];
    pyramid[column][row][level] = kNoTile;
    if (level == 0)
        RebuildOpenPlaces();
}

// The step is written only on success. RetryDrop relies on this, as it passes in the index and
// origin of the very step it wants changed.
bool clPyramidRules::TryAt(clMoveStep* step, u32 tile, const clMove& from, u32 column, u32 row) const
{
    const u32 level = FirstEmptyLevel(column, row);
    if (level >= kLevels)
        return false;
    const clMove to = PyramidPlace(column, row, level);
    clMoveStep candidate;
    candidate.SetMove(tile, &from, &to);
    if (!IsLegal(candidate))
        return false;
    *step = candidate;
    return true;
}

bool clPyramidRules::FindPlace(clMoveStep* step, u32 tile, const clMove& from) const
{
    for (u32 column = 0; column < kGrid; ++column) {
        for (u32 row = 0; row < kGrid; ++row) {
            if (TryAt(step, tile, from, column, row))
                return true;
        }
    }
    return false;
}

bool clPyramidRules::RetryDrop(clMoveStep* step) const
{
    u32 column = 0, row = 0, level = 0;
    if (!step->to.GetCell(&column, &row, &level) || column >= kGrid || row >= kGrid)
        return false;
    // Tries the 3 by 3 block around the aimed column, that column included. The signed counters
    // let column 0 start at -1, which is skipped.
    for (int c = int(column) - 1; c <= int(column) + 1; ++c) {
        for (int r = int(row) - 1; r <= int(row) + 1; ++r) {
            if (c >= 0 && r >= 0 && c < int(kGrid) && r < int(kGrid)
                && TryAt(step, step->index, step->from, u32(c), u32(r)))
                return true;
        }
    }
    return false;
}

// Dragons are wild: they are offered only when no other hand tile fits anywhere.
bool clPyramidRules::FindHint(clMoveStep* step) const
{
    // The second pass visits the whole hand again, but tiles other than dragons have already
    // failed, so a hit there is a dragon.
    for (bool dragons : { false, true }) {
        for (u32 place = 0; place < kHand; ++place) {
            const u16 tile = hand[place];
            if (tile == kNoTile || (!dragons && IsDragonFace(faces[tile])))
                continue;
            if (FindPlace(step, tile, HandPlace(place)))
                return true;
        }
    }
    return false;
}

// Appends to out without clearing it, at most one step for each hand tile and column.
void clPyramidRules::ListMoves(std::vector<clMoveStep>& out) const
{
    clMoveStep step;
    for (u32 place = 0; place < kHand; ++place) {
        if (hand[place] == kNoTile)
            continue;
        for (u32 column = 0; column < kGrid; ++column) {
            for (u32 row = 0; row < kGrid; ++row) {
                if (TryAt(&step, hand[place], HandPlace(place), column, row))
                    out.push_back(step);
            }
        }
    }
}

clMove clPyramidRules::HandPlace(u32 place)
{
    clMove move;
    move.SetFreeCell(place);
    return move;
}

clMove clPyramidRules::PyramidPlace(u32 column, u32 row, u32 level)
{
    clMove move;
    move.SetCell(column, row, level);
    return move;
}

bool clPyramidRules::BoardPosition(const clMove& place, double* column, double* row, double* layer) const
{
    u32 a = 0, b = 0, c = 0;
    if (place.GetFreeCell(&a) && a < kHand) {
        // A zigzag down the left side.
        *column = a % 2 ? 1.5 : 3.0;
        *row = a;
        *layer = 0;
        return true;
    }
    // Any place of the grid has a position, even an empty one, which lets a drop be aimed where no
    // tile stands.
    if (place.GetCell(&a, &b, &c) && IsInGrid(a, b, c)) {
        *column = a + 5.0;
        *row = b;
        *layer = c;
        return true;
    }
    if (place.GetStock(&a) && a < std::size(stock)) {
        *column = 0;
        *row = 4;
        // The top stands out while there are tiles below it.
        *layer = a + 1 == stockCount && stockCount >= 2 ? 1 : 0;
        return true;
    }
    return false;
}

void clPyramidRules::DumpPiles(std::string& out) const
{
    const auto put = [this, &out](u16 tile, bool down) {
        out += tile == kNoTile ? " ." : (down ? " -" : " ") + FaceCode(faces[tile]);
    };
    out += "hand:";
    for (u16 tile : hand)
        put(tile, false);
    out += "\nstock:";
    for (u32 entry = 0; entry < stockCount; ++entry)
        put(stock[entry], true);
    out += stockCount ? "\n" : " .\n";
    // One line per row of each level that has places: `x` where the shape has none.
    for (u32 level = 0; level < kLevels; ++level) {
        // Each level that has places includes the centre, so this one test skips level 4 of the
        // cornerless shapes.
        if (!shape[kCentre][kCentre][level])
            continue;
        for (u32 row = 0; row < kGrid; ++row) {
            out += "level " + std::to_string(level) + " row " + std::to_string(row) + ':';
            for (u32 column = 0; column < kGrid; ++column) {
                if (shape[column][row][level])
                    put(pyramid[column][row][level], IsClosed(column, row, level));
                else
                    out += " x";
            }
            out += '\n';
        }
    }
}
