// The built-in game table, keys, ids and lookups.
#include "framework/clGameTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class clGameTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetLayoutCatalogue(nullptr);
        BuildGameTable();
    }
};

TEST_F(clGameTableTest, HoldsTheEditorAndTheFiftyFiveGames)
{
    ASSERT_EQ(gGameCount, 56u);
    EXPECT_STREQ(gGameTable[0].name.GetText(), "Layout Editor");
    EXPECT_STREQ(gGameTable[0].key.GetText(), "layouteditor");
    EXPECT_TRUE(gGameTable[0].IsEditor());
    EXPECT_STREQ(gGameTable[0].label, "Editor type");
    EXPECT_STREQ(gGameTable[55].name.GetText(), "Tiny Pebbles");
    EXPECT_EQ(gGameTable[55].kind, kKindStones);
    EXPECT_EQ(gGameTable[55].variant, 5u);
    u32 heads = 0;
    for (const clGameInfo& info : gGameTable) {
        heads += info.familyHead;
        EXPECT_EQ(info.icon, info.kind);
        EXPECT_FALSE(info.custom);
    }
    EXPECT_EQ(heads, 11u);
}

TEST_F(clGameTableTest, KeysAndLookups)
{
    struct Case {
        const char* lookup;
        const char* name;
        const char* key;
        u32 kind;
        u32 variant;
    };
    const Case cases[] = {
        { "rududize freecell", "RudUdize FreeCell", "freecell", kKindFreeCell, 0 },
        { "LONG FREECELL", "Long FreeCell", "longfreecell", kKindFreeCell, 1 },
        { "shisen-sho", "Shisen-Sho", "shisensho", kKindFourRivers, 1 },
        { "RudUdize Montana", "RudUdize Montana", "montana", kKindGaps, 1 },
        { "pyramid of wild dragons", "Pyramid of Wild Dragons", "pyramid", kKindPyramid, 0 },
        { "Pelmanism Pairs", "Pelmanism Pairs", "pelmanismpairs", kKindPelmanism, 3 },
    };
    for (const Case& c : cases) {
        const clGameInfo* info = FindGameInfo(c.lookup);
        ASSERT_NE(info, nullptr) << c.lookup;
        EXPECT_STREQ(info->name.GetText(), c.name);
        EXPECT_STREQ(info->key.GetText(), c.key);
        EXPECT_EQ(info->kind, c.kind);
        EXPECT_EQ(info->variant, c.variant);
        EXPECT_EQ(info->id, HashString(c.name));
    }
    EXPECT_EQ(FindGameInfo(QStringLiteral("sea BREEZE")), &gGameTable[4]);
    EXPECT_EQ(FindGameInfo("seabreeze"), nullptr); // keys are not names
    EXPECT_EQ(FindGameInfo(static_cast<const char*>(nullptr)), nullptr);
}

// The score server knows games by these numbers: they must never change.
TEST(HashTest, GoldenValues)
{
    EXPECT_EQ(HashString(nullptr), 0u);
    EXPECT_EQ(HashString(""), 1u);
    EXPECT_EQ(HashString("a"), 0xE40C292Cu);
    EXPECT_EQ(HashString("Standard"), 0x0016AB68u);
    EXPECT_EQ(HashString("RudUdize FreeCell"), 0xFA95BDEDu);
}

TEST(HashTest, FileHashIsTheStringHashOfItsContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("layout");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Standard");
    file.close();
    EXPECT_EQ(HashFile(path.toUtf8().constData()), HashString("Standard"));
    QFile empty(dir.filePath("empty"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(HashFile(dir.filePath("empty").toUtf8().constData()), 0u);
    EXPECT_EQ(HashFile(dir.filePath("missing").toUtf8().constData()), 0u);
    EXPECT_EQ(HashFile(nullptr), 0u);
}

TEST(MakeKeyFromNameTest, KeepsLettersAndDigitsWithinTheBuffer)
{
    struct Case {
        const char* text;
        u32 size;
        const char* key;
    };
    const Case cases[] = {
        { "Sea Breeze", 5, "seab" },
        { "My Layout #2", 64, "mylayout2" },
        { "", 8, "" },
        { "Ab", 1, "" },
        { "caf\xC3\xA9 9", 16, "caf9" },
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        MakeKeyFromName(c.text, buffer, c.size);
        EXPECT_STREQ(buffer, c.key) << c.text;
    }
    char untouched[4] = "abc";
    MakeKeyFromName(nullptr, untouched, 4);
    MakeKeyFromName("x", untouched, 0);
    EXPECT_STREQ(untouched, "abc");
}

TEST(clGameInfoTest, SetRefusesUnknownKindsAndGroupRowsCapTheIcon)
{
    clGameInfo info;
    EXPECT_FALSE(info.Set("Odd", 20, 0, false, nullptr));
    EXPECT_EQ(info.name.GetText(), nullptr);
    EXPECT_FALSE(info.Set(nullptr, 1, 0, false, nullptr));
    ASSERT_TRUE(info.Set("Odd", 19, 0, false, nullptr));
    EXPECT_STREQ(info.label, "Addition Type");
    EXPECT_TRUE(info.SetGroup("Favorites", 22));
    EXPECT_EQ(info.icon, 22u);
    EXPECT_EQ(info.label, nullptr);
    EXPECT_TRUE(info.SetGroup("Many", 40));
    EXPECT_EQ(info.icon, kDefaultIcon);
    EXPECT_FALSE(info.SetGroup(nullptr, 1));
    EXPECT_STREQ(GameIconFile(kKindCustomMatching), "custom.icns");
    EXPECT_STREQ(GameIconFile(kKindBigMatching), "bigmatch.icns");
    EXPECT_EQ(GameIconFile(kIconCount), nullptr);
}

} // namespace
