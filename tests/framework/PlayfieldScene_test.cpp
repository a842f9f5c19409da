// A scripted play field: the 144 positions of the standard layout with their faces, one tile
// moved, one flipped and one highlighted, rendered offscreen at chosen clock times. With
// TILVORA_SCREENSHOT_DIR set the frames are saved as PNG files; under a real display
// (tests/screenshots/playfield.sh) the same scene also animates in a window on the system clock.
#include "framework/clDisplay.h"
#include "framework/clDisplayTiles.h"
#include "framework/clTilePiece.h"
#include "framework/clTileSetList.h"
#include "framework/clTileView.h"
#include "games/matching/clLayoutFile.h"
#include "platform/Animation.h"
#include "platform/Folders.h"
#include "platform/RunLoop.h"
#include "support/ShippedDisplay.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QGuiApplication>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr i32 kViewWidth = 1000, kViewHeight = 700;

// The display over the shipped tile set, the standard layout's tiles and their view.
class PlayfieldScene {
public:
    // The default settings serve most tests; the drag test passes its own to get a felt behind the
    // board. The layers are attached in the body, once fDisplay has been built.
    explicit PlayfieldScene(clDisplaySettings settings = clDisplaySettings())
        : fDisplay("vozk.tiles", kViewWidth, kViewHeight, std::move(settings))
    {
        gDisplay.AttachLayers();
    }

    // The body runs before the members are destroyed, so the sprites go while the pieces, the view
    // and the display still exist.
    ~PlayfieldScene() { RemoveAllSprites(); }

    // Lays the shipped layout out on the board and can be called again after a change of pixel
    // ratio. False means that the file did not parse or does not hold exactly 144 records, the
    // number the loop below indexes.
    bool Build()
    {
        const QByteArray bytes = tilvora::test::ReadWholeFile("vozk.layout");
        clLayoutHeader header;
        std::vector<clLayoutRecord> records;
        if (!ParseLayoutFile(
                reinterpret_cast<const u8*>(bytes.constData()), u32(bytes.size()), &header, &records)
            || records.size() != fPieces.size())
            return false;
        // The board must reach past the far edge of the outermost tile, hence the position plus
        // one. Positions may be fractions: a last tile at column 13.5 ends at 14.5, which rounds
        // up to 15 columns.
        double columns = 0, rows = 0, levels = 0;
        for (const auto& r : records) {
            columns = std::max(columns, r.where.column + 1);
            rows = std::max(rows, r.where.row + 1);
            levels = std::max(levels, r.where.level + 1);
        }
        gDisplay.SetBoardSize(u32(std::ceil(columns)), u32(std::ceil(rows)), u32(levels), 0);
        fView.ShowBackground();
        for (u32 i = 0; i < fPieces.size(); ++i) {
            clTilePiece& tile = fPieces[i];
            tile.present = true;
            // Faces simply repeat in record order, so the picture is the same on every run; this
            // is no playable deal.
            tile.face = i % kFaceCount;
            tile.column = records[i].where.column;
            tile.row = records[i].where.row;
            tile.layer = records[i].where.level;
            fView.AddTile(tile);
        }
        return true;
    }

    // The last tile is the highest: nothing covers the flip.
    clTilePiece& Moved() { return fPieces[0]; }
    clTilePiece& Flipped() { return fPieces[143]; }
    clTilePiece& Highlighted() { return fPieces[142]; }

    // The flip and the highlight start at once; the move too, since neither advances the clock.
    void Script()
    {
        // The back is put up first, so that the turn has a back to start from and the half-way
        // frame differs from the last one.
        Flipped().faceDown = true;
        fView.ShowBack(Flipped());
        fView.TurnFaceUp(&Flipped());
        gDisplay.SetHighlightColor(1, 0xFFD700, 160);
        Highlighted().highlight = 1;
        fView.RedrawTile(Highlighted());
        // The starting place is noted before column, row and layer change; MoveFromOrigin then
        // runs from there to the new position.
        fView.SetOrigin(&Moved(), false);
        // One and a half columns left of column 0, clear of the layout, so the tile's arrival
        // changes a pixel where no tile lay before.
        Moved().column = -1.5;
        Moved().row = 0;
        Moved().layer = 0;
        fView.MoveFromOrigin(&Moved(), 50, 8); // 0.8 seconds
    }

