#include "platform/Animation.h"
#include "platform/RunLoop.h"
#include "support/ShownWindow.h"

#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <functional>
#include <tuple>
#include <vector>

using namespace platform;

namespace {

Animation Move(QPointF from, QPointF to, double begin, double duration, FillMode fill)
{
    Animation a;
    a.property = LayerProperty::Position;
    a.values = { from, to };
    a.beginTime = begin;
    a.duration = duration;
    a.fill = fill;
    return a;
}

QImage Solid(QColor colour, int w = 4, int h = 4)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The layer fills its frame with one colour.
void Fill(Layer& layer, const QRectF& frame, QColor colour)
{
    layer.SetFrame(frame);
    layer.SetContents(Solid(colour, int(frame.width()), int(frame.height())));
}

// The paint events a widget receives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget)
        : fWidget(widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        paints += object == fWidget && event->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget* fWidget;
};

// The frames a scene draws into its view and the region of the last.
struct FrameRecorder {
    explicit FrameRecorder(LayerScene& scene)
        : fScene(scene)
    {
        scene.WatchDrawing([this](const QRegion& drawn) {
            ++frames;
            region = drawn;
        });
    }
    ~FrameRecorder() { fScene.WatchDrawing(nullptr); }
    int frames = 0;
    QRegion region;

private:
    LayerScene& fScene;
};

// What the view's frames drew into its window, not a fresh render.
QImage Shown(QGraphicsView& view)
{
    QWidget* viewport = view.viewport();
    const QPoint at = viewport->mapTo(view.window(), QPoint(0, 0));
    return view.window()
        ->windowHandle()
        ->screen()
        ->grabWindow(view.window()->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// A dark green field of 200 x 100 as a view on screen shows it, without frame or scroll bars.
// The view stands below a band of the window, as the play field stands below the toolbar: its
// pixels are not the window's.
struct ShownField {
    ShownField()
        : view(&window)
    {
        window.resize(230, 140);
        view.move(7, 30);
        Fill(root, QRectF(0, 0, 200, 100), Qt::darkGreen);
        scene.AddRootLayer(&root);
        scene.setSceneRect(0, 0, 200, 100);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scene.ShowIn(&view, Qt::black);
        view.resize(200, 100);
        window.show();
    }
    bool Exposed()
    {
        return WaitUntil(
            [this] { return view.window()->windowHandle() && view.window()->windowHandle()->isExposed(); }, 5,
            2000);
    }

    QWidget window;
    LayerScene scene;
    Layer root;
    QGraphicsView view;
};

} // namespace

// A layer presents its model values with each of its animations applied at the time (what one
// animation shows at a time is the interpolation's, tested on its own); the model values stay.
TEST(Animation, PresentationAppliesEveryAnimationOfTheLayerToItsModel)
{
    ManualClockScope manual(10);
    Layer layer;
    layer.SetPosition({ 100, 100 });
    layer.SetOpacity(0.5);
    // The move runs from (0, 0) to (40, 20) over [11, 13), the fade from 1 to 0 over [12, 14).
    layer.AddAnimation(Move({ 0, 0 }, { 40, 20 }, 11, 2, FillMode::Backwards), "animate");
    Animation fade;
    fade.property = LayerProperty::Opacity;
    fade.values = { 1.0, 0.0 };
    fade.beginTime = 12;
    fade.duration = 2;
    layer.AddAnimation(fade, "fade");
    struct Case {
        double time;
        QPointF position;
        double opacity;
    };
    const std::vector<Case> cases = {
        { 10.5, { 0, 0 }, 0.5 },
        { 11.5, { 10, 5 }, 0.5 },
        { 12.5, { 30, 15 }, 0.75 },
        { 13.5, { 100, 100 }, 0.25 },
    };
    for (const Case& c : cases) {
        const LayerState shown = layer.Presentation(c.time);
        EXPECT_EQ(shown.position, c.position) << "at " << c.time;
        EXPECT_DOUBLE_EQ(shown.opacity, c.opacity) << "at " << c.time;
    }
    EXPECT_EQ(layer.Position(), QPointF(100, 100)) << "the model values stay";
    EXPECT_EQ(layer.Opacity(), 0.5);
}

TEST(Animation, FinishedAnimationIsRemovedAndReportsOnceFromTheEventLoop)
{
    ManualClockScope manual(0);
    Layer layer;
    std::vector<bool> stops;
    int starts = 0;
    Animation a = Move({ 0, 0 }, { 10, 0 }, 1, 1, FillMode::Backwards);
    a.onStart = [&] { ++starts; };
    a.onStop = [&](bool finished) { stops.push_back(finished); };
    layer.AddAnimation(a, "animate");

    manual.Clock().Set(1.5);
    EXPECT_EQ(starts, 0) << "callbacks wait for the event loop";
    DeliverAnimationCallbacks();
    EXPECT_EQ(starts, 1);
    ASSERT_NE(layer.AnimationForKey("animate"), nullptr);

    manual.Clock().Set(2.0);
    EXPECT_EQ(layer.AnimationForKey("animate"), nullptr);
    EXPECT_TRUE(stops.empty());
    DeliverAnimationCallbacks();
    manual.Clock().Set(3.0);
    DeliverAnimationCallbacks();
    EXPECT_EQ(stops, std::vector<bool> { true });
    EXPECT_EQ(starts, 1);
}

// A frame's tick ends an animation that would end before half the next interval is gone: the
// frame nearest the end shows it, not the first one after it. A move waiting to begin on the
// same layer keeps the one before it running to its end, or the model would show between them.
TEST(Animation, AFrameEndsAnAnimationDueBeforeHalfTheNextInterval)
{
    ManualClockScope manual(0);
    struct Case {
        const char* what;
        double time;
        bool followed;
        bool ended;
    };
    const std::vector<Case> cases = {
        { "well before its end", 1.99, false, false },
        { "within half a frame of its end", 1.995, false, true },
        { "at its end", 2.0, false, true },
        { "a move waits to begin after it", 1.995, true, false },
    };
    for (const Case& c : cases) {
        std::vector<bool> stops;
        {
            Layer layer;
            layer.SetPosition({ 10, 0 });
            Animation a = Move({ 0, 0 }, { 10, 0 }, 1, 1, FillMode::Backwards);
            a.onStop = [&](bool finished) { stops.push_back(finished); };
            layer.AddAnimation(a, "animate");
            if (c.followed)
                layer.AddAnimation(Move({ 10, 0 }, { 20, 0 }, 2, 1, FillMode::None), "next");
            layer.Update(c.time, 0.008);
            DeliverAnimationCallbacks();
            EXPECT_EQ(layer.AnimationForKey("animate") == nullptr, c.ended) << c.what;
            EXPECT_EQ(stops, c.ended ? std::vector<bool> { true } : std::vector<bool> {}) << c.what;
            EXPECT_EQ(layer.Presentation(c.time).position.x() == 10, c.ended) << c.what;
        }
        // The stop the layer's end posts, while the list it reports to lives.
        DeliverAnimationCallbacks();
    }
}

TEST(Animation, SameKeyReplacesAndStopsTheOldOneOnce)
{
    ManualClockScope manual(0);
    Layer layer;
    int oldStops = 0;
    bool oldFinished = true;
    Animation first = Move({ 0, 0 }, { 10, 0 }, 0, 1, FillMode::Backwards);
    first.onStop = [&](bool finished) {
        ++oldStops;
        oldFinished = finished;
    };
    layer.AddAnimation(first, "animate");
    layer.AddAnimation(Move({ 0, 0 }, { 0, 50 }, 0, 1, FillMode::Backwards), "animate");
    layer.AddAnimation(Move({ 0, 0 }, { 0, 60 }, 0, 1, FillMode::Backwards), "other");
    layer.RemoveAnimation("other");
    DeliverAnimationCallbacks();
    manual.Clock().Set(5);
    DeliverAnimationCallbacks();
    EXPECT_EQ(oldStops, 1);
    EXPECT_FALSE(oldFinished);
    EXPECT_FALSE(layer.HasAnimations());
}

TEST(Animation, StopCallbackOfADestroyedLayerSeesANullReference)
{
    ManualClockScope manual(0);
    bool called = false;
    bool layerGone = false;
    {
        auto layer = std::make_unique<Layer>();
        Animation a = Move({ 0, 0 }, { 1, 1 }, 0, 1, FillMode::None);
        a.userLayer = layer.get();
        a.onStop = [&called, &layerGone, weak = a.userLayer](bool) {
            called = true;
            layerGone = weak.isNull();
        };
        layer->AddAnimation(a, "animate");
    }
    DeliverAnimationCallbacks();
    EXPECT_TRUE(called);
    EXPECT_TRUE(layerGone);
}

TEST(Animation, BottomUpRootPlacesSublayersFromItsBottomEdgeAndRenders)
{
    ManualClockScope manual(0);
    LayerScene scene;
    Layer root;
    root.SetBottomUp(true);
    root.SetFrame(QRectF(0, 0, 100, 80));
    root.SetBackgroundColor(Qt::black);
    scene.AddRootLayer(&root);
    Layer sprite;
    Fill(sprite, QRectF(10, 0, 20, 10), Qt::red);
    root.AddSublayer(&sprite);
    EXPECT_EQ(sprite.Item()->pos(), QPointF(10, 70)) << "layer y 0 is the bottom row";

    // Halfway through a move up by 40 the sprite's top edge is 20 pixels higher.
    sprite.AddAnimation(Move({ 10, 0 }, { 10, 40 }, 0, 1, FillMode::Backwards), "animate");
    manual.Clock().Set(0.5);
    const QImage frame = RenderScene(&scene, QRectF(0, 0, 100, 80));
    EXPECT_EQ(QColor(frame.pixel(15, 55)), QColor(Qt::red));
    EXPECT_EQ(QColor(frame.pixel(15, 75)), QColor(Qt::black));

    const QImage sharp = RenderScene(&scene, QRectF(0, 0, 100, 80), 2);
    EXPECT_EQ(sharp.size(), QSize(200, 160)) << "drawn at the device pixel ratio";
}

TEST(Animation, TimerDrivesAnimationsInsideAModalMode)
{
    Layer layer;
    bool stopped = false;
    Animation a = Move({ 0, 0 }, { 1, 0 }, MediaTime(), 0.02, FillMode::None);
    a.onStop = [&](bool finished) { stopped = finished; };
    layer.AddAnimation(a, "animate");
    RunLoopModeScope modal(RunLoopMode::ModalPanel);
    EXPECT_TRUE(WaitUntil([&] { return stopped; }, 5, 2000));
}

// Layers own their items: either the scene or the layers may go first.
TEST(Animation, SceneAndLayersMayDieInEitherOrder)
{
    {
        auto root = std::make_unique<Layer>();
        auto child = std::make_unique<Layer>();
        root->AddSublayer(child.get());
        {
            LayerScene scene;
            scene.AddRootLayer(root.get());
            EXPECT_EQ(child->Item()->scene(), &scene);
        }
        EXPECT_EQ(root->Item()->scene(), nullptr);
        child->SetPosition({ 3, 4 }); // still usable
    }
    {
        LayerScene scene;
        auto root = std::make_unique<Layer>();
        scene.AddRootLayer(root.get());
        auto child = std::make_unique<Layer>();
        root->AddSublayer(child.get());
        root.reset();
        EXPECT_EQ(child->Superlayer(), nullptr);
        EXPECT_EQ(child->Item()->scene(), nullptr);
    }
}

// A view showing a field of 200 x 100: the manual clock's move draws the frame within the call
// that moved it, repainting the rectangles of the two tiles that moved and not the span between
// them; a full repaint then draws the same pixels, in stacking order (z before age).
TEST(Animation, ManualClockDrawsEachFrameIntoTheViewOnlyWhereLayersChanged)
{
    ManualClockScope manual(0);
    ShownField field;
    ASSERT_TRUE(field.Exposed());
    Layer& root = field.root;
    QGraphicsView& view = field.view;

    Layer left, right, over, under;
    Fill(left, QRectF(10, 10, 20, 20), Qt::red);
    Fill(right, QRectF(160, 60, 20, 20), Qt::blue);
    // Added first but higher: it shows above the one added after it.
    Fill(over, QRectF(80, 40, 20, 20), Qt::yellow);
    over.SetZPosition(2);
    Fill(under, QRectF(90, 50, 20, 20), Qt::magenta);
    under.SetZPosition(1);
    for (Layer* layer : { &left, &right, &over, &under })
        root.AddSublayer(layer);
    RunFor(50);

    FrameRecorder frames(field.scene);
    PaintCount paints(view.viewport());
    left.AddAnimation(Move({ 10, 10 }, { 50, 10 }, 0, 1, FillMode::Backwards), "animate");
    right.AddAnimation(Move({ 160, 60 }, { 160, 20 }, 0, 1, FillMode::Backwards), "animate");
    DeliverAnimationCallbacks();
    frames.frames = 0;
    paints.paints = 0;

    manual.Clock().Set(0.5);
    EXPECT_EQ(frames.frames, 1) << "the frame is drawn by the move of the clock";
    EXPECT_EQ(paints.paints, 0) << "straight into the window, without a repaint of the view";
    EXPECT_GE(frames.region.rectCount(), 2);
    EXPECT_TRUE(frames.region.contains(QPoint(35, 15)));
    EXPECT_TRUE(frames.region.contains(QPoint(165, 45)));
    EXPECT_FALSE(frames.region.contains(QPoint(100, 30))) << "the span between the two is not repainted";

    const QImage moved = Shown(view);
    EXPECT_EQ(QColor(moved.pixel(35, 15)), QColor(Qt::red));
    EXPECT_EQ(QColor(moved.pixel(15, 15)), QColor(Qt::darkGreen)) << "where the tile left";
    EXPECT_EQ(QColor(moved.pixel(165, 45)), QColor(Qt::blue));
    EXPECT_EQ(QColor(moved.pixel(165, 75)), QColor(Qt::darkGreen));
    EXPECT_EQ(QColor(moved.pixel(95, 55)), QColor(Qt::yellow));

    view.viewport()->repaint();
    EXPECT_EQ(Shown(view), moved) << "a full repaint draws what the frames drew";
}

// A widget over the field (a child of the view's viewport, or one stacked over the view) is not
// drawn over by a frame: the frame goes through the view's repaint, which draws the widget
// again, and only the frames of a field with nothing over it go straight into the window.
TEST(Animation, AFrameUnderAWidgetGoesThroughTheViewsRepaint)
{
    ManualClockScope manual(0);
    ShownField field;
    ASSERT_TRUE(field.Exposed());
    QGraphicsView& view = field.view;
    Layer tile;
    Fill(tile, QRectF(10, 10, 40, 40), Qt::red);
    field.root.AddSublayer(&tile);
    RunFor(50);

    struct Badge : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::yellow); }
    } badge(view.viewport());
    badge.setGeometry(20, 20, 10, 10);
    badge.show();
    RunFor(50);
    ASSERT_EQ(QColor(Shown(view).pixel(25, 25)), QColor(Qt::yellow));

    FrameRecorder frames(field.scene);
    PaintCount paints(view.viewport());
    double time = 0;
    const auto fadeTo = [&](QColor colour) {
        Animation fade;
        fade.property = LayerProperty::Contents;
        fade.values = { tile.Contents(), Solid(colour, 40, 40) };
        fade.beginTime = time;
        fade.duration = 1;
        fade.fill = FillMode::Backwards;
        tile.SetContents(Solid(colour, 40, 40));
        tile.AddAnimation(fade, "fade");
        DeliverAnimationCallbacks();
        // The frame the clock's move draws, apart from the repaint the new picture posted.
        frames.frames = paints.paints = 0;
        time += 2;
        manual.Clock().Set(time);
    };
    fadeTo(Qt::blue);
    EXPECT_GE(frames.frames, 1);
    EXPECT_GE(paints.paints, 1) << "repainted by the view";
    QImage shown = Shown(view);
    EXPECT_EQ(QColor(shown.pixel(25, 25)), QColor(Qt::yellow)) << "the widget over the field";
    EXPECT_EQ(QColor(shown.pixel(40, 40)), QColor(Qt::blue));

    badge.hide();
    RunFor(50);
    fadeTo(Qt::white);
    EXPECT_GE(frames.frames, 1);
    EXPECT_EQ(paints.paints, 0) << "drawn straight into the window";
    shown = Shown(view);
    EXPECT_EQ(QColor(shown.pixel(25, 25)), QColor(Qt::white));
    EXPECT_EQ(QColor(shown.pixel(60, 60)), QColor(Qt::darkGreen));
}

