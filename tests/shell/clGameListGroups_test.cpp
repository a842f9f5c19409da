// Group rules, the filter and the two marks, over the built-in game table.
#include "framework/clGameItem.h"
#include "framework/clGameTable.h"
#include "shell/clGameListGroups.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr qint64 kReferenceDate = 978307200;

// Gives the seconds from the reference date to that hour in local time, the form in which lastTime
// is set below. A day therefore begins at local midnight, which decides what counts as played
// today.
double SecondsAt(const QDate& day, int hour)
{
    return double(QDateTime(day, QTime(hour, 0)).toSecsSinceEpoch() - kReferenceDate);
}

// The items get no table entry: the two marks are worked out from counts and times alone.
std::vector<clGameItem> ItemsPlayed(const std::vector<i32>& totals)
{
    std::vector<clGameItem> items(totals.size());
    for (std::size_t i = 0; i < totals.size(); ++i)
        items[i].gamesPlayed = totals[i];
    return items;
}

std::vector<bool> PlayedMarks(const std::vector<clGameItem>& items)
{
    std::vector<bool> marks;
    for (const clGameItem& item : items)
        marks.push_back(item.mostPlayed);
    return marks;
}

// Holds one item per game of the built-in table. The layout catalogue is taken away before the
// table is built, and the items point into gGameTable, so the table must not be rebuilt while they
// are in use. The filter is global and is cleared at the end, or it would narrow the groups of the
// next test.
class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLayoutCatalogue(nullptr);
        BuildGameTable();
        ASSERT_TRUE(BuildGameGroups());
        items.resize(gGameTable.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i].SetInfo(&gGameTable[i]);
    }
    void TearDown() override
    {
        ClearGameFilter();
        FreeGameGroups();
    }

    // Names come in table order. An unknown group gives an empty list, just as a group without
    // members does.
    std::vector<std::string> Members(const char* group) const
    {
        std::vector<std::string> names;
        const clGameGroup* g = FindGameGroup(group);
        for (const clGameItem& item : items) {
            if (g && g->Contains(&item))
                names.push_back(item.entry->name.GetText());
        }
        return names;
    }

    // The reference points into items and holds until the vector is resized. A name not found
    // throws, which fails the test.
    clGameItem& Item(const char* name)
    {
        for (clGameItem& item : items) {
            if (std::string(item.entry->name.GetText()) == name)
                return item;
        }
        throw "no such game";
    }

    std::vector<clGameItem> items;
};

} // namespace

// The limit sets a place in the ranking, and games that tie with that place are marked too. With 3
// and the totals 9, 7, 7, 7, 2 the third place holds a 7, so the fourth game is marked as well.
// With 5 and two games ever played, two are marked. A limit of 0 marks every played game, and with
// 1 the two games at 5 share first place.
TEST(GameListMarks, MostPlayedKeepsTiesWithTheLastAndStopsAtUnplayedGames)
{
    struct Case {
        u32 played;
        std::vector<i32> totals;
        std::vector<bool> marks;
    };
    const Case cases[] = {
        { 3, { 9, 7, 7, 7, 2 }, { true, true, true, true, false } },
        { 5, { 0, 4, 0, 1, 0, 0 }, { false, true, false, true, false, false } },
        { 0, { 3, 0, 1, 2 }, { true, false, true, true } },
        { 1, { 2, 5, 5 }, { false, true, true } },
    };
    for (const Case& c : cases) {
        std::vector<clGameItem> items = ItemsPlayed(c.totals);
        MarkMostPlayed(items.data(), u32(items.size()), c.played);
        EXPECT_EQ(PlayedMarks(items), c.marks) << "played " << c.played;
    }
    // Climb games count too, and a mark left from an earlier build goes.
    std::vector<clGameItem> items = ItemsPlayed({ 0, 0 });
    items[1].climbGames = 2;
    items[0].mostPlayed = true;
    MarkMostPlayed(items.data(), 2, 5);
    EXPECT_EQ(PlayedMarks(items), (std::vector<bool> { false, true }));
}

// With a limit of 5, six games of today are all marked. Five of yesterday and one of today give 5:
// today's and the four latest of yesterday, so the one at 8 o'clock drops out. A time of 0 stands
// for a game not played and takes no place.
TEST(GameListMarks, MostRecentHoldsTheLatestGamesPlusEveryOtherGamePlayedToday)
{
    // Fixed and passed in, so the result does not depend on the day of the run.
    const QDate today(2026, 3, 14);
    const QDate yesterday = today.addDays(-1);
    struct Case {
        const char* what;
        std::vector<double> times;
        u32 marked;
    };
    const Case cases[] = {
        { "six today", { SecondsAt(today, 8), SecondsAt(today, 9), SecondsAt(today, 10), SecondsAt(today, 11),
                           SecondsAt(today, 12), SecondsAt(today, 13) },
            6 },
        { "five yesterday, one today", { SecondsAt(yesterday, 8), SecondsAt(yesterday, 9), SecondsAt(yesterday, 10),
                                           SecondsAt(yesterday, 11), SecondsAt(yesterday, 12), SecondsAt(today, 1) },
            5 },
        { "two ever played", { 0, SecondsAt(yesterday, 8), 0, SecondsAt(today, 2), 0, 0 }, 2 },
    };
    for (const Case& c : cases) {
        std::vector<clGameItem> items(c.times.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i].lastTime = c.times[i];
        MarkMostRecent(items.data(), u32(items.size()), 5, today);
        u32 marked = 0;
        for (const clGameItem& item : items)
            marked += item.mostRecent ? 1 : 0;
        EXPECT_EQ(marked, c.marked) << c.what;
    }
}

