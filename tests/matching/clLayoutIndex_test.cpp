// The layout index over made-up folders, and the layouts the build makes.
#include "matching/BoardTestSupport.h"

#include "games/matching/clLayout.h"
#include "games/matching/clLayoutFile.h"
#include "games/matching/clLayoutIndex.h"

#include "framework/clGameItem.h"
#include "framework/clGameTable.h"
#include "platform/Folders.h"
#include "shell/clGameListGroups.h"
#include "shell/clSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests write small layout files, build the layout index from them and ask it for titles,
// paths and kinds by row. LayoutIndexTest does this in a temporary resources folder with a data
// folder beside it, while BuiltLayoutsTest reads the staged resources and follows the rows on into
// boards and the game table. The index, the working folder and the layout catalogue are shared by
// the whole process, so each fixture undoes what it set. Files must be written before
// BuildLayoutIndex to be found by it; later ones enter through AddLayoutFile or AddLayout. The
// catalogue must be set before BuildGameTable for layouts to become games.
const std::vector<clLayoutPosition> kPair = { { 0, 0, 0 }, { 1, 0, 0 } };

// A resources folder of its own as the working folder, and a data folder beside it.
class LayoutIndexTest : public testing::Test {
protected:
    // The working folder has to change before the standard layout is written, because its path is
    // relative and the index looks it up the same way. Every test therefore starts with a valid
    // vozk.layout, and one that needs it gone removes it.
    void SetUp() override
    {
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir(root.path()).mkpath("resources/layouts"));
        ASSERT_TRUE(QDir(root.path()).mkpath("data"));
        ASSERT_TRUE(QDir::setCurrent(root.filePath("resources")));
        data = root.filePath("data").toStdString();
        Layout("vozk.layout", "Standard");
    }
    // The old working folder is restored here, before the members are destroyed, so that the
    // temporary folder is no longer in use when its destructor deletes it.
    void TearDown() override
    {
        FreeLayoutIndex();
        QDir::setCurrent(previous);
    }
    // A failed ASSERT in a helper like this leaves only the helper; the test that called it goes
    // on with the failure recorded.
    static void Layout(const std::string& path, const char* title, u16 flags = kLayoutBuiltIn,
        const std::vector<clLayoutPosition>& positions = kPair)
    {
        ASSERT_TRUE(WriteLayoutFile(path.c_str(), title, flags, positions));
    }
    // ReadWrite opens the file without truncating it, so just two bytes change, low byte first.
    // The header can then claim a count that the records behind it do not match.
    static void Patch(const std::string& path, qint64 at, u16 value)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(at);
        const char bytes[2] = { char(value), char(value >> 8) };
        file.write(bytes, 2);
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (u32 row = 0; row < GetLayoutCount(); ++row)
            titles.push_back(GetLayoutTitle(row));
        return titles;
    }
    QTemporaryDir root;
    QString previous;
    std::string data;
};

TEST_F(LayoutIndexTest, OnlyTheStandardLayout)
{
    ASSERT_TRUE(BuildLayoutIndex(data.c_str()));
    ASSERT_EQ(GetLayoutCount(), 1u);
    EXPECT_STREQ(GetLayoutTitle(0), "Standard");
    EXPECT_STREQ(GetLayoutPath(0), "vozk.layout");
    EXPECT_EQ(GetLayoutKind(0), kLayoutKindBuiltIn);
    // With one row in the index, row 1 is the first outside it: text comes back as null and the
    // kind as none.
    EXPECT_EQ(GetLayoutTitle(1), nullptr);
    EXPECT_EQ(GetLayoutPath(1), nullptr);
    EXPECT_EQ(GetLayoutKind(1), kLayoutKindNone);
}

