// clImage loading: BMP files of every depth, malformed BMPs, PNG and JPEG, choosing the reader.
#include "core/ImageTestSupport.h"
#include "library/core/clException.h"
#include "library/core/clImage.h"
#include "library/core/clMemory.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

using tilvora::test::AllPixels;
using tilvora::test::ArgbAt;
using tilvora::test::FixturePath;
using tilvora::test::ReadWholeFile;
using tilvora::test::RecordedAlerts;

namespace {

// Stored sample pictures, some damaged on purpose, go through clImage's loaders either as memory
// blocks or as files in a temporary folder, and the resulting pixels, sizes and alert texts are
// compared. Block tests reach the bitmap reader directly, while file tests also cover how a reader
// is chosen from content and name. RecordedAlerts has to exist before the load it watches, because
// the tests tell failures that raise an alert from silent ones. Constructors report failure by
// throwing clException, where the load methods return false.
QByteArray Fixture(const char* name)
{
    return ReadWholeFile(FixturePath(QString("images/") + name));
}

// A BMP file handed over in a block, as the tile-set reader does.
clMemory* Block(const QByteArray& bytes)
{
    auto* block = new clMemory;
    // Empty input gives a block with nothing allocated, and the copy is skipped too when Allocate
    // fails.
    if (!bytes.isEmpty() && block->Allocate(u32(bytes.size())))
        std::memcpy(block->data, bytes.constData(), size_t(bytes.size()));
    return block;
}

// BMP header fields are little-endian, so the low byte goes first. The bytes are overwritten in
// place, so offset and offset + 1 must already exist.
void Put16(QByteArray& bytes, int offset, u16 value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

// The cast to char keeps the low eight bits of each shifted value: u32(-2) is written as FE FF FF
// FF.
void Put32(QByteArray& bytes, int offset, u32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (8 * i));
}

struct BitmapCase {
    const char* file;
    i32 width;
    i32 height;
    // 0xAARRGGBB, row by row. These BMP files store the bottom row first, so the list also checks
    // that rows come out the right way up.
    std::vector<u32> pixels; // top-down
};

class clImageBitmap : public testing::TestWithParam<BitmapCase> { };

} // namespace

TEST_P(clImageBitmap, LoadsExactPixels)
{
    const BitmapCase& c = GetParam();
    RecordedAlerts alerts;
    clImage image;
    ASSERT_TRUE(image.LoadImage(Block(Fixture(c.file))));
    EXPECT_TRUE(alerts.texts.isEmpty());
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    // Pixels take four bytes at any file depth, without the file's row padding: the 9-pixel rows
    // of depth1.bmp become 36 bytes.
    EXPECT_EQ(image.rowBytes, c.width * 4);
    EXPECT_EQ(AllPixels(image), c.pixels);
}

// Palettes: depth1 0x102030 / 0xD0E0F0; depth4 entry i = (16i, 8i, i); depth8 entry i =
// (i, 255 - i, i / 2) with entry 1 = 0x112233. Magenta is see-through in 24-bit files only.
INSTANTIATE_TEST_SUITE_P(AllDepths, clImageBitmap,
    testing::Values(BitmapCase { "depth1.bmp", 9, 2,
                        { 0xFFD0E0F0, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030,
                            0xFF102030, 0xFFD0E0F0, //
                            0xFF102030, 0xFFD0E0F0, 0xFFD0E0F0, 0xFF102030, 0xFF102030, 0xFF102030,
                            0xFF102030, 0xFF102030, 0xFF102030 } },
        BitmapCase {
            "depth4.bmp", 3, 2, { 0xFF000000, 0xFFF0780F, 0xFF100801, 0xFF703807, 0xFF804008, 0xFF201002 } },
        BitmapCase {
            "depth8.bmp", 3, 2, { 0xFF112233, 0xFF00FF00, 0xFFFF007F, 0xFF807F40, 0xFF112233, 0xFF02FD01 } },
        BitmapCase {
            "depth16.bmp", 3, 2, { 0xFFF8F8F8, 0xFF0000F8, 0xFFF80000, 0xFF00F800, 0xFF000000, 0xFF2088A0 } },
        BitmapCase {
            "depth24.bmp", 3, 2, { 0x00FF00FF, 0xFFFFFFFF, 0xFF000000, 0xFF010203, 0xFFFF00FE, 0xFF0000FF } },
        BitmapCase { "depth32.bmp", 2, 2, { 0x281E140A, 0xFFFF00FF, 0x00010203, 0x80C86432 } }),
    [](const testing::TestParamInfo<BitmapCase>& info) {
        // Drops ".bmp", since a test name may not contain a dot.
        return std::string(info.param.file).substr(0, std::strlen(info.param.file) - 4);
    });

