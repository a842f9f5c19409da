#include "framework/clTileView.h"

#include "framework/clDisplay.h"
#include "framework/clTilePiece.h"
#include "library/core/clImage.h"
#include "platform/Animation.h"
#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Face width, face height and edge. A whole picture adds the edge to both: 44 by 54 upright, 54 by
// 44 rotated.
constexpr i32 kW = 40, kH = 50, kEdge = 4;

// A small tile set of solid pictures: face i has blue i, the blank is white, the back green.
struct FakeTileSet {
    FakeTileSet()
    {
        for (u32 i = 0; i < faces.size(); ++i) {
            faces[i].CreateImage(kW + kEdge, kH + kEdge);
            // The blue value is the face number plus one, so face 3 shows blue 4 and face 5 blue
            // 6. Even face 0 differs from plain black.
            faces[i].Fill(0xFF000000 | (i + 1));
            rotated[i].CreateImage(kH + kEdge, kW + kEdge);
            rotated[i].Fill(0xFF000000 | (i + 1));
        }
        blank.CreateImage(kW + kEdge, kH + kEdge);
        blank.Fill(0xFFFFFFFF);
        back.CreateImage(kW + kEdge, kH + kEdge);
        back.Fill(0xFF00FF00);
        symbol.CreateImage(10, 10);
        symbol.Fill(0xFFFF0000);
    }
    // Gives null for a face past the 42 pictures. The rotated blank and back reuse the upright
    // pictures, so their sizes say nothing about rotation.
    clImage* Picture(clTilePicture kind, u32 face)
    {
        switch (kind) {
        case clTilePicture::Face:
            return face < faces.size() ? &faces[face] : nullptr;
        case clTilePicture::RotatedFace:
            return face < rotated.size() ? &rotated[face] : nullptr;
        case clTilePicture::Blank:
        case clTilePicture::RotatedBlank:
            return &blank;
        case clTilePicture::Back:
        case clTilePicture::RotatedBack:
            return &back;
        }
        return nullptr;
    }
    std::array<clImage, 42> faces;
    std::array<clImage, 42> rotated;
    clImage blank, back, symbol;
};

// The settings hook returns a copy of this on each call, so a test changes a setting by assigning
// here, without installing the hooks again.
clDisplaySettings gViewSettings;

class TileViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Has to exist before the hooks are used: they capture nothing and reach the pictures
        // through this static pointer.
        fTiles = new FakeTileSet;
        clDisplayHooks hooks;
        hooks.settings = [] { return gViewSettings; };
        hooks.currentEntry = [](std::vector<clTileChunkSize>* out) {
            *out = { { kW, kH, kEdge, kEdge } };
            return true;
        };
        hooks.loadTiles = [](const char*, u32, u32, u32, bool) { return true; };
        hooks.loadedTiles = [] { return clTileMetrics { kW, kH, kEdge, kEdge, &fTiles->blank }; };
        hooks.tilePicture = [](clTilePicture kind, u32 face) { return fTiles->Picture(kind, face); };
        // Symbol 0 is the only one there is; any other number gives null, which the marker test
        // uses as a missing symbol.
        hooks.symbolPicture = [](u32 symbol) { return symbol == 0 ? &fTiles->symbol : nullptr; };
        hooks.windowContentSize = [](i32* w, i32* h) {
            *w = 800;
            *h = 600;
            return true;
        };
        gDisplay.SetHooks(hooks);
        gDisplay.Initialize();
        gDisplay.SetExplicitTileSize(kW, kH);
        // Ten columns by eight rows, the range that the tests keep to with i % 10 and i % 8.
        gDisplay.SetBoardSize(10, 8, 1, 0);
        gDisplay.SetFieldSize(800, 600);
    }
    static void TearDownTestSuite()
    {
        delete fTiles;
        fTiles = nullptr;
    }

    TileViewTest()
        : fManual(50)
    {
        gViewSettings = clDisplaySettings();
        EnableAnimation();
        RemoveAllSprites();
        // Delivers whatever earlier work left waiting now, before a test installs a sound counter
        // that such a callback would raise.
        platform::DeliverAnimationCallbacks();
    }
    ~TileViewTest() override
    {
        // The view goes first, while the manual clock and the sprites it may still refer to exist.
        view.reset();
        RemoveAllSprites();
        EnableAnimation();
        // A test's sound function refers to a local counter of that test, so it must not stay
        // installed once the test is over.
        SetAnimatedTileSound(nullptr);
    }

    // Writes the position fields directly instead of calling SetPosition, then lets the view
    // create and place the sprite.
    void Put(clTilePiece& tile, u32 face, double column, double row, double layer = 0)
    {
        tile.present = true;
        tile.face = face;
        tile.column = column;
        tile.row = row;
        tile.layer = layer;
        view->AddTile(tile);
    }

    // The pictures are solid, so one pixel inside the face stands for the whole. Presentation
    // gives what is on show at the clock's present time, so a test may have to advance the clock
    // first.
    static QRgb Shown(const clTilePiece& tile)
    {
        return tile.sprite.layer->Presentation().contents.pixel(5, 5);
    }

    static FakeTileSet* fTiles;
    platform::ManualClockScope fManual;
    std::unique_ptr<clTileView> view = std::make_unique<clTileView>();
};