TEST_F(LayoutIndexTest, WithoutTheStandardLayoutNothingIsBuilt)
{
    // A second valid layout is there, so the failure is due to the absent standard one and not to
    // an empty folder.
    Layout("other.layout", "Other");
    QFile::remove("vozk.layout");
    EXPECT_FALSE(BuildLayoutIndex(data.c_str()));
    EXPECT_EQ(GetLayoutCount(), 0u);
    // Its header alone is not enough: the board must load it whole.
    Layout("vozk.layout", "Standard");
    // The header still says two tiles but only one record is left, so reading the header would
    // succeed where loading the board does not.
    QFile::resize("vozk.layout", kLayoutHeaderSize + kLayoutRecordSize);
    EXPECT_FALSE(BuildLayoutIndex(data.c_str()));
}

TEST_F(LayoutIndexTest, FoldersSortingAndSkippedFiles)
{
    // The name of the standard file is set apart in any letter case, but only in the working
    // folder: this one is not listed, while the files called vozk.layout in the other two folders
    // are ordinary rows.
    Layout("VOZK.layout", "Shadow");
    Layout("layouts/vozk.layout", "beta", 0);
    Layout(data + "/vozk.layout", "Alpha", 0);
    Layout("twin1.layout", "Twin");
    Layout("layouts/twin2.layout", "Twin");
    Layout("new.layout", "Newer");
    Patch("new.layout", 64, 257);
    Layout("many.layout", "Many");
    Patch("many.layout", 68, 577);
    Layout("big.layout", "Big", 0);
    // The file still holds two records, yet it is listed, and as big: for layouts other than the
    // standard one the index goes by the header. Counts of 577 and the value 257 at offset 64 are
    // refused there, which keeps out Many and Newer.
    Patch("big.layout", 68, 145);
    ASSERT_TRUE(BuildLayoutIndex(data.c_str()));
    // Standard stays first whatever its title; the rest sort without regard to case, so beta comes
    // before Big, where a plain byte comparison would put it last. The second Twin gets its file
    // name added to tell the two apart.
    EXPECT_EQ(Titles(), (std::vector<std::string> { "Standard", "Alpha", "beta", "Big", "Twin", "Twin (twin2)" }));
    EXPECT_STREQ(GetLayoutPath(1), (data + "/vozk.layout").c_str());
    EXPECT_STREQ(GetLayoutPath(2), "layouts/vozk.layout");
    EXPECT_EQ(GetLayoutKind(2), kLayoutKindCustom);
    EXPECT_EQ(GetLayoutKind(3), kLayoutKindBig);
    EXPECT_STREQ(GetLayoutPath(4), "twin1.layout");
    EXPECT_STREQ(GetLayoutPath(5), "layouts/twin2.layout");
    // Row 0 is also the answer for an unknown or null title, so a result of 0 does not prove that
    // the title was found.
    EXPECT_EQ(FindLayout("BETA"), 2u);
    EXPECT_EQ(FindLayout("Nothing"), 0u);
    EXPECT_EQ(FindLayout(nullptr), 0u);
}

TEST_F(LayoutIndexTest, AddingRetitlesAKnownPath)
{
    ASSERT_TRUE(BuildLayoutIndex(data.c_str()));
    Layout(data + "/mine.layout", "Mine", 0);
    u32 row = 99;
    ASSERT_TRUE(AddLayoutFile((data + "/mine.layout").c_str(), &row));
    EXPECT_EQ(row, 1u);
    Layout(data + "/mine.layout", "Renamed", 0);
    // False means that no row was added, which covers both a known path, whose title is still
    // refreshed, and a file that cannot be read. Callers cannot tell these apart by the result
    // alone.
    EXPECT_FALSE(AddLayoutFile((data + "/mine.layout").c_str(), &row));
    EXPECT_EQ(GetLayoutCount(), 2u);
    EXPECT_STREQ(GetLayoutTitle(1), "Renamed");
    EXPECT_FALSE(AddLayoutFile((data + "/missing.layout").c_str(), &row));
    // A path one character over the limit is dropped without a row, so the count stays at 2.
    AddLayout("Long", std::string(kMaxLayoutPath + 1, 'p').c_str(), kLayoutKindCustom);
    EXPECT_EQ(GetLayoutCount(), 2u);
    // These files do not exist, but AddLayout still gives each new path a row: 2 + 40 = 42. The
    // equal titles do not merge them, since the path is what identifies a row.
    for (int i = 0; i < 40; ++i)
        AddLayout("More", ("more" + std::to_string(i)).c_str(), kLayoutKindCustom);
    EXPECT_EQ(GetLayoutCount(), 42u);
}

