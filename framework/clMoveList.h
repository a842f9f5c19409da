// The move history of every game: a place on the board, one history step and the growable list of
// steps with its redo cursor.
#pragma once

#include "library/core/clTypes.h"

#include <memory>
#include <vector>

class clFile;

// Tile numbers of steps stay below this: the largest board has 576 tiles.
constexpr u32 kMaxStepTile = 576;

// One place on the board. Which numbers a kind uses, and what they mean, is the game's choice.
class clMove {
public:
    enum : u32 {
        kEmpty = 0,
        kFoundation = 1,
        kCell = 2,
        kFreeCell = 3,
        kStock = 4,
        kWaste = 5,
        kPosition = 6,
        kSingle = 7,
    };

    clMove() = default;

    void Clear() { kind = kEmpty; }
    void SetFoundation(u32 a, u32 d);
    void SetCell(u32 b, u32 c, u32 d);
    void SetFreeCell(u32 a);
    void SetStock(u32 d);
    void SetWaste(u32 d);
    void SetPosition(double x, double y, double z);

    // True with the fields when the place is of the getter's kind; otherwise the outputs stay.
    bool GetFoundation(u32* a, u32* d) const;
    bool GetCell(u32* b, u32* c, u32* d) const;
    bool GetFreeCell(u32* a) const;
    bool GetStock(u32* d) const;
    bool GetWaste(u32* d) const;
    bool GetPosition(double* x, double* y, double* z) const;

    // Readers without a kind test.
    void GetFields(u32* a, u32* d) const;
    void GetFields(u32* b, u32* c, u32* d) const;
    void GetField(u32* a) const;
    void GetIndex(u32* d) const;

    bool operator==(const clMove& other) const;
    bool operator!=(const clMove& other) const { return !(*this == other); }

    // Write fails after the kind when the place is empty or its kind unknown. Read empties the place
    // on an unknown kind or a short read.
    bool Write(clFile* file) const;
    bool Read(clFile* file);

    u32 kind = kEmpty;
    u32 a = 0;
    u32 b = 0;
    u32 c = 0;
    u32 d = 0;
    double x = 0;
    double y = 0;
    double z = 0;
};

// One history step: a pair of tiles, one tile moved between two places, a step described by one
// place (from-only), or an empty marker.
class clMoveStep {
public:
    // Tags of the stored form; stored numbers, never reused.
    enum : u32 {
        kTagPair = 1,
        kTagCompound = 2,
        kTagMarker = 3,
        kTagFromOnly = 4,
    };

    clMoveStep() = default;
    clMoveStep(const clMoveStep& other);
    clMoveStep& operator=(const clMoveStep& other);

    // Both setters leave the step unchanged for a tile number of 576 or more.
    void SetPair(u32 first, u32 second);
    void SetMove(u32 index, const clMove* from, const clMove* to);
    void SetFrom(const clMove* from);
    void SetMarker();

    bool GetPair(u32* first, u32* second) const;
    bool GetTiles(u32* first, u32* second) const;
    // True whenever the step is compound, a from-only step included.
    bool GetMove(u32* index, clMove* from, clMove* to) const;
    bool GetFrom(clMove* from) const;

    bool IsPair() const { return pair; }
    bool IsCompound() const { return compound; }
    bool IsMarker() const { return !pair && !compound; }
    bool IsFromOnly() const { return compound && to.kind == clMove::kEmpty; }

    bool operator==(const clMoveStep& other) const;
    bool operator!=(const clMoveStep& other) const { return !(*this == other); }

    // Read refuses an unknown tag, a short read and tile numbers of 576 or more.
    bool Write(clFile* file) const;
    bool Read(clFile* file);

    bool pair = false;
    bool compound = false;
    u32 first = 0xFFFFFFFF;
    u32 second = 0xFFFFFFFF;
    u32 index = 0xFFFFFFFF;
    clMove from;
    clMove to;
};

