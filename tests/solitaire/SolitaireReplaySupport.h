// The replays every solitaire family's golden tests make: the rules of a game of the table, its
// won fixture verified as the game verifies it, taking every step back, and every undo of a
// session against dealing again and replaying to the cursor.
#pragma once

#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clSolitaireRules.h"
#include "games/solitaire/common/clSolitaireSession.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace solitairetest {

// A fresh set of the game's rules; null (and a failure) for a key the table does not hold.
inline std::unique_ptr<clSolitaireRules> MakeRules(const char* key)
{
    const clSolitaireRulesEntry* entry = FindSolitaireRules(key);
    EXPECT_NE(entry, nullptr) << key;
    return entry ? entry->make() : nullptr;
}

// The keys of the table's games whose rules are of one of the families' classes, in table order:
// a family's tests take every row the table gives it.
template <class... FamilyRules> std::vector<const char*> KeysOf()
{
    std::vector<const char*> keys;
    for (const clSolitaireRulesEntry& entry : SolitaireRulesTable()) {
        const std::unique_ptr<clSolitaireRules> rules = entry.make();
        if ((dynamic_cast<const FamilyRules*>(rules.get()) || ...))
            keys.push_back(entry.info->key);
    }
    return keys;
}

// The game's won fixture read by the framework's reader and verified as the game will: the rules
// stand at the won position, its steps in `moves` and its deal in `number`. Null (and a failure)
// when it does not load or verify.
inline std::unique_ptr<clSolitaireRules> ReplayWonFixture(const char* key, clMoveList* moves, u32* number)
{
    auto rules = MakeRules(key);
    clSavedGame saved;
    saved.moves = moves;
    const std::string path
        = tilvora::test::FixturePath(QString("solitaire/won/%1.vozk").arg(key)).toStdString();
    if (!rules || !saved.Load(path.c_str())) {
        ADD_FAILURE() << key << ": the won fixture does not load";
        return nullptr;
    }
    EXPECT_STRCASEEQ(saved.Name(), rules->Info().name);
    const clVerifyResult result = VerifySteps(*rules, saved.number, *moves);
    if (!result.accepted) {
        ADD_FAILURE() << key << ": refused at step " << result.refusedStep;
        return nullptr;
    }
    *number = saved.number;
    return rules;
}

// Taking every step back returns the rules to the deal.
inline void ExpectUndoneToTheDeal(const char* key, clSolitaireRules& rules, clMoveList& moves, u32 number)
{
    while (const clMoveStep* step = moves.Undo())
        rules.UndoMove(*step);
    auto dealt = MakeRules(key);
    ASSERT_TRUE(dealt);
    DealNumber(*dealt, number);
    EXPECT_EQ(DumpPosition(rules), DumpPosition(*dealt)) << key;
}

// The steps verify to the played position, and every undo a session makes of them, by
// rebuilding or not, equals dealing again and replaying to the cursor.
inline void ExpectEveryUndoEqualsAReplay(
    const char* key, u32 number, clMoveList& moves, const std::string& played)
{
    auto verified = MakeRules(key);
    ASSERT_TRUE(verified);
    const clVerifyResult result = VerifySteps(*verified, number, moves);
    ASSERT_TRUE(result.accepted) << number << " refused at step " << result.refusedStep;
    EXPECT_EQ(DumpPosition(*verified), played) << number;

    clSolitaireSession session(FindSolitaireRules(key)->make);
    session.StartDeal(number);
    for (u32 i = 0; i < moves.count; ++i)
        ASSERT_TRUE(session.Play(*moves.StepAt(i))) << number << " step " << i + 1;
    auto replayed = MakeRules(key);
    while (session.Undo()) {
        RebuildToCursor(*replayed, number, session.Moves());
        ASSERT_EQ(DumpPosition(session.Rules()), DumpPosition(*replayed))
            << number << " undo to " << session.Moves().cursor;
    }
}

} // namespace solitairetest
