// The built-in game table, keys, ids and lookups.
#include "framework/clGameTable.h"

#include "framework/clGameItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

// The game table is global, so it is built anew before each test. The catalogue is cleared first,
// and the tests then count on the built-in rows alone: 56 of them, none custom.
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
    // This stops the test when the count is wrong, because the checks below index row 55, the last
    // of 56 rows numbered from 0.
    ASSERT_EQ(gGameCount, 56u);
    EXPECT_STREQ(gGameTable[0].name.GetText(), "Layout Editor");
    EXPECT_STREQ(gGameTable[0].key.GetText(), "layouteditor");
    EXPECT_TRUE(gGameTable[0].IsEditor());
    EXPECT_STREQ(gGameTable[0].label, "Editor type");
    EXPECT_STREQ(gGameTable[55].name.GetText(), "Tiny Pebbles");
    EXPECT_EQ(gGameTable[55].kind, kKindStones);
    EXPECT_EQ(gGameTable[55].variant, 5u);
    // familyHead is a bool, so adding it counts 1 for each head. The sum is 11 because the rows
    // use eleven kinds and each kind has a single head, its variant 0.
    u32 heads = 0;
    for (const clGameInfo& info : gGameTable) {
        heads += info.familyHead;
        // A built-in row uses its kind number as its icon number. Group rows differ: SetGroup
        // takes an icon of its own.
        EXPECT_EQ(info.icon, info.kind);
        EXPECT_FALSE(info.custom);
    }
    EXPECT_EQ(heads, 11u);
}