// A pick starts a fade a few microseconds before the layer is brought up to the time: the
// pick's own frame shows the fade's first step, where it would look just like the picture before
// it and the first change would wait a whole frame. Every tick of the frame clock after it draws
// the next step (a frame ahead of the time), and a fade that has not begun shows nothing of it.
TEST(Animation, AFadeShowsItsFirstStepInThePicksOwnFrameAndANewStepInEveryFrame)
{
    ManualClockScope manual(0);
    ShownField field;
    ASSERT_TRUE(field.Exposed());
    Layer tile;
    Fill(tile, QRectF(10, 10, 40, 40), Qt::red);
    Layer later;
    Fill(later, QRectF(60, 10, 40, 40), Qt::red);
    field.root.AddSublayer(&tile);
    field.root.AddSublayer(&later);
    RunFor(50);

    FrameRecorder frames(field.scene);
    Animation fade;
    fade.property = LayerProperty::Contents;
    fade.values = { tile.Contents(), Solid(Qt::blue, 40, 40) };
    fade.beginTime = -0.000002;
    fade.duration = 0.1;
    fade.fill = FillMode::Backwards;
    // As a tile's sprite fades: the animation first, then the new picture.
    tile.AddAnimation(fade, "fade");
    tile.SetContents(Solid(Qt::blue, 40, 40));
    fade.beginTime = 0.01;
    later.AddAnimation(fade, "fade");
    later.SetContents(Solid(Qt::blue, 40, 40));
    DeliverAnimationCallbacks();
    RunFor(30);
    EXPECT_EQ(frames.frames, 1) << "the first step at once";
    const QImage first = Shown(field.view);
    // One frame's share of the fade: 16 of its 100 ms.
    EXPECT_NEAR(QColor(first.pixel(30, 30)).blue(), 41, 3);
    EXPECT_EQ(QColor(first.pixel(80, 30)), QColor(Qt::red)) << "not begun";

    // The ticks of the frame clock, a little late as the event loop wakes up for them.
    int shown = QColor(first.pixel(30, 30)).blue();
    for (int tick = 1; tick <= 5; ++tick) {
        const int before = frames.frames;
        const double time = 0.0161 * tick;
        manual.Clock().Set(time);
        EXPECT_EQ(frames.frames, before + 1) << "tick " << tick;
        const int blue = QColor(Shown(field.view).pixel(30, 30)).blue();
        EXPECT_NEAR(blue, (time + 0.016) / 0.1 * 255, 3) << "tick " << tick;
        EXPECT_GT(blue, shown) << "tick " << tick;
        shown = blue;
    }
    manual.Clock().Set(0.2);
    EXPECT_EQ(QColor(Shown(field.view).pixel(30, 30)), QColor(Qt::blue));
    EXPECT_EQ(QColor(Shown(field.view).pixel(80, 30)), QColor(Qt::blue));
}

