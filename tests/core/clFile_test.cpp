// Owned blocks and the descriptor file: exact transfers, whole-file reads, numbers, and what a
// failed call leaves behind.
#include "library/core/clException.h"
#include "library/core/clFile.h"
#include "library/core/clMemory.h"
#include "library/core/clReplacingFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return (fDir.path() + "/" + name).toStdString(); }

    // An empty string leaves a file of length zero without a WriteData call. The file is written
    // through clFile itself, which goes out of scope when the helper returns, before a test opens
    // the path again.
    std::string Write(const char* name, const std::string& bytes) const
    {
        const std::string path = PathOf(name);
        clFile file;
        EXPECT_TRUE(file.Create(path.c_str()));
        if (!bytes.empty()) {
            EXPECT_TRUE(file.WriteData(bytes.data(), u32(bytes.size())));
        }
        return path;
    }

    QTemporaryDir fDir;
};

} // namespace

// A large block (a picture's pixels) is malloc's like a small one: a reader that takes the
// block over frees it with std::free.
TEST(clMemory, LargeBlockTakenOverIsFreedByTheHeap)
{
    constexpr u32 size = (24u << 20) + 3; // not a whole number of huge pages
    clMemory block(size);
    ASSERT_NE(block.data, nullptr);
    auto* bytes = static_cast<unsigned char*>(block.data);
    bytes[0] = 1;
    bytes[size - 1] = 2;
    // data is set to null so that the destructor of block does not free the memory a second time
    // after std::free.
    void* taken = std::exchange(block.data, nullptr);
    block.size = 0;
    EXPECT_EQ(static_cast<unsigned char*>(taken)[size - 1], 2);
    std::free(taken);
}

TEST(clMemory, AllocateAndCopyKeepTheBlockConsistent)
{
    clMemory block(10);
    ASSERT_NE(block.data, nullptr);
    EXPECT_EQ(block.size, 10u);

    void* const old = block.data;
    // A refused size returns null and leaves the old block in place, so a null result does not
    // mean that the memory is gone.
    EXPECT_EQ(block.Allocate(0), nullptr);
    EXPECT_EQ(block.data, old);
    EXPECT_EQ(block.size, 10u);

    ASSERT_NE(block.Allocate(8), nullptr);
    const char twelve[] = "abcdefghijkl";
    // Twelve bytes do not fit into eight: Copy fills the block with the first eight and still
    // returns false. A caller that ignores the result is left with cut data.
    EXPECT_FALSE(block.Copy(twelve, 12));
    EXPECT_EQ(std::memcmp(block.data, "abcdefgh", 8), 0);
    EXPECT_TRUE(block.Copy("xyz", 3));
    EXPECT_FALSE(block.Copy(nullptr, 3));
    EXPECT_FALSE(block.Copy("xyz", 0));

    block.Free();
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.size, 0u);
    EXPECT_FALSE(block.Copy("xyz", 3));
}

TEST(clMemory, SizedConstructorRefusesZero)
{
    try {
        clMemory block(0);
        FAIL() << "no exception";
    } catch (const clException& e) {
        EXPECT_STREQ(e.What(), "clMemory::Allocate");
    }
}

// Read hands over a block that the caller must delete, hence the unique_ptr. A null result stands
// for an unopened file as well as for an empty one.
TEST_F(FileTest, ReadGivesTheWholeFileWithAZeroByteAndNoneWhenEmpty)
{
    clFile file;
    EXPECT_EQ(file.Read(), nullptr);

    ASSERT_TRUE(file.Open(Write("three", "abc").c_str()));
    // The position is moved to show that Read begins at the start of the file anyway. Three bytes
    // give a block of four, the last one zero, and the position ends at 3, since the added zero is
    // not in the file.
    file.Seek(2);
    std::unique_ptr<clMemory> block(file.Read());
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->size, 4u);
    EXPECT_EQ(std::memcmp(block->data, "abc", 4), 0);
    EXPECT_EQ(file.Tell(), 3u);

    ASSERT_TRUE(file.Open(Write("empty", "").c_str()));
    EXPECT_EQ(file.Read(), nullptr);
}

