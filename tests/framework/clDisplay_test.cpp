/*
 * Tests a display object through a fixture that stands in for its surroundings: hooks return
 * settings, tile chunks and window sizes from plain members, and record loads, background changes
 * and refreshes in others. A typical test sets those members, calls Start so that the display
 * initializes from them, then changes a size or setting and compares the display's answers with
 * the recorded calls. The fake loader publishes its result in the shared tile metrics and blank
 * image, from which layout and overlays are then derived. Window sizes have to be in place before
 * the call that reads them, because the hooks report whatever the members hold at that moment.
 */
#include "core/ImageTestSupport.h"
#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "library/core/clFolder.h"
#include "platform/Animation.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

using tilvora::test::ArgbAt;

namespace {

// One request to the fake tile loader. The index is the position of the chunk in the catalogue
// list, width and height are the size asked for, and exact is false when the chunk has to be
// rescaled to reach that size.
struct LoadCall {
    std::string file;
    u32 index;
    u32 width;
    u32 height;
    bool exact;
};

// A display over a fake play window, catalogue and tile loader whose sizes each test sets.
class DisplayTest : public ::testing::Test {
protected:
    // Every hook captures this and works on the members, so a test can change a member at any time
    // and the next hook call sees it.
    DisplayTest()
    {
        clDisplayHooks hooks;
        hooks.settings = [this] { return settings; };
        hooks.setTilesFile = [this](const char* file) { tilesFileSet.push_back(file); };
        // Writes the change back into the settings that the display reads, so a fallback
        // background is visible both in the settings and in the counter.
        hooks.setBackground = [this](bool current, i64 kind, u32 colour) {
            (current ? settings.currentKind : settings.savedKind) = kind;
            (current ? settings.currentColor : settings.savedColor) = colour;
            ++backgroundChanges;
        };
        hooks.setVirtualPlayField = [this](bool on) { settings.virtualPlayField = on; };
        // The list is filled in even when hasEntry is false; the return value alone says whether
        // there is an entry.
        hooks.currentEntry = [this](std::vector<clTileChunkSize>* out) {
            *out = chunks;
            return hasEntry;
        };
        // The request is recorded before a failure is simulated, so failed attempts count in loads
        // too. A failing call leaves the previous metrics and blank untouched.
        hooks.loadTiles = [this](const char* file, u32 index, u32 w, u32 h, bool exact) {
            loads.push_back({ file, index, w, h, exact });
            if (failLoads > 0) {
                --failLoads;
                return false;
            }
            // The edges come from the fixture's edge member, not from the chunk that index points
            // at. Choosing a size therefore works with the chunk edges, while layout after a load
            // works with edge.
            loaded = { i32(w), i32(h), edge, edge, &blank };
            // The blank covers the face plus its edge: a 72 x 96 tile with edge 6 gives an image
            // of 78 x 102.
            blank.CreateImage(i32(w) + edge, i32(h) + edge);
            // Opaque white over the whole image makes each of its pixels part of the tile's
            // silhouette, so the overlay tests can sample points such as (1, 1) or (3, 3).
            blank.Fill(0xFFFFFFFF);
            return true;
        };
        hooks.loadedTiles = [this] { return loaded; };
        hooks.windowContentSize = [this](i32* w, i32* h) {
            *w = windowWidth;
            *h = windowHeight;
            return true;
        };
        // Reports the same size as the window hook, but can fail: hasWindow set to false simulates
        // the absence of a play window while the numbers are still written.
        hooks.scrollContentSize = [this](i32* w, i32* h) {
            *w = windowWidth;
            *h = windowHeight;
            return hasWindow;
        };
        hooks.refreshGame = [this] { ++refreshes; };
        // A saved width of 0, the default here, means that no window frame was saved.
        hooks.savedWindowSize = [this](i32* w, i32* h) {
            *w = savedWidth;
            *h = savedHeight;
            return savedWidth > 0;
        };
        hooks.setMinimumWindowSize = [this](i32 w, i32 h) { minimumSize = clSize(w, h); };
        hooks.updateScrollBars = [this] { ++scrollBarUpdates; };
        display.SetHooks(hooks);
        settings.virtualPlayField = false;
    }

