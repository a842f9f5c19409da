// Turns bytes into a game, a deal number and a history, and checks the verification a saved game
// goes through: it accepts exactly the histories whose steps up to the cursor are legal, cuts a
// redo tail at its first bad step, and an accepted history replays (and takes back) to the same
// positions. Byte 0 picks the game, bytes 1-4 the deal number (a number that names a deal is
// folded to one of 4), byte 5 the cursor, byte 6 how much of the deal's line of play the history
// starts with; then each step is an opcode byte and its arguments: a listed move, a hint, an
// automatic move or a raw step.
//
// Searching a position for its moves costs far more than checking a history, so the depth comes
// from a line of play made once per deal (hints, else automatic moves) and an input makes one
// search of its own (a listed move, a hint or an automatic move): a second one, stacked on the
// first, cost a third of the inputs a second and reached no code the first does not; the rest of
// its steps are raw.
#include "framework/clDealNumber.h"
#include "framework/clMoveList.h"
#include "games/solitaire/clSolitaireRulesTable.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class Bytes {
public:
    Bytes(const uint8_t* newData, size_t newSize)
        : data(newData)
        , size(newSize)
    {
    }
    bool More() const { return at < size; }
    u32 Byte() { return at < size ? data[at++] : 0; }
    u32 Word() { return Byte() | Byte() << 8 | Byte() << 16 | Byte() << 24; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// Places of every kind, within and just beyond the bounds of the largest board.
clMove RawPlace(u32 high, u32 low)
{
    clMove place;
    switch (high % 7) {
    case 0:
        break;
    case 1:
        place.SetFoundation(low % 14, high / 5 % 14);
        break;
    case 2:
        place.SetCell(low % 17, low / 17 % 11, high / 5 % 14);
        break;
    case 3: // up to the tenth place of a hand of nine
        place.SetFreeCell(low % 11);
        break;
    case 4:
        place.SetPosition(low, high, 0);
        break;
    case 5: // a stock or waste entry, up to 511
        if (high / 7 % 2)
            place.SetStock(low | (high / 14 % 2) << 8);
        else
            place.SetWaste(low | (high / 14 % 2) << 8);
        break;
    default: // a column entry of the fanned columns, up to 31
        place.SetCell(low % 13, low / 13 % 20 + high / 7 % 2 * 12, 0);
        break;
    }
    return place;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr u32 kDeals = 4;
constexpr u32 kLineLength = 120;
constexpr u32 kSearches = 1;

// What DumpPosition shows, for comparing: the faces stay numbers, as an equality needs no deck
// spelt out in text at every check.
struct Position {
    std::vector<u32> faces;
    std::string piles;
    u32 score = 0;
    bool operator==(const Position&) const = default;
};

Position PositionOf(const clSolitaireRules& rules)
{
    Position position { rules.faces, {}, rules.Score() };
    rules.DumpPiles(position.piles);
    return position;
}

// What a deal gives, made once: its position, and its line of play (as long as a hint or an
// automatic move is found, up to kLineLength).
struct Dealt {
    Position position;
    std::vector<clMoveStep> line;
};

const Dealt& DealtOf(const clSolitaireRulesEntry& entry, u32 number)
{
    // A number that is no deal is not kept: half the words a fuzzer makes are none.
    static const Dealt none;
    if (!IsDealNumber(number))
        return none;
    static std::map<std::pair<const clSolitaireRulesEntry*, u32>, Dealt> dealt;
    auto [at, made] = dealt.try_emplace({ &entry, number });
    if (!made)
        return at->second;
    auto rules = entry.make();
    DealNumber(*rules, number);
    at->second.position = PositionOf(*rules);
    std::vector<clMoveStep>& line = at->second.line;
    clMoveStep step;
    while (line.size() < kLineLength && (rules->FindHint(&step) || rules->FindAutoMove(&step))
        && rules->IsLegal(step)) {
        rules->ApplyMove(step);
        line.push_back(step);
    }
    return at->second;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes bytes(data, size);
    const auto table = SolitaireRulesTable();
    const clSolitaireRulesEntry& entry = table[bytes.Byte() % table.size()];
    u32 number = bytes.Word();
    if (IsDealNumber(number))
        number = number % kDeals + 1;
    const u32 cursorByte = bytes.Byte();
    const Dealt& dealt = DealtOf(entry, number);
    const std::vector<clMoveStep>& line = dealt.line;
    const size_t lineSteps = line.size() * bytes.Byte() / 255;

    auto scratch = entry.make();
    if (IsDealNumber(number))
        DealNumber(*scratch, number);
    clMoveList moves;
    u32 firstRefused = 0xFFFFFFFF;
    std::vector<clMoveStep> listed;
    u32 searches = 0;
    while ((moves.count < lineSteps || bytes.More()) && moves.count < 300) {
        clMoveStep step;
        const u32 op = moves.count < lineSteps ? 0xFFFFFFFF : bytes.Byte();
        bool found = true;
        if (op == 0xFFFFFFFF) {
            step = line[moves.count];
        } else if (op < 176 && searches == kSearches) {
            continue;
        } else if (op < 112) {
            ++searches;
            listed.clear();
            scratch->ListMoves(listed);
            const u32 pick = bytes.Byte();
            found = !listed.empty();
            if (found)
                step = listed[pick % listed.size()];
        } else if (op < 160) {
            ++searches;
            found = scratch->FindHint(&step);
        } else if (op < 176) {
            ++searches;
            found = scratch->FindAutoMove(&step);
        } else {
            const u32 tile = bytes.Byte() | (op & 1) << 8;
            const clMove from = RawPlace(bytes.Byte(), bytes.Byte());
            const clMove to = RawPlace(bytes.Byte(), bytes.Byte());
            step.SetMove(tile, &from, &to);
            if (op >= 250)
                step.SetMarker();
        }
        if (!found)
            continue;
        // The line's steps were legal where they were made, and the line comes first.
        if (firstRefused == 0xFFFFFFFF) {
            if (op == 0xFFFFFFFF || scratch->IsLegal(step))
                scratch->ApplyMove(step);
            else
                firstRefused = moves.count;
        }
        moves.Push(&step);
    }
    moves.Seek(u32(u64(moves.count) * cursorByte / 255));
    const u32 cursor = moves.cursor;
    const u32 count = moves.count;

    auto verified = entry.make();
    const clVerifyResult result = VerifySteps(*verified, number, moves);
    if (!IsDealNumber(number)) {
        Check(!result.accepted && result.refusedStep == 0);
        return 0;
    }
    if (firstRefused < cursor) {
        Check(!result.accepted && result.refusedStep == firstRefused + 1 && moves.count == count);
        return 0;
    }
    Check(result.accepted && moves.cursor == cursor);
    Check(moves.count == (firstRefused < count ? firstRefused : count));

    auto rebuilt = entry.make();
    RebuildToCursor(*rebuilt, number, moves);
    const Position atCursor = PositionOf(*rebuilt);
    Check(PositionOf(*verified) == atCursor);

    // Playing the redo tail and taking every step back ends at the deal.
    bool redone = false;
    while (const clMoveStep* step = moves.Redo()) {
        rebuilt->ApplyMove(*step);
        redone = true;
    }
    Check((redone ? PositionOf(*rebuilt) : atCursor) == PositionOf(*scratch));
    while (const clMoveStep* step = moves.Undo())
        rebuilt->UndoMove(*step);
    Check(PositionOf(*rebuilt) == dealt.position);
    return 0;
}
