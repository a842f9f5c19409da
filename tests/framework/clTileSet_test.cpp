// One size of a tile set and of the marker symbols: picture sizes, the symbol laid over the
// blank, the rotated pictures, failures, reloading and rescaling.
#include "framework/clTileSet.h"

#include "TileSetFixture.h"
#include "framework/clSymbols.h"
#include "library/core/clFolder.h"
#include "platform/Folders.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include <string>

using tilvora::test::SetPixel;
using tilvora::test::TileChunk;
using tilvora::test::TileSetFile;

namespace {

class TileSetTest : public ::testing::Test {
protected:
    std::string Write(const char* name, const std::vector<TileChunk>& chunks)
    {
        TileSetFile file;
        for (const TileChunk& chunk : chunks)
            file.tiles.push_back(chunk.Bytes());
        const std::string path = (dir.path() + "/" + name).toStdString();
        EXPECT_TRUE(file.Write(path));
        return path;
    }

    QTemporaryDir dir;
};

bool SamePicture(const clImage& a, const clImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    for (i32 y = 0; y < a.height; ++y) {
        if (std::memcmp(a.PixelAt(0, y), b.PixelAt(0, y), size_t(a.width) * 4) != 0)
            return false;
    }
    return true;
}

const u8* Pixel(const clImage* image, i32 x, i32 y)
{
    return image->PixelAt(x, y);
}

TEST_F(TileSetTest, PicturesHaveTheFaceAndEdgeSizes)
{
    TileChunk chunk;
    chunk.w = 54;
    chunk.h = 72;
    chunk.dx = 6;
    chunk.dy = 7;
    chunk.sw = 36;
    chunk.sh = 50;
    chunk.sx = 9;
    chunk.sy = 11;
    const std::string path = Write("a.tiles", { chunk });
    clTileSet set;
    ASSERT_TRUE(set.Load(path.c_str(), 0));
    EXPECT_EQ(set.count, 42u);
    EXPECT_EQ(set.width, 54);
    EXPECT_EQ(set.dy, 7);
    for (u32 i : { 0u, 41u }) {
        EXPECT_EQ(set.TileImage(i)->width, 60);
        EXPECT_EQ(set.TileImage(i)->height, 79);
        EXPECT_EQ(set.RotatedTileImage(i)->width, 79);
        EXPECT_EQ(set.RotatedTileImage(i)->height, 60);
    }
    EXPECT_EQ(set.TileImage(42), nullptr);
    EXPECT_EQ(set.RotatedTileImage(42), nullptr);
    EXPECT_EQ(set.blank->width, 60);
    EXPECT_EQ(set.back->height, 79);
    EXPECT_EQ(set.rotatedBlank->width, 79);
    EXPECT_EQ(set.rotatedBack->height, 60);

    // Face 5's symbol (red 6) on the blank (white, alpha 200) at the symbol position; the
    // picture keeps the blank's alpha.
    const clImage* tile = set.TileImage(5);
    EXPECT_EQ(Pixel(tile, 9, 11)[1], 6);
    EXPECT_EQ(Pixel(tile, 9, 11)[0], 200);
    EXPECT_EQ(Pixel(tile, 8, 11)[1], 255);
    EXPECT_EQ(Pixel(tile, 9 + 36, 11)[1], 255);

    // Rotated: blended at x = symbol y, y = w - symbol x - sw - 1 = 8, over the rotated blank.
    const clImage* rotated = set.RotatedTileImage(5);
    EXPECT_EQ(Pixel(rotated, 11, 8)[1], 6);
    EXPECT_EQ(Pixel(rotated, 11, 8)[3], 0);
    EXPECT_EQ(Pixel(rotated, 11, 7)[3], 255); // the rotated blank is blue
    EXPECT_EQ(Pixel(rotated, 11 + 50, 8)[3], 255);
    EXPECT_EQ(Pixel(rotated, 11 + 49, 8 + 35)[1], 6);
}

TEST_F(TileSetTest, SymbolPixelsBlendByTheirAlpha)
{
    TileChunk chunk;
    chunk.paint = [](clImage& sheet) {
        SetPixel(sheet, 0, 0, 0, 255, 0, 255); // transparent magenta
        SetPixel(sheet, 1, 0, 128, 0, 0, 0); // half black
    };
    const std::string path = Write("a.tiles", { chunk });
    clTileSet set;
    ASSERT_TRUE(set.Load(path.c_str(), 0));
    const u8* clear = Pixel(set.TileImage(0), 1, 1);
    EXPECT_EQ(clear[1], 255);
    EXPECT_EQ(clear[2], 255);
    EXPECT_EQ(clear[0], 200);
    const u8* half = Pixel(set.TileImage(0), 2, 1);
    EXPECT_NEAR(half[1], 127, 2);
    EXPECT_EQ(half[0], 200);
}

TEST_F(TileSetTest, FailuresKeepOrDropThePictures)
{
    TileChunk big;
    big.w = 10;
    big.h = 12;
    TileChunk few;
    few.count = 41;
    const std::string good = Write("good.tiles", { big });
    const std::string bad = Write("bad.tiles", { TileChunk {}, few });
    clTileSet set;
    ASSERT_TRUE(set.Load(good.c_str(), 0));
    clImage* first = set.TileImage(0);

    // No such chunk: nothing read, the pictures stay.
    EXPECT_FALSE(set.Load(good.c_str(), 1));
    EXPECT_EQ(set.TileImage(0), first);
    EXPECT_EQ(set.width, 10);

    // A chunk of 41 pictures is refused and leaves no face pictures.
    EXPECT_FALSE(set.Load(bad.c_str(), 1));
    EXPECT_EQ(set.count, 0u);
    EXPECT_EQ(set.TileImage(0), nullptr);

    // The failure was not remembered: the same file and index are read again.
    TileChunk mended;
    mended.count = 43;
    Write("bad.tiles", { TileChunk {}, mended });
    ASSERT_TRUE(set.Load(bad.c_str(), 1));
    EXPECT_EQ(set.count, 43u);
    EXPECT_NE(set.TileImage(42), nullptr);

    EXPECT_FALSE(set.Load(nullptr, 0));
    EXPECT_FALSE(set.Load((dir.path() + "/missing.tiles").toUtf8().constData(), 0));
    EXPECT_EQ(set.count, 43u);
}

TEST_F(TileSetTest, LoadingTheSameFileAndIndexAgainReadsNothing)
{
    const std::string path = Write("a.tiles", { TileChunk {} });
    clTileSet set;
    ASSERT_TRUE(set.Load(path.c_str(), 0));
    clImage* first = set.TileImage(0);
    QFile::resize(QString::fromStdString(path), 10);
    EXPECT_TRUE(set.Load(path.c_str(), 0));
    EXPECT_EQ(set.TileImage(0), first);
    EXPECT_FALSE(set.Load(path.c_str(), 1));
}

TEST_F(TileSetTest, RefusesChunksThatDoNotFitTheirSheet)
{
    TileChunk cut;
    cut.sheetCut = 3;
    TileChunk wide;
    wide.sw = 7;
    TileChunk shortOrigins;
    shortOrigins.originsKept = 20;
    const std::string path = Write("a.tiles", { cut, wide, shortOrigins });
    for (u32 index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        clTileSet set;
        EXPECT_FALSE(set.Load(path.c_str(), index));
        EXPECT_EQ(set.count, 0u);
    }
}

TEST_F(TileSetTest, RescaleResamplesEveryFacePicture)
{
    TileChunk chunk;
    chunk.w = 54;
    chunk.h = 72;
    chunk.sw = 40;
    chunk.sh = 60;
    const std::string path = Write("a.tiles", { chunk });
    clTileSet set;
    ASSERT_TRUE(set.Load(path.c_str(), 0));
    ASSERT_TRUE(set.Rescale(72, 96));
    EXPECT_EQ(set.width, 72);
    EXPECT_EQ(set.height, 96);
    EXPECT_EQ(set.dx, 1);
    for (u32 i = 0; i < set.count; ++i) {
        EXPECT_EQ(set.TileImage(i)->width, 72);
        EXPECT_EQ(set.TileImage(i)->height, 96);
    }
    // The centre of the face shows the symbol, scaled from the top-left 54 x 72 region.
    EXPECT_NEAR(Pixel(set.TileImage(9), 36, 48)[1], 10, 2);
    EXPECT_EQ(set.RotatedTileImage(0)->width, 74);
    EXPECT_FALSE(set.Rescale(0, 96));
    clTileSet empty;
    EXPECT_FALSE(empty.Rescale(72, 96));
}

// The shipped sets at each of their sizes.
TEST(TileSetShipped, LoadsEverySizeOfBothSets)
{
    clFolder folder;
    ASSERT_TRUE(folder.Initialize(platform::ResourcesFolder().toUtf8().constData()));
    // Smallest first, each with a 3-D edge of a sixth of the face's width or more.
    const i32 sizes[][2] = { { 27, 36 }, { 36, 48 }, { 45, 60 }, { 54, 72 }, { 72, 96 } };
    for (const char* file : { "vozk.tiles", "tilesets/contrast.tiles" }) {
        for (u32 i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(file) + " " + std::to_string(i));
            clTileSet set;
            ASSERT_TRUE(set.Load(file, i));
            EXPECT_EQ(set.count, 42u);
            EXPECT_EQ(set.width, sizes[i][0]);
            EXPECT_EQ(set.height, sizes[i][1]);
            EXPECT_GE(6 * set.dx, set.width);
            EXPECT_EQ(set.dy, set.dx);
            EXPECT_EQ(set.TileImage(41)->width, set.width + set.dx);
            EXPECT_EQ(set.RotatedTileImage(41)->width, set.height + set.dy);
            // The blank is opaque in its middle and clear at its outer corner.
            EXPECT_EQ(Pixel(set.blank.get(), set.width / 2, set.height / 2)[0], 255);
            EXPECT_EQ(Pixel(set.blank.get(), set.width + set.dx - 1, 0)[0], 0);
        }
    }
    clSymbols symbols;
    for (u32 i = 0; i < 5; ++i) {
        ASSERT_TRUE(symbols.Load("vozk.symbol", i));
        EXPECT_EQ(symbols.count, u32(kSymbolCount));
        EXPECT_EQ(symbols.width, sizes[i][0]);
        EXPECT_EQ(symbols.SymbolImage(19)->height, sizes[i][1]);
        // The 1 and the 9 of each suit, as empty foundations of one suit show them: six
        // pictures, none like another nor like the plain 1 and 9.
        const u32 marks[] = { 1, 9, kSymbolFirstSuitEnd, 21, 22, 23, 24, 25 };
        for (u32 a = 0; a < std::size(marks); ++a) {
            for (u32 b = a + 1; b < std::size(marks); ++b)
                EXPECT_FALSE(SamePicture(*symbols.SymbolImage(marks[a]), *symbols.SymbolImage(marks[b])))
                    << marks[a] << " and " << marks[b] << " at size " << i;
        }
    }
}

