// The layout editor's two text imports and the order in which an import tries its readers.
#include "games/matching/clLayoutImport.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using tilvora::test::FixturePath;
using tilvora::test::ReadWholeFile;

// The garden fixture: a 6 x 4 bed with a 2 x 2 bed on its middle.
constexpr size_t kGardenTiles = 28;

std::string Fixture(const char* name)
{
    return ReadWholeFile(FixturePath(QStringLiteral("editor/") + QString::fromUtf8(name))).toStdString();
}

// The text is handed over as pointer and length, so its size and not a closing zero marks the end;
// the cases that cut a grid short depend on that.
clLayoutImport Kyodai(const std::string& text)
{
    return ParseKyodaiLayout(text.data(), text.size());
}

clLayoutImport KeyValue(const std::string& text)
{
    return ParseKeyValueLayout(text.data(), text.size());
}

// The places checked pin the reading order as well as the count. The lower bed comes first, row by
// row, so index 7 is 1 * 6 + 1, column 1 of row 1; the last tile, index 27, is the far corner of
// the upper bed, which covers columns 2 to 3 and rows 1 to 2. A failed ASSERT leaves this helper
// alone, and the caller's next lines still run.
void ExpectGarden(const clLayoutImport& layout)
{
    ASSERT_TRUE(layout.ok) << layout.reason;
    // The size is settled before any indexing, since a shorter list would send the lines below
    // past its end.
    ASSERT_EQ(layout.positions.size(), kGardenTiles);
    EXPECT_EQ(layout.positions[0].column, 0);
    EXPECT_EQ(layout.positions[7].column, 1);
    EXPECT_EQ(layout.positions[7].row, 1);
    EXPECT_EQ(layout.positions[7].level, 0);
    EXPECT_EQ(layout.positions[kGardenTiles - 1].column, 3);
    EXPECT_EQ(layout.positions[kGardenTiles - 1].row, 2);
    EXPECT_EQ(layout.positions[kGardenTiles - 1].level, 1);
}

// The garden with its first two cells both tiles.
std::string Beside(std::string garden, size_t grid)
{
    // The string came by value, so the caller's garden stays as it was. The two marks are one cell
    // apart while a tile is two cells wide, so the second tile starts inside the first.
    garden[grid] = '1';
    garden[grid + 1] = '1';
    return garden;
}

TEST(KyodaiImportTest, ReadsEveryLineEndAndCutsTheAuthor)
{
    for (const char* name : { "garden_lf.lay", "garden_crlf.lay", "garden_cr.lay" }) {
        SCOPED_TRACE(name);
        const clLayoutImport layout = Kyodai(Fixture(name));
        ExpectGarden(layout);
        EXPECT_TRUE(layout.hasTitle);
        // The whole title is compared, so an author left behind the name would fail here.
        EXPECT_EQ(layout.title, "Garden");
    }
}