// Every built-in row as the game list, the factories and the score server see it. The ids are
// the score server's numbers for these games: they must never change.
TEST_F(clGameTableTest, BuiltInRowsMatchTheGoldenTable)
{
    // Kinds are written here as plain numbers, not as enumerators, so renumbering an enumerator
    // fails the test instead of changing both sides together.
    struct Row {
        const char* name;
        u32 kind;
        u32 variant;
        const char* key;
        u32 id;
        bool familyHead;
    };
    // Position matters, as row i is compared with gGameTable[i]. Keys cannot simply be worked out
    // from names: "RudUdize FreeCell" has the key "freecell" and "Pyramid of Wild Dragons" has
    // "pyramid". The id of the FreeCell row, 0xFA95BDED, is the HashString value of its full name,
    // as HashTest shows, so changing a displayed name puts the id at risk too.
    const Row rows[] = {
        { "Layout Editor", 7, 0, "layouteditor", 0xFEE9C1A0u, true },
        { "RudUdize FreeCell", 1, 0, "freecell", 0xFA95BDEDu, true },
        { "Long FreeCell", 1, 1, "longfreecell", 0x586FB09Bu, false },
        { "Sea Towers", 1, 2, "seatowers", 0xC6BB20DEu, false },
        { "Sea Breeze", 1, 3, "seabreeze", 0xBAD99CBBu, false },
        { "Sea Winds", 1, 4, "seawinds", 0x66D4B09Bu, false },
        { "Sea Level", 1, 5, "sealevel", 0x43BD07DAu, false },
        { "Sea Cell", 1, 6, "seacell", 0x2CD5F938u, false },
        { "Crazy Quilt", 2, 0, "crazyquilt", 0x106B9B1Fu, true },
        { "Indian Carpet", 2, 1, "indiancarpet", 0x1572A4E5u, false },
        { "Japanese Rug", 2, 2, "japaneserug", 0x4047BB6Cu, false },
        { "Car Park", 2, 3, "carpark", 0x73FBD3DFu, false },
        { "RudUdize Klondike", 3, 0, "klondike", 0xBF056622u, true },
        { "Strict Klondike", 3, 1, "strictklondike", 0x0BF3A375u, false },
        { "Klondike Deal Three", 3, 2, "klondikedealthree", 0xF620C3D2u, false },
        { "Klondike Gold Rush", 3, 3, "klondikegoldrush", 0x53DD42B4u, false },
        { "Long Klondike", 3, 4, "longklondike", 0xB1D1C2FCu, false },
        { "Loose Klondike", 3, 5, "looseklondike", 0xB7F3457Eu, false },
        { "Free Klondike", 3, 6, "freeklondike", 0x08F3B2B4u, false },
        { "RudUdize Spider", 4, 0, "spider", 0x20928BAAu, true },
        { "Short Spider", 4, 1, "shortspider", 0x534C701Au, false },
        { "Long Spider", 4, 2, "longspider", 0x949D498Cu, false },
        { "RudUdize Gaps", 5, 0, "gaps", 0xD22FB7B6u, true },
        { "RudUdize Montana", 5, 1, "montana", 0x868E1231u, false },
        { "Simple Gaps", 5, 2, "simplegaps", 0xFA3DA87Cu, false },
        { "Valet Parking", 5, 3, "valetparking", 0x6BC834E5u, false },
        { "Free Parking", 5, 4, "freeparking", 0xD65707ABu, false },
        { "Slide Gaps", 5, 5, "slidegaps", 0xD86887E7u, false },
        { "Compulsive Gaps", 5, 6, "compulsivegaps", 0x5C511407u, false },
        { "Pyramid of Wild Dragons", 6, 0, "pyramid", 0xB6AD32A4u, true },
        { "Pyramid Complete", 6, 1, "pyramidcomplete", 0x160BA882u, false },
        { "Continuous Pyramid", 6, 2, "continuouspyramid", 0x8B785042u, false },
        { "Easy Pyramid", 6, 3, "easypyramid", 0x2CD8609Bu, false },
        { "Great Wall", 10, 0, "greatwall", 0x7D9B2E02u, true },
        { "Hard Wall", 10, 1, "hardwall", 0x7F71F600u, false },
        { "Easy Wall", 10, 2, "easywall", 0x629B0A99u, false },
        { "Waterfall", 10, 3, "waterfall", 0xCB5A0399u, false },
        { "Cumberland", 10, 4, "cumberland", 0xB206EF98u, false },
        { "Wall Pairs", 10, 5, "wallpairs", 0xD6751E64u, false },
        { "Pelmanism", 11, 0, "pelmanism", 0xA5A2EF09u, true },
        { "Big Pelmanism", 11, 1, "bigpelmanism", 0x846C1D63u, false },
        { "Small Pelmanism", 11, 2, "smallpelmanism", 0x4F107EAAu, false },
        { "Pelmanism Pairs", 11, 3, "pelmanismpairs", 0x94760338u, false },
        { "Four Rivers", 12, 0, "fourrivers", 0x3C482EE0u, true },
        { "Shisen-Sho", 12, 1, "shisensho", 0xB61CF098u, false },
        { "Two Rivers", 12, 2, "tworivers", 0xEE7C6C8Cu, false },
        { "Four Square", 12, 3, "foursquare", 0xEADB3408u, false },
        { "River Deep", 12, 4, "riverdeep", 0x639E9B3Du, false },
        { "Three Deep", 12, 5, "threedeep", 0x395B954Bu, false },
        { "Four Deep", 12, 6, "fourdeep", 0x1E37C5A1u, false },
        { "RudUdize Stones", 13, 0, "stones", 0xD95F4EA5u, true },
        { "Loose Stones", 13, 1, "loosestones", 0x7DA5AE09u, false },
        { "Free Stones", 13, 2, "freestones", 0xD3355BE7u, false },
        { "Throwing Stones", 13, 3, "throwingstones", 0x81F08C81u, false },
        { "Small Stones", 13, 4, "smallstones", 0x7D6A5766u, false },
        { "Tiny Pebbles", 13, 5, "tinypebbles", 0x6B53B116u, false },
    };
    // The list checks its own length, so a line lost from it cannot quietly shorten the loop
    // below.
    ASSERT_EQ(std::size(rows), 56u);
    // Only a lower bound is needed here, to keep the indexes up to 55 valid. The exact count is
    // pinned by the test above.
    ASSERT_GE(gGameCount, 56u);
    for (u32 i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const clGameInfo& info = gGameTable[i];
        // Adds the row's name to each failure in this pass, since the checks themselves do not say
        // which row they were on.
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(info.name.GetText(), row.name);
        EXPECT_EQ(info.kind, row.kind);
        EXPECT_EQ(info.variant, row.variant);
        EXPECT_STREQ(info.key.GetText(), row.key);
        EXPECT_EQ(info.id, row.id);
        EXPECT_EQ(info.icon, row.kind);
        EXPECT_EQ(info.familyHead, row.familyHead);
        EXPECT_STREQ(info.label, GameKindLabel(row.kind));
        // The address is compared, not the content: the lookup has to return the table's own row.
        // This also shows that no other row answers first to the same name in lower case.
        EXPECT_EQ(FindGameInfo(QString::fromUtf8(row.name).toLower()), &info) << "found ignoring case";
    }
    EXPECT_EQ(FindGameInfo("seabreeze"), nullptr); // keys are not names
    // FindGameInfo is called with a QString above, so the cast states which kind of null argument
    // is meant.
    EXPECT_EQ(FindGameInfo(static_cast<const char*>(nullptr)), nullptr);
}