FakeTileSet* TileViewTest::fTiles = nullptr;

} // namespace

TEST(TileViewMoves, DurationIsFramesTimesDelayInTwoMillisecondSteps)
{
    struct Case {
        u32 frames, delay;
        double seconds;
    };
    // Ten frames with delay 8 take 10 * 8 * 2 ms = 0.16 s. A delay of 1 gives no duration at all
    // rather than 0.02 s, and so does a move of no frames.
    for (const Case& c : { Case { 10, 8, 0.16 }, Case { 5, 8, 0.08 }, Case { 20, 8, 0.32 }, Case { 10, 1, 0 },
             Case { 0, 8, 0 } })
        EXPECT_NEAR(clTileView::MoveSeconds(c.frames, c.delay), c.seconds, 1e-12)
            << c.frames << "x" << c.delay;
}

TEST_F(TileViewTest, ComposedPictureLaysHighlightThenShadeOverTheFace)
{
    // At alpha 255 the highlight hides the face completely, so the expected colour is pure red
    // without the face's blue of 4.
    gDisplay.SetHighlightColor(1, 0xFF0000, 255);
    clTilePiece tile;
    tile.highlight = 1;
    Put(tile, 3, 0, 0);
    EXPECT_EQ(QColor(Shown(tile)), QColor(255, 0, 0));

    tile.highlight = 0;
    // Set by hand, without inverting the picture, to see that RedrawTile resets the mark.
    // InvertTile then starts from a plain picture.
    tile.inverted = true;
    view->RedrawTile(tile);
    EXPECT_FALSE(tile.inverted) << "a redraw clears the selection mark";
    view->InvertTile(&tile);
    fManual.Clock().Advance(1);
    EXPECT_EQ(QColor(Shown(tile)), QColor(255, 255, 255 - 4)) << "the inverse of face 3, no overlays";

    tile.shade = 7;
    view->RedrawTile(tile);
    fManual.Clock().Advance(1);
    // Face 3 has no red of its own, so a red value above 0 can come only from the shade.
    const QColor shaded(Shown(tile));
    EXPECT_GT(shaded.red(), 0) << "the grey shade lies over the face";
    EXPECT_LT(shaded.red(), 128);
}