TEST(KyodaiImportTest, RefusesDamagedGrids)
{
    const std::string garden = Fixture("garden_lf.lay");
    // The grid starts after the second line end, behind the mark and the title line. Counting '\n'
    // works for this fixture; a text with lone carriage returns would have none to find.
    const size_t grid = garden.find('\n', garden.find('\n') + 1) + 1;
    std::string two = garden;
    // Rows and columns are counted from zero and a row has 34 cells, so offset 35 is 1 * 34 + 1:
    // row 1, column 1, the place the reason has to name.
    two[grid + 35] = '2';
    std::string full = garden;
    // One tile more than the 576 a layout may hold. These neighbours overlap as well, so finding
    // "576" in the reason shows that the count is what gets reported.
    for (size_t cell = 0; cell < 577; ++cell)
        full[grid + cell] = '1';
    // Each text is damaged in one way, and `reasonHolds` is a piece of the reason it must bring.
    // The short grid keeps 3399 cells and the reason quotes that number; the lower-case "kyodai"
    // shows that the mark is matched by case.
    const struct {
        const char* name;
        std::string text;
        const char* reasonHolds;
    } cases[] = {
        { "a 2 in the grid", two, "row 1, column 1" },
        { "a grid cut short", garden.substr(0, grid + 3399), "3399" },
        { "more than 576 tiles", full, "576" },
        { "no Kyodai mark", "kyodai\nGarden\n" + garden.substr(grid), "Kyodai" },
        { "no line end", "Kyodai", "line" },
        // A tile takes two by two cells: a '1' right beside another is half over it.
        { "two tiles half over each other", Beside(garden, grid),
            "Level 0 of the Kyodai grid holds tiles at row 0, column 0 and at row 0, column 1, which "
            "overlap" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const clLayoutImport layout = Kyodai(c.text);
        EXPECT_FALSE(layout.ok);
        EXPECT_NE(layout.reason.find(c.reasonHolds), std::string::npos) << layout.reason;
    }
}

TEST(KyodaiImportTest, TitlesKeepWholeCharacters)
{
    // The grid's offset is measured in the fixture, and only the grid is taken from it; the mark
    // and the title line in front are written anew below.
    const std::string garden = Fixture("garden_lf.lay");
    const size_t grid = garden.find('\n', garden.find('\n') + 1) + 1;
    // 62 bytes, then a two-byte character that would end at byte 64.
    const std::string title = std::string(62, 'g') + "\xc3\xa9" + "tail";
    const clLayoutImport layout = Kyodai("Kyodai\r\n" + title + "\r\n" + garden.substr(grid));
    ASSERT_TRUE(layout.ok) << layout.reason;
    // A title keeps at most 63 bytes. Here the two-byte character fills bytes 63 and 64, so a
    // plain cut would leave half of it; the whole character goes and 62 bytes remain.
    EXPECT_EQ(layout.title, std::string(62, 'g'));
    // One byte less in front and the character ends exactly at byte 63: 61 + 2 = 63. It stays, and
    // only the "x" is dropped.
    EXPECT_EQ(CutLayoutTitle(std::string(61, 'g') + "\xc3\xa9" + "x"), std::string(61, 'g') + "\xc3\xa9");
}

TEST(KeyValueImportTest, ReadsEveryLineEnd)
{
    for (const char* name : { "garden_lf.txt", "garden_crlf.txt", "garden_cr.txt" }) {
        SCOPED_TRACE(name);
        const clLayoutImport layout = KeyValue(Fixture(name));
        ExpectGarden(layout);
        // This form carries no title, and the import has to say so rather than hand on an empty
        // one as if it had been read.
        EXPECT_FALSE(layout.hasTitle);
    }
}

TEST(KeyValueImportTest, LinesAndTheirValues)
{
    // The lines set tiles 1, 0 and 2 in that order, so the positions must follow the keys and not
    // the lines. "numtiles2" is neither a second count nor a tile; either reading would change the
    // result or have the text refused.
    const clLayoutImport layout = KeyValue(
        "NumTiles=3\n01=00020304\n;02=00040000\nnumtiles2=1\n 2=00020000\nx1=00020000\n02=00060000");
    ASSERT_TRUE(layout.ok) << layout.reason;
    ASSERT_EQ(layout.positions.size(), 3u);
    // A value is four hexadecimal digits of column, two of row and two of level, with column and
    // row in half tiles: 00020304 gives 2 / 2 = 1, 3 / 2 = 1.5 and level 4.
    EXPECT_EQ(layout.positions[1].column, 1.0);
    EXPECT_EQ(layout.positions[1].row, 1.5);
    EXPECT_EQ(layout.positions[1].level, 4);
    // The comment held a '=' and set nothing, a one-character key is no tile, and a key that does
    // not begin with a hexadecimal digit is record 0.
    EXPECT_EQ(layout.positions[2].column, 3.0);
    EXPECT_EQ(layout.positions[0].column, 1.0);
}

TEST(KeyValueImportTest, ReadsWhatAHandMadeFileHolds)
{
    // The byte-order mark must not become part of the first key, or "NumTiles" would go
    // unrecognised. In the literal, the "N" ends the last hexadecimal escape; a text beginning
    // with a digit or a letter from A to F would be swallowed by it.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        { "a byte-order mark", "\xEF\xBB\xBFNumTiles=2\r\n00=00000000\r\n01=00020000\r\n" },
        { "blanks around the equals sign", "NumTiles = 2\n00\t=  00000000\n 01 = 00020000 \n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const clLayoutImport layout = KeyValue(c.text);
        ASSERT_TRUE(layout.ok) << layout.reason;
        ASSERT_EQ(layout.positions.size(), 2u);
        EXPECT_EQ(layout.positions[1].column, 1.0);
    }
    // The Kyodai form too, and through the import's chain of readers.
    const std::string garden = "\xEF\xBB\xBF" + Fixture("garden_crlf.lay");
    ExpectGarden(Kyodai(garden));
    ExpectGarden(ImportLayoutData(reinterpret_cast<const u8*>(garden.data()), garden.size(), "garden.lay"));
}

// A text that promises one number of tiles and sets another, as a cut-off or pasted copy does.
std::string ShortText(long long promised, u32 held)
{
    // The count is a long long so that a case can promise a negative number or one past 16 bits
    // and have it written out in full.
    std::string text = "NumTiles=" + std::to_string(promised) + "\n";
    for (u32 i = 0; i < held; ++i) {
        char line[32];
        // Tiles lie whole tiles apart, twenty to a row, so no overlap can hide the count's own
        // fault. Tile 21 becomes "15=00020200": column 1, row 1, level 0. Even 144 tiles end in
        // row 7, inside the area.
        std::snprintf(line, sizeof line, "%02X=%08X\n", i, (i % 20 * 2) << 16 | (i / 20 * 2) << 8);
        text += line;
    }
    return text;
}

TEST(KeyValueImportTest, RefusesWhatCannotBeALayout)
{
    // Tiles 0 to 87 are set, so the first one missing is 88, which the reason writes as a key in
    // hexadecimal: 58.
    const std::string cutOff = ShortText(144, 88);
    const struct {
        const char* name;
        std::string text;
        const char* reasonHolds;
    } cases[] = {
        { "fewer tiles than promised", cutOff,
            "\"NumTiles\" is 144, but the file sets only 88 of those tiles: no line sets tile 58" },
        { "a gap below the count", "NumTiles=3\n00=00000000\n02=00020000\n", "no line sets tile 01" },
        { "two tiles on one spot", "NumTiles=3\n00=00020304\n01=00000000\n;x\n02=00020304\n",
            "Lines 2 and 5: tile 00 at column 1, row 1.5, level 4 and tile 02 at column 1, row 1.5, level 4 "
            "overlap" },
        // The count names both numbers whichever way it misses the lines.
        { "fewer tiles promised than set", ShortText(2, 144),
            "\"NumTiles\" is 2, but the file sets 144 tiles: line 4 sets tile 02, beyond that count" },
        { "a count past 16 bits", ShortText(65538, 2),
            "\"NumTiles\" is 65538, but the file sets 2 tiles, and a layout holds at most 576" },
        { "a negative count", ShortText(-2, 2), "\"NumTiles\" is -2, but the file sets 2 tiles" },
        { "as many tiles set, one beyond the count", "NumTiles=2\n00=00000000\n02=00020000\n",
            "\"NumTiles\" is 2, but line 3 sets tile 02, beyond that count" },
        { "a count that is no number", "NumTiles=many\n00=00000000\n", "\"many\", which is no number" },
        { "too many tiles", "NumTiles=600\n00=00000000\n", "600" },
        { "no usable line", "just some words\r\nand more\r\n", "NumTiles" },
        { "only comments", ";NumTiles=4\n", "NumTiles" },
        { "no tiles", "NumTiles=0\n", "no tiles" },
        { "a column beyond the area", "NumTiles=2\n00=00000000\n\n01=FFFF0000\n",
            "Line 4: tile 01 at column 32767.5" },
        { "a level beyond the area", "NumTiles=1\n00=000000FF\n", "level 255" },
        { "a row beyond the area", "NumTiles=1\n00=00001800\n", "row 12" },
        // What a hand-made file gets wrong is named by its line, never read as something else.
        { "a count in hexadecimal", "NumTiles=0x2\n00=00000000\n01=00020000\n",
            "Line 1: \"NumTiles\" is \"0x2\", which is no number of tiles in decimal digits" },
        { "a count with a word after it", "NumTiles = 2 tiles\n00=00000000\n01=00020000\n",
            "Line 1: \"NumTiles\" is \"2 tiles\"" },
        { "a second count", "NumTiles=2\n00=00000000\nNumTiles=1\n01=00020000\n",
            "Line 3 sets \"NumTiles\" again; line 1 already set it." },
        { "a tile set twice", "NumTiles=2\n00=00000000\n01=00020000\n\n00 = 00040000\n",
            "Line 5 sets tile 00 again; line 2 already set it." },
        { "a place that is no hexadecimal number", "NumTiles=2\n00=00000000\n01=0x00020000\n",
            "Line 3 sets tile 01 to \"0x00020000\", which is no hexadecimal number." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const clLayoutImport layout = KeyValue(c.text);
        EXPECT_FALSE(layout.ok);
        // A refusal alone would not do, as many of these texts could be refused for another cause;
        // the piece of text ties each case to its own rule.
        EXPECT_NE(layout.reason.find(c.reasonHolds), std::string::npos) << layout.reason;
    }
}

TEST(LayoutImportChainTest, TriesTheExtensionFirstThenEveryReader)
{
    const std::string kyodai = Fixture("garden_crlf.lay");
    const std::string keyValue = Fixture("garden_lf.txt");
    const auto import = [](const std::string& text, const char* path) {
        return ImportLayoutData(reinterpret_cast<const u8*>(text.data()), text.size(), path);
    };
    // A Kyodai text under another name falls through the key=value reader.
    const clLayoutImport fromTxt = import(kyodai, "/tmp/garden.txt");
    ASSERT_TRUE(fromTxt.ok) << fromTxt.reason;
    EXPECT_EQ(fromTxt.title, "Garden");
    // A key=value text named ".lay" still reads.
    EXPECT_TRUE(import(keyValue, "/tmp/garden.LAY").ok);

    const std::vector<u8> file
        = EncodeLayoutFile("Pond", 0, BuildLayoutRecords({ { 0, 0, 0 }, { 1, 0, 0 }, { 0.5, 0, 1 } }));
    // Built from the iterator range, the string keeps the file's zero bytes; built from a plain
    // char pointer it would end at the first one.
    const std::string bytes(file.begin(), file.end());
    const clLayoutImport layout = import(bytes, "pond.bin");
    ASSERT_TRUE(layout.ok) << layout.reason;
    EXPECT_EQ(layout.title, "Pond");
    EXPECT_EQ(layout.positions.size(), 3u);

    // All fail: the reason is the extension's reader's.
    const clLayoutImport bad = import("Kyodai\nGarden\n0002", "bad.lay");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.reason.find("Kyodai grid"), std::string::npos) << bad.reason;
}

// Whatever its form, an import or an open of a layout with two tiles that overlap is refused, as
// the editor never places such a pair by hand; tiles that only touch, or stand a level apart, are
// taken.
TEST(LayoutImportChainTest, OverlappingTilesAreRefusedInEveryForm)
{
    // The second tile is set against the one at column 2, row 0. A pair overlaps when it shares a
    // level and both distances are below one tile: 0.25 and 0.75 do, while a column distance of
    // exactly 1 only touches. The other two tiles are too far off to matter.
    const struct {
        const char* name;
        clLayoutPosition second;
        bool taken;
    } cases[] = {
        { "on one spot", { 2, 0, 0 }, false },
        { "half a tile aside", { 2.5, 0, 0 }, false },
        { "a quarter aside and down", { 2.25, 0.75, 0 }, false },
        { "just touching", { 3, 0.5, 0 }, true },
        { "a level up, half aside", { 2.5, 0, 1 }, true },
    };
    const auto import = [](const std::string& data, const char* path) {
        return ImportLayoutData(reinterpret_cast<const u8*>(data.data()), data.size(), path);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key=value form has half units only.
        const std::vector<clLayoutPosition> tiles = { { 0, 0, 0 }, { 2, 0, 0 }, c.second, { 5, 0, 0 } };
        const std::vector<u8> file = EncodeLayoutFile("Piled", 0, BuildLayoutRecords(tiles));
        const std::string bytes(file.begin(), file.end());
        // The same bytes take three ways: straight to the editor's reader, through the chain by
        // extension, and through the chain under a name that points to no reader. The overlap rule
        // has to hold in each.
        EXPECT_EQ(ParseEditorLayoutFile(file.data(), file.size()).ok, c.taken);
        EXPECT_EQ(import(bytes, "piled.layout").ok, c.taken);
        EXPECT_EQ(import(bytes, "piled.bin").ok, c.taken) << "found by trying every reader";
        std::string text = "NumTiles=4\r\n";
        for (size_t i = 0; i < tiles.size(); ++i) {
            char line[32];
            // Column and row are doubled into half tiles, so a third tile at column 2.5 on level 1
            // becomes "02=00050001". The casts match the format, because a double passed to %X is
            // undefined.
            std::snprintf(line, sizeof line, "%02zX=%04X%02X%02X\r\n", i, unsigned(tiles[i].column * 2),
                unsigned(tiles[i].row * 2), unsigned(tiles[i].level));
            text += line;
        }
        // Column 2.25 doubles to 4.5, which the cast above cuts to 4, a different place. Such a
        // case is left out here, as its text no longer describes the same tiles.
        if (std::fmod(c.second.column * 2, 1) == 0 && std::fmod(c.second.row * 2, 1) == 0) {
            EXPECT_EQ(import(text, "p.lay").ok, c.taken) << text;
        }
    }
    const std::vector<u8> file
        = EncodeLayoutFile("Piled", 0, BuildLayoutRecords({ { 0, 0, 0 }, { 2, 0, 0 }, { 2.5, 0, 0 } }));
    // Tiles of a ".layout" file have no key or line to be named by, so the reason counts them from
    // zero in record order: the pair is tiles 1 and 2.
    const clLayoutImport opened = ParseEditorLayoutFile(file.data(), file.size());
    EXPECT_NE(
        opened.reason.find("Tile 1 at column 2, row 0, level 0 and tile 2 at column 2.5, row 0, level 0 "
                           "overlap; each tile needs a place of its own."),
        std::string::npos)
        << opened.reason;
}

// A ".layout" file is taken whole: its header's count and its records agree.
TEST(LayoutImportChainTest, ALayoutFileWhoseCountMissesItsRecordsIsRefused)
{
    std::vector<clLayoutPosition> tiles;
    for (int i = 0; i < 144; ++i)
        tiles.push_back({ double(i % 18), double(i / 18), 0 });
    std::vector<u8> file = EncodeLayoutFile("Cut", 0, BuildLayoutRecords(tiles));
    // The untouched file must read first; only then can the refusals below be put down to the
    // bytes changed. Its tiles fill 18 columns and 8 rows and merely touch.
    ASSERT_TRUE(ParseEditorLayoutFile(file.data(), file.size()).ok);
    // The header's count is a 16-bit number, low byte first, at bytes 68 and 69. The records stay
    // as they are, so the header now says 2 above 144 records.
    file[68] = 2;
    file[69] = 0;
    const clLayoutImport two = ParseEditorLayoutFile(file.data(), file.size());
    EXPECT_FALSE(two.ok);
    EXPECT_NE(
        two.reason.find("The header counts 2 tiles, but the file holds 144 records."), std::string::npos)
        << two.reason;
    // The count is right again, since 144 fits the low byte and the high one is still zero. Now
    // the records are short: 144 records of 96 bytes are 13824, and 40 fewer leave 13784, which is
    // no whole number of records.
    file[68] = 144;
    file.resize(file.size() - 40);
    const clLayoutImport ragged = ParseEditorLayoutFile(file.data(), file.size());
    EXPECT_FALSE(ragged.ok);
    EXPECT_NE(
        ragged.reason.find("counts 144 tiles, but the file holds 13784 bytes of records"), std::string::npos)
        << ragged.reason;
}

TEST(LayoutImportChainTest, ALayoutFileOutsideTheAreaNamesItsTile)
{
    // Encoding does not check places, so a tile outside the area can be written, and the refusal
    // has to come from the reader.
    const std::vector<u8> file
        = EncodeLayoutFile("Far", 0, BuildLayoutRecords({ { 0, 0, 0 }, { 30, 0, 0 } }));
    const clLayoutImport layout = ParseEditorLayoutFile(file.data(), file.size());
    EXPECT_FALSE(layout.ok);
    EXPECT_NE(layout.reason.find("Tile 1 at column 30"), std::string::npos) << layout.reason;
}

} // namespace
