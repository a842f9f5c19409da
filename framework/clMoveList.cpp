// Move history: places, steps and the list with its redo tail.
#include "framework/clMoveList.h"

#include "library/core/clFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace {

// The tolerance is absolute, so coordinates a thousandth apart or less count as the same whatever
// their size. A NaN equals nothing here, not even itself.
bool NearlyEqual(double p, double q)
{
    return std::fabs(p - q) <= 0.001;
}

} // namespace

// ---- clMove

void clMove::SetFoundation(u32 newA, u32 newD)
{
    // Only the numbers of the new kind are written; b, c and the coordinates keep what an earlier
    // use left. Equality and Write skip such leftovers, but PackPlace looks at them, and a step
    // whose place has any is kept whole instead of packed.
    kind = kFoundation;
    a = newA;
    d = newD;
}

void clMove::SetCell(u32 newB, u32 newC, u32 newD)
{
    kind = kCell;
    b = newB;
    c = newC;
    d = newD;
}

void clMove::SetFreeCell(u32 newA)
{
    kind = kFreeCell;
    a = newA;
}

void clMove::SetStock(u32 newD)
{
    kind = kStock;
    d = newD;
}

void clMove::SetWaste(u32 newD)
{
    kind = kWaste;
    d = newD;
}

void clMove::SetPosition(double newX, double newY, double newZ)
{
    kind = kPosition;
    x = newX;
    y = newY;
    z = newZ;
}

bool clMove::GetFoundation(u32* outA, u32* outD) const
{
    if (kind != kFoundation)
        return false;
    GetFields(outA, outD);
    return true;
}

bool clMove::GetCell(u32* outB, u32* outC, u32* outD) const
{
    if (kind != kCell)
        return false;
    GetFields(outB, outC, outD);
    return true;
}

bool clMove::GetFreeCell(u32* outA) const
{
    if (kind != kFreeCell)
        return false;
    GetField(outA);
    return true;
}

bool clMove::GetStock(u32* outD) const
{
    if (kind != kStock)
        return false;
    GetIndex(outD);
    return true;
}

bool clMove::GetWaste(u32* outD) const
{
    if (kind != kWaste)
        return false;
    GetIndex(outD);
    return true;
}

bool clMove::GetPosition(double* outX, double* outY, double* outZ) const
{
    if (kind != kPosition)
        return false;
    if (outX)
        *outX = x;
    if (outY)
        *outY = y;
    if (outZ)
        *outZ = z;
    return true;
}

void clMove::GetFields(u32* outA, u32* outD) const
{
    if (outA)
        *outA = a;
    if (outD)
        *outD = d;
}

void clMove::GetFields(u32* outB, u32* outC, u32* outD) const
{
    if (outB)
        *outB = b;
    if (outC)
        *outC = c;
    if (outD)
        *outD = d;
}

void clMove::GetField(u32* outA) const
{
    if (outA)
        *outA = a;
}

void clMove::GetIndex(u32* outD) const
{
    if (outD)
        *outD = d;
}

// Kinds must match, then only the numbers that kind uses are compared. Two stock places with the
// same d are equal even when their a differs from earlier use.
bool clMove::operator==(const clMove& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case kEmpty:
        return true;
    case kFoundation:
        return a == other.a && d == other.d;
    case kCell:
        return b == other.b && c == other.c && d == other.d;
    case kFreeCell:
    case kSingle:
        return a == other.a;
    case kStock:
    case kWaste:
        return d == other.d;
    case kPosition:
        return NearlyEqual(x, other.x) && NearlyEqual(y, other.y) && NearlyEqual(z, other.z);
    // A kind outside the list makes the places unequal, even when a place is compared with itself.
    default:
        return false;
    }
}

bool clMove::Write(clFile* file) const
{
    if (!file || !file->WriteU32(kind))
        return false;
    switch (kind) {
    case kFoundation:
        return file->WriteU32(a) && file->WriteU32(d);
    case kCell:
        return file->WriteU32(b) && file->WriteU32(c) && file->WriteU32(d);
    case kFreeCell:
    case kSingle:
        return file->WriteU32(a);
    case kStock:
    case kWaste:
        return file->WriteU32(d);
    case kPosition:
        return file->WriteDouble(x) && file->WriteDouble(y) && file->WriteDouble(z);
    default:
        return false;
    }
}