// The score server knows games by these numbers: they must never change.
TEST(HashTest, GoldenValues)
{
    // Null and the empty string hash to different values, 0 and 1, so a caller can tell them
    // apart.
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
    // Closing flushes what QFile still buffers. HashFile opens the path by itself and could
    // otherwise see a file with nothing in it.
    file.close();
    EXPECT_EQ(HashFile(path.toUtf8().constData()), HashString("Standard"));
    QFile empty(dir.filePath("empty"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An empty file gives 0 while an empty string gives 1, so the two hashes agree only when there
    // is content. A missing file and a null path give 0 as well, which means that 0 cannot tell
    // these cases apart.
    EXPECT_EQ(HashFile(dir.filePath("empty").toUtf8().constData()), 0u);
    EXPECT_EQ(HashFile(dir.filePath("missing").toUtf8().constData()), 0u);
    EXPECT_EQ(HashFile(nullptr), 0u);
}

TEST(MakeKeyFromNameTest, KeepsLettersAndDigitsWithinTheBuffer)
{
    // The size is what the function is told, not the real length of the buffer, which is 64 bytes
    // in every case.
    struct Case {
        const char* text;
        u32 size;
        const char* key;
    };
    // The size includes the terminator. "Sea Breeze" with size 5 keeps s, e and a, drops the
    // space, keeps b and is then full, giving "seab". Size 1 has room for the terminator only. The
    // two bytes of the accented letter in the last case are dropped like the space and the
    // punctuation, leaving "caf9".
    const Case cases[] = {
        { "Sea Breeze", 5, "seab" },
        { "My Layout #2", 64, "mylayout2" },
        { "", 8, "" },
        { "Ab", 1, "" },
        { "caf\xC3\xA9 9", 16, "caf9" },
    };
    for (const Case& c : cases) {
        char buffer[64];
        // With no zero byte in the buffer beforehand, the terminator that the comparison stops at
        // must have been written by the call.
        std::memset(buffer, 'x', sizeof buffer);
        MakeKeyFromName(c.text, buffer, c.size);
        EXPECT_STREQ(buffer, c.key) << c.text;
    }
    // A null text or a size of 0 must write nothing at all, not even a terminator, so the old
    // content has to survive both calls.
    char untouched[4] = "abc";
    MakeKeyFromName(nullptr, untouched, 4);
    MakeKeyFromName("x", untouched, 0);
    EXPECT_STREQ(untouched, "abc");
}

TEST(clGameInfoTest, SetRefusesUnknownKindsAndGroupRowsCapTheIcon)
{
    // One object serves the whole test, so the order counts: the name can be checked for null only
    // before the first successful Set, and the label seen after kind 19 is what SetGroup must
    // clear.
    clGameInfo info;
    // Kind 20 is refused and kind 19 is accepted below, which fixes the upper end of the range. A
    // refused call leaves the name unset.
    EXPECT_FALSE(info.Set("Odd", 20, 0, false, nullptr));
    EXPECT_EQ(info.name.GetText(), nullptr);
    EXPECT_FALSE(info.Set(nullptr, 1, 0, false, nullptr));
    ASSERT_TRUE(info.Set("Odd", 19, 0, false, nullptr));
    EXPECT_STREQ(info.label, "Addition Type");
    EXPECT_TRUE(info.SetGroup("Favorites", 22));
    EXPECT_EQ(info.icon, 22u);
    EXPECT_EQ(info.label, nullptr);
    // An icon number that is too large is no failure: the call succeeds and stores kDefaultIcon
    // instead.
    EXPECT_TRUE(info.SetGroup("Many", 40));
    EXPECT_EQ(info.icon, kDefaultIcon);
    EXPECT_FALSE(info.SetGroup(nullptr, 1));
    EXPECT_STREQ(GameIconFile(kKindCustomMatching), "custom.icns");
    EXPECT_STREQ(GameIconFile(kKindBigMatching), "bigmatch.icns");
    // kIconCount is a count and not an icon, so it has no file and the lookup answers null.
    EXPECT_EQ(GameIconFile(kIconCount), nullptr);
}

TEST(clGameItemTest, NewItemsHoldNoStatisticsAndNoClimbTime)
{
    const clGameItem item;
    EXPECT_EQ(item.entry, nullptr);
    EXPECT_FALSE(item.favorite || item.mostPlayed || item.mostRecent);
    for (i32 value : { item.gamesPlayed, item.gamesWon, item.bestTime, item.averageTime, item.climbScore,
             item.climbGames, item.victories })
        EXPECT_EQ(value, 0);
    EXPECT_EQ(item.lastTime, 0.0);
    // Climb time is the one number here that does not start at 0, so a zero test does not tell
    // whether it has been set.
    EXPECT_EQ(item.climbTime, 60000);
}

TEST(clGameItemTest, SetInfoAndSetGroupPointTheItemAtItsRow)
{
    clGameInfo game;
    ASSERT_TRUE(game.Set("Sea Breeze", kKindFreeCell, 3, false, nullptr));
    clGameItem item;
    // The item keeps the address of the row and no copy, so the row has to outlive the item. Here
    // game is declared first and is therefore destroyed last.
    item.SetInfo(&game);
    EXPECT_EQ(item.entry, &game);

    clGameInfo row;
    // Both arguments are checked before anything is written: after either refusal the item still
    // points at its old row and the new row has no name.
    EXPECT_FALSE(item.SetGroup(nullptr, "Favorites", 22));
    EXPECT_FALSE(item.SetGroup(&row, nullptr, 22));
    EXPECT_EQ(item.entry, &game) << "nothing changes for a null row or name";
    EXPECT_EQ(row.name.GetText(), nullptr);

    struct Case {
        u32 icon;
        u32 stored;
    };
    // Icon 28 is the last one stored as given, and 29 is the first replaced by kDefaultIcon. The
    // same row is filled again in each pass, so every call must overwrite what the one before
    // left.
    for (const Case& c :
        { Case { 22, 22 }, Case { 28, 28 }, Case { 29, kDefaultIcon }, Case { 40, kDefaultIcon } }) {
        ASSERT_TRUE(item.SetGroup(&row, "Favorites", c.icon)) << c.icon;
        EXPECT_EQ(item.entry, &row);
        EXPECT_STREQ(row.name.GetText(), "Favorites");
        EXPECT_EQ(row.icon, c.stored) << c.icon;
        EXPECT_EQ(row.label, nullptr);
    }
}

} // namespace
