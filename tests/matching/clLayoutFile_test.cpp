// The layout writer's order and lists, and the reader's checks.
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// These tests build layout bytes in memory, from tile positions through BuildLayoutRecords and
// EncodeLayoutFile, and read them back with ParseLayoutHeader, ParseLayoutFile and clLayout. The
// writer tests pin the record order and the two index lists of a record, which refer to other
// records by their place in that order. The reader tests take bytes the writer made and damage
// them at fixed offsets, so a refusal comes from the changed field. List cuts a stored list at its
// first negative entry, because the zeros behind the -1 would otherwise read as record 0; a
// completely full list has no terminator and is taken whole.
std::vector<i32> List(const std::array<i32, kLayoutListSize>& list)
{
    std::vector<i32> entries;
    for (i32 entry : list) {
        if (entry < 0)
            break;
        entries.push_back(entry);
    }
    return entries;
}

// Side tiles stand in both lists of each other, but a tile above stands only in the lower tile's
// neighbours and the lower one only in the upper tile's covered list. So record 1, the middle, has
// neighbours 0, 2, 3 but covers just 0 and 2, while record 3 on top of it has no neighbours and
// covers 1.
TEST(LayoutWriterTest, FourTilesGetTheirOrderAndLists)
{
    // Given top first to see the writer order them.
    const std::vector<clLayoutPosition> positions = { { 1, 0, 1 }, { 2, 0, 0 }, { 0, 0, 0 }, { 1, 0, 0 } };
    const std::vector<clLayoutRecord> records = BuildLayoutRecords(positions);
    ASSERT_EQ(records.size(), 4u);
    const double expected[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 1, 0, 1 } };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].where.column, expected[i][0]);
        EXPECT_EQ(records[i].where.level, expected[i][2]);
    }
    EXPECT_EQ(List(records[0].neighbours), (std::vector<i32> { 1 }));
    EXPECT_EQ(List(records[1].neighbours), (std::vector<i32> { 0, 2, 3 }));
    EXPECT_EQ(List(records[2].neighbours), (std::vector<i32> { 1 }));
    EXPECT_EQ(List(records[3].neighbours), (std::vector<i32> {}));
    EXPECT_EQ(List(records[0].covered), (std::vector<i32> { 1 }));
    EXPECT_EQ(List(records[1].covered), (std::vector<i32> { 0, 2 }));
    EXPECT_EQ(List(records[2].covered), (std::vector<i32> { 1 }));
    EXPECT_EQ(List(records[3].covered), (std::vector<i32> { 1 }));
    // Short lists end with -1 and zeros after it.
    EXPECT_EQ(records[1].neighbours[3], -1);
    EXPECT_EQ(records[1].neighbours[4], 0);
}

// 1.0001 * 96 is 96.0096, which rounds to 96 and comes back as exactly 1, so the columns can be
// compared for equality. A plain sort by row would put the row 0 tile first; being directly left
// has to outweigh that.
TEST(LayoutWriterTest, RoundsToNinetySixthsAndPutsLeftTilesFirst)
{
    // The second tile lies half a row lower but directly left of the first: it is written first.
    const std::vector<clLayoutRecord> records = BuildLayoutRecords({ { 1.0001, 0, 0 }, { 0, 0.5, 0 } });
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].where.column, 0);
    EXPECT_EQ(records[1].where.column, 1);
    EXPECT_EQ(records[1].where.row, 0);
}

// Only the count and the last tile are checked: the two overlapping tiles may come out either way
// round, but the one at column 3 is clear of the conflict.
TEST(LayoutWriterTest, DiagonallyOverlappingTilesStillGetAnOrder)
{
    // Each lies directly left of or above the other: the order cannot settle, the writer must stop.
    const std::vector<clLayoutRecord> records
        = BuildLayoutRecords({ { 0.5, 0, 0 }, { 0, 0.5, 0 }, { 3, 0, 0 } });
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].where.column, 3);
}