// A null path is refused before the open file is touched. A path that cannot be opened costs the
// old file: it has been closed by then, and fd is -1.
TEST_F(FileTest, OpenWithNullKeepsTheFileAndAMissingFileClosesIt)
{
    clFile file;
    ASSERT_TRUE(file.Open(Write("one", "x").c_str()));
    EXPECT_FALSE(file.Open(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.Open(QString()));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.Open(PathOf("missing").c_str()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.fd, -1);
}

TEST_F(FileTest, CreateMakesAPrivateFileAndTruncates)
{
    const std::string path = Write("made", "0123456789");
    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    clFile file;
    ASSERT_TRUE(file.Create(QString::fromStdString(path)));
    EXPECT_EQ(file.GetSize(), 0u);
}

TEST_F(FileTest, NumbersRoundTripLittleEndian)
{
    clFile file;
    ASSERT_TRUE(file.Create(PathOf("numbers").c_str()));
    ASSERT_TRUE(file.WriteU32(0x01020304));
    // With the top bit set, this value shows that the later reading into 64 bits adds zeros and no
    // sign.
    ASSERT_TRUE(file.WriteU32(0xFFFFFFFF));
    ASSERT_TRUE(file.WriteDouble(-2.5));

    file.Seek(0);
    u8 raw[4] = {};
    ASSERT_TRUE(file.ReadData(raw, 4));
    EXPECT_EQ(raw[0], 0x04);
    EXPECT_EQ(raw[3], 0x01);
    u64 wide = 0;
    ASSERT_TRUE(file.ReadU32ToLong(wide));
    EXPECT_EQ(wide, 0xFFFFFFFFull);
    double value = 0;
    ASSERT_TRUE(file.ReadDouble(value));
    EXPECT_EQ(value, -2.5);

    // At the end nothing is read and the variables stay as they were.
    u32 word = 7;
    EXPECT_FALSE(file.ReadU32(word));
    EXPECT_EQ(word, 7u);
    EXPECT_FALSE(file.ReadDouble(value));
    EXPECT_EQ(value, -2.5);
}

TEST_F(FileTest, PositioningAndShortTransfers)
{
    clFile file;
    ASSERT_TRUE(file.Open(Write("ten", "0123456789").c_str()));
    char buffer[4] = {};
    EXPECT_EQ(file.GetSize(), 10u);
    EXPECT_FALSE(file.ReadData(buffer, 1)) << "GetSize leaves the position at the end";

    // From 2 the first step leads to 5 and the second back to 1, so the next two bytes are "1" and
    // "2".
    file.Seek(2);
    file.Skip(u32(3));
    EXPECT_EQ(file.Tell(), 5u);
    file.Skip(i32(-4));
    ASSERT_TRUE(file.ReadData(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "12");

    file.Seek(8);
    EXPECT_FALSE(file.ReadData(buffer, 4)) << "a short read is a failure";
    EXPECT_FALSE(file.ReadData(nullptr, 1));
    EXPECT_FALSE(file.ReadData(buffer, 0));
    EXPECT_FALSE(file.WriteData("x", 1)) << "opened read-only";

    file.Close();
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_FALSE(file.ReadData(buffer, 1));
    EXPECT_FALSE(file.WriteU32(1));
}

// Reading ahead changes nothing a reader sees: the same calls give the same bytes, positions and
// failures with it and without it, across the edges of the blocks read ahead.
TEST_F(FileTest, ReadingAheadGivesWhatDirectReadsGive)
{
    std::string bytes(200000, '\0');
    // The values repeat after 251 bytes, an odd prime, so bytes that lie a power of two apart
    // differ and a block taken from the wrong place shows.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    const std::string path = Write("long", bytes);
    const auto run = [&](bool ahead) {
        clFile file;
        EXPECT_TRUE(file.Open(path.c_str()));
        if (ahead)
            file.ReadAhead();
        std::vector<std::string> seen;
        const auto read = [&](u32 n) {
            std::string got(n, '\0');
            seen.push_back(file.ReadData(got.data(), n) ? got : "failed");
            seen.push_back(std::to_string(file.Tell()));
        };
        // These four reads end at 4, 65534, 65546 and 135546, so the third one crosses 65536 and
        // the last is longer than 65536 bytes. The step back then leads to 135446.
        read(4);
        read(65530);
        read(12);
        read(70000);
        file.Skip(i32(-100));
        read(8);
        file.Seek(199990);
        read(20);
        file.Seek(3);
        read(1);
        u32 value = 0;
        EXPECT_TRUE(file.ReadU32(value));
        seen.push_back(std::to_string(value));
        seen.push_back(std::to_string(file.GetSize()));
        read(1);
        return seen;
    };
    EXPECT_EQ(run(true), run(false));
}

TEST_F(FileTest, ReplacingFileSwapsInOnlyACompleteWrite)
{
    const std::string path = Write("saved", "old");
    // A new clFile opens the path at each call, so the result is what the name leads to at that
    // moment. The last byte of the block is the zero that Read adds and is cut off; a missing or
    // empty file gives an empty string.
    const auto contents = [&path] {
        clFile file;
        std::unique_ptr<clMemory> block(file.Open(path.c_str()) ? file.Read() : nullptr);
        return block ? std::string(static_cast<const char*>(block->data), block->size - 1) : std::string();
    };
    {
        clReplacingFile out(path.c_str());
        ASSERT_TRUE(out.IsOpen());
        EXPECT_TRUE(out.Write("new", 3));
        EXPECT_EQ(contents(), "old") << "nothing replaced before the commit";
        // The argument carries the caller's own verdict on its writes; false gives up the
        // replacement although the write above succeeded.
        EXPECT_FALSE(out.Commit(false)) << "a failed write is never committed";
    }
    EXPECT_EQ(contents(), "old");
    EXPECT_FALSE(::access((path + ".new").c_str(), F_OK) == 0);
    {
        clReplacingFile out(path.c_str());
        EXPECT_TRUE(out.Write("new", 3));
        EXPECT_TRUE(out.Commit());
    }
    EXPECT_EQ(contents(), "new");
    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(::access((path + ".new").c_str(), F_OK) == 0);
    {
        clReplacingFile abandoned(path.c_str());
        EXPECT_TRUE(abandoned.Write("half", 4));
    }
    EXPECT_EQ(contents(), "new") << "an abandoned write leaves the old file";
    EXPECT_FALSE(clReplacingFile(PathOf("missing/x").c_str()).IsOpen());
}

// A link planted under the name of a save's side file, dangling or pointing at a file of the
// player's, is removed and never written through; so is a stale side file. The final name's own
// link is replaced, not followed.
TEST_F(FileTest, ReplacingFileNeverWritesThroughAPlantedLink)
{
    const std::string victim = Write("victim", "keep me");
    const std::string path = PathOf("Standard.vozk");
    const auto contents = [](const std::string& name) {
        clFile file;
        std::unique_ptr<clMemory> block(file.Open(name.c_str()) ? file.Read() : nullptr);
        return block ? std::string(static_cast<const char*>(block->data), block->size - 1) : std::string();
    };
    // The rounds share one path. symlink fails on a name that is taken, so a plant relies on the
    // round before having left no side file, and the unlink in the loop clears the final name for
    // the last one.
    const std::pair<const char*, std::function<void()>> plants[] = {
        { "a link to a file", [&] { ASSERT_EQ(::symlink(victim.c_str(), (path + ".new").c_str()), 0); } },
        { "a dangling link",
            [&] { ASSERT_EQ(::symlink(PathOf("outside").c_str(), (path + ".new").c_str()), 0); } },
        { "a stale side file", [&] { Write("Standard.vozk.new", "stale"); } },
        { "the final name a link", [&] { ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0); } },
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        ::unlink(path.c_str());
        plant();
        // out is still alive during the checks below, so the new contents must be in place when
        // Commit returns and not first in the destructor.
        clReplacingFile out(path.c_str());
        ASSERT_TRUE(out.IsOpen());
        EXPECT_TRUE(out.Write("saved", 5));
        EXPECT_TRUE(out.Commit());
        EXPECT_EQ(contents(path), "saved");
        EXPECT_EQ(contents(victim), "keep me");
        EXPECT_NE(::access(PathOf("outside").c_str(), F_OK), 0);
        struct stat info { };
        // lstat looks at the name itself; stat would follow a link and report the file behind it
        // as regular.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // A plain create refuses a link too, rather than truncating what it points to.
    ASSERT_EQ(::symlink(victim.c_str(), PathOf("linked").c_str()), 0);
    clFile file;
    EXPECT_FALSE(file.Create(PathOf("linked").c_str()));
    EXPECT_EQ(contents(victim), "keep me");
}

// Writes held back give the file that direct writes give, reads and positioning see them, and a
// write that fails when the block goes out is told by Flush and by the commit.
TEST_F(FileTest, WritingBehindGivesWhatDirectWritesGive)
{
    const auto write = [this](const char* name, bool behind) {
        clFile file;
        EXPECT_TRUE(file.Create(PathOf(name).c_str()));
        if (behind)
            file.WriteBehind();
        // The odd factor makes the products distinct even after wrapping at 32 bits, so a lost or
        // repeated word changes the file.
        for (u32 i = 0; i < 40000; ++i)
            EXPECT_TRUE(file.WriteU32(i * 2654435761u));
        EXPECT_TRUE(file.WriteDouble(0.25));
        const std::string large(100000, 'z');
        EXPECT_TRUE(file.WriteData(large.data(), u32(large.size())));
        // 160000 bytes of words, 8 of the double and 100000 of text make 260008, and Tell has to
        // count what is still held back.
        EXPECT_EQ(file.Tell(), 40000u * 4 + 8 + 100000);
        // The second word is the one for i = 1 and so the factor itself. Reading it has to see
        // bytes that may not have been written out yet.
        file.Seek(4);
        u32 second = 0;
        EXPECT_TRUE(file.ReadU32(second));
        EXPECT_EQ(second, 2654435761u);
        file.Seek(8);
        // Overwrites the third word in place, so the size below stays at 260008.
        EXPECT_TRUE(file.WriteU32(7));
        EXPECT_TRUE(file.Flush());
        EXPECT_EQ(file.GetSize(), 40000u * 4 + 8 + 100000);
        file.Close();
        clFile back;
        EXPECT_TRUE(back.Open(PathOf(name).c_str()));
        std::unique_ptr<clMemory> block(back.Read());
        return block ? std::string(static_cast<const char*>(block->data), block->size - 1) : std::string();
    };
    const std::string direct = write("direct", false);
    // The lambda returns an empty string when reading back fails; without this check two failures
    // would compare as equal.
    EXPECT_EQ(direct.size(), 40000u * 4 + 8 + 100000);
    EXPECT_EQ(write("behind", true), direct);

    clFile full;
    // /dev/full can be opened but fails writes as a full disk does, which gives an error at the
    // moment a block goes out.
    if (!full.Create("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    full.WriteBehind();
    EXPECT_TRUE(full.WriteU32(1)) << "held back";
    EXPECT_FALSE(full.Flush());
    EXPECT_FALSE(full.WriteU32(2)) << "a failed block fails every write after it";
    EXPECT_FALSE(full.Flush());
}
