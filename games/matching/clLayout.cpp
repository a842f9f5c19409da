// Loading a board from a layout file's bytes, the blocking rule and the pairs that can be taken.
#include "games/matching/clLayout.h"

#include "games/matching/clLayoutIndex.h"
#include "shell/clSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <strings.h>
#include <vector>

namespace {

// The most free tiles of one class: four copies of the set hold 16 tiles of every class.
constexpr u32 kMaxClassMembers = 16;

// Whole units a board needs on one axis. Positions mark where a tile begins, so one unit is added
// for the last tile itself: a span of 13.5 rounds up to 14 and gives 15, and a span of 0 gives 1.
// The extra hundredth keeps the cut to an integer from losing a unit.
u32 Extent(double span)
{
    return u32(std::ceil(span) + 1.01);
}

// The value to subtract so that the layout sits centred in its rounded-up extent. With smallest 2
// and span 13.5 the spare half unit is split in two and the result is 1.75, which puts the tiles
// at 0.25 to 13.75. A whole span leaves no spare, so the smallest value lands on 0.
double Offset(double smallest, double span)
{
    return smallest - (std::ceil(span) - span) / 2;
}

// Turns a failed allocation into null, which the match finders hand on; their callers see the same
// answer as for a board without pairs.
std::unique_ptr<clMoveList> NewMoveList()
{
    try {
        return std::make_unique<clMoveList>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

bool clLayout::LoadFromBytes(const u8* bytes, u32 size)
{
    // Everything is parsed and checked in locals first. No member changes until the last check has
    // passed, so a refused file leaves the old board playable.
    clLayoutHeader header;
    std::vector<clLayoutRecord> records;
    if (!fTiles || !ParseLayoutFile(bytes, size, &header, &records))
        return false;
    // Two tiles on one spot would be dealt as one picture over another: no deal could be won.
    std::vector<clLayoutPosition> positions;
    positions.reserve(records.size());
    for (const clLayoutRecord& record : records)
        positions.push_back(record.where);
    size_t first = 0, second = 0;
    if (FindSharedSpot(positions, &first, &second))
        return false;

    count = header.count;
    double smallest[3] = { 0, 0, 0 };
    double largest[3] = { 0, 0, 0 };
    for (u32 i = 0; i < count; ++i) {
        const clLayoutRecord& record = records[i];
        clTilePiece& tile = fTiles[i];
        tile.number = i;
        tile.present = false;
        // Taken as the file has it, negative or not: the recentring below brings the smallest value
        // of every axis to the start of the board, so a layout placed anywhere is drawn in view.
        tile.column = record.where.column;
        tile.row = record.where.row;
        tile.layer = record.where.level;
        // The lists are copied whole, end mark included. Parsing checked the entries only up to
        // the first negative one, so whoever reads these lists must stop there too.
        for (u32 k = 0; k < kLayoutListSize; ++k) {
            neighbours[i][k] = record.neighbours[k];
            covered[i][k] = record.covered[k];
        }
        const double values[3] = { record.where.column, record.where.row, record.where.level };
        for (int axis = 0; axis < 3; ++axis) {
            // The first tile sets both bounds. Starting from the zeros instead would stretch a
            // layout lying at columns 5 to 9 back to column 0.
            if (i == 0 || values[axis] < smallest[axis])
                smallest[axis] = values[axis];
            if (i == 0 || values[axis] > largest[axis])
                largest[axis] = values[axis];
        }
    }
    const double span[3] = { largest[0] - smallest[0], largest[1] - smallest[1], largest[2] - smallest[2] };
    // An empty layout still gets an extent of one unit on every axis.
    width = count ? Extent(span[0]) : 1;
    height = count ? Extent(span[1]) : 1;
    depth = count ? Extent(span[2]) : 1;
    if (count > 0) {
        const double column = Offset(smallest[0], span[0]);
        const double row = Offset(smallest[1], span[1]);
        const double level = Offset(smallest[2], span[2]);
        for (u32 i = 0; i < count; ++i) {
            fTiles[i].column -= column;
            fTiles[i].row -= row;
            fTiles[i].layer -= level;
        }
    }
    // Runs over all the records, not just the count, so tiles of a larger layout loaded before do
    // not linger. It has to follow the recentring, because ShadeFor reads the new depth and the
    // moved layer.
    for (u32 i = 0; i < kMaxLayoutTiles; ++i) {
        fTiles[i].present = false;
        fTiles[i].shade = i < count ? ShadeFor(fTiles[i].layer) : 0;
    }
    return true;
}

// The layout name in the settings changes only after the file has loaded, so a failed load keeps
// the previous name.
bool clLayout::LoadPath(const char* path, const char* title)
{
    if (!path || !title || !LoadFile(path))
        return false;
    gSettings.SetLayoutName(title);
    return true;
}

// The first row whose title matches decides: if its file fails to load, later rows of the same
// title are not tried. The index's own spelling is passed on, so that is what the settings store,
// not the caller's upper or lower case.
bool clLayout::LoadName(const char* title)
{
    if (!title)
        return false;
    for (u32 row = 0; row < GetLayoutCount(); ++row) {
        const char* rowTitle = GetLayoutTitle(row);
        if (rowTitle && ::strcasecmp(rowTitle, title) == 0)
            return LoadPath(GetLayoutPath(row), rowTitle);
    }
    return false;
}

bool clLayout::LoadIndex(u32 row)
{
    return row < GetLayoutCount() && LoadPath(GetLayoutPath(row), GetLayoutTitle(row));
}

// Counts the levels above the tile. With a depth of 3, level 0 gives 3 - 1 = 2 and level 2 gives 3
// - 3 = 0. The hundredth lets a level a hair below a whole number count as that number, and the
// signed arithmetic with the floor at 0 keeps a small negative from wrapping to a huge shade.
u32 clLayout::ShadeFor(double level) const
{
    if (!gSettings.shading)
        return 0;
    return u32(std::max<i64>(0, i64(depth) - i64(level + 1.01)));
}

// Null for a number at or past the count, even though the record array is longer, and before the
// records exist.
clTilePiece* clLayout::GetTile(u32 n)
{
    return fTiles && n < count ? &fTiles[n] : nullptr;
}

const clTilePiece* clLayout::GetTile(u32 n) const
{
    return fTiles && n < count ? &fTiles[n] : nullptr;
}

// For signed numbers such as the lists' entries, where a negative value means no tile.
clTilePiece* clLayout::GetTileAt(i32 n)
{
    return n < 0 ? nullptr : GetTile(u32(n));
}

// A tile is blocked by one present neighbour on a higher layer, or by present neighbours on both
// sides. An absent tile answers false here, which is why IsFree tests presence as well.
bool clLayout::IsBlocked(const clTilePiece* tile) const
{
    if (!tile || !tile->present || !fTiles || tile->number >= count)
        return false;
    bool left = false;
    bool right = false;
    // A full list has no end mark, so the loop ends either at the first negative entry or at the
    // list's size.
    for (i32 entry : neighbours[tile->number]) {
        if (entry < 0 || u32(entry) >= count)
            break;
        const clTilePiece& other = fTiles[entry];
        if (!other.present)
            continue;
        // Any height difference counts, half a level included. Otherwise the neighbour only closes
        // its side: a tile at column 5 with neighbours at 4 and 6 is blocked until one side is
        // empty, and two half-row neighbours on the same side must both go.
        if (other.layer > tile->layer)
            return true;
        (other.column < tile->column ? left : right) = true;
    }
    return left && right;
}

bool clLayout::IsEmpty() const
{
    for (u32 i = 0; fTiles && i < count; ++i) {
        if (fTiles[i].present)
            return false;
    }
    return true;
}

// The second free tile of a class proves a pair, so one flag per class is enough. An empty board
// answers true as well; IsEmpty tells a cleared board from a stuck one.
bool clLayout::NoMoves() const
{
    std::array<bool, kMatchClassCount> seen {};
    for (u32 i = 0; fTiles && i < count; ++i) {
        if (!IsFree(&fTiles[i]))
            continue;
        bool& mark = seen[fTiles[i].MatchClass()];
        if (mark)
            return false;
        mark = true;
    }
    return true;
}

// With fewer than two free tiles no pair can be taken whatever the faces are, so a shuffle cannot
// help. This too is true for an empty board.
bool clLayout::IsLost() const
{
    u32 free = 0;
    for (u32 i = 0; fTiles && i < count; ++i) {
        if (IsFree(&fTiles[i]) && ++free == 2)
            return false;
    }
    return true;
}

bool clLayout::CanPairBecomeFree() const
{
    u32 free = 0;
    bool sharedClass = false;
    std::array<bool, kMatchClassCount> seen {};
    for (u32 i = 0; fTiles && i < count; ++i) {
        const clTilePiece& tile = fTiles[i];
        if (!tile.present)
            continue;
        if (!IsBlocked(&tile))
            ++free;
        // Blocked tiles are marked along with the free ones, because a shuffle can move their
        // faces onto free positions.
        bool& mark = seen[tile.MatchClass()];
        sharedClass = sharedClass || mark;
        mark = true;
    }
    return free >= 2 && sharedClass;
}

void clLayout::CountTiles(u32* tiles, u32* matches) const
{
    std::array<u32, kMatchClassCount> freeOfClass {};
    u32 present = 0;
    for (u32 i = 0; fTiles && i < count; ++i) {
        if (!fTiles[i].present)
            continue;
        ++present;
        if (!IsBlocked(&fTiles[i]))
            ++freeOfClass[fTiles[i].MatchClass()];
    }
    u32 pairs = 0;
    // Each class with n free tiles offers n(n - 1)/2 pairs: 3 give 3, 4 give 6. For n = 0 the
    // unsigned n - 1 wraps, but the product with 0 is still 0.
    for (u32 n : freeOfClass)
        pairs += n * (n - 1) / 2;
    if (tiles)
        *tiles = present;
    if (matches)
        *matches = pairs;
}

std::unique_ptr<clMoveList> clLayout::FindAllMatches() const
{
    // Left uninitialised on purpose of the sizes: only entries below a class's size are ever read.
    std::array<std::array<u32, kMaxClassMembers>, kMatchClassCount> members;
    std::array<u32, kMatchClassCount> sizes {};
    for (u32 i = 0; fTiles && i < count; ++i) {
        if (!IsFree(&fTiles[i]))
            continue;
        const u32 matchClass = fTiles[i].MatchClass();
        if (sizes[matchClass] < kMaxClassMembers)
            members[matchClass][sizes[matchClass]++] = i;
    }
    std::unique_ptr<clMoveList> list;
    for (u32 c = 0; c < kMatchClassCount; ++c) {
        // Written as a + 1 < size because size - 1 would wrap for a class without free tiles. The
        // list is made at the first pair, so null also means that there was none.
        for (u32 a = 0; a + 1 < sizes[c]; ++a) {
            for (u32 b = a + 1; b < sizes[c]; ++b) {
                if (!list && !(list = NewMoveList()))
                    return nullptr;
                list->PushPair(members[c][a], members[c][b]);
            }
        }
    }
    return list;
}

// Only the partners are tested for being free; the given tile is not, so a caller that needs a
// playable pair checks it with IsFree.
std::unique_ptr<clMoveList> clLayout::FindMatchesFor(const clTilePiece* tile) const
{
    if (!tile || !fTiles)
        return nullptr;
    std::unique_ptr<clMoveList> list;
    for (u32 i = 0; i < count; ++i) {
        if (i == tile->number || !IsFree(&fTiles[i]) || fTiles[i].MatchClass() != tile->MatchClass())
            continue;
        if (!list && !(list = NewMoveList()))
            return nullptr;
        list->PushPair(tile->number, i);
    }
    return list;
}