TEST(LayoutWriterTest, AFullCoveredListSpillsIntoOverflow)
{
    // Nine overlapping tiles in a row above a base tile: the middle one is beside eight of them and
    // lies on the base, nine entries for its covered list.
    std::vector<clLayoutPosition> positions = { { 1, 1, 0 } };
    for (int k = 0; k < 9; ++k)
        positions.push_back({ 0.25 * k, 1, 1 });
    const std::vector<clLayoutRecord> records = BuildLayoutRecords(positions);
    EXPECT_EQ(List(records[0].covered).size(), 0u);
    // The base is record 0 and the row follows from left to right, so k = 4 at column 0.25 * 4 = 1
    // is record 5. The tiles at columns 0 and 2, a full column away, still count as beside it.
    const clLayoutRecord& middle = records[5];
    EXPECT_EQ(middle.where.column, 1);
    EXPECT_EQ(List(middle.covered).size(), kLayoutListSize);
    // The base has the lowest index and keeps its place in the list, so it is not the entry that
    // spills.
    EXPECT_EQ(middle.covered[0], 0);
    EXPECT_NE(middle.overflow, 0);
}

// Going through BuildLayoutRecords gives the bytes valid order and lists, so a test has to spoil
// only the field it is about.
std::vector<u8> Encode(
    const std::vector<clLayoutPosition>& positions, u16 flags = kLayoutBuiltIn, const char* title = "Test")
{
    return EncodeLayoutFile(title, flags, BuildLayoutRecords(positions));
}

// Stores the low byte first, as the file does: 577 (0x0241) becomes 0x41, 0x02. Both bytes must
// already exist, since the vector is not grown.
void PutU16(std::vector<u8>& bytes, size_t at, u16 value)
{
    bytes[at] = u8(value);
    bytes[at + 1] = u8(value >> 8);
}

TEST(LayoutReaderTest, HeaderChecksAndKinds)
{
    std::vector<u8> bytes = Encode({ { 0, 0, 0 }, { 1, 0, 0 } });
    clLayoutHeader header;
    ASSERT_TRUE(ParseLayoutHeader(bytes.data(), u32(bytes.size()), &header));
    EXPECT_STREQ(header.title, "Test");
    EXPECT_EQ(header.Kind(), kLayoutKindBuiltIn);
    PutU16(bytes, 66, 0);
    ASSERT_TRUE(ParseLayoutHeader(bytes.data(), u32(bytes.size()), &header));
    EXPECT_EQ(header.Kind(), kLayoutKindCustom);
    // The built-in flag is put back before the count is raised, which shows that size outranks the
    // flag: 145 tiles make the layout big although it is marked built in. The buffer still holds
    // two records, so the header check does not compare the count with the size.
    PutU16(bytes, 66, kLayoutBuiltIn);
    PutU16(bytes, 68, 145);
    ASSERT_TRUE(ParseLayoutHeader(bytes.data(), u32(bytes.size()), &header));
    EXPECT_EQ(header.Kind(), kLayoutKindBig);
    PutU16(bytes, 68, 577);
    EXPECT_FALSE(ParseLayoutHeader(bytes.data(), u32(bytes.size()), &header));
    // A valid count is restored so that the next refusal can come only from the field at 64.
    PutU16(bytes, 68, 2);
    PutU16(bytes, 64, 257);
    EXPECT_FALSE(ParseLayoutHeader(bytes.data(), u32(bytes.size()), &header));
    EXPECT_FALSE(ParseLayoutHeader(bytes.data(), kLayoutHeaderSize - 1, &header));

    // The title field ends where the field at 64 begins, so 64 characters leave no room for a
    // terminator in the file. The parsed header has to supply its own, or building the string
    // would run past the title.
    const std::string title(64, 'T');
    const std::vector<u8> longTitle = Encode({}, 0, title.c_str());
    ASSERT_TRUE(ParseLayoutHeader(longTitle.data(), u32(longTitle.size()), &header));
    EXPECT_EQ(std::string(header.title), title);
}

