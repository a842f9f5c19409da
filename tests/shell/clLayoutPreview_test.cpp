// The drawn layout: where it stands in the 388 x 212 box and where each blank tile goes.
#include "shell/clLayoutPreview.h"
#include "shell/clLayoutShapes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each tile is 10 x 12 with an edge of 2 both ways, which gives the 12 x 14 picture. The expected
// offsets in the layout tests are worked out from these numbers.
clLayoutPreview::Tiles SmallTiles()
{
    QImage blank(12, 14, QImage::Format_ARGB32_Premultiplied);
    // White, so that the paint test can tell a tile from the black picture behind it.
    blank.fill(Qt::white);
    return { 10, 12, 2, 2, blank };
}

// A reader over one made-up shape, or none.
void UseShape(const clLayoutShape* shape)
{
    // The reader ignores the file name, so no layout file is needed. It holds the pointer, not a
    // copy: the shape must outlive every ShowLayout call that reads it.
    SetLayoutShapeReader([shape](const char*, clLayoutShape* out) {
        if (!shape)
            return false;
        *out = *shape;
        return true;
    });
}

// Tiles stand side by side on level 0. The extent is one column wider than the tiles, so Row(3)
// has 4 columns; the centring sums below count that extra column.
clLayoutShape Row(u32 tiles, u32 depth = 1)
{
    clLayoutShape shape;
    shape.columns = tiles + 1;
    shape.rows = 2;
    shape.depth = depth;
    for (u32 i = 0; i < tiles; ++i)
        shape.tiles.push_back({ double(i), 0, 0 });
    return shape;
}

class LayoutPreviewTest : public testing::Test {
protected:
    // The reader outlasts the test body, while the shape it points to is a local of that body. An
    // empty reader drops the pointer before another test runs.
    void TearDown() override { SetLayoutShapeReader({}); }
};

} // namespace

TEST(PreviewBox, TheLimitingSideDecidesScaleAndCentring)
{
    struct Case {
        u32 width;
        u32 height;
        double scale;
        double x;
    };
    // The scale is the smaller of 388 / width and 212 / height. For 100 x 200 that is min(3.88,
    // 1.06) = 1.06, and the drawn width of 106 leaves (388 - 106) / 2 = 141 on the left.
    const Case cases[] = {
        { 100, 200, 1.06, 141 }, // twice as high as wide: centred across
        { 200, 100, 1.94, 0 }, // twice as wide as high: from the left
        { 388, 212, 1.0, 0 },
        { 776, 212, 0.5, 0 },
    };
    for (const Case& c : cases) {
        clPreviewBox box;
        ASSERT_TRUE(FitPreviewBox(c.width, c.height, &box));
        EXPECT_NEAR(box.scale, c.scale, 1e-9) << c.width << "x" << c.height;
        EXPECT_NEAR(box.x, c.x, 1e-9) << c.width << "x" << c.height;
        // Spare height is not shared out: 200 x 100 is drawn 194 high and still starts at the top.
        EXPECT_EQ(box.y, 0);
    }
    clPreviewBox box;
    EXPECT_FALSE(FitPreviewBox(0, 10, &box));
    EXPECT_FALSE(FitPreviewBox(10, 0, &box));
}

TEST_F(LayoutPreviewTest, TilesAreCentredInThePreviewAndOverflowEqually)
{
    auto preview = clLayoutPreview::Initialize(nullptr, SmallTiles());
    ASSERT_NE(preview, nullptr);
    // 21 columns and 12 levels of edge across, 12 rows of tile and edge down.
    EXPECT_EQ(preview->PreviewWidth(), 21u * 10 + 12 * 2);
    EXPECT_EQ(preview->PreviewHeight(), 12u * 14);

    const clLayoutShape small = Row(3);
    UseShape(&small);
    ASSERT_TRUE(preview->ShowLayout("any.layout"));
    ASSERT_EQ(preview->TileFrames().size(), 3u);
    // ox = (234 - (1 * 2 + 4 * 10)) / 2 = 96, oy = (168 - (2 + 24)) / 2 = 71.
    EXPECT_EQ(preview->TileFrames()[0], QRect(96, 71, 12, 14));
    EXPECT_EQ(preview->TileFrames()[2], QRect(116, 71, 12, 14));

    // Wider than the preview: a negative offset, the same overhang on both sides.
    const clLayoutShape wide = Row(40);
    // Forty tiles make 41 columns, an extent of 2 + 410 = 412, so ox = (234 - 412) / 2 = -89. The
    // last tile starts at -89 + 390 = 301 and ends 79 past the right side; the spare column of 10
    // makes up the 89.
    UseShape(&wide);
    ASSERT_TRUE(preview->ShowLayout("wide.layout"));
    const QRect first = preview->TileFrames().front();
    const QRect last = preview->TileFrames().back();
    const int overhangLeft = -first.left();
    const int overhangRight = (last.left() + 10 + 2 * 1) - int(preview->PreviewWidth());
    EXPECT_GT(overhangLeft, 0);
    EXPECT_NEAR(overhangLeft, overhangRight + 10, 1); // the extent holds one column more than the tiles

    // A higher level moves a tile one unit towards the origin.
    clLayoutShape stacked = Row(1, 2);
    stacked.tiles.push_back({ 0, 0, 1 });
    UseShape(&stacked);
    ASSERT_TRUE(preview->ShowLayout("stacked.layout"));
    EXPECT_EQ(preview->TileFrames()[1].topLeft(), preview->TileFrames()[0].topLeft() - QPoint(1, 1));
}

