// The winnable-deal generator: pairs are laid where they could later be taken, so that taking them
// in reverse clears the board.
#include "games/matching/clLayout.h"

#include "library/core/clRandom.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Shared by every board: only one board deals at a time.
u32 gCandidates[kMaxLayoutTiles];
u32 gDeadEnds = 0;
// The positions of the last generated deal in the order laid: pair k is entries 2k and 2k + 1.
u32 gLaid[kMaxLayoutTiles];
u32 gLaidCount = 0;

// The row tests over one state of the present flags. Each answer is kept for the life of the
// object: in brick rows every tile has two neighbours on either side, and the chains branch at
// every step without it.
class clPlacementTest {
public:
    explicit clPlacementTest(const clLayout& board)
        : fBoard(board)
    {
    }

    bool CanPlace(u32 i);
    bool IsLeftClear(i32 j) { return IsRowClear(j, true); }
    bool IsRightClear(i32 j) { return IsRowClear(j, false); }

private:
    enum : u8 { kUnknown = 0, kClear = 1, kNotClear = 2 };

    bool IsRowClear(i32 j, bool left);
    bool Exists(i32 j) const { return j >= 0 && u32(j) < fBoard.count; }
    const clTilePiece& Tile(i32 j) const { return *fBoard.GetTile(u32(j)); }

    const clLayout& fBoard;
    std::array<u8, kMaxLayoutTiles> fLeft {};
    std::array<u8, kMaxLayoutTiles> fRight {};
};

bool clPlacementTest::IsRowClear(i32 j, bool left)
{
    if (!Exists(j))
        return true;
    u8& known = (left ? fLeft : fRight)[u32(j)];
    if (known != kUnknown)
        return known == kClear;
    const clTilePiece& tile = Tile(j);
    bool clear = true;
    for (i32 entry : fBoard.covered[j]) {
        if (!Exists(entry))
            break;
        const clTilePiece& other = Tile(entry);
        if (other.layer < tile.layer)
            continue;
        // The column strictly moves away from j along the chain, so it ends.
        const bool beside = left ? other.column < tile.column : other.column > tile.column;
        if (beside && (other.present || !IsRowClear(entry, left))) {
            clear = false;
            break;
        }
    }
    known = clear ? kClear : kNotClear;
    return clear;
}

// A tile is laid only on a complete support, and either against a complete side or where its row
// holds no present tile in either direction.
bool clPlacementTest::CanPlace(u32 i)
{
    if (i >= fBoard.count || Tile(i32(i)).present)
        return false;
    const clTilePiece& tile = Tile(i32(i));
    bool anyLeft = false;
    bool anyRight = false;
    bool allLeft = true;
    bool allRight = true;
    bool leftClear = true;
    bool rightClear = true;
    for (i32 entry : fBoard.covered[i]) {
        if (!Exists(entry))
            break;
        const clTilePiece& other = Tile(entry);
        if (other.layer < tile.layer) {
            if (!other.present)
                return false;
        } else if (other.column < tile.column) {
            anyLeft = true;
            if (other.present)
                leftClear = false;
            else {
                allLeft = false;
                leftClear = leftClear && IsLeftClear(entry);
            }
        } else {
            anyRight = true;
            if (other.present)
                rightClear = false;
            else {
                allRight = false;
                rightClear = rightClear && IsRightClear(entry);
            }
        }
    }
    return (anyRight && allRight) || (anyLeft && allLeft) || (leftClear && rightClear);
}

} // namespace

bool CanPlace(const clLayout& board, u32 position)
{
    return clPlacementTest(board).CanPlace(position);
}

bool IsLeftClear(const clLayout& board, i32 position)
{
    return clPlacementTest(board).IsLeftClear(position);
}

bool IsRightClear(const clLayout& board, i32 position)
{
    return clPlacementTest(board).IsRightClear(position);
}

u32 clLayout::Candidate(u32 n)
{
    return n < kMaxLayoutTiles ? gCandidates[n] : 0;
}

u32 clLayout::DeadEnds()
{
    return gDeadEnds;
}

u32 clLayout::LaidCount()
{
    return gLaidCount;
}

u32 clLayout::Laid(u32 n)
{
    return n < gLaidCount ? gLaid[n] : kMaxLayoutTiles;
}

void clLayout::Lay(u32 position, u32 face)
{
    Place(position, face);
    gLaid[gLaidCount++] = position;
}

u32 clLayout::CollectPlaceable()
{
    clPlacementTest test(*this);
    u32 n = 0;
    for (u32 i = 0; i < count; ++i) {
        if (test.CanPlace(i))
            gCandidates[n++] = i;
    }
    return n;
}

u32 clLayout::FilterPlaceable(u32 n)
{
    clPlacementTest test(*this);
    u32 kept = 0;
    for (u32 k = 0; k < n && k < kMaxLayoutTiles; ++k) {
        if (test.CanPlace(gCandidates[k]))
            gCandidates[kept++] = gCandidates[k];
    }
    return kept;
}

u32 clLayout::LayPairs(bool* deadEndA)
{
    BuildFaceTable();
    for (u32 i = 0; i < kMaxLayoutTiles; ++i)
        fTiles[i].present = false;
    gLaidCount = 0;
    *deadEndA = false;
    u32 placed = 0;
    while (placed < count) {
        const u32 n = CollectPlaceable();
        if (n < 2) {
            *deadEndA = true;
            break;
        }
        Lay(gCandidates[gRandom.Next(0, i32(n))], gFaceTable[placed]);
        const u32 m = FilterPlaceable(n);
        if (m == 0)
            break;
        Lay(gCandidates[gRandom.Next(0, i32(m))], gFaceTable[placed + 1]);
        placed += 2;
    }
    return placed;
}

bool clLayout::GenerateWinnable(bool first)
{
    if (!fTiles)
        return false;
    if (first)
        gDeadEnds = 0;
    for (;;) {
        const u32 before = gRandom.GetCurrent();
        bool deadEndA = false;
        const u32 placed = LayPairs(&deadEndA);
        if (placed >= count)
            return true;
        // The longer it takes, the more empty positions a deal may keep when no pair fits any more.
        // Past the cap the generator gives up: dead ends after a first tile never stop it otherwise.
        const u32 keepAt = deadEndA ? 100 * (count - placed) : UINT32_MAX;
        if (gRandom.GetCurrent() == before) {
            // A generator back in its state repeats this attempt for ever (deal 2147483647): the
            // dead ends it would run into are counted at once.
            gDeadEnds = std::min(std::max(gDeadEnds + 1, keepAt), kMaxDeadEnds);
        } else
            ++gDeadEnds;
        // A board that lacks tiles is no deal: the generator gives up and the caller deals every
        // tile plainly. Only an odd count's last position, which no pair can fill, stays empty.
        if (gDeadEnds >= keepAt) {
            if (placed >= (count & ~1u))
                return true;
            break;
        }
        if (gDeadEnds >= kMaxDeadEnds)
            break;
    }
    for (u32 i = 0; i < kMaxLayoutTiles; ++i)
        fTiles[i].present = false;
    gLaidCount = 0;
    return false;
}