// The numbers are read straight into the members, so a read that fails midway may have overwritten
// some of them. The kind is therefore set last, and falls to empty on failure so that the mixed
// numbers are not taken for a place.
bool clMove::Read(clFile* file)
{
    u32 newKind = kEmpty;
    bool ok = file && file->ReadU32(newKind);
    if (ok) {
        switch (newKind) {
        case kFoundation:
            ok = file->ReadU32(a) && file->ReadU32(d);
            break;
        case kCell:
            ok = file->ReadU32(b) && file->ReadU32(c) && file->ReadU32(d);
            break;
        case kFreeCell:
        case kSingle:
            ok = file->ReadU32(a);
            break;
        case kStock:
        case kWaste:
            ok = file->ReadU32(d);
            break;
        case kPosition:
            ok = file->ReadDouble(x) && file->ReadDouble(y) && file->ReadDouble(z);
            break;
        default:
            ok = false;
        }
    }
    kind = ok ? newKind : kEmpty;
    return ok;
}

// ---- clMoveStep

clMoveStep::clMoveStep(const clMoveStep& other)
{
    *this = other;
}

// A copy carries only the fields of its form: the others return to their fresh values.
clMoveStep& clMoveStep::operator=(const clMoveStep& other)
{
    if (this == &other)
        return *this;
    pair = other.pair;
    compound = other.compound;
    if (pair) {
        first = other.first;
        second = other.second;
        index = 0xFFFFFFFF;
        from.Clear();
        to.Clear();
    } else if (compound) {
        index = other.index;
        from = other.from;
        to = other.to;
        first = second = 0xFFFFFFFF;
    }
    return *this;
}

void clMoveStep::SetPair(u32 newFirst, u32 newSecond)
{
    if (newFirst >= kMaxStepTile || newSecond >= kMaxStepTile)
        return;
    pair = true;
    compound = false;
    first = newFirst;
    second = newSecond;
}

void clMoveStep::SetMove(u32 newIndex, const clMove* newFrom, const clMove* newTo)
{
    if (newIndex >= kMaxStepTile)
        return;
    // The two flags together name the form: pair, compound, or neither for a marker. Each setter
    // writes both, so a step that is reused cannot claim two forms.
    pair = false;
    compound = true;
    index = newIndex;
    from = newFrom ? *newFrom : clMove();
    // A null destination leaves this place empty, and that is exactly what IsFromOnly tests. Such
    // a step is then written in the from-only form, without its index.
    to = newTo ? *newTo : clMove();
}

// The index is left alone. On a fresh step it stays 0xFFFFFFFF, the value Store keeps as
// kNoNumber. Equality compares it as well, so two from-only steps with different indexes differ.
void clMoveStep::SetFrom(const clMove* newFrom)
{
    pair = false;
    compound = true;
    from = newFrom ? *newFrom : clMove();
    to.Clear();
}

void clMoveStep::SetMarker()
{
    pair = false;
    compound = false;
}

bool clMoveStep::GetPair(u32* outFirst, u32* outSecond) const
{
    return GetTiles(outFirst, outSecond);
}

bool clMoveStep::GetTiles(u32* outFirst, u32* outSecond) const
{
    if (pair) {
        if (outFirst)
            *outFirst = first;
        if (outSecond)
            *outSecond = second;
    }
    return pair;
}

bool clMoveStep::GetMove(u32* outIndex, clMove* outFrom, clMove* outTo) const
{
    if (!compound)
        return false;
    if (outIndex)
        *outIndex = index;
    if (outFrom)
        *outFrom = from;
    if (outTo)
        *outTo = to;
    return true;
}

bool clMoveStep::GetFrom(clMove* outFrom) const
{
    if (!IsFromOnly())
        return false;
    if (outFrom)
        *outFrom = from;
    return true;
}

