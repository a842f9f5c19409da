/*
 * Checks how sprites turn moves, flips and fades into layer animations on one shared timeline. The
 * fixture sets up a root layer, a hand-driven clock starting at 100 and a one-colour picture. A
 * test then gives a sprite its picture, starts an effect, sets the clock and reads the layer's
 * presentation or its keyed animations. The animation clock, the latest end and the sprite list
 * are global, so the fixture resets them around each test. End-of-move callbacks run only when
 * they are delivered, which lets a test fix the moment a sound may come.
 */
#include "framework/clSprite.h"
#include "library/core/clImage.h"
#include "platform/Animation.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <array>
#include <vector>

namespace {

// Layers count y from the bottom, sprites from the top: sprite y 100 becomes layer y 600 - 1 - 100
// - 50 = 449.
constexpr int kFieldHeight = 600;

// A root layer of a known height, a manual clock and an empty sprite list for each test.
class SpriteTest : public ::testing::Test {
protected:
    SpriteTest()
        : fManual(100)
    {
        fRoot.SetBottomUp(true);
        fRoot.SetFrame(QRectF(0, 0, 800, kFieldHeight));
        SetSpriteRoot(&fRoot);
        EnableAnimation();
        RemoveAllSprites();
        // Callbacks still posted by earlier tests must not land here.
        platform::DeliverAnimationCallbacks();
        fImage.CreateImage(40, 50);
        fImage.Fill(0xFFFF0000);
    }
    ~SpriteTest() override
    {
        // Sprites local to a test body are gone by now, but fRoot still exists; the global root
        // pointer has to be cleared before the member is destroyed.
        RemoveAllSprites();
        SetSpriteRoot(nullptr);
        EnableAnimation();
    }

    platform::ManualMediaClock& Clock() { return fManual.Clock(); }
    // Layer y of a top-down y for a 50-pixel-high sprite.
    static double LayerY(int y) { return kFieldHeight - 1 - y - 50; }

    platform::ManualClockScope fManual;
    platform::Layer fRoot;
    clImage fImage;
};

// Gives -1 when no move is attached, which cannot be mistaken for a begin time, as the clock
// starts at 100.
double MoveBegin(const clSprite& sprite)
{
    const platform::Animation* move = sprite.layer->AnimationForKey("animate");
    return move ? move->beginTime : -1;
}

} // namespace

TEST_F(SpriteTest, MovesQueueOneAfterAnotherOutsideAGroupAndTogetherInside)
{
    std::array<clSprite, 3> sprites;
    for (auto& s : sprites) {
        s.SetImage(&fImage);
        s.MoveFrom(0, 0, 0, 100, 100, 0, 0.2);
    }
    // Outside a group each move starts where the previous one ends, so three moves of 0.2 push the
    // clock from 100 to 100.6.
    EXPECT_DOUBLE_EQ(MoveBegin(sprites[0]), 100.0);
    EXPECT_DOUBLE_EQ(MoveBegin(sprites[1]), 100.2);
    EXPECT_DOUBLE_EQ(MoveBegin(sprites[2]), 100.4);
    EXPECT_NEAR(AnimationClock(), 100.6, 1e-9);

    StopAllAnimations();
    // Stopping resets the queue, so the group below starts at the present time 100 and not at
    // 100.6.
    EXPECT_EQ(AnimationClock(), 0);
    BeginAnimationGroup();
    for (auto& s : sprites)
        s.MoveFrom(0, 0, 0, 200, 100, 0, 0.2);
    // The moves end at 100.2 and this pause at 100.5; closing the group takes the clock to the
    // later of the two.
    AdvanceAnimationClock(0.5);
    EXPECT_DOUBLE_EQ(AnimationClock(), 100.0) << "a group does not move the clock";
    EXPECT_DOUBLE_EQ(LatestAnimationEnd(), 100.5) << "but extends the latest end";
    EndAnimationGroup();
    for (auto& s : sprites)
        EXPECT_DOUBLE_EQ(MoveBegin(s), 100.0);
    EXPECT_DOUBLE_EQ(AnimationClock(), 100.5);
}

TEST_F(SpriteTest, LayerStateAtSampledTimesOfASequence)
{
    clSprite a, b;
    a.SetImage(&fImage);
    b.SetImage(&fImage);
    a.MoveFrom(0, 0, 0, 100, 0, 1, 0.2);
    b.MoveFrom(0, 100, 0, 0, 0, 0, 0.2);
    struct Sample {
        double time;
        QPointF a, b;
    };
    // Move a runs from 100.0 to 100.2 and b, queued behind it, from 100.2 to 100.4. At 100.1 b
    // must still show its start, and at 100.3 it is half way, at y 50.
    const std::vector<Sample> samples = {
        { 100.0, { 0, LayerY(0) }, { 0, LayerY(100) } },
        { 100.1, { 50, LayerY(0) }, { 0, LayerY(100) } },
        { 100.3, { 100, LayerY(0) }, { 0, LayerY(50) } },
        { 100.5, { 100, LayerY(0) }, { 0, LayerY(0) } },
    };
    for (const Sample& s : samples) {
        Clock().Set(s.time);
        const QPointF atA = a.layer->Presentation().position, atB = b.layer->Presentation().position;
        EXPECT_NEAR(atA.x(), s.a.x(), 1e-6) << s.time;
        EXPECT_NEAR(atA.y(), s.a.y(), 1e-6) << s.time;
        EXPECT_NEAR(atB.x(), s.b.x(), 1e-6) << s.time;
        EXPECT_NEAR(atB.y(), s.b.y(), 1e-6) << s.time;
    }
    EXPECT_FALSE(IsAnyMoveRunning());
    // The move carried the sprite to layer 1; once it is over, the layer must rest at the order
    // the sprite works out for itself.
    EXPECT_DOUBLE_EQ(a.layer->ZPosition(), a.StackingOrder());
}

