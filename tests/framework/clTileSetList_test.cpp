// The tile-set catalogue: what it reads of a file, which files it skips, and the scan of the
// three places.
#include "framework/clTileSetList.h"

#include "TileSetFixture.h"
#include "library/core/clDataFolder.h"
#include "library/core/clFolder.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

using tilvora::test::TileChunk;
using tilvora::test::TileSetFile;

namespace {

// Builds small tile-set files, writes them to a temporary folder and checks what clTileSetInfo
// reads of them and what clTileSetList gathers from a scan. Most tests start from a valid file
// with one tile chunk, change some part of it through the fixture's fields or through raw chunk
// bytes, and read it back. The scan tests first point clFolder at a folder, because sets there are
// listed under relative paths. The last test runs the same code on the sets in the resources
// folder.
std::vector<u8> Tile(void (*change)(TileChunk&))
{
    TileChunk tile;
    change(tile);
    return tile.Bytes();
}

class TileSetListTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    // The starting point for the damage cases as well: a file that reads successfully, so a later
    // refusal comes from the change made to it.
    static TileSetFile Valid()
    {
        TileSetFile file;
        file.tiles.push_back(TileChunk {}.Bytes());
        return file;
    }

    QTemporaryDir dir;
};

TEST_F(TileSetListTest, ReadsTheSummaryChunks)
{
    TileSetFile file = Valid();
    file.withType = true;
    // Type 2 makes the set abstract; types 0 and 1, checked in the next test, do not.
    file.type = 2;
    // The description read back is just the part after the slash.
    file.description = "Classic/Ivory";
    TileChunk second;
    second.w = 9;
    second.h = 12;
    second.sw = 7;
    second.sh = 10;
    second.dx = 0;
    second.dy = 0;
    file.tiles.push_back(second.Bytes());
    file.symbols.push_back(tilvora::test::SymbolChunk(20, 5, 7));
    ASSERT_TRUE(file.Write(Path("a.tiles")));

    clTileSetInfo info;
    ASSERT_TRUE(info.Read(Path("a.tiles").c_str()));
    EXPECT_STREQ(info.description.get(), "Ivory");
    EXPECT_TRUE(info.IsAbstract());
    ASSERT_EQ(info.tileSizeCount, 2u);
    // dx and dy start at 9 because the second chunk's edge is 0 by 0: the zeros checked below can
    // then come only from EdgeSize.
    u32 w = 0, h = 0, dx = 9, dy = 9;
    EXPECT_TRUE(info.TileSize(0, w, h));
    EXPECT_EQ(w, 6u);
    EXPECT_EQ(h, 8u);
    EXPECT_TRUE(info.TileSize(1, w, h));
    EXPECT_EQ(w, 9u);
    EXPECT_EQ(h, 12u);
    // Two chunks give the indices 0 and 1, so 2 is the first one refused.
    EXPECT_FALSE(info.TileSize(2, w, h));
    EXPECT_TRUE(info.EdgeSize(1, dx, dy));
    EXPECT_EQ(dx, 0u);
    EXPECT_EQ(dy, 0u);
    ASSERT_EQ(info.symbolSizeCount, 1u);
    EXPECT_TRUE(info.SymbolSize(0, w, h));
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(h, 7u);
    EXPECT_FALSE(info.SymbolSize(1, w, h));
}

TEST_F(TileSetListTest, WithoutDescriptionOrTypeTheFileNameDescribesAStandardSet)
{
    ASSERT_TRUE(Valid().Write(Path("ivory.tiles")));
    clTileSetInfo info;
    ASSERT_TRUE(info.Read(Path("ivory.tiles").c_str()));
    EXPECT_STREQ(info.description.get(), "ivory.tiles");
    EXPECT_EQ(info.type, 0u);
    EXPECT_FALSE(info.IsAbstract());
    u32 w = 0, h = 0;
    EXPECT_FALSE(info.TileSize(1, w, h));

    TileSetFile typed = Valid();
    typed.withType = true;
    typed.type = 1;
    ASSERT_TRUE(typed.Write(Path("typed.tiles")));
    // The same info object is read a second time, so its type has to come from the new file and
    // not stay at the 0 of the first.
    ASSERT_TRUE(info.Read(Path("typed.tiles").c_str()));
    EXPECT_FALSE(info.IsAbstract());
}