bool clMoveStep::operator==(const clMoveStep& other) const
{
    if (pair != other.pair || compound != other.compound)
        return false;
    if (pair)
        return first == other.first && second == other.second;
    if (compound)
        return index == other.index && from == other.from && to == other.to;
    return true;
}

bool clMoveStep::Write(clFile* file) const
{
    if (!file)
        return false;
    if (pair)
        return file->WriteU32(kTagPair) && file->WriteU32(first) && file->WriteU32(second);
    if (!compound)
        return file->WriteU32(kTagMarker);
    // This test must come before the compound form: clMove::Write fails for an empty place, so a
    // step without a destination can only be stored under the shorter tag. An empty starting place
    // makes either form fail.
    if (IsFromOnly())
        return file->WriteU32(kTagFromOnly) && from.Write(file);
    return file->WriteU32(kTagCompound) && file->WriteU32(index) && from.Write(file) && to.Write(file);
}

bool clMoveStep::Read(clFile* file)
{
    u32 tag = 0;
    if (!file || !file->ReadU32(tag))
        return false;
    switch (tag) {
    case kTagPair: {
        // The values go to locals first, so a short read or a refused number leaves the step as it
        // was.
        u32 newFirst = 0;
        u32 newSecond = 0;
        if (!file->ReadU32(newFirst) || !file->ReadU32(newSecond))
            return false;
        // The limit is tested here because SetPair ignores large numbers silently, and the read
        // would then report success with an unchanged step.
        if (newFirst >= kMaxStepTile || newSecond >= kMaxStepTile)
            return false;
        SetPair(newFirst, newSecond);
        return true;
    }
    case kTagCompound: {
        u32 newIndex = 0;
        clMove newFrom;
        clMove newTo;
        if (!file->ReadU32(newIndex) || !newFrom.Read(file) || !newTo.Read(file))
            return false;
        if (newIndex >= kMaxStepTile)
            return false;
        SetMove(newIndex, &newFrom, &newTo);
        return true;
    }
    case kTagMarker:
        SetMarker();
        return true;
    case kTagFromOnly: {
        clMove newFrom;
        if (!newFrom.Read(file))
            return false;
        SetFrom(&newFrom);
        return true;
    }
    default:
        return false;
    }
}

// ---- clMoveList

namespace {

// The marker is form 0, so a freshly constructed Packed already stands for a marker.
enum : u8 { kPackedMarker, kPackedPair, kPackedCompound, kPackedWhole };

constexpr u32 kNoNumber = 0xFFFF; // a compound step's index 0xFFFFFFFF

// The largest number that packs is 65534. 65535 is set aside, so a real index can never be
// mistaken for the absent one.
bool Fits(u32 value)
{
    return value < kNoNumber;
}

// The numbers a kind uses, in order, when they fit 16 bits and the place holds no other number:
// then the place comes back from them exactly.
bool PackPlace(const clMove& place, u16* numbers)
{
    // The bytes are compared, not the values, so even a negative zero counts as a number in use
    // and sends the step to the whole form, where its exact bits survive.
    const double zero[3] = {};
    const double coordinates[3] = { place.x, place.y, place.z };
    if (std::memcmp(coordinates, zero, sizeof zero) != 0)
        return false;
    u32 used[3] = {};
    u32 n = 0;
    // Collects the numbers this kind does not use. Their bitwise OR is zero only when every one of
    // them is zero, so a single test below finds any leftover.
    u32 rest = 0;
    switch (place.kind) {
    case clMove::kEmpty:
        rest = place.a | place.b | place.c | place.d;
        break;
    case clMove::kFoundation:
        used[n++] = place.a;
        used[n++] = place.d;
        rest = place.b | place.c;
        break;
    case clMove::kCell:
        used[n++] = place.b;
        used[n++] = place.c;
        used[n++] = place.d;
        rest = place.a;
        break;
    case clMove::kFreeCell:
    case clMove::kSingle:
        used[n++] = place.a;
        rest = place.b | place.c | place.d;
        break;
    case clMove::kStock:
    case clMove::kWaste:
        used[n++] = place.d;
        rest = place.a | place.b | place.c;
        break;
    // Free positions end here even at the origin, as do unknown kinds. Every kind that does pack
    // is therefore below 8 and fits the three bits Store gives it.
    default:
        return false;
    }
    if (rest != 0)
        return false;
    for (u32 i = 0; i < n; ++i) {
        if (!Fits(used[i]))
            return false;
        numbers[i] = u16(used[i]);
    }
    return true;
}

// Reads the numbers in the same order PackPlace wrote them; the two switches must change together.
// Numbers the kind does not use stay zero, as PackPlace required.
clMove UnpackPlace(u32 kind, const u16* numbers)
{
    clMove place;
    place.kind = kind;
    switch (kind) {
    case clMove::kFoundation:
        place.a = numbers[0];
        place.d = numbers[1];
        break;
    case clMove::kCell:
        place.b = numbers[0];
        place.c = numbers[1];
        place.d = numbers[2];
        break;
    case clMove::kFreeCell:
    case clMove::kSingle:
        place.a = numbers[0];
        break;
    case clMove::kStock:
    case clMove::kWaste:
        place.d = numbers[0];
        break;
    default:
        break;
    }
    return place;
}

} // namespace