    // Sets the window size first, since Initialize takes its starting size through the hooks.
    // Settings that should affect start-up must be changed before this call.
    void Start(i32 w, i32 h)
    {
        windowWidth = w;
        windowHeight = h;
        display.Initialize();
    }

    clDisplaySettings settings;
    // Each entry is the face width and height followed by the two edges. The default list runs
    // from large to small; tests that depend on order or on missing sizes replace it.
    std::vector<clTileChunkSize> chunks = { { 72, 96, 6, 6 }, { 54, 72, 5, 5 }, { 36, 48, 3, 3 } };
    bool hasEntry = true;
    bool hasWindow = true;
    i32 edge = 6;
    // Number of coming loads that fail; each failure counts it down, so 1 means that the first
    // attempt fails and the next succeeds.
    int failLoads = 0;
    std::vector<LoadCall> loads;
    std::vector<std::string> tilesFileSet;
    // Holds a pointer to blank after a load, so blank must live as long as these metrics are in
    // use.
    clTileMetrics loaded;
    clImage blank;
    i32 windowWidth = 0;
    i32 windowHeight = 0;
    int backgroundChanges = 0;
    int refreshes = 0;
    i32 savedWidth = 0;
    i32 savedHeight = 0;
    clSize minimumSize;
    int scrollBarUpdates = 0;
    platform::ManualClockScope clock;
    // Declared last so that it is destroyed first, while the members its hooks refer to still
    // exist.
    clDisplay display;
};

} // namespace

// Runs the size choice over a table of limits and window sizes. Equal minimum and maximum in both
// directions fix the size even when the board cannot fit: at 60 x 80 the board is over 900 pixels
// wide in a window of 300. When no candidate fits, or there is no window, the answer is 27 x 36.
TEST_F(DisplayTest, AutomaticTileSizeFollowsLimitsAndTheWindow)
{
    struct Case {
        u32 minW, maxW, minH, maxH;
        i32 contentW, contentH;
        bool window;
        u32 w, h;
    };
    // Board 15 x 8 x 5 with the edges of the chunks a size loads from: 72 x 96 (edge 6) needs
    // more than 1110 x 798 pixels, 54 x 72 (edge 5) more than 835 x 601, 45 x 60 (rescaled from
    // the largest, edge 6) more than 705 x 510.
    const std::vector<Case> cases = {
        { 0, 0, 0, 0, 1200, 900, true, 72, 96 },
        { 0, 0, 0, 0, 1110, 900, true, 54, 72 }, // strictly greater is needed
        { 0, 0, 0, 0, 836, 602, true, 54, 72 },
        { 0, 0, 0, 0, 800, 600, true, 45, 60 },
        { 0, 0, 0, 0, 100, 100, true, 27, 36 },
        { 0, 0, 0, 0, 1200, 900, false, 27, 36 },
        { 60, 60, 80, 80, 300, 300, true, 60, 80 }, // any size, not only those of the list
        { 54, 54, 36, 96, 1200, 900, true, 72, 96 }, // maximum width not above the minimum
        { 36, 54, 48, 72, 1200, 900, true, 54, 72 },
        { 0, 45, 0, 0, 1200, 900, true, 45, 60 },
    };
    Start(640, 480);
    display.SetBoardSize(15, 8, 5, 0);
    for (const Case& c : cases) {
        settings.minTileWidth = c.minW;
        settings.maxTileWidth = c.maxW;
        settings.minTileHeight = c.minH;
        settings.maxTileHeight = c.maxH;
        windowWidth = c.contentW;
        windowHeight = c.contentH;
        hasWindow = c.window;
        // Reset for each case, so that no case starts from the answer of the one before.
        u32 w = 72, h = 96;
        display.ChooseTileSize(&w, &h);
        EXPECT_EQ(w, c.w) << c.contentW << " limits " << c.minW << "-" << c.maxW;
        EXPECT_EQ(h, c.h) << c.contentW << " limits " << c.minH << "-" << c.maxH;
    }
}