TEST_F(SpriteTest, OvertakingMoveKeepsTheEarlierStartAndStopsTheOldMoveOnce)
{
    int sounds = 0;
    SetAnimatedTileSound([&] { ++sounds; });
    clSprite s;
    s.SetImage(&fImage);
    s.MoveFrom(0, 0, 0, 100, 0, 0, 1.0);
    const double clock = AnimationClock();
    Clock().Set(100.5);
    // The first move runs from 100 to 101, so this one arrives while it is half done. It takes
    // over the begin time 100 and the start point x 0, not the x 100 passed here.
    s.MoveFrom(100, 0, 0, 300, 0, 0, 1.0);
    const platform::Animation* move = s.layer->AnimationForKey("animate");
    ASSERT_NE(move, nullptr);
    EXPECT_DOUBLE_EQ(move->beginTime, 100.0);
    EXPECT_EQ(std::get<QPointF>(move->values.front()), QPointF(0, LayerY(0)));
    EXPECT_DOUBLE_EQ(AnimationClock(), clock) << "the overtaking move does not advance the clock";
    platform::DeliverAnimationCallbacks();
    EXPECT_EQ(sounds, 0) << "a replaced move sounds nothing";
    // The surviving move is over by now, so its callback is due and gives the single sound.
    Clock().Set(101.5);
    platform::DeliverAnimationCallbacks();
    EXPECT_EQ(sounds, 1);
    // The handler refers to a local counter and must be taken out before that counter goes out of
    // scope.
    SetAnimatedTileSound(nullptr);
}

TEST_F(SpriteTest, StackingOrderOfMarkersTilesAndTheDragPicture)
{
    clSprite marker, tile, high, drag;
    for (clSprite* s : { &marker, &tile, &high, &drag })
        s->SetImage(&fImage);
    marker.Place(790, 0, -1, true);
    EXPECT_NE(marker.layer->AnimationForKey("lift"), nullptr) << "a background sprite is lifted to its order";
    tile.Place(0, 590, 0, false);
    high.Place(0, 0, 3, false);
    drag.MoveOnTop(10, 10);
    const double z0 = tile.layer->ZPosition();
    // The position term used below, x minus layer y times 0.01, gives 2.41 for the marker and 0.41
    // for the tile. Position alone would put the marker on top, so its layer -1 has to outweigh
    // it.
    EXPECT_LT(marker.layer->ZPosition(), z0) << "a marker lies below the lowest tile anywhere on the field";
    EXPECT_GT(high.layer->ZPosition(), z0);
    EXPECT_DOUBLE_EQ(drag.layer->ZPosition(), kDragSpriteZ);
    high.Raise();
    EXPECT_DOUBLE_EQ(high.layer->ZPosition(), 60 + (0 - LayerY(0)) * 0.01 + kRaiseZ);
    EXPECT_FALSE(tile.DiffersFrom(0, 590, 0));
    EXPECT_TRUE(tile.DiffersFrom(0, 589, 0));
    EXPECT_TRUE(tile.DiffersFrom(0, 590, 1));
}

TEST_F(SpriteTest, WithAnimationOffEverythingAppliesAtOnce)
{
    clSprite s;
    s.SetImage(&fImage);
    s.Place(10, 10, 0, false);
    // Clears what placing the sprite may have queued, so the zero clock checked below shows that
    // the calls made with animation off added nothing.
    StopAllAnimations();
    DisableAnimation();
    s.MoveFrom(10, 10, 0, 200, 10, 0, 0.5);
    s.Flip(&fImage, true);
    s.Fade(&fImage);
    s.MoveTo(300, 300, 1, 0.5);
    EXPECT_FALSE(s.layer->HasAnimations());
    EXPECT_EQ(AnimationClock(), 0);
    EXPECT_EQ(s.layer->Position(), QPointF(300, LayerY(300)));
    s.Remove();
    EXPECT_EQ(s.layer->Superlayer(), nullptr);
    EXPECT_EQ(FirstSprite(), nullptr);
}