clMoveList::clMoveList()
    : capacity(kGrowth)
    , fPacked(new Packed[kGrowth])
{
}

clMoveList::clMoveList(const clMoveList& other)
{
    *this = other;
}

// The copy is whole and independent: a snapshot restores the list as it was.
clMoveList& clMoveList::operator=(const clMoveList& other)
{
    if (this == &other)
        return *this;
    // The block is allocated before any member changes, so if this allocation throws, the list
    // still holds its old steps.
    std::unique_ptr<Packed[]> copy(new Packed[other.capacity]);
    std::copy(other.fPacked.get(), other.fPacked.get() + other.count, copy.get());
    fWhole = other.fWhole;
    fPacked = std::move(copy);
    capacity = other.capacity;
    count = other.count;
    cursor = other.cursor;
    // The count of edits belongs to this object and is not taken from the source. It only grows,
    // so a stamp made before the assignment no longer matches.
    ++fEdits;
    return *this;
}

clMoveList::clMoveList(clMoveList&& other) noexcept
{
    *this = std::move(other);
}

clMoveList& clMoveList::operator=(clMoveList&& other) noexcept
{
    if (this == &other)
        return *this;
    fPacked = std::move(other.fPacked);
    fWhole = std::move(other.fWhole);
    capacity = other.capacity;
    count = other.count;
    cursor = other.cursor;
    // With a capacity of 0 the source's next push finds the cursor at the capacity and calls Grow,
    // which allocates a first block again.
    other.capacity = other.count = other.cursor = 0;
    other.fWhole.clear();
    ++fEdits;
    ++other.fEdits;
    return *this;
}

void clMoveList::Empty()
{
    count = cursor = 0;
    fWhole.clear();
    ++fEdits;
}

bool clMoveList::Reserve(u32 n)
{
    if (n <= capacity)
        return true;
    // Rounds up to whole blocks: 5000 steps give (5000 + 4095) / 4096 = 2 blocks, so room for
    // 8192. The sum is made in 64 bits because it could wrap in 32 for a very large n.
    const u64 blocks = (u64(n) + kGrowth - 1) / kGrowth;
    const u64 newCapacity = std::min<u64>(blocks * kGrowth, 0xFFFFFFFFu);
    std::unique_ptr<Packed[]> reserved(new (std::nothrow) Packed[newCapacity]);
    if (!reserved)
        return false;
    // Everything up to count is copied, the redo tail included. Whole steps are found by row
    // number, so fWhole need not change, and as the steps are the same the edits do not count up.
    std::copy(fPacked.get(), fPacked.get() + count, reserved.get());
    fPacked = std::move(reserved);
    capacity = u32(newCapacity);
    return true;
}