TEST_F(TileSetListTest, ALongDescriptionIsCut)
{
    TileSetFile file = Valid();
    file.description = std::string(5000, 'x');
    ASSERT_TRUE(file.Write(Path("long.tiles")));
    clTileSetInfo info;
    ASSERT_TRUE(info.Read(Path("long.tiles").c_str()));
    EXPECT_EQ(std::string(info.description.get()).size(), clTileSetInfo::kMaxDescription);

    // Cut at a character boundary: 254 bytes and then a two-byte character.
    file.description = std::string(254, 'x') + "\xC3\xA9tail";
    ASSERT_TRUE(file.Write(Path("long.tiles")));
    ASSERT_TRUE(info.Read(Path("long.tiles").c_str()));
    // Both bytes of the character go. Keeping the first alone would leave a description that is
    // not valid UTF-8.
    EXPECT_EQ(std::string(info.description.get()), std::string(254, 'x'));
}

// Every damaged file is refused and leaves the entry empty.
TEST_F(TileSetListTest, RefusesDamagedFiles)
{
    struct Case {
        const char* name;
        // Changes a fresh valid file in memory before it is written, so the cases cannot affect
        // one another although they share the name bad.tiles.
        std::function<void(TileSetFile&)> damage;
    };
    const Case cases[] = {
        { "level 999", [](TileSetFile& f) { f.level = 999; } },
        { "level 2000", [](TileSetFile& f) { f.level = 2000; } },
        { "no level", [](TileSetFile& f) { f.withLevel = false; } },
        { "short type",
            [](TileSetFile& f) {
                // Two bytes are too few for the type value.
                f.typeData = { 1, 0 };
            } },
        { "short tile chunk", [](TileSetFile& f) { f.tiles[0].resize(20); } },
        { "41 pictures", [](TileSetFile& f) { f.tiles[0] = Tile([](TileChunk& t) { t.count = 41; }); } },
        { "symbol wider than the face",
            [](TileSetFile& f) { f.tiles[0] = Tile([](TileChunk& t) { t.sw = 7; }); } },
        { "origins missing",
            [](TileSetFile& f) { f.tiles[0] = Tile([](TileChunk& t) { t.originsKept = 10; }); } },
        { "sheet smaller than its offsets",
            [](TileSetFile& f) { f.tiles[0] = Tile([](TileChunk& t) { t.sheetCut = 3; }); } },
        { "sheet not a picture",
            [](TileSetFile& f) {
                std::fill(f.tiles[0].end() - 50, f.tiles[0].end(), 0);
                f.tiles[0].resize(68 + 42 * 8 + 10);
            } },
        { "huge pictures",
            [](TileSetFile& f) {
                f.tiles[0][5] = 0xEA; // width and height 60000 and more
                f.tiles[0][9] = 0xEA;
            } },
        { "symbol chunk short",
            [](TileSetFile& f) {
                // These four bytes hold a count of 1, and the chunk ends before the width that
                // should follow at byte 4.
                f.symbols.push_back({ 1, 0, 0, 0 });
            } },
        { "symbol origins past the sheet",
            [](TileSetFile& f) {
                auto symbols = tilvora::test::SymbolChunk(3, 4, 4);
                // A symbol 4 pixels wide that starts at x = 200 needs a sheet at least 204 pixels
                // wide, far more than three such symbols take up.
                symbols[12] = 200; // first origin x
                f.symbols.push_back(symbols);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileSetFile file = Valid();
        c.damage(file);
        ASSERT_TRUE(file.Write(Path("bad.tiles")));
        clTileSetInfo info;
        EXPECT_FALSE(info.Read(Path("bad.tiles").c_str()));
        EXPECT_TRUE(info.IsEmpty());
        EXPECT_EQ(info.tileSizeCount, 0u);
        EXPECT_EQ(info.type, 0u);
    }
    clTileSetInfo info;
    // A null path and a file that does not exist are ordinary failures that return false.
    EXPECT_FALSE(info.Read(nullptr));
    EXPECT_FALSE(info.Read(Path("missing.tiles").c_str()));
}

// The scan reads the working folder, then "tilesets", then the maker's folder.
TEST_F(TileSetListTest, ScansThePlacesInOrderAndSkipsBadFiles)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("tilesets"));
    TileSetFile named = Valid();
    named.description = "Standard";
    ASSERT_TRUE(named.Write(Path("vozk.tiles")));
    TileSetFile bad = Valid();
    bad.level = 2000;
    // The name aaa sorts before ivory, so if this file were listed the second entry below would
    // not be ivory.tiles.
    ASSERT_TRUE(bad.Write(Path("tilesets/aaa.tiles")));
    ASSERT_TRUE(Valid().Write(Path("tilesets/ivory.tiles")));

    clFolder folder;
    // Must come before the scan: the first two places are looked up relative to this folder, as
    // the expected paths show.
    ASSERT_TRUE(folder.Initialize(dir.path().toUtf8().constData()));
    char maker[1024] = "";
    GetMakerFolderPath(maker, sizeof maker);
    // The maker's folder has to be absent here, because the check after the first scan proves that
    // Scan creates it.
    ASSERT_FALSE(QDir(maker).exists());

    clTileSetList list;
    list.Scan();
    // Three files were written, but the one with level 2000 is left out without ending the scan.
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_STREQ(list.Entry(0)->path.get(), "vozk.tiles");
    EXPECT_STREQ(list.Entry(0)->description.get(), "Standard");
    EXPECT_STREQ(list.Entry(1)->path.get(), "tilesets/ivory.tiles");
    EXPECT_STREQ(list.Entry(1)->description.get(), "ivory.tiles");
    EXPECT_EQ(list.Entry(2), nullptr);
    EXPECT_TRUE(QDir(maker).exists());

    // The player's own sets come last, under their full path.
    ASSERT_TRUE(Valid().Write(std::string(maker) + "/mine.tiles"));
    list.Scan();
    // A new scan replaces the entries of the last one: the count is 3, not 2 + 3 = 5.
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(std::string(list.Entry(2)->path.get()), std::string(maker) + "/mine.tiles");

    // Without any set in the first two places the list stays as it was.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("vozk.tiles"))));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("tilesets/aaa.tiles"))));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("tilesets/ivory.tiles"))));
    list.Scan();
    // Only mine.tiles is still on disk, yet the two removed sets stay listed. A caller cannot take
    // an entry as proof that its file exists.
    EXPECT_EQ(list.Count(), 3u);

    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Entry(0), nullptr);
    // A set left in the maker's folder would be found by later scans too, and the next test
    // expects exactly two entries.
    QFile::remove(QString::fromStdString(std::string(maker) + "/mine.tiles"));
}