// A set whose edges are wider than a ninth of the face: FreeCell's 18 x 11 x 12 board on a view
// of 1600 x 894 would lose the half of its last row at 54 x 72 (edge 10, 912 pixels high).
TEST_F(DisplayTest, TheEdgeOfTheChunkASizeLoadsFromDecidesTheFit)
{
    chunks = { { 72, 96, 12, 12 }, { 54, 72, 10, 10 }, { 45, 60, 8, 8 }, { 36, 48, 6, 6 }, { 27, 36, 5, 5 } };
    Start(1600, 894);
    display.SetBoardSize(18, 11, 12, 0);
    u32 w = 72, h = 96;
    display.ChooseTileSize(&w, &h);
    EXPECT_EQ(w, 45u);
    EXPECT_EQ(h, 60u);
    // At 54 x 72 the board needs 11 x 72 + 12 x 10 = 912 pixels of height, and the comparison is
    // strict, so 913 is the first height that accepts it. 72 x 96 still needs 11 x 96 + 12 x 12 =
    // 1200.
    windowHeight = 913;
    w = 72, h = 96;
    display.ChooseTileSize(&w, &h);
    EXPECT_EQ(w, 54u);
    EXPECT_EQ(h, 72u);
}

// Covers the three ways to a chunk: an exact match, a rescale of the largest, and an index set by
// hand.
TEST_F(DisplayTest, TileChunkIsTheExactSizeOrTheLargestRescaled)
{
    Start(1200, 900);
    display.SetBoardSize(15, 8, 5, 0);
    // Starts at an index outside the list, so that the 0 expected below can only have been written
    // by the call.
    u32 index = 9, w = 0, h = 0;
    EXPECT_TRUE(display.ChooseTileChunk(&index, &w, &h));
    EXPECT_EQ(index, 0u);

    settings.minTileWidth = settings.maxTileWidth = 60;
    settings.minTileHeight = settings.maxTileHeight = 80;
    // The largest chunk now sits in the middle, which shows that it is found by size and not by
    // position.
    chunks = { { 36, 48, 3, 3 }, { 72, 96, 6, 6 }, { 54, 72, 5, 5 } };
    EXPECT_FALSE(display.ChooseTileChunk(&index, &w, &h));
    EXPECT_EQ(index, 1u) << "the largest chunk is rescaled";
    EXPECT_EQ(w, 60u);
    display.ResetTileSize();
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().index, 1u);
    EXPECT_EQ(loads.back().width, 60u);
    EXPECT_FALSE(loads.back().exact);

    // The walk stops at the empty second entry and never sees 72 x 96, so 36 x 48 at index 0 is
    // the largest it knows.
    chunks = { { 36, 48, 3, 3 }, { 0, 0, 0, 0 }, { 72, 96, 6, 6 } };
    EXPECT_FALSE(display.ChooseTileChunk(&index, &w, &h)) << "a chunk without a size ends the walk";
    EXPECT_EQ(index, 0u);

    // Index mode takes the entry directly: 2 is reached although an empty entry lies before it.
    display.SetTileIndex(2);
    EXPECT_TRUE(display.ChooseTileChunk(&index, &w, &h));
    EXPECT_EQ(index, 2u);
    display.SetTileIndex(7);
    u32 tw = 72, th = 96;
    display.ChooseTileSize(&tw, &th);
    EXPECT_FALSE(display.InIndexMode()) << "an index out of range leaves index mode";
}