// A layer climbs while it moves (a tile raised as it slides): the view shows it under the
// sibling above it until its depth passes that sibling's, then over it, and under it again once
// it has come back down.
TEST(Animation, ALayerClimbingShowsOverASiblingOnceItsDepthPassesIt)
{
    ManualClockScope manual(0);
    ShownField field;
    ASSERT_TRUE(field.Exposed());
    Layer low, high, far;
    Fill(low, QRectF(10, 10, 40, 40), Qt::red);
    low.SetZPosition(1);
    Fill(high, QRectF(30, 30, 40, 40), Qt::blue);
    high.SetZPosition(3);
    Fill(far, QRectF(150, 10, 20, 20), Qt::white);
    far.SetZPosition(2);
    for (Layer* layer : { &low, &high, &far })
        field.root.AddSublayer(layer);
    RunFor(50);

    Animation climb;
    climb.property = LayerProperty::ZPosition;
    climb.values = { 1.0, 5.0 };
    climb.beginTime = 0;
    climb.duration = 1;
    climb.fill = FillMode::Backwards;
    low.AddAnimation(climb, "raise");
    DeliverAnimationCallbacks();
    const struct {
        double time;
        QColor overlap;
    } steps[] = {
        { 0.1, Qt::blue }, // 1.4: above the far one's 2, still under the blue one's 3
        { 0.3, Qt::blue }, // 2.2
        { 0.6, Qt::red }, // 3.4: past it
        { 0.9, Qt::red },
        { 1.5, Qt::blue }, // the animation is over: back at 1
    };
    for (const auto& step : steps) {
        manual.Clock().Set(step.time);
        EXPECT_EQ(QColor(Shown(field.view).pixel(40, 40)), step.overlap) << step.time;
    }
    EXPECT_EQ(QColor(Shown(field.view).pixel(160, 20)), QColor(Qt::white));
}