TEST_F(SpriteTest, FlipNarrowsTheTileAndChangesPictureHalfWay)
{
    clSprite s;
    s.SetImage(&fImage);
    s.Place(0, 0, 0, false);
    // Taken before the flip starts, as the layer's own contents may change with it.
    const QImage before = s.layer->Contents();
    clImage back;
    back.CreateImage(40, 50);
    back.Fill(0xFF0000FF);
    s.Flip(&back, false);
    // The two sampled times lie on either side of the change: at 25 ms the old picture is still
    // shown, at 60 ms the new one, with the left edge drawn 16 pixels in from 0.
    Clock().Set(100.025);
    EXPECT_NEAR(s.layer->Presentation().bounds.width(), 21, 1e-6);
    EXPECT_EQ(s.layer->Presentation().contents, before);
    Clock().Set(100.06);
    EXPECT_EQ(s.layer->Presentation().contents, *back.GetCGImage());
    EXPECT_NEAR(s.layer->Presentation().position.x(), 16, 1e-6);
}

// A fade runs only where the picture changes: one to the picture shown (a redraw of every face
// after a move) would draw the tile again in each of its frames. A tile on its way to a picture
// is still faded back from it.
TEST_F(SpriteTest, FadeToThePictureShownAddsNoAnimation)
{
    clSprite s;
    s.SetImage(&fImage);
    s.Place(0, 0, 0, false);
    StopAllAnimations();
    s.Fade(&fImage);
    EXPECT_FALSE(s.layer->HasAnimations());

    clImage other;
    other.CreateImage(40, 50);
    other.Fill(0xFF00FF00);
    s.Fade(&other);
    ASSERT_NE(s.layer->AnimationForKey("fade"), nullptr);
    Clock().Set(100.05);
    s.Fade(&fImage);
    ASSERT_NE(s.layer->AnimationForKey("fade"), nullptr);
    // The fade back starts at the present time and does not wait for the running one to end.
    EXPECT_DOUBLE_EQ(s.layer->AnimationForKey("fade")->beginTime, 100.05);
    EXPECT_EQ(s.layer->Contents(), *fImage.GetCGImage());

    Clock().Set(101);
    EXPECT_FALSE(s.layer->HasAnimations());
    s.Fade(&fImage);
    EXPECT_FALSE(s.layer->HasAnimations());
    EXPECT_EQ(s.layer->Presentation().contents, *fImage.GetCGImage());
}

TEST_F(SpriteTest, FinishAnimationsHurriesMovesAndWaitsAtMostThreeSeconds)
{
    clSprite s;
    s.SetImage(&fImage);
    FinishAnimations(); // nothing running: returns at once

    s.MoveFrom(0, 0, 0, 500, 0, 0, 9.0);
    QTimer ticker;
    // The manual clock stands still by itself. This timer moves it while FinishAnimations waits,
    // so the wait has to keep the event loop running.
    QObject::connect(&ticker, &QTimer::timeout, [&] { Clock().Advance(0.05); });
    ticker.start(2);
    FinishAnimations();
    ticker.stop();
    EXPECT_FALSE(IsAnyMoveRunning());
    // Sixty steps of 0.05 add up to a hair under 3 in binary fractions.
    EXPECT_GE(Clock().Now(), 103.0 - 1e-9);
    // The upper bound leaves room for a few ticks beyond the sixty that make 3 seconds; an uncut
    // move would end at 109.
    EXPECT_LT(Clock().Now(), 103.5) << "the 9-second move was cut to 3 seconds";
}

TEST_F(SpriteTest, NewImageAlternatesBuffersAndRefusesEmptySizes)
{
    clSprite s;
    EXPECT_EQ(s.NewImage(0, 5), nullptr);
    clImage* first = s.NewImage(10, 12);
    ASSERT_NE(first, nullptr);
    clImage* second = s.NewImage(10, 12);
    EXPECT_NE(first, second);
    // Two buffers take turns, so a pointer from one call is handed out again two calls later and
    // its picture may then be drawn over.
    EXPECT_EQ(s.NewImage(10, 12), first);
    EXPECT_EQ(s.width, 10);
    EXPECT_FALSE(s.SetImage(nullptr));
}

TEST_F(SpriteTest, RemoveAllSpritesEmptiesTheListAndResetsTheClock)
{
    RemoveAllSprites();
    EXPECT_EQ(AnimationClock(), 0);
    EXPECT_EQ(LatestAnimationEnd(), 0);
    std::vector<std::unique_ptr<clSprite>> sprites;
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(std::make_unique<clSprite>());
        sprites.back()->SetImage(&fImage);
        sprites.back()->MoveFrom(0, 0, 0, 10 * i, 0, 0, 0.3);
    }
    sprites[1].reset(); // destroying a listed sprite unlinks it
    EXPECT_EQ(FirstSprite(), sprites[0].get());
    EXPECT_EQ(FirstSprite()->next, sprites[2].get());
    RemoveAllSprites();
    EXPECT_EQ(FirstSprite(), nullptr);
    EXPECT_EQ(AnimationClock(), 0);
    EXPECT_TRUE(fRoot.Sublayers().empty());
    // Removing takes a sprite off the list and its layer off the root but does not delete it: the
    // vector still owns the object, which can be read here.
    EXPECT_FALSE(sprites[0]->attached);
}