TEST_F(TileViewTest, AnimationOffShowsAtOnceWithoutSoundButStillPlaces)
{
    int sounds = 0;
    SetAnimatedTileSound([&] { ++sounds; });
    gViewSettings.animation = false;
    clTilePiece tile;
    tile.faceDown = true;
    Put(tile, 5, 1, 1);
    EXPECT_TRUE(tile.sprite.attached);
    EXPECT_EQ(QColor(Shown(tile)), QColor(0, 255, 0));
    view->TurnFaceUp(&tile);
    EXPECT_FALSE(tile.sprite.layer->AnimationForKey("flip"));
    EXPECT_EQ(QColor(Shown(tile)), QColor(0, 0, 6));
    fManual.Clock().Advance(1);
    // The flip's sound arrives through these callbacks. Delivering them before the check makes
    // sure that a count of 0 does not just mean the sound is still waiting.
    platform::DeliverAnimationCallbacks();
    EXPECT_EQ(sounds, 0);
    EXPECT_FALSE(IsAnimationDisabled()) << "the switch lasts for the operation only";

    gViewSettings.animation = true;
    // The tile is face up by now. It needs its mark and its back again before a second flip can be
    // seen.
    tile.faceDown = true;
    view->ShowBack(tile);
    view->TurnFaceUp(&tile);
    EXPECT_TRUE(tile.sprite.layer->AnimationForKey("flip"));
    // The flip has to end on the clock before its callback is due; only then does the delivery
    // count one sound.
    fManual.Clock().Advance(1);
    platform::DeliverAnimationCallbacks();
    EXPECT_EQ(sounds, 1);
}

TEST_F(TileViewTest, MarkerPoolHolds144AndStartsAgainWithTheBackground)
{
    // One marker more than the pool holds: the 145th is dropped and no earlier one makes room for
    // it.
    for (int i = 0; i < 145; ++i)
        view->AddMarker(0, i % 10, i % 8);
    EXPECT_EQ(clTileView::MarkerCount(), 144u);
    view->AddMarker(9, 0, 0);
    EXPECT_EQ(clTileView::MarkerCount(), 144u) << "a missing symbol is ignored";
    view->ShowBackground();
    EXPECT_EQ(clTileView::MarkerCount(), 0u);
    view->AddMarker(0, 0, 0);
    clTilePiece tile;
    Put(tile, 0, 0, 0);
    clSprite* first = FirstSprite();
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->layer->ZPosition(), tile.sprite.layer->ZPosition()) << "markers lie under the tiles";
}

TEST_F(TileViewTest, ListsStopAtTheFirstNullAndRectsFollowPositionAndRotation)
{
    clTilePiece a, b;
    Put(a, 0, 0, 0);
    Put(b, 1, 1, 0);
    clTilePiece* list[] = { &a, nullptr, &b };
    // The count of 3 covers all entries, but the null in the middle ends the walk: a is hidden and
    // b keeps its opacity of 1.
    view->HideTiles(3, list);
    EXPECT_EQ(a.sprite.layer->Opacity(), 0);
    EXPECT_EQ(b.sprite.layer->Opacity(), 1);

    clRect rect;
    // Changes the record alone and leaves the sprite where it is. TileRect works from the record,
    // so the new column and the rotation count at once.
    a.column = -20;
    a.rotated = true;
    ASSERT_TRUE(view->TileRect(a, &rect));
    EXPECT_EQ(rect.left, 0) << "a negative position is cut to 0";
    // Rotation swaps the sides to 50 by 40. The edge is not part of this rectangle, unlike the
    // area HitTest accepts below.
    EXPECT_EQ(rect.right - rect.left, kH);
    EXPECT_EQ(rect.bottom - rect.top, kW);
    a.present = false;
    EXPECT_FALSE(view->TileRect(a, &rect));

    // A rotated tile's whole picture is (h + dy) wide and (w + dx) high.
    const i32 x = gDisplay.TileX(b.column, 0), y = gDisplay.TileY(b.row, 0);
    b.rotated = true;
    // The rotated picture is 50 + 4 = 54 wide, so x + 53 is its last column and x + 54 already
    // misses.
    EXPECT_TRUE(view->HitTest(&b, x + kH + kEdge - 1, y + kW + kEdge - 1));
    EXPECT_FALSE(view->HitTest(&b, x + kH + kEdge, y));
    EXPECT_FALSE(view->HitTest(nullptr, x, y));
}