TEST_F(TileSetTest, SymbolsLoadRescaleAndKeepTheirPicturesOnAMissingIndex)
{
    TileSetFile file;
    file.symbols.push_back(tilvora::test::SymbolChunk(3, 4, 6));
    const std::string path = (dir.path() + "/a.symbol").toStdString();
    ASSERT_TRUE(file.Write(path));
    clSymbols symbols;
    ASSERT_TRUE(symbols.Load(path.c_str(), 0));
    EXPECT_EQ(symbols.count, 3u);
    EXPECT_EQ(Pixel(symbols.SymbolImage(2), 3, 5)[2], 3);
    EXPECT_EQ(symbols.SymbolImage(3), nullptr);
    clImage* kept = symbols.SymbolImage(0);
    EXPECT_FALSE(symbols.Load(path.c_str(), 1));
    EXPECT_EQ(symbols.SymbolImage(0), kept);

    ASSERT_TRUE(symbols.Rescale(8, 12));
    EXPECT_EQ(symbols.SymbolImage(1)->width, 8);
    EXPECT_EQ(symbols.height, 12);
    EXPECT_FALSE(symbols.Rescale(8, 0));

    auto bad = tilvora::test::SymbolChunk(3, 4, 6);
    bad[4] = 0; // width 0
    file.symbols = { bad };
    ASSERT_TRUE(file.Write(path));
    EXPECT_FALSE(symbols.Load(path.c_str(), 0));
    EXPECT_EQ(symbols.count, 0u);
}

} // namespace