TEST(clImageBitmapInPlace, A32BitFileKeepsItsBlock)
{
    const QByteArray bytes = Fixture("depth32.bmp");
    clMemory* block = Block(bytes);
    // Taken before the load, so that the later comparison shows whether the pixels still lie in
    // the original allocation.
    const u8* start = static_cast<const u8*>(static_cast<const void*>(block->data));
    clImage image;
    ASSERT_TRUE(image.LoadImage(block));
    EXPECT_EQ(image.memory.get(), block);
    // The pixels begin right after the 14-byte file header and the 40-byte info header.
    EXPECT_EQ(image.pixels, start + 54);
}

namespace {

struct MalformedCase {
    const char* name;
    const char* base;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*damage)(QByteArray&);
};

class clImageMalformed : public testing::TestWithParam<MalformedCase> { };

} // namespace

TEST_P(clImageMalformed, IsRefusedAndLeavesTheImageEmpty)
{
    QByteArray bytes = Fixture(GetParam().base);
    // An empty block is also refused, but without an alert, so a fixture that failed to read would
    // confuse the result.
    ASSERT_FALSE(bytes.isEmpty());
    GetParam().damage(bytes);
    RecordedAlerts alerts;
    // Starts with pixels of its own, so the checks below show that a failed load drops the old
    // picture.
    clImage image(2, 2);
    EXPECT_FALSE(image.LoadImage(Block(bytes)));
    EXPECT_EQ(alerts.texts, QStringList { "Invalid bitmap file data." });
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.memory, nullptr);
    EXPECT_EQ(image.width, 0);
}