// The capacity doubles, so that a history read or played step by step costs time in proportion to
// its length; when a doubled block cannot be had, one more block of kGrowth steps is tried.
bool clMoveList::Grow()
{
    const u64 small = u64(capacity) + kGrowth;
    if (small > 0xFFFFFFFFu)
        return false;
    // An empty capacity grows to 4096 and 4096 to 8192, where both rules agree. From 8192 on
    // doubling wins: 16384 against 12288.
    u64 newCapacity = std::min<u64>(std::max<u64>(small, u64(capacity) * 2), 0xFFFFFFFFu);
    std::unique_ptr<Packed[]> grown(new (std::nothrow) Packed[newCapacity]);
    if (!grown && newCapacity > small) {
        newCapacity = small;
        grown.reset(new (std::nothrow) Packed[newCapacity]);
    }
    if (!grown)
        return false;
    std::copy(fPacked.get(), fPacked.get() + count, grown.get());
    fPacked = std::move(grown);
    capacity = u32(newCapacity);
    return true;
}

// Rows are added in the order of the positions that hold them, so the first whole step from `at`
// on holds the lowest row of the steps a store at `at` cuts off: from it on, fWhole is unused.
void clMoveList::DropWholeFrom(u32 at)
{
    for (u32 i = at; i < count; ++i) {
        const Packed& packed = fPacked[i];
        if (packed.form == kPackedWhole) {
            fWhole.resize(packed.numbers[0] | u32(packed.numbers[1]) << 16);
            return;
        }
    }
}

// A step is stored as its copy would be: only the fields of its form. The step may be one the
// list lent from a row the store drops, so it is read from a copy.
void clMoveList::Store(u32 at, const clMoveStep& lent)
{
    const clMoveStep step = lent;
    if (at < count)
        DropWholeFrom(at);
    Packed& packed = fPacked[at];
    packed = Packed();
    if (!step.pair && !step.compound) {
        packed.form = kPackedMarker;
        return;
    }
    if (step.pair && !step.compound && Fits(step.first) && Fits(step.second)) {
        packed.form = kPackedPair;
        packed.numbers[0] = u16(step.first);
        packed.numbers[1] = u16(step.second);
        return;
    }
    // The starting place fills numbers 1 to 3 and the destination 4 to 6. Moving tile 12 from
    // stock 3 to cell (1, 2, 5) gives kinds 4 | 2 << 3 = 20 and numbers 12, 3, 0, 0, 1, 2, 5.
    if (!step.pair && (Fits(step.index) || step.index == 0xFFFFFFFF)
        && PackPlace(step.from, packed.numbers + 1) && PackPlace(step.to, packed.numbers + 4)) {
        packed.form = kPackedCompound;
        packed.kinds = u8(step.from.kind | step.to.kind << 3);
        packed.numbers[0] = u16(Fits(step.index) ? step.index : kNoNumber);
        return;
    }
    // A failed PackPlace may have written some numbers already, so the entry starts afresh before
    // it takes the row.
    packed = Packed();
    packed.form = kPackedWhole;
    const u32 row = u32(fWhole.size());
    fWhole.push_back(step);
    // The row is split over two 16-bit numbers: row 70000 becomes 4464 and 1, since 4464 + 1 *
    // 65536 = 70000.
    packed.numbers[0] = u16(row);
    packed.numbers[1] = u16(row >> 16);
}

// A whole step is lent in place, so its pointer holds until fWhole changes. Other steps are
// unpacked into the next of the eight slots in turn, and the ninth such call reuses the first
// slot. Writing through the pointer reaches the stored history only for a whole step.
clMoveStep* clMoveList::Lend(u32 at) const
{
    const Packed& packed = fPacked[at];
    if (packed.form == kPackedWhole)
        return const_cast<clMoveStep*>(&fWhole[packed.numbers[0] | u32(packed.numbers[1]) << 16]);
    clMoveStep& step = fLent[fNextLent];
    fNextLent = (fNextLent + 1) % kLent;
    // This clears both form flags left by the slot's last use, which is all a marker needs; the
    // other forms fill in their fields below.
    step = clMoveStep();
    if (packed.form == kPackedPair) {
        step.pair = true;
        step.first = packed.numbers[0];
        step.second = packed.numbers[1];
    } else if (packed.form == kPackedCompound) {
        step.compound = true;
        step.index = packed.numbers[0] == kNoNumber ? 0xFFFFFFFF : packed.numbers[0];
        step.from = UnpackPlace(packed.kinds & 7, packed.numbers + 1);
        step.to = UnpackPlace(packed.kinds >> 3, packed.numbers + 4);
    }
    return &step;
}