TEST_F(TileViewTest, StackMovesStartTogetherFromTheShiftedOrigin)
{
    std::array<clTilePiece, 3> stack;
    for (u32 i = 0; i < stack.size(); ++i)
        Put(stack[i], i, 1, 1 + i * 0.5);
    clTilePiece* list[] = { &stack[0], &stack[1], &stack[2] };
    // Must come before the columns change: it records column 1 as the start, while the move reads
    // its target, column 6, from the records later.
    view->SetStackOrigin(3, list);
    for (auto& t : stack)
        t.column = 6;
    view->MoveStackFromOrigin(3, list, 10, 8);
    EXPECT_TRUE(view->IsMovePending());
    for (u32 i = 0; i < stack.size(); ++i) {
        const platform::Animation* move = stack[i].sprite.layer->AnimationForKey("animate");
        ASSERT_NE(move, nullptr);
        // All three begin at the clock's time of 50. With separate start times the stack would
        // come apart on its way.
        EXPECT_DOUBLE_EQ(move->beginTime, 50);
        EXPECT_EQ(std::get<QPointF>(move->values.front()).x(), gDisplay.TileX(1, 0));
    }
    // The clock has moved on to the end of the moves, 50 + 10 * 8 * 2 ms = 50.16, so an animation
    // added next would follow them.
    EXPECT_DOUBLE_EQ(AnimationClock(), 50.16);
}

TEST_F(TileViewTest, DragsBoundTheirListAndANewDragDropsTheOldOne)
{
    // Each tile has its own allocation because list keeps raw pointers, which must stay valid
    // while this vector grows.
    std::vector<std::unique_ptr<clTilePiece>> tiles;
    std::vector<clTilePiece*> list;
    for (int i = 0; i < 200; ++i) {
        tiles.push_back(std::make_unique<clTilePiece>());
        Put(*tiles.back(), u32(i % 42), i % 10, (i / 10) % 8);
        list.push_back(tiles.back().get());
    }
    view->BeginDragStack(u32(list.size()), list.data());
    EXPECT_EQ(view->HiddenCount(), clTileView::kMaxHidden);
    // The picture is built for 144 of the 200 tiles: one face height each plus a single edge at
    // the bottom, 144 * 50 + 4 = 7204.
    EXPECT_EQ(view->DragSprite().height, 144 * kH + kEdge);
    view->DragTo(300, 200);
    EXPECT_DOUBLE_EQ(view->DragSprite().layer->ZPosition(), kDragSpriteZ);

    clTileView other;
    // Just one drag runs at a time across the views, so starting one here also changes the state
    // of the first view.
    other.BeginDrag(list[0]);
    EXPECT_EQ(view->HiddenCount(), 0u) << "the earlier drag was dropped";
    EXPECT_EQ(list[1]->sprite.layer->Opacity(), 1);
    // The pointer holds the tile at the middle of its face: 300 - 40 / 2 = 280.
    EXPECT_EQ(list[1]->sprite.x, 300 - kW / 2) << "its tiles reappear at the drag position";
    EXPECT_EQ(list[0]->sprite.layer->Opacity(), 0);
    other.EndDrag();
    EXPECT_FALSE(clTileView::IsDragRunning());
}

// A tile picture has transparent corners where its edge slants; the picture of a dragged column
// shows the field through them, as a tile dragged alone does.
TEST_F(TileViewTest, TheDragPictureOfAColumnIsTransparentWhereNoTileIs)
{
    clImage slanted;
    slanted.CreateImage(kW + kEdge, kH + kEdge);
    slanted.Fill(0x0000FF);
    // Clears the two corners of the edge, top right and bottom left, each 4 by 4 pixels.
    slanted.SetAlphaRect(0, clFrame(kW, 0, kEdge, kEdge));
    slanted.SetAlphaRect(0, clFrame(0, kH, kEdge, kEdge));
    // The hooks now serve the slanted picture as face 7 until the second swap restores the usual
    // one.
    std::swap(fTiles->faces[7], slanted);
    clTilePiece tiles[2];
    Put(tiles[0], 7, 1, 1);
    Put(tiles[1], 7, 1, 2);
    clTilePiece* list[] = { &tiles[0], &tiles[1] };
    view->BeginDragStack(2, list);
    const clImage* picture = view->DragSprite().CurrentImage();
    // Swapped back before the first ASSERT, since a failed one leaves the test at once and later
    // tests would get the slanted face.
    std::swap(fTiles->faces[7], slanted);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->height, 2 * kH + kEdge);
    // Byte 0 of a pixel is its alpha and byte 3 its blue.
    EXPECT_EQ(picture->PixelAt(kW + 1, 1)[0], 0) << "the top right corner";
    EXPECT_EQ(picture->PixelAt(1, 2 * kH + 1)[0], 0) << "the bottom left corner";
    // The upper tile's clear corner fills rows 50 to 53. The lower tile starts at row 50, so its
    // opaque face must show at row 51.
    EXPECT_EQ(picture->PixelAt(1, kH + 1)[0], 0xFF) << "the lower tile covers the upper one's corner";
    EXPECT_EQ(picture->PixelAt(5, 5)[3], 0xFF) << "the face";
    view->EndDrag();
}