TEST_F(DisplayTest, FieldSizeHasAFloorAndHonoursTheVirtualField)
{
    // A window of 100 x 100 lies below the floor in both directions, so the field becomes 320 x
    // 200.
    Start(100, 100);
    u32 w = 0, h = 0;
    display.GetFieldSize(&w, &h);
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 200u);

    settings.forceVirtual = true;
    display.SetBoardSize(4, 4, 1, 0);
    struct Case {
        u32 viewW, viewH, fieldW, fieldH;
    };
    // With the virtual field forced, a view larger than 720 x 540 keeps its own size, while 600 x
    // 400 is raised to that minimum. The layer has to follow the field in both cases.
    for (const Case& c : { Case { 1000, 700, 1000, 700 }, Case { 600, 400, 720, 540 } }) {
        display.Resize(c.viewW, c.viewH);
        display.GetFieldSize(&w, &h);
        EXPECT_EQ(w, c.fieldW);
        EXPECT_EQ(h, c.fieldH);
        EXPECT_EQ(display.LayerSize(), clSize(i32(c.fieldW), i32(c.fieldH)));
    }
}

TEST_F(DisplayTest, BoardThatFitsNoCandidateGrowsTheFieldAndShowsScrollBars)
{
    // Starts at another size than the one set next, so that UpdateSize finds a real change to act
    // on.
    Start(700, 450);
    windowWidth = 800;
    windowHeight = 500;
    // Even at 27 x 36 this board needs 30 x 27 + 5 x 6 = 840 by 20 x 36 + 5 x 6 = 750 pixels, more
    // than the 800 x 500 window, so the field has to outgrow the view.
    display.SetBoardSize(30, 20, 5, 0);
    display.UpdateSize();
    EXPECT_EQ(loaded.width, 27);
    EXPECT_EQ(loaded.height, 36);
    EXPECT_EQ(display.LayerSize(), clSize(30 * 27 + 5 * edge, 20 * 36 + 5 * edge));
    EXPECT_TRUE(settings.virtualPlayField);
    EXPECT_EQ(scrollBarUpdates, 1);
    EXPECT_EQ(refreshes, 1);

    EXPECT_FALSE(display.Resize(800, 500)) << "the same size changes nothing";
    display.UpdateSize();
    EXPECT_EQ(refreshes, 1);

    const clSize before = display.LayerSize();
    // A board without columns is ignored: both the layer size and the earlier 30 columns stay.
    display.SetBoardSize(0, 20, 5, 0);
    EXPECT_EQ(display.LayerSize(), before);
    EXPECT_EQ(display.Columns(), 30u);
}

// Width and height are compared separately: 1200 comes from the saved frame and 500 from the
// window. A negative window width simply loses the comparison.
TEST_F(DisplayTest, StartUpTakesTheLargerOfWindowAndSavedFrame)
{
    savedWidth = 1200;
    savedHeight = 300;
    Start(-5, 500);
    EXPECT_EQ(display.ViewWidth(), 1200u);
    EXPECT_EQ(display.ViewHeight(), 500u);
    EXPECT_EQ(minimumSize, clSize(688, 432));
    EXPECT_EQ(display.Canvas()->width, 1200);
}

TEST_F(DisplayTest, FieldSizesSaturateAtSixteenBits)
{
    Start(800, 600);
    EXPECT_FALSE(display.SetFieldSize(0, 10));
    // Both values exceed 32767, the largest signed 16-bit number, and are cut to it instead of
    // wrapping round. A zero dimension, by contrast, is refused.
    EXPECT_TRUE(display.SetFieldSize(40000, 70000));
    EXPECT_EQ(display.LayerSize(), clSize(32767, 32767));
    EXPECT_EQ(display.RootLayer()->Bounds().width(), 32767);
}