// A readable layout without tiles succeeds and clears the frames, whereas a failed read returns
// false and leaves the earlier ones standing.
TEST_F(LayoutPreviewTest, EmptyUnreadableAndOversizedLayouts)
{
    auto preview = clLayoutPreview::Initialize(nullptr, SmallTiles());
    ASSERT_NE(preview, nullptr);
    const clLayoutShape three = Row(3);
    UseShape(&three);
    ASSERT_TRUE(preview->ShowLayout("three.layout"));

    const clLayoutShape empty;
    UseShape(&empty);
    EXPECT_TRUE(preview->ShowLayout("empty.layout"));
    EXPECT_TRUE(preview->TileFrames().empty());

    // Three frames are put back first, so that the failed reads have something to keep.
    UseShape(&three);
    ASSERT_TRUE(preview->ShowLayout("three.layout"));
    UseShape(nullptr);
    EXPECT_FALSE(preview->ShowLayout("damaged.layout"));
    EXPECT_FALSE(preview->ShowLayout(nullptr));
    EXPECT_EQ(preview->TileFrames().size(), 3u);

    // Too many tiles are no failure: the frames stop at the limit and the layout still shows.
    const clLayoutShape huge = Row(700);
    UseShape(&huge);
    ASSERT_TRUE(preview->ShowLayout("huge.layout"));
    EXPECT_EQ(preview->TileFrames().size(), kMaxPreviewTiles);

    EXPECT_EQ(clLayoutPreview::Initialize(nullptr, { 0, 12, 2, 2, QImage(4, 4, QImage::Format_ARGB32) }), nullptr);
    EXPECT_EQ(clLayoutPreview::Initialize(nullptr, { 10, 12, 2, 2, QImage() }), nullptr);
    // Without tiles of its own the call refuses a null button; given tiles, as at the start of
    // this test, it accepts one.
    EXPECT_EQ(clLayoutPreview::Initialize(static_cast<QAbstractButton*>(nullptr)), nullptr);
}

TEST_F(LayoutPreviewTest, AttachPaintsTheLayoutOverThePictureAndDetachTakesItOff)
{
    // Declared before the preview, so the button is destroyed after it.
    QPushButton button;
    auto preview = clLayoutPreview::Initialize(&button, SmallTiles());
    ASSERT_NE(preview, nullptr);
    QImage picture(388, 212, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    preview->SetPicture(picture);
    const clLayoutShape one = Row(1);
    UseShape(&one);
    ASSERT_TRUE(preview->ShowLayout("one.layout"));
    const QImage drawn = preview->Render();
    EXPECT_EQ(drawn.size(), QSize(388, 212));
    // The layout is scaled by min(388 / 234, 212 / 168), about 1.26, and is some 295 wide, which
    // leaves about 46 on each side. The corner therefore shows the bare picture.
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::black));
    // The tile's middle, scaled into the box.
    const QRect tile = preview->TileFrames()[0];
    // Render's placement is worked out again here. The single tile starts at (106, 71) and its
    // centre is (111, 77), which lands on pixel (187, 97).
    const double scale = std::min(388.0 / preview->PreviewWidth(), 212.0 / preview->PreviewHeight());
    const double x = (388 - scale * preview->PreviewWidth()) / 2 + (tile.center().x() + 0.5) * scale;
    EXPECT_EQ(drawn.pixelColor(int(x), int((tile.center().y() + 0.5) * scale)), QColor(Qt::white));
    preview->Attach();
    EXPECT_TRUE(preview->IsAttached());
    EXPECT_FALSE(button.icon().isNull());
    preview->Detach();
    EXPECT_FALSE(preview->IsAttached());
}
