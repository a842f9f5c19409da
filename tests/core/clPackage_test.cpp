// Packages and the chunk reader: the walk over repeated ids, the header checks, reads and
// blocks, and crafted sizes that must neither loop nor read past the file.
#include "library/core/clChunk.h"
#include "library/core/clMemory.h"
#include "library/core/clPackage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// One chunk of a test package. The id must point at four characters and a terminator, because
// Package reads it as an array of five.
struct Chunk {
    const char* id;
    std::string data;
    // Only the written size field changes: the data is still appended in full, so header and
    // content can be made to disagree.
    std::optional<u32> size = std::nullopt; // a stated size other than the data's
};

// Appends the value lowest byte first, so 0x01020304 becomes the bytes 04 03 02 01. Ids go through
// here too, which is why the magic, spelled ZOLM as a number, stands in the file as MLOZ.
void PutU32(std::string& bytes, u32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes += char(value >> (8 * i));
}

// Header, then the chunks; the area size is the chunks' length unless stated.
std::string Package(const std::vector<Chunk>& chunks, std::optional<u32> areaSize = std::nullopt,
    u32 magic = clPackage::kMagic)
{
    std::string area;
    for (const Chunk& chunk : chunks) {
        // ChunkId takes a reference to a char[5], so that string literals fit it; the cast gives
        // the plain pointer that shape again.
        PutU32(area, ChunkId(*reinterpret_cast<const char(*)[5]>(chunk.id)));
        PutU32(area, chunk.size.value_or(u32(chunk.data.size())));
        area += chunk.data;
    }
    std::string bytes;
    PutU32(bytes, magic);
    PutU32(bytes, areaSize.value_or(u32(area.size())));
    return bytes + area;
}

class PackageTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes)
    {
        // The counter gives each call a new file, so a later Write does not replace one that an
        // earlier reader still has open.
        const QString path = fDir.path() + "/" + QString::number(++fCount) + ".tiles";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        return path.toStdString();
    }

    // A reader over bytes, asserted to open.
    std::unique_ptr<clChunk> Reader(const std::string& bytes)
    {
        auto reader = std::make_unique<clChunk>();
        EXPECT_TRUE(reader->Open(Write(bytes).c_str()));
        return reader;
    }

    static std::string Data(clChunk& reader)
    {
        // The caller owns the block ReadBlock returns; the unique_ptr frees it once the text is
        // copied.
        std::unique_ptr<clMemory> block(reader.ReadBlock());
        return block ? std::string(static_cast<const char*>(block->data), block->size) : "<none>";
    }

    QTemporaryDir fDir;
    int fCount = 0;
};

constexpr u32 kA = ChunkId("AAAA");
constexpr u32 kB = ChunkId("BBBB");
constexpr u32 kC = ChunkId("CCCC");

} // namespace

TEST(ChunkId, SpellsTheCodeBigEndian)
{
    EXPECT_EQ(ChunkId("VERS"), 0x56455253u);
    EXPECT_EQ(clPackage::kMagic, 0x5A4F4C4Du);
}

TEST_F(PackageTest, FindsTheNthChunkWithAnId)
{
    auto reader = Reader(Package({ { "AAAA", "first" }, { "BBBB", "bee" }, { "AAAA", "second" } }));
    EXPECT_EQ(reader->Count(kA), 2u);
    EXPECT_EQ(reader->Count(kB), 1u);
    EXPECT_EQ(reader->Count(kC), 0u);
    EXPECT_EQ(reader->Count(0), 0u);

    ASSERT_TRUE(reader->Find(kA, 1));
    EXPECT_EQ(reader->id, kA);
    EXPECT_EQ(reader->remaining, 6u);
    EXPECT_EQ(Data(*reader), "second");
    EXPECT_EQ(reader->remaining, 0u);

    // Going back to index 0 after reading the second chunk shows that Find does not depend on
    // where the last read stopped.
    ASSERT_TRUE(reader->Find(kA, 0));
    EXPECT_EQ(Data(*reader), "first");
    ASSERT_TRUE(reader->Find(kB, 0));
    EXPECT_EQ(Data(*reader), "bee");

    EXPECT_FALSE(reader->Find(kA, 2));
    EXPECT_FALSE(reader->Find(kA, -1));
    // Id 0 matches nothing, and a reader that was never opened returns false as well.
    EXPECT_FALSE(reader->Find(0, 0));
    EXPECT_FALSE(clChunk().Find(kA, 0));
}