TEST_F(DisplayTest, BoardToPixelFormulas)
{
    edge = 4;
    Start(800, 600);
    // The explicit size fixes the tile at 40 x 50, so the positions below do not depend on which
    // candidate would fit the window.
    display.SetExplicitTileSize(40, 50);
    display.SetBoardSize(10, 8, 3, 0);
    display.SetFieldSize(800, 600);
    ASSERT_EQ(loaded.width, 40);
    // Board 10 x 40 + 3 x 4 = 412 wide, 8 x 50 + 3 x 4 = 412 high.
    struct Case {
        double column, row, level;
        i32 x, y;
    };
    // The board's corner is at (800 - 412) / 2 = 194 and (600 - 412) / 2 = 94. Each level below
    // the top one, level 2, moves a tile by one edge of 4 to the right and down: level 0 starts at
    // 194 + 8 = 202, and column 2.5 on level 1 is at 194 + 100 + 4 = 298.
    for (const Case& c :
        { Case { 0, 0, 0, 202, 102 }, Case { 2.5, 1.5, 1, 298, 173 }, Case { 9, 7, 2, 554, 444 } }) {
        EXPECT_EQ(display.TileX(c.column, c.level), c.x) << c.column;
        EXPECT_EQ(display.TileY(c.row, c.level), c.y) << c.row;
    }
    // The inverse is measured from the bottom level's origin: 20 pixels past 202 is half a tile of
    // 40, and 125 pixels past 102 is two and a half tiles of 50.
    EXPECT_DOUBLE_EQ(display.ColumnAt(202 + 20), 0.5);
    EXPECT_DOUBLE_EQ(display.RowAt(102 + 125), 2.5);

    // A board wider than the field stays centred: the halving of -12 rounds towards zero.
    display.SetFieldSize(400, 600);
    // The corner is (400 - 412) / 2 = -6, and the bottom level adds two edges of 4.
    EXPECT_EQ(display.TileX(0, 0), -6 + 8);
}

TEST_F(DisplayTest, FailingLoadFallsBackToTheStandardSet)
{
    settings.tiles = "broken.tiles";
    failLoads = 1;
    Start(800, 600);
    // One failed attempt with the configured file and one successful attempt after the display has
    // switched the file through the setTilesFile hook.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(tilesFileSet, std::vector<std::string> { "vozk.tiles" });
    EXPECT_GT(loaded.width, 0);

    // Without a catalogue entry there are no chunks to choose from, and loading reports failure.
    hasEntry = false;
    EXPECT_FALSE(display.LoadTileSet());
}