// The patched header offsets are 10 for the start of the pixels, 18 width, 22 height, 26 planes,
// 28 bits per pixel and 30 compression. Two values would slip past sums done in 32 bits:
// HugeHeight32 needs 2 x 4 x 0x40000000 bytes, which wraps to 0, and in OffsetPastEnd 0xFFFFFFF0
// plus two 8-byte rows wraps to 0 as well.
INSTANTIATE_TEST_SUITE_P(Bitmaps, clImageMalformed,
    testing::Values(MalformedCase { "TruncatedHeader", "depth24.bmp", [](QByteArray& b) { b.truncate(40); } },
        MalformedCase { "HeaderOnly32", "depth32.bmp", [](QByteArray& b) { b.truncate(54); } },
        MalformedCase { "ZeroWidth", "depth24.bmp", [](QByteArray& b) { Put32(b, 18, 0); } },
        MalformedCase { "HugeWidth", "depth8.bmp", [](QByteArray& b) { Put32(b, 18, 32768); } },
        MalformedCase { "HugeHeight32", "depth32.bmp", [](QByteArray& b) { Put32(b, 22, 0x40000000); } },
        MalformedCase { "TopDownHeight", "depth24.bmp", [](QByteArray& b) { Put32(b, 22, u32(-2)); } },
        MalformedCase { "TwoBits", "depth4.bmp", [](QByteArray& b) { Put16(b, 28, 2); } },
        MalformedCase { "TwoPlanes24", "depth24.bmp", [](QByteArray& b) { Put16(b, 26, 2); } },
        MalformedCase { "TwoPlanes32", "depth32.bmp", [](QByteArray& b) { Put16(b, 26, 2); } },
        MalformedCase { "RunLengthCompressed", "depth8.bmp", [](QByteArray& b) { Put32(b, 30, 1); } },
        MalformedCase { "PalettePastEnd", "palette-past-end.bmp", [](QByteArray&) {} },
        MalformedCase { "RowsPastEnd24", "depth24.bmp", [](QByteArray& b) { b.chop(5); } },
        MalformedCase { "RowsPastEnd32", "depth32.bmp", [](QByteArray& b) { b.chop(1); } },
        MalformedCase { "OffsetPastEnd", "depth16.bmp", [](QByteArray& b) { Put32(b, 10, 0xFFFFFFF0); } }),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// Having no data at all counts as a plain failure, not as a malformed bitmap, so no alert is
// raised.
TEST(clImageBitmapBlock, MissingOrEmptyBlocksGiveFalse)
{
    RecordedAlerts alerts;
    clImage image;
    EXPECT_FALSE(image.LoadImage(nullptr));
    EXPECT_FALSE(image.LoadImage(new clMemory));
    // The cast picks the constructor that takes a block; a bare nullptr would fit other pointer
    // types too.
    EXPECT_THROW(clImage(static_cast<clMemory*>(nullptr)), clException);
    EXPECT_TRUE(alerts.texts.isEmpty());
}

TEST(clImagePng, KeepsHalfTransparentPixelsStraight)
{
    clImage image;
    ASSERT_TRUE(image.LoadPNG(FixturePath("images/translucent.png")));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    // Straight colour keeps red at 0xFF beside alpha 0x80; premultiplied it would read 0x80800000.
    const std::vector<u32> expected = { 0x80FF0000, 0xFF00FF00, 0x00000000, 0x40FFFFFF };
    EXPECT_EQ(AllPixels(image), expected);
    // On screen the half-transparent red is premultiplied once, not twice.
    const QImage* shown = image.GetCGImage();
    ASSERT_NE(shown, nullptr);
    // Premultiplying once gives red 255 x 128 / 255 = 128; doing it twice would give about 64.
    EXPECT_EQ(reinterpret_cast<const QRgb*>(shown->constScanLine(0))[0], qPremultiply(qRgba(255, 0, 0, 128)));
}

namespace {

// Pictures written into a private folder for the choice of reader.
class clImageLoadFile : public testing::Test {
protected:
    // Opening for writing truncates, so a name can be reused within a test. The file is closed
    // when it goes out of scope, so its bytes are on disk before the caller loads the path.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = fDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString WriteJpeg(const QString& name)
    {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(qRgb(200, 100, 50));
        const QString path = fDir.filePath(name);
        // The format is named because one caller passes a name without an extension, from which Qt
        // could not derive it.
        EXPECT_TRUE(picture.save(path, "JPEG", 100));
        return path;
    }
    QTemporaryDir fDir;
    RecordedAlerts fAlerts;
};

// JPEG is lossy, so each channel, alpha included, may differ by up to 4.
void ExpectNear(u32 actual, u32 expected)
{
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), 4) << std::hex << actual;
}

} // namespace

TEST_F(clImageLoadFile, JpegByContentOrByCapitalExtension)
{
    // The last name has no extension, so only the content can identify it.
    for (const char* name : { "photo.JPG", "photo.jpeg", "photo" }) {
        clImage image;
        ASSERT_TRUE(image.LoadFile(WriteJpeg(name))) << name;
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 6);
        ExpectNear(ArgbAt(image, 3, 3), 0xFFC86432);
    }
}