TEST_F(PackageTest, OpenChecksTheHeaderAndReadsPastAVersionChunk)
{
    clChunk reader;
    EXPECT_FALSE(reader.Open(Write(Package({ { "AAAA", "x" } }, std::nullopt, ChunkId("ZOLN"))).c_str()));
    // Five bytes: the magic is right, but only one of the size's four bytes is there.
    EXPECT_FALSE(reader.Open(Write(std::string("MLOZ\x01", 5)).c_str())) << "short header";
    EXPECT_FALSE(reader.Open((fDir.path() + "/missing").toUtf8().constData()));
    EXPECT_FALSE(reader.Open(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(reader.IsOpen());

    const std::string version("\x01\x00\x02\x00", 4);
    clPackage package;
    ASSERT_TRUE(
        package.Open(QString::fromStdString(Write(Package({ { "VERS", version }, { "AAAA", "a" } })))));
    EXPECT_EQ(package.Tell(), 8u) << "back at the first chunk after reading the version";
    EXPECT_EQ(package.dataStart, 8u);
    // The file header is 8 bytes, the version chunk 8 + 4 and the last chunk 8 + 1, so the area
    // ends at 29.
    EXPECT_EQ(package.dataEnd, 8u + 8 + 4 + 8 + 1);
    EXPECT_TRUE(package.FindChunk(kA));
}

TEST_F(PackageTest, OnlyTheChunkAreaIsSearched)
{
    // The second chunk starts exactly at the end of the area, and trailing bytes are ignored.
    const std::string area = Package({ { "AAAA", "in" } });
    // The variable area holds a whole package of 18 bytes. Less its 8-byte header that leaves 10,
    // exactly the first chunk, so BBBB is in the file but outside the stated area.
    std::string bytes = Package({ { "AAAA", "in" }, { "BBBB", "out" } }, u32(area.size() - 8));
    auto reader = Reader(bytes + "trailing garbage");
    EXPECT_EQ(reader->Count(kA), 1u);
    EXPECT_EQ(reader->Count(kB), 0u);
}

TEST_F(PackageTest, ReadsNumbersAndBlocks)
{
    auto reader = Reader(Package({ { "AAAA", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x2A\0\0\0", 12) },
        { "EMPT", "" }, { "BBBB", "tail" } }));
    ASSERT_TRUE(reader->Find(kA, 0));
    i64 wide = 0;
    // ReadLong takes four bytes and sign-extends them to 64 bits. The 12 bytes of the chunk
    // therefore hold three numbers: -1, 4294967295 and 42.
    ASSERT_TRUE(reader->ReadLong(wide));
    EXPECT_EQ(wide, -1);
    u32 word = 0;
    ASSERT_TRUE(reader->ReadU32(word));
    EXPECT_EQ(word, 4294967295u);
    i32 small = 0;
    ASSERT_TRUE(reader->ReadI32(small));
    EXPECT_EQ(small, 42);
    EXPECT_EQ(reader->remaining, 0u);

    // Reads are not held to the chunk: they run on into the next header and remaining wraps.
    ASSERT_TRUE(reader->ReadU32(word));
    EXPECT_EQ(word, ChunkId("EMPT"));
    // Four bytes read with none remaining: 0 - 4 wraps to 0xFFFFFFFC.
    EXPECT_EQ(reader->remaining, 0xFFFFFFFCu);
    EXPECT_EQ(Data(*reader), "<none>") << "a wrapped count is refused, not allocated";

    ASSERT_TRUE(reader->Find(ChunkId("EMPT"), 0));
    // A chunk of size 0 is found, but yields no block rather than an empty one.
    EXPECT_EQ(Data(*reader), "<none>");
    char buffer[4];
    EXPECT_FALSE(reader->ReadData(nullptr, 4));
    EXPECT_FALSE(reader->ReadData(buffer, 0));
    ASSERT_TRUE(reader->Find(kB, 0));
    // The chunk's four bytes are the last in the file, so a fifth cannot be had.
    EXPECT_FALSE(reader->ReadData(buffer, 5)) << "short read at the end of the file";
}

TEST_F(PackageTest, CraftedSizesEndTheWalk)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each row breaks one limit. In the second, 8 + 1000 fits the stated area of 1008 but not the
    // file; in the third, the chunk needs 8 + 4 bytes and the area allows 10; in the last, the
    // area promises 100 bytes but the next header stops after three.
    const Case cases[] = {
        // The old 32-bit walk wrapped this back to the start and looped for ever.
        { "size wrapping the offset",
            Package({ { "BBBB", "x", 0xFFFFFFF7u }, { "AAAA", "a" } }, 0xFFFFFFFFu) },
        { "chunk past the end of the file", Package({ { "AAAA", "abc", 1000 } }, 1008) },
        { "chunk past the end of the area", Package({ { "AAAA", "abcd" } }, 10) },
        { "area larger than the file",
            Package({ { "BBBB", "b" }, { "AAAA", "abc", 0x7FFFFFFF } }, 0xFFFFFFF0u) },
        { "header cut short", Package({ { "BBBB", "b" } }, 100) + "AAA" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reader expects Open to succeed, so a false area size is not refused there; it is the
        // walk that has to stop.
        auto reader = Reader(c.bytes);
        EXPECT_FALSE(reader->Find(kA, 0));
        EXPECT_EQ(reader->Count(kA), 0u);
        // After a failed Find there is no current chunk, so nothing can be read.
        EXPECT_EQ(Data(*reader), "<none>");
    }
}
