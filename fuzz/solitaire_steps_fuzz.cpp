// Turns bytes into a game, a deal number and a history, and checks the verification a saved game
// goes through: it accepts exactly the histories whose steps up to the cursor are legal, cuts a
// redo tail at its first bad step, and an accepted history replays (and takes back) to the same
// positions. Byte 0 picks the game, bytes 1-4 the deal number, byte 5 the cursor; then each step
// is an opcode byte and its arguments: a listed move, a hint, an automatic move or a raw step.
#include "framework/clMoveList.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clDealNumber.h"

#include <cstdint>
#include <cstdlib>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes bytes(data, size);
    const auto table = SolitaireRulesTable();
    const clSolitaireRulesEntry& entry = table[bytes.Byte() % table.size()];
    const u32 number = bytes.Word();
    const u32 cursorByte = bytes.Byte();

    auto scratch = entry.make();
    if (IsDealNumber(number))
        DealNumber(*scratch, number);
    clMoveList moves;
    u32 firstRefused = 0xFFFFFFFF;
    std::vector<clMoveStep> listed;
    while (bytes.More() && moves.count < 300) {
        clMoveStep step;
        const u32 op = bytes.Byte();
        bool found = true;
        if (op < 112) {
            listed.clear();
            scratch->ListMoves(listed);
            const u32 pick = bytes.Byte();
            found = !listed.empty();
            if (found)
                step = listed[pick % listed.size()];
        } else if (op < 160) {
            found = scratch->FindHint(&step);
        } else if (op < 176) {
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
        if (firstRefused == 0xFFFFFFFF) {
            if (scratch->IsLegal(step))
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
    const std::string atCursor = DumpPosition(*rebuilt);
    Check(DumpPosition(*verified) == atCursor);

    // Playing the redo tail and taking every step back ends at the deal.
    while (const clMoveStep* step = moves.Redo())
        rebuilt->ApplyMove(*step);
    Check(DumpPosition(*rebuilt) == DumpPosition(*scratch));
    while (const clMoveStep* step = moves.Undo())
        rebuilt->UndoMove(*step);
    DealNumber(*verified, number);
    Check(DumpPosition(*rebuilt) == DumpPosition(*verified));
    return 0;
}