TEST(LayoutReaderTest, DamagedRecordsAreRefused)
{
    const std::vector<u8> good = Encode({ { 0, 0, 0 }, { 1, 0, 0 } });
    std::vector<clLayoutRecord> records;
    // The undamaged bytes must pass first, otherwise the refusals below would prove nothing. The
    // header argument may be null when only the records are wanted.
    ASSERT_TRUE(ParseLayoutFile(good.data(), u32(good.size()), nullptr, &records));
    ASSERT_EQ(records.size(), 2u);

    struct Case {
        const char* what;
        size_t offset;
        std::vector<u8> bytes;
    };
    const double nan = std::nan("");
    std::vector<u8> nanBytes(8);
    std::memcpy(nanBytes.data(), &nan, 8);
    // Offsets are within the first record: three eight-byte coordinates fill 0 to 23, the
    // neighbours start at 24 and the covered list at 56. With two records the valid indices are 0
    // and 1, so a neighbour of 2 is just out of range; 0x40, 0x02 is 576.
    const Case cases[] = {
        { "a neighbour past the count", kLayoutHeaderSize + 24, { 2, 0, 0, 0 } },
        { "a covered entry past the largest board", kLayoutHeaderSize + 56, { 0x40, 0x02, 0, 0 } },
        { "a coordinate that is not a number", kLayoutHeaderSize + 8, nanBytes },
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy and overwrites bytes in place, so damage does not add
        // up and the size stays right.
        std::vector<u8> bytes = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
        EXPECT_FALSE(ParseLayoutFile(bytes.data(), u32(bytes.size()), nullptr, &records)) << c.what;
    }
    EXPECT_FALSE(ParseLayoutFile(good.data(), u32(good.size() - 1), nullptr, &records));
}

TEST(clLayoutTest, LoadsCentresAndBlocks)
{
    const std::vector<u8> bytes = Encode({ { 0.5, 0, 0 }, { 1.5, 0, 0 }, { 2.5, 0, 0 }, { 1.5, 0, 1 } });
    clLayout board;
    ASSERT_TRUE(board.Initialize());
    ASSERT_TRUE(board.LoadFromBytes(bytes.data(), u32(bytes.size())));
    // Columns 0.5 to 2.5 span 2, plus one tile's width gives 3. Loading also shifts the tiles to
    // start at 0, so the first one moves from 0.5 to 0.
    EXPECT_EQ(board.count, 4u);
    EXPECT_EQ(board.width, 3u);
    EXPECT_EQ(board.height, 1u);
    EXPECT_EQ(board.depth, 2u);
    EXPECT_EQ(board.GetTile(0)->column, 0);
    EXPECT_EQ(board.GetTile(4), nullptr);
    EXPECT_EQ(board.GetTileAt(-1), nullptr);
    // Blocking counts only tiles that are present, so all of them are put on the board before the
    // first question is asked.
    for (u32 i = 0; i < 4; ++i)
        board.GetTile(i)->present = true;
    const bool blocked[] = { false, true, false, false };
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(board.IsBlocked(board.GetTile(i)), blocked[i]) << i;
    // With the top taken the middle stays blocked until an outer tile goes.
    board.GetTile(3)->present = false;
    EXPECT_TRUE(board.IsBlocked(board.GetTile(1)));
    board.GetTile(0)->present = false;
    EXPECT_FALSE(board.IsBlocked(board.GetTile(1)));
    EXPECT_FALSE(board.IsBlocked(nullptr));

    // A file that does not check leaves the board as it was.
    std::vector<u8> damaged = bytes;
    damaged.resize(damaged.size() - 1);
    EXPECT_FALSE(board.LoadFromBytes(damaged.data(), u32(damaged.size())));
    EXPECT_EQ(board.count, 4u);
}

} // namespace