// A resize reads the set again only when the size it is chosen at (or its file) changes; a reload
// asked for reads it whatever the size. The background is painted at each new size, in the
// canvas's block while the block holds it.
TEST_F(DisplayTest, ResizeKeepsTheLoadedSetAndTheCanvasBlockWhileTheyFit)
{
    const auto SizeWindow = [this](i32 w, i32 h) {
        windowWidth = w;
        windowHeight = h;
        display.UpdateSize();
    };
    Start(1600, 1000);
    display.SetBoardSize(15, 8, 5, 0);
    display.ReloadTiles();
    ASSERT_EQ(loaded.width, 72);
    // Loads are counted relative to this point, because start-up and the board size may already
    // have caused some.
    const size_t before = loads.size();
    // Kept to check that a smaller canvas reuses the same memory; a pointer comparison is enough
    // since the pixels are not read through it.
    const u8* block = display.Canvas()->pixels;

    SizeWindow(1500, 900);
    EXPECT_EQ(loads.size(), before) << "72 x 96 still fits";
    EXPECT_EQ(display.Canvas()->pixels, block);
    EXPECT_EQ(display.Canvas()->width, 1500);
    EXPECT_EQ(display.Canvas()->height, 900);
    EXPECT_EQ(ArgbAt(*display.Canvas(), 1499, 0), 0xFF00FF00u) << "the gradient painted at the new size";
    EXPECT_EQ(ArgbAt(*display.Canvas(), 0, 899), 0xFF000000u);
    EXPECT_EQ(display.LayerSize(), clSize(1500, 900));

    display.SetHighlightColor(2, 0x0000FF, 128);
    // The same pointer is used after later reloads, so the display must refill this image in place
    // rather than replace it.
    const clImage* highlight = display.HighlightImage(2);
    EXPECT_EQ(highlight->width, 72 + edge);
    // 54 x 72 needs more than 835 x 601 pixels, so the choice drops to 45 x 60, which the chunk
    // list does not contain.
    SizeWindow(800, 600);
    ASSERT_EQ(loads.size(), before + 1) << "45 x 60 is rescaled from the largest chunk";
    EXPECT_EQ(loads.back().width, 45u);
    EXPECT_EQ(loaded.width, 45);
    // The overlays are made again from the new blank, in their colours.
    EXPECT_EQ(highlight->width, 45 + edge);
    EXPECT_EQ(display.ShadeImage(7)->width, 45 + edge);
    // Pixels are stored as alpha, red, green, blue: byte 0 carries the strength 128 and byte 3 the
    // full blue of 0x0000FF.
    EXPECT_EQ(highlight->PixelAt(1, 1)[0], 128);
    EXPECT_EQ(highlight->PixelAt(1, 1)[3], 0xFF);
    display.SetHighlightColor(2, 0xFF0000, 64);
    EXPECT_EQ(highlight->PixelAt(1, 1)[0], 64);
    EXPECT_EQ(highlight->PixelAt(1, 1)[1], 0xFF);
    EXPECT_EQ(highlight->PixelAt(1, 1)[3], 0);

    settings.tiles = "other.tiles";
    // The small change in width still chooses 45 x 60, so the new file name is the only reason
    // left to load.
    SizeWindow(810, 600);
    ASSERT_EQ(loads.size(), before + 2) << "another file";
    EXPECT_EQ(loads.back().file, "other.tiles");

    display.ReloadTiles();
    EXPECT_EQ(loads.size(), before + 3) << "a reload asked for reads the file";

    // Larger than the first canvas of 1600 x 1000 in both directions, so the old block cannot hold
    // it. The image handed to the screen has to take the new size as well.
    SizeWindow(1700, 1100);
    EXPECT_NE(display.Canvas(), nullptr);
    EXPECT_EQ(display.Canvas()->width, 1700);
    EXPECT_EQ(ArgbAt(*display.Canvas(), 1699, 0), 0xFF00FF00u);
    const QImage* shown = display.Canvas()->GetCGImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), QSize(1700, 1100));
    EXPECT_FALSE(shown->hasAlphaChannel());
}

TEST_F(DisplayTest, OverlaysAreBlankSilhouettesInTheirColours)
{
    Start(800, 600);
    ASSERT_NE(display.ShadeImage(0)->pixels, nullptr);
    EXPECT_EQ(display.ShadeImage(0)->PixelAt(3, 3)[0], 0) << "shade 0 is invisible";
    // Shade i has alpha 16 x i, so the strongest, 7, has 112.
    EXPECT_EQ(display.ShadeImage(7)->PixelAt(3, 3)[0], 112);
    // Indexes past the end are answered differently: shades stop at the last one, highlights go
    // back to 0.
    EXPECT_EQ(display.ShadeImage(9), display.ShadeImage(7));
    EXPECT_EQ(display.HighlightImage(9), display.HighlightImage(0));

    display.SetHighlightColor(2, 0x0000FF, 128);
    const u8* p = display.HighlightImage(2)->PixelAt(1, 1);
    EXPECT_EQ(p[0], 128);
    EXPECT_EQ(p[3], 0xFF);
    display.SetHighlightColor(8, 0xFF0000, 255);
    EXPECT_EQ(display.HighlightImage(0)->PixelAt(1, 1)[0], 0) << "index 8 is ignored";
}

// A shade colour change re-tints the shades from the blank tile: however often it runs, shade i
// keeps alpha 16 x i and takes the new colour.
TEST_F(DisplayTest, ShadeUpdatesKeepTheirStrength)
{
    Start(800, 600);
    settings.shadeColor = 0x0000FF;
    // Repeating the call exposes any tint that builds on the previous result, since the alpha
    // would then drift away from 16 x i.
    for (int call = 0; call < 4; ++call) {
        display.UpdateShadeImages();
        for (u32 i : { 1u, 4u, 7u }) {
            const u8* p = display.ShadeImage(i)->PixelAt(3, 3);
            EXPECT_EQ(p[0], 16 * i) << "call " << call << ", shade " << i;
            EXPECT_EQ(p[3], 0xFF) << "call " << call << ", shade " << i;
        }
    }
}