// A layer that a repainted rectangle shows only in part, its middle outside every rectangle of a
// frame of several: it is drawn over what lies under it there.
TEST(Animation, FrameOfSeveralRectanglesDrawsALayerItShowsInPart)
{
    ManualClockScope manual(0);
    ShownField field;
    ASSERT_TRUE(field.Exposed());
    Layer& root = field.root;
    QGraphicsView& view = field.view;

    Layer line, tile, far;
    Fill(line, QRectF(40, 40, 30, 6), Qt::red);
    line.SetZPosition(2);
    Fill(tile, QRectF(60, 30, 20, 20), Qt::white);
    tile.SetZPosition(1);
    Fill(far, QRectF(170, 70, 20, 20), Qt::white);
    for (Layer* layer : { &line, &tile, &far })
        root.AddSublayer(layer);
    RunFor(50);

    FrameRecorder frames(field.scene);
    Animation fade;
    fade.property = LayerProperty::Contents;
    fade.values = { Solid(Qt::white, 20, 20), Solid(Qt::blue, 20, 20) };
    fade.beginTime = 0;
    fade.duration = 1;
    fade.fill = FillMode::Backwards;
    tile.SetContents(Solid(Qt::blue, 20, 20));
    tile.AddAnimation(fade, "fade");
    far.SetContents(Solid(Qt::blue, 20, 20));
    far.AddAnimation(fade, "fade");
    DeliverAnimationCallbacks();
    manual.Clock().Set(2);
    ASSERT_GE(frames.region.rectCount(), 2);
    ASSERT_FALSE(frames.region.contains(QPoint(55, 43)));

    const QImage shown = Shown(view);
    EXPECT_EQ(QColor(shown.pixel(65, 43)), QColor(Qt::red)) << "the line lies over the tile";
    EXPECT_EQ(QColor(shown.pixel(75, 43)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(180, 80)), QColor(Qt::blue));
}