TEST(TileSetListShipped, TheBuiltSetsAndSymbolsAreCatalogued)
{
    clFolder folder;
    ASSERT_TRUE(folder.Initialize(platform::ResourcesFolder().toUtf8().constData()));
    clTileSetList list;
    list.Scan();
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_STREQ(list.Entry(0)->path.get(), "vozk.tiles");
    EXPECT_STREQ(list.Entry(1)->path.get(), "tilesets/contrast.tiles");
    // Width and height in the order of the chunks, smallest first. Each pair has the ratio 3 to 4,
    // for example 27 / 36 = 0.75.
    const u32 sizes[][2] = { { 27, 36 }, { 36, 48 }, { 45, 60 }, { 54, 72 }, { 72, 96 } };
    for (u32 e = 0; e < 2; ++e) {
        ASSERT_EQ(list.Entry(e)->tileSizeCount, 5u);
        for (u32 i = 0; i < 5; ++i) {
            u32 w = 0, h = 0;
            EXPECT_TRUE(list.Entry(e)->TileSize(i, w, h));
            EXPECT_EQ(w, sizes[i][0]);
            EXPECT_EQ(h, sizes[i][1]);
        }
    }
    clTileSetInfo symbols;
    // The marker symbols go through the same Read as the tile sets but are counted in
    // symbolSizeCount. Their size 4 is 72 by 96, equal to tile size 4 above.
    ASSERT_TRUE(symbols.Read("vozk.symbol"));
    EXPECT_EQ(symbols.symbolSizeCount, 5u);
    u32 w = 0, h = 0;
    EXPECT_TRUE(symbols.SymbolSize(4, w, h));
    EXPECT_EQ(w, 72u);
    EXPECT_EQ(h, 96u);
}

} // namespace
