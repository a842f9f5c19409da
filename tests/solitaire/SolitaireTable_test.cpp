// The solitaire table against the game table and the factories: each row is one game-table
// entry (name, key, kind and variant alike), each solitaire entry of the game table has its row,
// and each factory starts the class that plays the row's game.
#include "framework/clGameTable.h"
#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/clSolitaireRulesTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

bool IsSolitaireKind(u32 kind)
{
    return kind >= kKindFreeCell && kind <= kKindPyramid;
}

class SolitaireTable : public testing::Test {
protected:
    void SetUp() override
    {
        SetLayoutCatalogue(nullptr);
        BuildGameTable();
    }
};

TEST_F(SolitaireTable, EveryRowIsTheGameTableEntryOfItsKindAndVariant)
{
    for (const clSolitaireRulesEntry& row : SolitaireRulesTable()) {
        SCOPED_TRACE(row.info->key);
        const clGameInfo* entry = FindGameInfo(row.info->name);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name.GetText(), row.info->name);
        EXPECT_STREQ(entry->key.GetText(), row.info->key);
        EXPECT_EQ(entry->kind, row.kind);
        EXPECT_EQ(entry->variant, row.variant);
        EXPECT_EQ(FindSolitaireGame(row.kind, row.variant), &row);
        EXPECT_EQ(FindSolitaireRules(row.info->key), &row);
        EXPECT_EQ(std::strcmp(row.make()->Info().key, row.info->key), 0);
    }
}

TEST_F(SolitaireTable, EverySolitaireEntryOfTheGameTableHasItsRow)
{
    u32 solitaire = 0;
    for (const clGameInfo& entry : gGameTable) {
        if (!IsSolitaireKind(entry.kind))
            continue;
        SCOPED_TRACE(entry.name.GetText());
        ++solitaire;
        const clSolitaireRulesEntry* row = FindSolitaireGame(entry.kind, entry.variant);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->info->name, entry.name.GetText());
        EXPECT_LT(entry.variant, SolitaireVariantCount(entry.kind));
    }
    EXPECT_EQ(solitaire, SolitaireRulesTable().size());
}

// The class a row names plays that row's game, whether the row or the kind's factory makes it;
// past the last variant a factory makes nothing.
TEST_F(SolitaireTable, EachFactoryMakesTheClassOfTheRow)
{
    struct Factory {
        u32 kind;
        clGame* (*make)(u32 variant);
    };
    const Factory factories[] = {
        { kKindFreeCell, NewFreeCellGame },
        { kKindCrazyQuilt, NewCrazyQuiltGame },
        { kKindKlondike, NewKlondikeGame },
        { kKindSpider, NewSpiderGame },
        { kKindGaps, NewGapsGame },
        { kKindPyramid, NewPyramidGame },
    };
    for (const Factory& factory : factories) {
        const u32 count = SolitaireVariantCount(factory.kind);
        EXPECT_GT(count, 0u) << factory.kind;
        for (u32 variant = 0; variant < count; ++variant) {
            const clSolitaireRulesEntry* row = FindSolitaireGame(factory.kind, variant);
            ASSERT_NE(row, nullptr) << factory.kind << ' ' << variant;
            SCOPED_TRACE(row->info->key);
            const std::unique_ptr<clGame> made(factory.make(variant));
            ASSERT_NE(row->game, nullptr) << "the factory makes the row's class";
            const std::unique_ptr<clGame> own = row->game();
            ASSERT_TRUE(made && own);
            const auto* game = dynamic_cast<const clSolitaire*>(made.get());
            ASSERT_NE(game, nullptr);
            EXPECT_STREQ(game->Key(), row->info->key);
            const clGame& madeGame = *made;
            const clGame& ownGame = *own;
            EXPECT_EQ(typeid(madeGame), typeid(ownGame));
        }
        EXPECT_EQ(factory.make(count), nullptr) << factory.kind;
    }
}

} // namespace
