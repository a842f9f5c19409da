// Every built-in game of the list has a factory row that makes it: a row missing or a variant
// count too small leaves a game in the list that never starts.
#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "games/factories/clGameFactories.h"
#include "shell/clGameFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(GameFactoriesTest, EveryBuiltInGameHasARowThatMakesIt)
{
    SetLayoutCatalogue(nullptr);
    BuildGameTable();
    SetGameFactories(GameFactoryTable());
    ASSERT_GT(gGameCount, 0u);
    for (const clGameInfo& info : gGameTable) {
        const clGameFactory* row = FindGameFactory(info.kind);
        ASSERT_NE(row, nullptr) << info.name.GetText();
        ASSERT_LT(info.variant, row->variants) << info.name.GetText();
        // Made, not started: the list's start runs Initialize once.
        std::unique_ptr<clGame> game(row->create(info.variant));
        EXPECT_NE(game, nullptr) << info.name.GetText();
    }
}

} // namespace