TEST_F(clImageLoadFile, ContentDecidesOverTheExtension)
{
    // One image serves several loads, so each must replace the picture before it.
    clImage image;
    ASSERT_TRUE(image.LoadFile(Write("really-a-png.bmp", Fixture("translucent.png"))));
    EXPECT_EQ(ArgbAt(image, 0, 0), 0x80FF0000u);
    ASSERT_TRUE(image.LoadFile(Write("really-a-bitmap.png", Fixture("depth24.bmp"))));
    // This is the see-through magenta of 24-bit bitmaps, so the bitmap reader was used despite the
    // .png name.
    EXPECT_EQ(ArgbAt(image, 0, 0), 0x00FF00FFu);
    ASSERT_TRUE(image.LoadFile(Write("nodot", Fixture("depth16.bmp"))));
    EXPECT_EQ(image.width, 3);
    // The path constructor throws on failure, so getting as far as the pixels check already means
    // the load succeeded.
    EXPECT_TRUE(clImage(Write("tiles.bmp", Fixture("depth8.bmp")).toUtf8().constData()).pixels);
    EXPECT_TRUE(fAlerts.texts.isEmpty());
}

// A name with a picture extension fails without an alert even when the file is missing, unlike the
// names in the next test.
TEST_F(clImageLoadFile, PictureFailuresAreSilent)
{
    clImage image(1, 1);
    EXPECT_FALSE(image.LoadFile(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(image.LoadFile(QString()));
    EXPECT_FALSE(image.LoadFile(Write("broken.png", "not a picture at all")));
    EXPECT_FALSE(image.LoadFile(fDir.filePath("missing.jpg")));
    // The bytes open like a JPEG and then break off. The space after \xE0 ends the escape, which
    // would otherwise swallow the c as a hex digit.
    static const char kCutShort[] = "\xFF\xD8\xFF\xE0 cut short";
    EXPECT_FALSE(image.LoadJPEG(Write("broken.jpg", QByteArray(kCutShort, sizeof kCutShort - 1))));
    EXPECT_TRUE(fAlerts.texts.isEmpty());
}

TEST_F(clImageLoadFile, BitmapFailuresNameTheFile)
{
    const QString missing = fDir.filePath("missing");
    const QString empty = Write("empty.bmp", QByteArray());
    clImage image;
    EXPECT_FALSE(image.LoadFile(missing));
    EXPECT_FALSE(image.LoadFile(empty));
    // The alert is raised before the exception leaves the constructor, so this path appears third
    // in the list.
    EXPECT_THROW(clImage(fDir.filePath("gone.bmp")), clException);
    EXPECT_EQ(fAlerts.texts,
        QStringList({ "Cannot find '" + missing + "' file.", "Unable to load '" + empty + "' file.",
            "Cannot find '" + fDir.filePath("gone.bmp") + "' file." }));
}

TEST_F(clImageLoadFile, BitmapOneByteShortOnDiskIsRefused)
{
    // Each file lacks the last byte its pixels need; the zero that reading adds must not stand in.
    const struct {
        const char* base;
        // A 24-bit row of 3 pixels takes 9 bytes padded to 12, so cutting 4 removes three padding
        // bytes and one pixel byte. 32-bit rows have no padding, so 1 is enough.
        int cut;
    } cases[] = { { "depth32.bmp", 1 }, { "depth24.bmp", 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        QByteArray bytes = Fixture(c.base);
        bytes.chop(c.cut);
        // The recorder is shared by the whole test, so the previous round's alert has to go before
        // the exact comparison.
        fAlerts.texts.clear();
        clImage image;
        EXPECT_FALSE(image.LoadFile(Write("short.bmp", bytes)));
        EXPECT_EQ(fAlerts.texts, QStringList { "Invalid bitmap file data." });
        // Putting the same bytes back must make the file load, which shows that the cut alone
        // caused the refusal.
        bytes.append(Fixture(c.base).right(c.cut));
        EXPECT_TRUE(image.LoadFile(Write("whole.bmp", bytes)));
    }
}