    QImage Frame() const { return fDisplay.Frame(); }

    clTileView& View() { return fView; }

private:
    // Declared first, so the display is built before the pieces and the view and destroyed after
    // them.
    tilvora::test::ShippedDisplay fDisplay;
    std::array<clTilePiece, 144> fPieces;
    clTileView fView;
};

void Save(const QImage& frame, const char* name)
{
    // Without the variable nothing is written. The result of the save is not checked, so a folder
    // that cannot be written to does not fail a test.
    const QString folder = qEnvironmentVariable("TILVORA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        frame.save(QDir(folder).filePath(QString::fromUtf8(name)));
}

// Centre of a sprite as drawn (the item's scene position plus half its size).
QPoint Centre(const clSprite& sprite)
{
    const QRectF r = sprite.layer->Item()->sceneBoundingRect();
    return r.center().toPoint();
}

} // namespace

TEST(PlayfieldScene, ScriptedFramesAtChosenClockTimes)
{
    // Declared before the scene, so the manual clock is in place when the scene is built and
    // outlives it. Time passes here only through Advance.
    platform::ManualClockScope manual(20);
    PlayfieldScene scene;
    ASSERT_TRUE(scene.Build());
    ASSERT_GT(gDisplay.Tiles().width, 0);
    manual.Clock().Advance(0.01);
    const QImage before = scene.Frame();
    Save(before, "playfield-0-start.png");
    const QPoint origin = Centre(scene.Moved().sprite);

    // Held by value: the redraw in Script() replaces the tile's contents, and this copy keeps the
    // picture without the highlight.
    const QImage litBefore = scene.Highlighted().sprite.layer->Contents();
    scene.Script();
    manual.Clock().Advance(0.05);
    const QImage flipping = scene.Frame();
    Save(flipping, "playfield-1-flip-halfway.png");
    // Accepts widths from 0.5 to 3.5, a thin strip of the tile. It is read from the presentation,
    // which follows the running animation.
    EXPECT_NEAR(scene.Flipped().sprite.layer->Presentation().bounds.width(), 2, 1.5)
        << "the flipped tile is edge-on half-way";

    // Now 0.05 + 0.35 = 0.4 seconds after the start, half of the 0.8 second move. The further
    // second below takes the clock to 1.4, past its end.
    manual.Clock().Advance(0.35);
    const QImage moving = scene.Frame();
    Save(moving, "playfield-2-moving.png");
    const QPoint middle = Centre(scene.Moved().sprite);

    manual.Clock().Advance(1.0);
    const QImage after = scene.Frame();
    Save(after, "playfield-3-end.png");
    const QPoint target = Centre(scene.Moved().sprite);
    EXPECT_FALSE(IsAnyMoveRunning());
    EXPECT_LT(target.x(), middle.x());
    EXPECT_LT(middle.x(), origin.x());
    EXPECT_NE(before.pixel(origin), after.pixel(origin)) << "the moved tile left its place";
    EXPECT_NE(before.pixel(target), after.pixel(target)) << "it arrived left of the board";
    const QImage& lit = scene.Highlighted().sprite.layer->Contents();
    EXPECT_NE(QColor(lit.pixel(lit.width() / 2, 4)), QColor(litBefore.pixel(lit.width() / 2, 4)))
        << "the highlight lies over the face";
    const QPoint flipped = Centre(scene.Flipped().sprite);
    EXPECT_NE(flipping.pixel(flipped), after.pixel(flipped)) << "the back turned to the face";
}

