// Dealing, rebuilding and verifying a history over a family's rules, and the position dump.
#include "games/solitaire/common/clSolitaireRules.h"

#include "framework/clDealNumber.h"
#include "framework/clMoveList.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clFoundationGroups.h"
#include "library/core/clRandom.h"

#include <functional>

// Holds the defaults for optional rules and the routines that deal, replay and verify a game
// through the family's virtual methods. A position is reproduced from its deal number by seeding,
// shuffling, dealing and applying the steps up to the cursor. Rebuilding applies recorded steps as
// they are, while verifying asks IsLegal before each one.
bool clSolitaireRules::FindAutoMove(clMoveStep*) const
{
    return false;
}

bool clSolitaireRules::FindHint(clMoveStep*) const
{
    return false;
}

void clSolitaireRules::ListMoves(std::vector<clMoveStep>&) const
{
}

bool clSolitaireRules::FindGroupedFoundationMove(
    const clFoundationGroups& foundations, clMoveStep* step, u32 tile, const clMove& source) const
{
    for (u32 pile = 0; pile < clFoundationGroups::kPiles; ++pile) {
        const u32 height = foundations.Height(pile);
        // A full pile has no next level to offer.
        if (height == foundations.Levels())
            continue;
        clMove to;
        to.SetFoundation(pile, height);
        step->SetMove(tile, &source, &to);
        if (IsLegal(*step))
            return true;
    }
    return false;
}

u64 clSolitaireRules::PositionKey() const
{
    std::string piles;
    DumpPiles(piles);
    // Equal dumps give equal keys, but different dumps can share a hash, so an equal key is no
    // proof of an equal position.
    return std::hash<std::string> {}(piles);
}

void DealNumber(clSolitaireRules& rules, u32 number)
{
    gRandom.Seed(number);
    rules.ShuffleDeck();
    rules.DealTiles();
    rules.redeals = 0;
}

void RebuildToCursor(clSolitaireRules& rules, u32 number, clMoveList& moves)
{
    DealNumber(rules, number);
    // The old cursor is kept as the stopping mark, since the list is rewound to 0 and Redo walks
    // it forward again.
    const u32 cursor = moves.cursor;
    moves.cursor = 0;
    while (moves.cursor < cursor) {
        const clMoveStep* step = moves.Redo();
        if (!step)
            break;
        rules.ApplyMove(*step);
    }
}

namespace {

// Passes the steps from the list's cursor up to `end` through IsLegal and applies them; the
// number of steps accepted.
u32 ApplyLegalSteps(clSolitaireRules& rules, clMoveList& moves, u32 end)
{
    u32 accepted = 0;
    while (moves.cursor < end) {
        const clMoveStep* step = moves.Redo();
        // Each step is judged against the position its predecessors left, so testing and applying
        // must alternate.
        if (!step || !rules.IsLegal(*step))
            break;
        rules.ApplyMove(*step);
        ++accepted;
    }
    return accepted;
}

} // namespace

clVerifyResult VerifySteps(clSolitaireRules& rules, u32 number, clMoveList& moves)
{
    clVerifyResult result;
    if (!IsDealNumber(number))
        return result;
    DealNumber(rules, number);
    const u32 cursor = moves.cursor;
    moves.cursor = 0;
    const u32 accepted = ApplyLegalSteps(rules, moves, cursor);
    if (accepted < cursor) {
        // Steps are numbered from 1: if 4 were accepted, step 5 is the refused one.
        result.refusedStep = accepted + 1;
        moves.cursor = cursor;
        return result;
    }
    result.accepted = true;
    // The redo tail is checked onward from the position at the cursor.
    const u32 tail = ApplyLegalSteps(rules, moves, moves.count);
    // With 20 steps, the cursor at 12 and 5 legal tail steps, 3 are cut and 17 remain.
    if (cursor + tail < moves.count) {
        result.tailCut = moves.count - cursor - tail;
        moves.count = cursor + tail;
    }
    moves.cursor = cursor;
    // Checking the tail carried the position past the cursor, so it is dealt and replayed back to
    // it. With no tail step applied it already stands there.
    if (tail > 0)
        RebuildToCursor(rules, number, moves);
    return result;
}

std::string DumpPosition(const clSolitaireRules& rules)
{
    std::string out = "deck:";
    for (u32 face : rules.faces)
        out += ' ' + FaceCode(face);
    out += '\n';
    rules.DumpPiles(out);
    out += "score: " + std::to_string(rules.Score()) + '\n';
    return out;
}