// The view shows what the layers hold after every kind of change made outside a frame (a move,
// a new picture, hiding, restacking, leaving the field and coming back, a move of a layer that
// carries another): what the repaints drew equals a full repaint, and where a layer left shows
// the field again.
// A tile's picture as the field's are: a clear edge, a half-clear shadow at the right and the
// bottom, and an opaque face with rounded corners and a mark of another colour.
QImage TilePicture(QColor face, int w = 28, int h = 34)
{
    QImage tile(w, h, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(QRectF(5, 5, w - 6, h - 6), 4, 4);
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(1, 1, w - 6, h - 6), 4, 4);
    painter.fillRect(QRect(8, 10, 6, 4), Qt::white);
    return tile;
}

// Frames repaint only where tiles moved, each tile within the frame's rectangles: they must show
// what the scene drawn whole shows, with tiles between pixels, over and under one another,
// half-transparent and fading, over a field with something to see in every pixel.
TEST(Animation, FramesOfMovingTilesShowWhatTheSceneDrawnWholeShows)
{
    ManualClockScope manual(0);
    ShownField field;
    ASSERT_TRUE(field.Exposed());
    // The field's own picture, with something to see in every pixel it shows.
    QImage ground(200, 100, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x)
            ground.setPixel(x, y, qRgb(x, (x * y) % 256, y * 2));
    }
    field.root.SetContents(ground);
    Layer lower, upper, faint, fading;
    for (auto [layer, frame, colour] : { std::tuple(&lower, QRectF(20, 20, 28, 34), QColor(Qt::red)),
             std::tuple(&upper, QRectF(30.5, 26.25, 28, 34), QColor(Qt::blue)),
             std::tuple(&faint, QRectF(100, 30, 28, 34), QColor(Qt::yellow)),
             std::tuple(&fading, QRectF(140, 50, 28, 34), QColor(Qt::cyan)) }) {
        layer->SetFrame(frame);
        layer->SetContents(TilePicture(colour));
        field.root.AddSublayer(layer);
    }
    faint.SetOpacity(0.5);
    RunFor(50);
    const QImage cyan = TilePicture(Qt::cyan);
    const QImage magenta = TilePicture(Qt::magenta);
    fading.SetContents(magenta);
    Animation fade;
    fade.property = LayerProperty::Contents;
    fade.values = { cyan, magenta };
    fade.duration = 1;
    fade.fill = FillMode::Backwards;
    fading.AddAnimation(fade, "fade");
    lower.AddAnimation(Move({ 20, 20 }, { 117.3, 47.6 }, 0, 1, FillMode::Backwards), "animate");
    upper.AddAnimation(Move({ 30.5, 26.25 }, { 5.25, 60.75 }, 0, 1, FillMode::Backwards), "animate");
    DeliverAnimationCallbacks();
    FrameRecorder frames(field.scene);
    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE(step);
        manual.Clock().Set(step / 10.0);
        const QImage whole = RenderScene(&field.scene, QRectF(0, 0, 200, 100)).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(Shown(field.view), whole);
    }
    EXPECT_GE(frames.frames, 10) << "each step drew a frame into the window";
}