// The growable history. Steps 0 to cursor - 1 are in effect, cursor to count - 1 are the redo tail.
// Invariant: cursor <= count <= capacity.
//
// A long game holds a million steps, so each is kept in 16 bytes: the numbers its form uses, when
// each fits 16 bits and the place holds no other number. Any other step (a free position, a large
// number) is kept whole beside them. Undo, Redo and StepAt lend the step as a value that stays
// valid for the list's next few calls; a caller that keeps a step copies it.
class clMoveList {
public:
    // The first block, and the least a growth adds; the capacity doubles after it.
    static constexpr u32 kGrowth = 4096;

    clMoveList();
    clMoveList(const clMoveList& other);
    clMoveList& operator=(const clMoveList& other);
    // Hands the storage over; the list moved from is empty, with no storage until its next push.
    clMoveList(clMoveList&& other) noexcept;
    clMoveList& operator=(clMoveList&& other) noexcept;
    ~clMoveList() = default;

    // Room for n steps in one block (a whole number of kGrowth steps), so that a history of known
    // length is read without the doubling's spare half. The steps stored are kept; false, with
    // the list as it was, when the memory cannot be had.
    bool Reserve(u32 n);

    // Pushing the step stored at the cursor only advances the cursor (the redo tail is kept); any
    // other step replaces the tail.
    void Push(const clMoveStep* step);
    void PushPair(u32 first, u32 second);
    void PushMove(u32 index, const clMove* from, const clMove* to);
    void PushFrom(const clMove* from);
    void PushMarker();

    // The step to take back or to play again, or null at the ends.
    clMoveStep* Undo();
    clMoveStep* Redo();
    // A cursor beyond the count is ignored.
    void Seek(u32 n);
    // Count and cursor 0; the storage stays.
    void Empty();

    const clMoveStep* StepAt(u32 n) const { return n < count ? Lend(n) : nullptr; }
    // Grows with every change of the steps held (a step stored, the list emptied or assigned);
    // with count and cursor it tells whether a history is the one it was.
    u64 Edits() const { return fEdits; }
    // How many markers follow one another from step n on, stopping at `end` (at most the count):
    // a replay takes a run of shuffles in one go without lending each step.
    u32 MarkersFrom(u32 n, u32 end) const;

    u32 capacity = 0;
    u32 count = 0;
    u32 cursor = 0;

private:
    // form, the kinds of both places (3 bits each), then the numbers: a pair's two tiles; a
    // compound step's index and the fields of both places (at most three each); a whole step's
    // row in fWhole.
    struct Packed {
        u8 form = 0;
        u8 kinds = 0;
        u16 numbers[7] = {};
    };
    static_assert(sizeof(Packed) == 16);
    static constexpr u32 kLent = 8;

    bool Grow();
    void DropWholeFrom(u32 at);
    void Store(u32 at, const clMoveStep& lent);
    clMoveStep* Lend(u32 at) const;

    std::unique_ptr<Packed[]> fPacked;
    std::vector<clMoveStep> fWhole;
    mutable clMoveStep fLent[kLent];
    mutable u32 fNextLent = 0;
    u64 fEdits = 0;
};

// What a game's saved file holds of its histories, to tell whether a file written from them
// would be the same one: each list's edits, count and cursor, and the snapshot's, when there is one.
struct clHistoryStamp {
    u64 edits = 0;
    u32 count = 0;
    u32 cursor = 0;
    bool snapshot = false;
    u64 snapshotEdits = 0;
    u32 snapshotCount = 0;
    u32 snapshotCursor = 0;

    bool operator==(const clHistoryStamp&) const = default;
};

clHistoryStamp StampHistory(const clMoveList& moves, const clMoveList* snapshot);

// Copies the history into `snapshot`, made on first use. When memory runs out no snapshot is
// kept rather than a half-copied one.
void TakeSnapshot(std::unique_ptr<clMoveList>& snapshot, const clMoveList& moves);