void clMoveList::Push(const clMoveStep* step)
{
    if (!step)
        return;
    // A failed growth empties the history; the step then goes to the start.
    if (cursor >= capacity && !Grow())
        Empty();
    // With 5 steps and the cursor at 3, pushing a step equal to step 3 moves the cursor to 4 and
    // keeps all 5. A different one is stored at 3 and leaves cursor and count at 4. Only the
    // second case counts as an edit.
    if (count > cursor && *step == *Lend(cursor)) {
        ++cursor;
        return;
    }
    Store(cursor, *step);
    ++cursor;
    count = cursor;
    ++fEdits;
}

void clMoveList::PushPair(u32 first, u32 second)
{
    // SetPair would ignore such a tile and leave the fresh step a marker, which would then be
    // pushed in place of the pair.
    if (first >= kMaxStepTile || second >= kMaxStepTile)
        return;
    clMoveStep step;
    step.SetPair(first, second);
    Push(&step);
}

void clMoveList::PushMove(u32 index, const clMove* from, const clMove* to)
{
    if (index >= kMaxStepTile)
        return;
    clMoveStep step;
    step.SetMove(index, from, to);
    Push(&step);
}

void clMoveList::PushFrom(const clMove* from)
{
    clMoveStep step;
    step.SetFrom(from);
    Push(&step);
}

void clMoveList::PushMarker()
{
    clMoveStep step;
    Push(&step);
}

clMoveStep* clMoveList::Undo()
{
    if (cursor == 0)
        return nullptr;
    // The cursor moves first because it points just past the last step in effect: from 3, step 2
    // is lent. Redo then lends step 2 again and returns to 3. The step itself stays stored as part
    // of the redo tail.
    --cursor;
    return Lend(cursor);
}

clMoveStep* clMoveList::Redo()
{
    if (cursor >= count)
        return nullptr;
    return Lend(cursor++);
}

u32 clMoveList::MarkersFrom(u32 n, u32 end) const
{
    // When n lies at or beyond this bound the loop does not run and the result is 0.
    const u32 last = std::min(end, count);
    u32 at = n;
    while (at < last && fPacked[at].form == kPackedMarker)
        ++at;
    return at > n ? at - n : 0;
}

void clMoveList::Seek(u32 n)
{
    // A position equal to the count is allowed and puts every step in effect, with no redo tail.
    if (n <= count)
        cursor = n;
}

clHistoryStamp StampHistory(const clMoveList& moves, const clMoveList* snapshot)
{
    clHistoryStamp stamp;
    // Undo, Redo and Seek do not raise the edits, so the cursor is recorded too. Edits are counted
    // per list object, so stamps are comparable only when taken from the same lists.
    stamp.edits = moves.Edits();
    stamp.count = moves.count;
    stamp.cursor = moves.cursor;
    if (snapshot) {
        // The flag tells an empty snapshot from none at all, since the counts could be 0 in both
        // cases.
        stamp.snapshot = true;
        stamp.snapshotEdits = snapshot->Edits();
        stamp.snapshotCount = snapshot->count;
        stamp.snapshotCursor = snapshot->cursor;
    }
    return stamp;
}

void TakeSnapshot(std::unique_ptr<clMoveList>& snapshot, const clMoveList& moves)
{
    try {
        if (!snapshot)
            snapshot = std::make_unique<clMoveList>();
        *snapshot = moves;
    } catch (const std::bad_alloc&) {
        // This drops an older snapshot as well, so the caller finds a null pointer after running
        // out of memory.
        snapshot.reset();
    }
}