// The standard picture ships in the resources folder: tiled over the field it shows, without the
// green fallback, a calm felt whose edges meet as smoothly as its neighbouring columns do.
TEST_F(DisplayTest, StandardPictureShipsAndTilesWithoutSeams)
{
    clFolder resources;
    ASSERT_TRUE(resources.Initialize(platform::ResourcesFolder().toUtf8().constData()));
    const QImage picture(QStringLiteral("vozk.png"));
    ASSERT_FALSE(picture.isNull());
    const int w = picture.width(), h = picture.height();
    // Colour distance between two pixels: the sum of the absolute differences in red, green and
    // blue.
    const auto step = [&](int x0, int y0, int x1, int y1) {
        const QColor a = picture.pixelColor(x0, y0), b = picture.pixelColor(x1, y1);
        return std::abs(a.green() - b.green()) + std::abs(a.red() - b.red()) + std::abs(a.blue() - b.blue());
    };
    // inside sums the steps between the two middle columns and serves as the measure of the
    // picture's normal grain. The other two sum the steps from the last column or row to the
    // first, where copies meet when tiled.
    long inside = 0, acrossX = 0, acrossY = 0;
    for (int i = 0; i < h; ++i) {
        inside += step(w / 2 - 1, i, w / 2, i);
        acrossX += step(w - 1, i, 0, i);
    }
    for (int i = 0; i < w; ++i)
        acrossY += step(i, h - 1, i, 0);
    EXPECT_LT(acrossX, inside * 2) << "the right edge runs on into the left one";
    EXPECT_LT(acrossY, inside * 2) << "the bottom edge runs on into the top one";

    settings.currentKind = 4;
    settings.currentImage = "vozk.png";
    Start(800, 600);
    EXPECT_EQ(backgroundChanges, 0) << "no fallback";
    // Column w + 5 lies in the second copy, so it must show column 5 of the picture. This also
    // proves that the picture is repeated and not stretched.
    const u8* p = display.Canvas()->PixelAt(w + 5, 7);
    const QColor expected = picture.pixelColor(5, 7);
    EXPECT_EQ(p[1], expected.red());
    EXPECT_EQ(p[2], expected.green());
    EXPECT_EQ(p[3], expected.blue());
    EXPECT_GT(p[2], p[1]) << "green felt";
    EXPECT_LT(p[2], 0xC0) << "and a calm one";
}

// Follows the fallback in order: the current picture, the saved one, then plain green. Only the
// last step changes the settings; showing the saved picture leaves them alone.
TEST_F(DisplayTest, BackgroundFallsBackToTheSavedPictureThenToGreen)
{
    QTemporaryDir dir;
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    const QString saved = dir.filePath("saved.png");
    ASSERT_TRUE(red.save(saved));
    settings.currentKind = 4;
    settings.currentImage = dir.filePath("missing.png").toStdString();
    settings.savedImage = saved.toStdString();
    Start(64, 48);
    const u8* p = display.Canvas()->PixelAt(20, 20);
    EXPECT_EQ(p[1], 0xFF);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(backgroundChanges, 0);

    settings.savedImage = dir.filePath("gone.png").toStdString();
    display.Resize(32, 32); // a new canvas, and the saved picture is no longer the one held
    // Fetched again because the resize may have moved the canvas's pixels.
    p = display.Canvas()->PixelAt(5, 5);
    EXPECT_EQ(settings.currentKind, 1);
    EXPECT_EQ(settings.currentColor, 0x00FF00u);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0xFF);

    settings.currentKind = 2;
    settings.currentColor = 0x0000FF;
    // Kind 2 runs from the colour in the top row to black in the bottom row, which is row 31 after
    // the resize to 32 x 32.
    display.PaintBackground();
    EXPECT_EQ(display.Canvas()->PixelAt(0, 0)[3], 0xFF) << "the top row has the colour";
    EXPECT_EQ(display.Canvas()->PixelAt(0, 31)[3], 0) << "the bottom row is black";
}