TEST(Animation, ViewFollowsEveryChangeOfItsLayersAsAFullRepaintDrawsThem)
{
    ShownField field;
    ASSERT_TRUE(field.Exposed());
    Layer& root = field.root;
    QGraphicsView& view = field.view;

    Layer tile, other, carrier, carried;
    Fill(tile, QRectF(10, 10, 20, 20), Qt::red);
    Fill(other, QRectF(20, 20, 20, 20), Qt::blue);
    carrier.SetFrame(QRectF(120, 10, 40, 40));
    Fill(carried, QRectF(5, 5, 10, 10), Qt::yellow);
    carrier.AddSublayer(&carried);
    for (Layer* layer : { &tile, &other, &carrier })
        root.AddSublayer(layer);
    RunFor(50);

    struct Step {
        const char* what;
        std::function<void()> change;
        QPoint at;
        QColor shows;
    };
    const std::vector<Step> steps = {
        { "moved", [&] { tile.SetPosition({ 60, 40 }); }, { 15, 15 }, Qt::darkGreen },
        { "moved to", [] { }, { 65, 45 }, Qt::red },
        { "new picture", [&] { other.SetContents(Solid(Qt::white, 20, 20)); }, { 25, 25 }, Qt::white },
        { "raised", [&] { tile.SetPosition({ 25, 25 }); tile.SetZPosition(3); }, { 35, 35 }, Qt::red },
        { "hidden", [&] { tile.SetHidden(true); }, { 35, 35 }, Qt::white },
        { "left the field", [&] { other.RemoveFromSuperlayer(); }, { 25, 25 }, Qt::darkGreen },
        { "came back", [&] { root.AddSublayer(&other); }, { 25, 25 }, Qt::white },
        { "carried", [&] { carrier.SetPosition({ 150, 50 }); }, { 127, 17 }, Qt::darkGreen },
        { "carried to", [] { }, { 157, 57 }, Qt::yellow },
    };
    for (const Step& step : steps) {
        step.change();
        RunFor(50);
        const QImage shown = Shown(view);
        EXPECT_EQ(QColor(shown.pixel(step.at)), step.shows) << step.what;
        view.viewport()->repaint();
        EXPECT_EQ(Shown(view), shown) << step.what << ": the repaints drew what a full repaint draws";
    }
}

// A field wider than its view: a scroll shows the other part of it.
TEST(Animation, ScrollShowsTheOtherPartOfAWideField)
{
    LayerScene scene;
    Layer root, right;
    Fill(root, QRectF(0, 0, 400, 100), Qt::darkGreen);
    Fill(right, QRectF(200, 0, 200, 100), Qt::red);
    root.AddSublayer(&right);
    scene.AddRootLayer(&root);
    scene.setSceneRect(0, 0, 400, 100);
    QGraphicsView view;
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scene.ShowIn(&view, Qt::black);
    view.resize(200, 100);
    ASSERT_TRUE(tilvora::test::ShowExposed(view));
    RunFor(50);
    view.horizontalScrollBar()->setValue(0);
    RunFor(50);
    EXPECT_EQ(QColor(Shown(view).pixel(100, 50)), QColor(Qt::darkGreen)) << "the left part";
    view.horizontalScrollBar()->setValue(200);
    RunFor(50);
    EXPECT_EQ(QColor(Shown(view).pixel(100, 50)), QColor(Qt::red)) << "the right part";
}