TEST_F(TileViewTest, WaitForMovesGivesUpAfterOneSecondAndEndsTheMoves)
{
    clTilePiece tile;
    Put(tile, 0, 0, 0);
    // The origin is taken while the tile is still in column 0; the new column set next becomes the
    // target.
    view->SetOrigin(&tile, false);
    tile.column = 5;
    view->MoveFromOrigin(&tile, 1500, 1000); // 3 seconds; the manual clock stands still
    QElapsedTimer wall;
    wall.start();
    view->WaitForMoves();
    // Wall time is measured because the manual clock does not move during the wait. The limit of
    // 900 ms allows some timer slack below the full second.
    EXPECT_GE(wall.elapsed(), 900);
    EXPECT_FALSE(IsAnyMoveRunning());
    EXPECT_FALSE(view->IsMovePending());
    // Giving up does not leave the tile half way: it is shown at its target in column 5.
    EXPECT_EQ(tile.sprite.layer->Presentation().position.x(), gDisplay.TileX(5, 0));
}

TEST_F(TileViewTest, FaceDownTileScattersShowingItsBack)
{
    // Not placed with Put, so the tile is absent at first. ScatterTile itself marks it present and
    // shown.
    clTilePiece tile;
    tile.face = 7;
    tile.faceDown = true;
    view->ScatterTile(tile);
    EXPECT_TRUE(tile.present);
    EXPECT_TRUE(tile.shown);
    EXPECT_EQ(QColor(Shown(tile)), QColor(0, 255, 0));
    const platform::Animation* move = tile.sprite.layer->AnimationForKey("animate");
    ASSERT_NE(move, nullptr);
    EXPECT_NEAR(move->duration, 0.2, 1e-12);
    const QPointF to = std::get<QPointF>(move->values.back());
    EXPECT_GE(to.x(), 0);
    // The whole picture must fit in the field's width: the left side stays below 800 - 44 = 756.
    // The target is checked as a range, not as one fixed place.
    EXPECT_LT(to.x(), 800 - (kW + kEdge));
    EXPECT_EQ(tile.sprite.level, 0);
}

// While a game waits for its moves, a deferred close or launch may not run: it could delete the
// game whose operation is on the stack. (Input from the window system is left queued by the
// wait's loop flags; posted events are not input and pass.)
TEST_F(TileViewTest, WaitForMovesHoldsDeferredCallsUntilItEnds)
{
    clTilePiece tile;
    Put(tile, 0, 0, 0);
    view->SetOrigin(&tile, false);
    tile.column = 3;
    view->MoveFromOrigin(&tile, 100, 10); // 2 seconds on a clock that stands still
    bool deferredRan = false;
    platform::PerformLater([&] { deferredRan = true; });
    // Starts as true so that the test also fails if the timer below never fires during the wait.
    bool deferredDuringWait = true;
    // Fires 200 ms into a wait of up to a second and notes whether the deferred call, queued
    // earlier, has run by then.
    QTimer::singleShot(200, [&] { deferredDuringWait = deferredRan; });
    view->WaitForMoves();
    EXPECT_FALSE(deferredDuringWait);
    // The held call is kept, not lost: it runs once events are processed after the wait.
    QCoreApplication::processEvents();
    EXPECT_TRUE(deferredRan);
}