// A row says what its file now is: saved over with more tiles, a layout is big at once, and a big
// layout of the player's own is listed with the custom layouts, while the program's own big ones
// are not.
TEST_F(LayoutIndexTest, ARowFollowsAFileSavedOverItAndKnowsWhoseItIs)
{
    // 146 is an even count just over the 144 tiles a normal layout may have. Twenty columns to a
    // row give seven full rows and six tiles in the eighth, with no position used twice.
    std::vector<clLayoutPosition> many;
    for (int i = 0; i < 146; ++i)
        many.push_back({ double(i % 20), double(i / 20), 0 });
    Layout("layouts/ownbig.layout", "Own big", kLayoutBuiltIn, many);
    Layout(data + "/big.layout", "Big", 0, many);
    ASSERT_TRUE(BuildLayoutIndex(data.c_str()));
    const std::string mine = data + "/mine.layout";
    Layout(mine, "Mine", 0);
    AddLayout("Mine", mine.c_str(), kLayoutKindCustom);
    // A row added after the build goes to the end and is not sorted in, so the last index is the
    // new row.
    const u32 row = GetLayoutCount() - 1;
    EXPECT_EQ(GetLayoutKind(row), kLayoutKindCustom);
    // The caller's kind is a guess from a count; the file's header is what the row takes.
    Layout(mine, "Mine", 0, many);
    AddLayout("Mine", mine.c_str(), kLayoutKindCustom);
    EXPECT_EQ(GetLayoutKind(row), kLayoutKindBig);
    // The caller says custom, but the header of the standard file carries the built-in flag and
    // wins.
    AddLayout("Standard", "vozk.layout", kLayoutKindCustom);
    EXPECT_EQ(GetLayoutKind(0), kLayoutKindBuiltIn);
    EXPECT_EQ(GetLayoutCount(), row + 1);

    SetLayoutCatalogue(LayoutIndexCatalogue());
    BuildGameTable();
    clGameGroup custom;
    ASSERT_TRUE(custom.Set("Custom Layouts", 28, 8, true));
    // Big and Own big have the same tiles and both count as big, so the kind cannot separate them;
    // only the built-in flag in their headers decides who is listed.
    const struct {
        const char* game;
        bool listed;
    } cases[] = { { "Mine", true }, { "Big", true }, { "Own big", false }, { "Standard", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        clGameInfo* info = FindGameInfo(c.game);
        ASSERT_NE(info, nullptr);
        clGameItem item;
        item.SetInfo(info);
        EXPECT_EQ(info->custom, c.listed) << "no online scores for a layout of the player's own";
        EXPECT_EQ(custom.Contains(&item), c.listed);
    }
    // The catalogue is detached before TearDown frees the index it draws on.
    SetLayoutCatalogue(nullptr);
}

// A file of the index reached by another path (absolute, with "..", through a link) is the
// same row: it is retitled, not added as a second game.
TEST_F(LayoutIndexTest, AFileOfTheIndexByAnotherPathIsTheSameRow)
{
    Layout("layouts/harbour.layout", "Harbour");
    ASSERT_TRUE(BuildLayoutIndex(data.c_str()));
    ASSERT_TRUE(QFile::link(root.filePath("resources/layouts/harbour.layout"), root.filePath("link.layout")));
    const std::vector<std::string> others = { root.filePath("resources/layouts/harbour.layout").toStdString(),
        root.filePath("resources/layouts/../layouts/harbour.layout").toStdString(),
        "./layouts/harbour.layout", root.filePath("link.layout").toStdString() };
    // Both ways of adding are tried with each spelling, and neither may add a row or replace the
    // stored path. The link lies outside the resources folder, so comparing path text, even with
    // the dots removed, would not be enough.
    for (const std::string& path : others) {
        SCOPED_TRACE(path);
        u32 row = 99;
        EXPECT_FALSE(AddLayoutFile(path.c_str(), &row));
        AddLayout("Harbour", path.c_str(), kLayoutKindBuiltIn);
        EXPECT_EQ(Titles(), (std::vector<std::string> { "Standard", "Harbour" }));
        EXPECT_STREQ(GetLayoutPath(1), "layouts/harbour.layout") << "the row keeps its own path";
    }
    Layout("layouts/copy.layout", "Harbour");
    AddLayout("Harbour", "layouts/copy.layout", kLayoutKindBuiltIn);
    EXPECT_EQ(Titles(), (std::vector<std::string> { "Standard", "Harbour", "Harbour (copy)" }))
        << "another file of the same title is another game";
}

// The flag in the file's header decides, not its size or folder: big.layout lies beside the
// standard layout and is writable. The index is not built here, so the answer comes from the file
// itself. Without a readable header the answer is no.
TEST_F(LayoutIndexTest, OnlyTheProgramsOwnLayoutsAreWriteProtected)
{
    std::vector<clLayoutPosition> many;
    for (int i = 0; i < 146; ++i)
        many.push_back({ double(i % 20), double(i / 20), 0 });
    Layout("big.layout", "Big", 0, many);
    Layout("ownbig.layout", "Own big", kLayoutBuiltIn, many);
    EXPECT_FALSE(IsLayoutWritable("vozk.layout"));
    EXPECT_TRUE(IsLayoutWritable("big.layout"));
    EXPECT_FALSE(IsLayoutWritable("ownbig.layout"));
    EXPECT_FALSE(IsLayoutWritable("missing.layout"));
    EXPECT_FALSE(IsLayoutWritable(nullptr));
}

// The layouts the build writes into the staged resources folder.
class BuiltLayoutsTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(platform::ResourcesFolder()));
        // The data folder is an empty temporary one, so layouts saved on the machine running the
        // tests cannot add rows or shift their numbers.
        ASSERT_TRUE(BuildLayoutIndex(empty.path().toUtf8().constData()));
    }
    // The catalogue goes first, so the game table's source never refers to an index that has been
    // freed.
    void TearDown() override
    {
        SetLayoutCatalogue(nullptr);
        FreeLayoutIndex();
        QDir::setCurrent(previous);
    }
    QString previous;
    QTemporaryDir empty;
};