TEST(PlayfieldScene, DenseScreenKeepsTheLayoutWithTwiceThePixels)
{
    platform::ManualClockScope manual(20);
    PlayfieldScene scene;
    // Set before Build(), which lays the tiles out by the size in force.
    gDisplay.SetExplicitTileSize(36, 48); // the shipped set has 72 x 96 pictures too
    ASSERT_TRUE(scene.Build());
    const clTileMetrics points = gDisplay.Tiles();
    const i32 x = gDisplay.TileX(3, 1);
    // The second Build() makes the tiles again at the new ratio. Tile width and TileX must stay as
    // they were, while the contents of a sprite get twice its width in pixels.
    gDisplay.SetPixelRatio(2);
    ASSERT_TRUE(scene.Build());
    EXPECT_EQ(gDisplay.Tiles().width, points.width);
    EXPECT_EQ(gDisplay.TileX(3, 1), x);
    EXPECT_EQ(scene.Moved().sprite.layer->Contents().width(), 2 * scene.Moved().sprite.width);
    const clSize size = gDisplay.LayerSize();
    Save(platform::RenderScene(gDisplay.Scene(), QRectF(0, 0, size.width, size.height), 2),
        "playfield-4-dense.png");
    // gDisplay is shared by the tests, so the ratio and the tile size are put back for those that
    // follow.
    gDisplay.SetPixelRatio(1);
    gDisplay.ResetTileSize();
}

// Two drags of one view over the standard felt, tiled: the second drag's picture shows under the
// pointer as the first one's did.
TEST(PlayfieldScene, EveryDragShowsItsPictureOverTheFelt)
{
    platform::ManualClockScope manual(20);
    clDisplaySettings felt;
    felt.currentKind = 4;
    felt.currentImage = "vozk.png";
    PlayfieldScene scene(felt);
    ASSERT_TRUE(scene.Build());
    const QPoint pointer(kViewWidth / 2, kViewHeight - 60);
    // Taken before the first drag, this frame is the reference for both: the pixel at the pointer,
    // (500, 640), must differ from it each time.
    const QImage empty = scene.Frame();
    for (clTilePiece* tile : { &scene.Highlighted(), &scene.Flipped() }) {
        scene.View().BeginDrag(tile);
        scene.View().DragTo(pointer.x(), pointer.y());
        manual.Clock().Advance(0.2);
        const QImage frame = scene.Frame();
        Save(frame, tile == &scene.Flipped() ? "playfield-5-second-drag.png" : "playfield-5-first-drag.png");
        EXPECT_NE(frame.pixel(pointer), empty.pixel(pointer)) << "the dragged picture is under the pointer";
        scene.View().EndDrag();
        manual.Clock().Advance(0.2);
    }
    const QColor background(empty.pixel(kViewWidth - 5, kViewHeight - 5));
    EXPECT_GT(background.green(), background.red()) << "the felt lies behind the board";
}

TEST(PlayfieldScene, AnimatesSmoothlyInARealWindow)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display: tests/screenshots/playfield.sh runs it under Xvfb";
    // No manual clock here: the animation runs on real time, and RunFor lets the event loop turn.
    PlayfieldScene scene;
    ASSERT_TRUE(scene.Build());
    QGraphicsView view;
    gDisplay.AttachView(&view);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    platform::RunFor(200);

    // How many frames a loaded machine draws is not this test's business (bench/playfield_bench
    // measures the gaps); what every frame shows is.
    const auto x = [&scene] { return scene.Moved().sprite.layer->Item()->pos().x(); };
    const double origin = x();
    scene.Script();
    std::vector<double> positions;
    QElapsedTimer wall;
    wall.start();
    // The ten second limit ends the loop if the move never finishes; the check after it then fails
    // instead of the test hanging.
    while (IsAnyMoveRunning() && wall.elapsed() < 10000) {
        platform::RunFor(16);
        positions.push_back(x());
        // Twenty rounds of 16 ms are about 0.32 seconds, well inside the 0.8 second move. A slow
        // machine may take fewer samples, and then this picture is not saved.
        if (positions.size() == 20)
            Save(view.grab().toImage(), "playfield-window-moving.png");
    }
    Save(view.grab().toImage(), "playfield-window-end.png");
    EXPECT_FALSE(IsAnyMoveRunning());
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(positions.empty());
    const double target = positions.back();
    EXPECT_LT(target, origin) << "the tile went left of the board";
    double previous = origin;
    // Equal neighbours are allowed, as two samples may fall on the same frame: from 300, the run
    // 280, 280, 150, 150 passes, while 280, 290 fails.
    for (const double position : positions) {
        EXPECT_LE(position, previous) << "the tile never steps back";
        EXPECT_GE(position, target) << "nor past its target";
        previous = position;
    }
    // The view is a local that dies at the end of the test, so the display lets go of it first.
    gDisplay.AttachView(nullptr);
}
