// Reading, checking and writing ".layout" files.
#include "games/matching/clLayoutFile.h"

#include "library/core/clFile.h"
#include "library/core/clReplacingFile.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <tuple>

namespace {

// Coordinates in 1/96 of a tile unit, as the writer compares them.
constexpr i64 kUnit = 96;
// Closer than this on an axis, two tiles share room on it; a thousandth of slack for rounding.
constexpr double kOverlap = 0.999;

// A position in whole 1/96 units, so that comparisons for touching, overlap and equality are exact
// instead of depending on floating-point noise.
struct Rounded {
    i64 column;
    i64 row;
    i64 level;
};

i64 ToUnits(double value)
{
    return i64(std::trunc(value * double(kUnit) + 0.5));
}

u16 GetU16(const u8* p)
{
    return u16(p[0] | p[1] << 8);
}

// Assembled low byte first from unsigned parts, so it needs no alignment and the top byte is never
// shifted into a sign bit.
i32 GetI32(const u8* p)
{
    return i32(u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24);
}

// Copied bytewise because a record's address in the buffer need not be aligned for a double.
// Unlike the integers, the bytes are taken in the machine's own order, and PutDouble writes them
// the same way.
double GetDouble(const u8* p)
{
    double value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void PutU16(std::vector<u8>& out, u16 value)
{
    out.push_back(u8(value));
    out.push_back(u8(value >> 8));
}

void PutI32(std::vector<u8>& out, i32 value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(u8(u32(value) >> (8 * i)));
}

void PutDouble(std::vector<u8>& out, double value)
{
    u8 bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// True when the tile begins at most one unit to the left, shares some of the row, and lies on the
// same level or less than one level higher. At 96 units aside the two touch; at 97 there is a gap
// and the order between them does not matter.
bool IsDirectlyLeft(const Rounded& tile, const Rounded& of)
{
    const i64 columns = of.column - tile.column;
    const i64 levels = tile.level - of.level;
    return columns >= 1 && columns <= kUnit && std::llabs(tile.row - of.row) <= kUnit - 1 && levels >= 0
        && levels <= kUnit - 1;
}

bool IsDirectlyAbove(const Rounded& tile, const Rounded& of)
{
    const i64 rows = of.row - tile.row;
    const i64 levels = tile.level - of.level;
    return rows >= 1 && rows <= kUnit && std::llabs(tile.column - of.column) <= kUnit - 1 && levels >= 0
        && levels <= kUnit - 1;
}

// Within a level every tile comes after the tiles directly left of and above it. Two tiles that
// overlap diagonally would each have to come first; a slot stops settling after as many moves as
// there are tiles left, so such a pair keeps the order the moves left it in.
void OrderForBoard(std::vector<Rounded>& order)
{
    // Sorting by level, row and column is only the starting order. With half rows it can be wrong:
    // a tile at column 1, row 0 sorts before one at column 0, row 0.5, though the second is
    // directly left of it and has to come first. The loop below repairs such cases.
    std::stable_sort(order.begin(), order.end(), [](const Rounded& p, const Rounded& q) {
        if (p.level != q.level)
            return p.level < q.level;
        if (p.row != q.row)
            return p.row < q.row;
        return p.column < q.column;
    });
    const size_t n = order.size();
    for (size_t s = 0; s < n; ++s) {
        size_t moves = 0;
        bool moved = true;
        while (moved && moves <= n - s) {
            moved = false;
            // A copy, since the rotation puts another tile into this slot.
            const Rounded candidate = order[s];
            for (size_t t = s + 1; t < n && order[t].level - candidate.level < kUnit; ++t) {
                if (IsDirectlyLeft(order[t], candidate) || IsDirectlyAbove(order[t], candidate)) {
                    // Brings tile t to slot s and moves the ones between back by one, keeping
                    // their relative order. The newcomer is then tested against the rest in the
                    // same way, until nothing has to precede it or the move limit is reached.
                    std::rotate(order.begin() + s, order.begin() + t, order.begin() + t + 1);
                    moved = true;
                    ++moves;
                    break;
                }
            }
        }
    }
}

// Whether j belongs in i's list. The relation looks upward only: tiles on one level list each
// other, while a higher tile is listed by the lower one and not the reverse. Rows must really
// overlap, but columns may just touch, because side neighbours decide blocking.
bool IsNeighbour(const Rounded& i, const Rounded& j)
{
    const i64 levels = j.level - i.level;
    const i64 columns = std::llabs(i.column - j.column);
    if (levels < 0 || levels > kUnit || std::llabs(i.row - j.row) >= kUnit || columns > kUnit)
        return false;
    // Exactly one level up and one tile aside, the tiles touch only by an edge.
    return !(levels == kUnit && columns == kUnit);
}

// Marks the end with -1 and fills the rest with 0, so with 3 entries used, slot 3 holds -1 and the
// later ones 0. A full list gets no mark, and readers must also stop at its size.
void EndList(std::array<i32, kLayoutListSize>& list, size_t used)
{
    for (size_t k = used; k < kLayoutListSize; ++k)
        list[k] = k == used ? -1 : 0;
}

// NaN has to be refused here: it compares false with everything and would slip past the search for
// the smallest and largest values when a board is loaded.
bool CoordinateFits(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kLayoutCoordinateLimit;
}

// Checks entries only as far as the first negative one; what follows is filler. This is what
// allows a loaded list to be used as indices into the tiles.
bool ListFits(const std::array<i32, kLayoutListSize>& list, u32 count)
{
    for (i32 entry : list) {
        if (entry < 0)
            return true;
        if (u32(entry) >= count)
            return false;
    }
    return true;
}

} // namespace

// Size goes before the flag: a built-in layout of more than 144 tiles still counts as big.
u32 clLayoutHeader::Kind() const
{
    if (count > 144)
        return kLayoutKindBig;
    return (flags & kLayoutBuiltIn) ? kLayoutKindBuiltIn : kLayoutKindCustom;
}

bool ParseLayoutHeader(const u8* bytes, u32 size, clLayoutHeader* header)
{
    if (!bytes || size < kLayoutHeaderSize || !header)
        return false;
    // The limit on the count protects the fixed arrays that are later filled from it. Nothing is
    // written to the header before both tests pass.
    if (GetU16(bytes + 64) != kLayoutVersion || GetU16(bytes + 68) > kMaxLayoutTiles)
        return false;
    std::memcpy(header->title, bytes, kLayoutTitleSize);
    // A title that fills its field has no zero in the file, so one is added behind it.
    header->title[kLayoutTitleSize] = 0;
    header->flags = GetU16(bytes + 66);
    header->count = GetU16(bytes + 68);
    return true;
}

// Reads the header alone, which keeps listing layouts cheap. Success says nothing about the tile
// records, which only ParseLayoutFile checks.
bool ReadLayoutHeader(const char* path, clLayoutHeader* header)
{
    clFile file;
    u8 bytes[kLayoutHeaderSize];
    if (!path || !header)
        return false;
    if (!file.Open(path)) {
        platform::LogNotAFile("the layout", path);
        return false;
    }
    return file.ReadData(bytes, sizeof bytes) && ParseLayoutHeader(bytes, sizeof bytes, header);
}

bool ReadLayoutHeader(const char* path, char* title, u32 size, u32* kind)
{
    clLayoutHeader header;
    if (!title || size == 0 || !ReadLayoutHeader(path, &header))
        return false;
    // A longer title is cut to leave room for the final zero: a buffer of 32 takes 31 characters.
    // On failure neither the title nor the kind is touched.
    const size_t length = std::min<size_t>(std::strlen(header.title), size - 1);
    std::memcpy(title, header.title, length);
    title[length] = 0;
    if (kind)
        *kind = header.Kind();
    return true;
}

bool ParseLayoutFile(const u8* bytes, u32 size, clLayoutHeader* header, std::vector<clLayoutRecord>* records)
{
    clLayoutHeader parsed;
    if (!ParseLayoutHeader(bytes, size, &parsed) || !records)
        return false;
    // Bytes beyond the last record are accepted; only a file too short for its own count is
    // refused.
    if (size < kLayoutHeaderSize + u64(parsed.count) * kLayoutRecordSize)
        return false;
    // Filled apart from the caller's vector, so one bad record leaves both outputs as they were.
    // The header may be null, the records may not.
    std::vector<clLayoutRecord> read(parsed.count);
    for (u32 i = 0; i < parsed.count; ++i) {
        const u8* p = bytes + kLayoutHeaderSize + i * kLayoutRecordSize;
        clLayoutRecord& record = read[i];
        record.where = { GetDouble(p), GetDouble(p + 8), GetDouble(p + 16) };
        for (u32 k = 0; k < kLayoutListSize; ++k) {
            record.neighbours[k] = GetI32(p + 24 + 4 * k);
            record.covered[k] = GetI32(p + 56 + 4 * k);
        }
        record.overflow = GetI32(p + 88);
        if (!CoordinateFits(record.where.column) || !CoordinateFits(record.where.row)
            || !CoordinateFits(record.where.level) || !ListFits(record.neighbours, parsed.count)
            || !ListFits(record.covered, parsed.count))
            return false;
    }
    if (header)
        *header = parsed;
    *records = std::move(read);
    return true;
}

// Rounds the positions, puts them in board order and derives both lists from that order. List
// entries are therefore indices into the returned records, not into the positions passed in.
std::vector<clLayoutRecord> BuildLayoutRecords(const std::vector<clLayoutPosition>& positions)
{
    std::vector<Rounded> order;
    order.reserve(positions.size());
    for (const clLayoutPosition& where : positions)
        order.push_back({ ToUnits(where.column), ToUnits(where.row), ToUnits(where.level) });
    OrderForBoard(order);

    const size_t n = order.size();
    std::vector<clLayoutRecord> records(n);
    for (size_t i = 0; i < n; ++i) {
        // The coordinates are written back from the rounded units, so the stored positions agree
        // exactly with the lists computed from them.
        records[i].where = { double(order[i].column) / kUnit, double(order[i].row) / kUnit,
            double(order[i].level) / kUnit };
        size_t used = 0;
        // Stops when the list is full; the neighbours that come first in board order are the ones
        // kept.
        for (size_t j = 0; j < n && used < kLayoutListSize; ++j) {
            if (j != i && IsNeighbour(order[i], order[j]))
                records[i].neighbours[used++] = i32(j);
        }
        EndList(records[i].neighbours, used);
    }
    // The covered lists are the neighbour lists reversed: if i names j as a neighbour, j's covered
    // list gets i. They hold tiles of the same level as well as lower ones, in ascending order
    // since i only grows.
    std::vector<size_t> coveredUsed(n, 0);
    for (size_t i = 0; i < n; ++i) {
        for (i32 j : records[i].neighbours) {
            if (j < 0)
                break;
            if (coveredUsed[j] < kLayoutListSize)
                records[j].covered[coveredUsed[j]++] = i32(i);
            else
                records[j].overflow = i32(i);
        }
    }
    // The end marks wait until the whole pass is over, because any tile may still add to any list
    // before that.
    for (size_t j = 0; j < n; ++j)
        EndList(records[j].covered, coveredUsed[j]);
    return records;
}

// Compares after rounding, so columns 1.0 and 1.001 are one spot. The outputs are written only
// when a pair is found.
bool FindSharedSpot(const std::vector<clLayoutPosition>& positions, size_t* first, size_t* second)
{
    struct Spot {
        Rounded at;
        size_t index;
    };
    std::vector<Spot> spots;
    spots.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        spots.push_back(
            { { ToUnits(positions[i].column), ToUnits(positions[i].row), ToUnits(positions[i].level) }, i });
    // The index comes last in the key, so tiles on one spot stand side by side in their original
    // order and comparing adjacent entries finds them. With pairs 0, 5 and 2, 3 the answer is 2
    // and 3, whose later tile comes first.
    const auto key = [](const Spot& s) { return std::tie(s.at.level, s.at.row, s.at.column, s.index); };
    std::sort(spots.begin(), spots.end(), [&](const Spot& p, const Spot& q) { return key(p) < key(q); });
    bool found = false;
    for (size_t k = 1; k < spots.size(); ++k) {
        const Rounded& p = spots[k - 1].at;
        const Rounded& q = spots[k].at;
        if (p.column != q.column || p.row != q.row || p.level != q.level)
            continue;
        // Of every pair on one spot, the one whose later tile comes first.
        if (!found || spots[k].index < *second) {
            *first = spots[k - 1].index;
            *second = spots[k].index;
        }
        found = true;
    }
    return found;
}

// Tiles overlap only if they are closer than a unit on all three axes. Half a column apart on one
// level and row they do; one whole unit apart on any axis they merely touch.
bool TilesOverlap(const clLayoutPosition& a, const clLayoutPosition& b)
{
    return std::fabs(a.column - b.column) < kOverlap && std::fabs(a.row - b.row) < kOverlap
        && std::fabs(a.level - b.level) < kOverlap;
}

bool FindOverlap(const std::vector<clLayoutPosition>& positions, size_t* first, size_t* second)
{
    // At most 576 positions: every pair is compared in well under a millisecond.
    for (size_t k = 1; k < positions.size(); ++k) {
        // With the later tile in the outer loop, the first hit has the lowest possible second
        // index, and the lowest first index for it.
        for (size_t j = 0; j < k; ++j) {
            if (TilesOverlap(positions[j], positions[k])) {
                *first = j;
                *second = k;
                return true;
            }
        }
    }
    return false;
}

// The order of the writes is the file format: it has to match the offsets ParseLayoutHeader and
// ParseLayoutFile read from. The count is stored in 16 bits and not checked here; WriteLayoutFile
// refuses too many positions beforehand.
std::vector<u8> EncodeLayoutFile(const char* title, u16 flags, const std::vector<clLayoutRecord>& records)
{
    // The title field is zero-padded and holds no zero when the title fills it.
    std::vector<u8> out(kLayoutTitleSize, 0);
    out.reserve(kLayoutHeaderSize + records.size() * kLayoutRecordSize);
    if (title)
        std::memcpy(out.data(), title, ::strnlen(title, kLayoutTitleSize));
    PutU16(out, kLayoutVersion);
    PutU16(out, flags);
    PutU16(out, u16(records.size()));
    PutU16(out, 0);
    for (const clLayoutRecord& record : records) {
        PutDouble(out, record.where.column);
        PutDouble(out, record.where.row);
        PutDouble(out, record.where.level);
        for (i32 entry : record.neighbours)
            PutI32(out, entry);
        for (i32 entry : record.covered)
            PutI32(out, entry);
        PutI32(out, record.overflow);
        // Four zero bytes fill the record up to the size the reader steps by; without them every
        // record after the first would be read from the wrong place.
        PutI32(out, 0);
    }
    return out;
}

// Positions that share a spot are written without complaint, yet LoadFromBytes refuses such a
// file, so a caller should ask FindSharedSpot first.
bool WriteLayoutFile(
    const char* path, const char* title, u16 flags, const std::vector<clLayoutPosition>& positions)
{
    if (!path || positions.size() > kMaxLayoutTiles)
        return false;
    const std::vector<u8> bytes = EncodeLayoutFile(title, flags, BuildLayoutRecords(positions));
    clReplacingFile out(path);
    // Commit is reached in every case and is told whether the file opened and all bytes were
    // written; the && keeps Write from running on a file that did not open.
    return out.Commit(out.IsOpen() && out.Write(bytes.data(), bytes.size()));
}