TEST_F(BuiltLayoutsTest, TheStandardLayoutIsRowZeroWithThirtyFiveFreeTiles)
{
    EXPECT_STREQ(GetLayoutTitle(0), "Standard");
    EXPECT_EQ(GetLayoutKind(0), kLayoutKindBuiltIn);
    EXPECT_EQ(QFileInfo(GetLayoutPath(0)).size(), qint64(kLayoutHeaderSize + 144 * kLayoutRecordSize));
    clLayout board;
    ASSERT_TRUE(board.Initialize());
    ASSERT_TRUE(board.LoadFile(GetLayoutPath(0)));
    EXPECT_EQ(board.count, 144u);
    EXPECT_EQ(board.width, 15u);
    EXPECT_EQ(board.height, 8u);
    EXPECT_EQ(board.depth, 5u);
    // The layers are whole numbers from 0 to 4 here, so they can serve as array indices. The
    // expected levels add up to the board: 87 + 36 + 16 + 4 + 1 = 144.
    u32 perLevel[5] = {};
    for (u32 i = 0; i < board.count; ++i) {
        board.GetTile(i)->present = true;
        ++perLevel[u32(board.GetTile(i)->layer)];
    }
    EXPECT_EQ(std::vector<u32>(perLevel, perLevel + 5), (std::vector<u32> { 87, 36, 16, 4, 1 }));
    // Counting needs a second loop, because a tile's freedom depends on neighbours that the first
    // loop may not have put on the board yet.
    u32 free = 0;
    for (u32 i = 0; i < board.count; ++i)
        free += !board.IsBlocked(board.GetTile(i));
    EXPECT_EQ(free, 35u);
}