TEST_F(GroupTest, AFilterNarrowsEveryGroupAtOnce)
{
    // Contains reads the filter at the time of the call, so neither groups nor items are rebuilt
    // before the checks.
    SetGameFilter("sea");
    const std::vector<std::string> sea { "Sea Towers", "Sea Breeze", "Sea Winds", "Sea Level", "Sea Cell" };
    EXPECT_EQ(Members("All Games"), sea);
    EXPECT_EQ(Members("Solitaire"), sea);
    EXPECT_TRUE(Members("Tile Matching").empty());
    EXPECT_TRUE(Members("Most Popular").empty());
    ClearGameFilter();
    EXPECT_EQ(Members("All Games").size(), gGameTable.size());
}

// The list folds its names once; the folded comparison keeps what the one ignoring case keeps,
// in every script and beyond the first 65,536 characters.
TEST(GameListFilter, FoldedNamesPassAsTheNamesIgnoringCase)
{
    struct Case {
        const char* name;
        const char* filter;
        bool passes;
    };
    // The literal for Straße is in two pieces because a hex escape takes in all hex digits that
    // follow it, and "e" is one.
    const Case cases[] = {
        { "Sea Towers", "TOW", true },
        { "Sea Towers", "sea t", true },
        { "Sea Towers", "seat", false },
        { "\xC3\x89toile", "\xC3\xA9TO", true }, // Étoile, éTO
        { "Stra\xC3\x9F" "e", "STRASSE", false }, // Straße: one character is not two
        { "\xCE\xA3\xCE\xB9\xCF\x83\xCF\x8D\xCF\x86\xCE\xBF\xCF\x82", "\xCF\x83", true }, // Σισύφος, σ
        { "\xF0\x90\x90\x80 Deseret", "\xF0\x90\x90\xA8 d", true }, // U+10400 and its small U+10428
        { "Harbour (bench12)", "bench1", true },
        { "Harbour (bench12)", "bench13", false },
    };
    for (const Case& c : cases) {
        SetGameFilter(c.filter);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(NamePassesGameFilter(name), c.passes) << c.name << " / " << c.filter;
        EXPECT_EQ(FoldedNamePassesGameFilter(FoldedForGameFilter(name)), c.passes) << c.name << " / " << c.filter;
    }
    ClearGameFilter();
    EXPECT_TRUE(FoldedNamePassesGameFilter(FoldedForGameFilter(QStringLiteral("anything"))));
}

TEST_F(GroupTest, TheFilterIsCutOnACharacterBoundary)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "\xC3\xA9"; // 80 bytes of two-byte characters
    SetGameFilter(text.c_str());
    // 62 bytes are 31 whole characters of two bytes; 63 would end in half of one.
    EXPECT_EQ(std::string(gGameFilter), text.substr(0, 62));
    // Null leaves the filter as it stands; ClearGameFilter is what empties it.
    SetGameFilter(nullptr);
    EXPECT_EQ(std::string(gGameFilter), text.substr(0, 62));
}

TEST_F(GroupTest, TheEditorAndAnUnplayedGameStandInTheirGroupsOnly)
{
    const clGameItem& editor = Item("Layout Editor");
    const clGameItem& fresh = Item("Sea Breeze");
    struct Case {
        const char* group;
        bool editor;
        bool fresh;
    };
    const Case cases[] = {
        { "All Games", true, true },
        { "Custom Layouts", true, false },
        { "Not Lost", true, true },
        { "Not Played", false, true },
        { "Not Won", false, true },
        { "Solitaire", false, true },
        { "Tile Matching", false, false },
    };
    for (const Case& c : cases) {
        const clGameGroup* group = FindGameGroup(c.group);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Contains(&editor), c.editor) << c.group;
        EXPECT_EQ(group->Contains(&fresh), c.fresh) << c.group;
    }
    // Played and lost: out of "Not Played" and "Not Lost", still in "Not Won".
    clGameItem lost = fresh;
    // One game played and none won makes a loss. The item is a copy, so the fixture's own stays
    // unplayed.
    lost.gamesPlayed = 1;
    // The lower-case name finds the group too: the lookup ignores case.
    EXPECT_FALSE(FindGameGroup("not played")->Contains(&lost));
    EXPECT_FALSE(FindGameGroup("Not Lost")->Contains(&lost));
    EXPECT_TRUE(FindGameGroup("Not Won")->Contains(&lost));
}

TEST(GameListGroups, TheTableRefusesBadGroupsAndHoldsTwelveAtMost)
{
    ASSERT_TRUE(BuildGameGroups());
    EXPECT_EQ(gGameGroupCount, 11u);
    // The last built-in group can be fetched by its index but is kept out of sight.
    EXPECT_FALSE(GetGameGroup(10)->shown);
    EXPECT_EQ(GetGameGroup(11), nullptr);
    // These calls leave the table as it was: the first for its rule 12, the second for its icon
    // 29, the third for its null name. With 20 and 1 and a name the call is accepted below, until
    // the twelve places are taken.
    AddGameGroup("Bad rule", 20, 12, true);
    AddGameGroup("Bad icon", 29, 1, true);
    AddGameGroup(nullptr, 20, 1, true);
    EXPECT_EQ(gGameGroupCount, 11u);
    AddGameGroup("Twelfth", 20, 1, true);
    AddGameGroup("Thirteenth", 20, 1, true);
    EXPECT_EQ(gGameGroupCount, 12u);
    EXPECT_EQ(FindGameGroup("Thirteenth"), nullptr);
    // There is no fixture here to free the groups.
    FreeGameGroups();
    EXPECT_EQ(gGameGroupCount, 0u);
}