// The end of a drag takes its picture off the field with a hide; the next drag of the same view,
// of whatever kind, shows its picture again.
TEST_F(TileViewTest, EveryDragOfAViewShowsItsPicture)
{
    std::array<clTilePiece, 2> tiles;
    Put(tiles[0], 3, 1, 1);
    Put(tiles[1], 4, 1, 2);
    clTilePiece* stack[] = { &tiles[0], &tiles[1] };
    // The order matters: each kind of drag follows the end of a different one, and the single tile
    // comes round again after the blank.
    const std::function<void()> drags[] = {
        [&] { view->BeginDrag(&tiles[0]); },
        [&] { view->BeginDragStack(2, stack); },
        [&] { view->BeginDragBlank(100, 100); },
        [&] { view->BeginDrag(&tiles[1]); },
    };
    int n = 0;
    for (const auto& begin : drags) {
        begin();
        view->DragTo(300, 200 + n);
        const platform::Layer* picture = view->DragSprite().layer.get();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(view->DragSprite().attached) << "drag " << n;
        EXPECT_EQ(picture->Opacity(), 1) << "drag " << n;
        // Opacity is the value set on the layer, Presentation the value on show. A hide still in
        // effect from the last drag could make them differ.
        EXPECT_EQ(picture->Presentation().opacity, 1) << "drag " << n;
        // Half a second later the picture must still be visible, which catches a hide that takes
        // effect with a delay.
        fManual.Clock().Advance(0.5);
        EXPECT_EQ(picture->Presentation().opacity, 1) << "drag " << n << " later on";
        view->EndDrag();
        EXPECT_FALSE(view->DragSprite().attached);
        fManual.Clock().Advance(0.5);
        ++n;
    }
}

// On a double-density screen the blank holds twice its points in pixels; the grab point is its
// centre in points.
TEST_F(TileViewTest, BlankDragIsCentredOnThePointerOnDenseScreens)
{
    clImage dense;
    dense.CreateImage(2 * (kW + kEdge), 2 * (kH + kEdge));
    dense.Fill(0xFFFFFFFF);
    std::swap(fTiles->blank, dense);
    // The ratio has to be 2 while the drag sprite is made. It and the blank are restored before
    // the first check, as other tests share both.
    SetSpritePixelRatio(2);
    view->BeginDragBlank(300, 200);
    SetSpritePixelRatio(1);
    std::swap(fTiles->blank, dense);
    // The picture is 88 by 108 pixels, but the sprite counts in points: 44 by 54. Its left side is
    // therefore 300 - 22 = 278 and its top 200 - 27 = 173.
    EXPECT_EQ(view->DragSprite().width, kW + kEdge);
    EXPECT_EQ(view->DragSprite().x, 300 - (kW + kEdge) / 2);
    EXPECT_EQ(view->DragSprite().layer->Position().y(), view->DragSprite().FlipY(200 - (kH + kEdge) / 2));
    view->EndDrag();
}

// Every operation that takes a tile pointer ignores a null one.
TEST_F(TileViewTest, NullTilesAreIgnoredEverywhere)
{
    clTilePiece* none = nullptr;
    clTilePiece* list[] = { none };
    view->ShowTile(none);
    view->HideTile(none);
    view->ShowFace(none);
    view->HideFace(none);
    view->TurnFaceUp(none);
    view->InvertTile(none);
    view->PutTile(none);
    view->MoveTile(none, 10, 8);
    view->SetOrigin(none, true);
    view->LiftTile(none);
    view->MoveFromOrigin(none, 10, 8);
    view->HidePair(none, none);
    view->ShowPair(none, none);
    view->HideTiles(1, list);
    view->ShowTiles(1, list);
    view->SetStackOrigin(1, list);
    view->MoveStackFromOrigin(1, list, 10, 8);
    view->BeginDragStack(1, list);
    view->BeginDrag(none);
    // No drag was started by the two calls before, so ending one here must do nothing.
    view->EndDrag();
    EXPECT_FALSE(view->IsDisplaced(none));
    EXPECT_FALSE(view->HitTest(none, 0, 0));
    EXPECT_FALSE(view->IsMovePending());
    // Not even an empty sprite may be left behind by these calls.
    EXPECT_EQ(FirstSprite(), nullptr);
}