TEST_F(BuiltLayoutsTest, BoardsLoadRowsByTitleOrNumber)
{
    clLayout board;
    ASSERT_TRUE(board.Initialize());
    ASSERT_TRUE(board.LoadName("great PLAIN"));
    EXPECT_EQ(board.count, 288u);
    EXPECT_STREQ(gSettings.layoutName, "Great Plain") << "the row's own spelling becomes the game's name";
    // FindLayout would answer row 0 for this title, but LoadName must refuse it and not quietly
    // load the standard layout. Failed loads also leave the layout name in the settings alone, as
    // checked below.
    EXPECT_FALSE(board.LoadName("No Such Layout"));
    EXPECT_FALSE(board.LoadName(nullptr));
    EXPECT_FALSE(board.LoadIndex(GetLayoutCount()));
    EXPECT_STREQ(gSettings.layoutName, "Great Plain");
    ASSERT_TRUE(board.LoadIndex(0));
    EXPECT_EQ(board.count, 144u);
    EXPECT_STREQ(gSettings.layoutName, "Standard");
}

TEST_F(BuiltLayoutsTest, EveryLayoutLoadsAndBecomesAGame)
{
    // Every layout the build stages is a row, and so a game of the list.
    ASSERT_EQ(GetLayoutCount(), tilvora::test::ShippedLayouts().size());
    bool big = false;
    for (u32 row = 0; row < GetLayoutCount(); ++row) {
        clLayout board;
        ASSERT_TRUE(board.Initialize());
        EXPECT_TRUE(board.LoadFile(GetLayoutPath(row))) << GetLayoutPath(row);
        EXPECT_EQ(board.count % 2, 0u) << GetLayoutPath(row);
        // The limit is inclusive: 144 tiles are still a normal layout and 145 would be big.
        EXPECT_EQ(GetLayoutKind(row), board.count > 144 ? kLayoutKindBig : kLayoutKindBuiltIn);
        big = big || board.count > 144;
    }
    // Makes sure that the loop met at least one big layout; otherwise the big side of the kind
    // check would never have been tested.
    EXPECT_TRUE(big);

    SetLayoutCatalogue(LayoutIndexCatalogue());
    BuildGameTable();
    // The layouts follow 56 other games in the table, so index row r is entry 56 + r. Row 0 heads
    // the family, and the others carry their row number as the variant, which ties the table to
    // the order of the index.
    ASSERT_EQ(gGameCount, 56 + GetLayoutCount());
    const clGameInfo& standard = gGameTable[56];
    EXPECT_STREQ(standard.name.GetText(), "Standard");
    EXPECT_STREQ(standard.key.GetText(), "standard");
    EXPECT_EQ(standard.kind, kKindMatching);
    EXPECT_TRUE(standard.familyHead);
    EXPECT_TRUE(standard.IsMatching());
    EXPECT_STREQ(standard.layoutFile.GetText(), "vozk.layout");
    EXPECT_EQ(standard.id, HashFile("vozk.layout"));
    for (u32 row = 1; row < GetLayoutCount(); ++row) {
        const clGameInfo& info = gGameTable[56 + row];
        EXPECT_EQ(info.variant, row);
        EXPECT_FALSE(info.familyHead);
        EXPECT_EQ(info.kind, GetLayoutKind(row) == kLayoutKindBig ? kKindBigMatching : kKindMatching);
    }
    // Great Plain has 288 tiles, so it takes the big icon, and its name is found here in lower
    // case.
    EXPECT_EQ(FindGameInfo("great plain")->icon, kKindBigMatching);
}

} // namespace