// The cases build on each other: from (100, 50), a step of (-500, 20) stops at 0 horizontally but
// still moves down to 70. The last one runs into the far limits, 2 pixels short of the field's
// right edge and 1 short of its bottom.
TEST_F(DisplayTest, ScrollingStaysInsideTheField)
{
    Start(800, 600);
    QGraphicsView view;
    view.resize(800, 600);
    display.AttachView(&view);
    display.AttachLayers();
    display.SetFieldSize(2000, 1500);
    view.show();
    // Taken from the shown view and passed to the hooks, so that the fake window agrees with the
    // real viewport whatever frame the platform style draws.
    const i32 contentW = view.viewport()->width(), contentH = view.viewport()->height();
    windowWidth = contentW;
    windowHeight = contentH;
    struct Case {
        i32 dx, dy, x, y;
    };
    for (const Case& c : { Case { 100, 50, 100, 50 }, Case { -500, 20, 0, 70 },
             Case { 5000, 5000, 2000 - 2 - contentW, 1500 - 1 - contentH } }) {
        display.ScrollBy(c.dx, c.dy);
        EXPECT_EQ(view.horizontalScrollBar()->value(), c.x) << c.dx;
        EXPECT_EQ(view.verticalScrollBar()->value(), c.y) << c.dy;
    }
    // The view is local and goes away before the display, which must not keep pointing at it.
    display.AttachView(nullptr);
}

// On a double-density screen a chunk of twice the face size is loaded exactly, and sprites
// show its pictures at the size in points; without such a chunk the set loads as usual.
TEST_F(DisplayTest, DenseScreensLoadTwiceThePixelsWhereTheFileHasThem)
{
    chunks = { { 72, 96, 6, 6 }, { 54, 72, 5, 5 }, { 36, 48, 3, 3 } };
    Start(1200, 900);
    // Fixes the face at 36 x 48 points, for which a ratio of 2 asks for 72 x 96 pixels, the first
    // chunk.
    settings.minTileWidth = settings.maxTileWidth = 36;
    settings.minTileHeight = settings.maxTileHeight = 48;
    display.SetBoardSize(15, 8, 5, 0);
    display.SetPixelRatio(2);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().index, 0u);
    EXPECT_EQ(loads.back().width, 72u);
    EXPECT_TRUE(loads.back().exact);
    EXPECT_EQ(display.PixelRatio(), 2u);
    // The metrics are in points: the loaded width of 72 and the edge of 6 are both halved.
    EXPECT_EQ(display.Tiles().width, 36);
    EXPECT_EQ(display.Tiles().dx, edge / 2);

    clSprite sprite;
    // A picture of 78 x 102 pixels shows as a sprite 39 points wide.
    clImage picture(72 + edge, 96 + edge);
    EXPECT_TRUE(sprite.SetImage(&picture));
    EXPECT_EQ(sprite.width, 36 + edge / 2);
    EXPECT_EQ(sprite.layer->Contents().devicePixelRatio(), 2);

    settings.minTileWidth = settings.maxTileWidth = 54;
    settings.minTileHeight = settings.maxTileHeight = 72;
    display.ResetTileSize();
    EXPECT_EQ(loads.back().width, 54u) << "no chunk of 108 x 144: loaded for a plain screen";
    EXPECT_EQ(display.PixelRatio(), 1u);
    // The sprites' ratio is read without a display object, so it must return to 1 along with the
    // display's own, or later sprites would be shown at half size.
    EXPECT_EQ(SpritePixelRatio(), 1);
}
