// What an animation shows at a time or a fraction of its duration, read from plain values: no
// layer, scene or clock is made.
#include "platform/Interpolation.h"

#include <gtest/gtest.h>

#include <QColor>

#include <utility>
#include <vector>

using namespace platform;

namespace {

Animation Of(LayerProperty property, std::vector<LayerValue> values, double begin = 0, double duration = 1,
    FillMode fill = FillMode::None)
{
    Animation a;
    a.property = property;
    a.values = std::move(values);
    a.beginTime = begin;
    a.duration = duration;
    a.fill = fill;
    return a;
}

QImage Solid(QColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

LayerState At(const Animation& animation, double fraction, LayerState state = {})
{
    ApplyAt(state, animation, fraction);
    return state;
}

} // namespace

// A move over [11, 13) from (0, 0) to (40, 20) on a state at (100, 100): linear within its
// active time, and only its fill rule outside it (the end itself is outside).
TEST(Interpolation, TimeAndFillRuleGiveWhatAMoveShows)
{
    struct Case {
        FillMode fill;
        double time;
        QPointF expected;
    };
    const std::vector<Case> cases = {
        { FillMode::None, 10.5, { 100, 100 } },
        { FillMode::Forwards, 10.5, { 100, 100 } },
        { FillMode::Backwards, 10.5, { 0, 0 } },
        { FillMode::Both, 10.5, { 0, 0 } },
        { FillMode::None, 11.0, { 0, 0 } },
        { FillMode::Backwards, 11.0, { 0, 0 } },
        { FillMode::Backwards, 11.5, { 10, 5 } },
        { FillMode::None, 12.0, { 20, 10 } },
        { FillMode::Forwards, 12.5, { 30, 15 } },
        { FillMode::Both, 12.5, { 30, 15 } },
        { FillMode::None, 13.0, { 100, 100 } },
        { FillMode::Backwards, 13.0, { 100, 100 } },
        { FillMode::Forwards, 13.0, { 40, 20 } },
        { FillMode::Both, 14.0, { 40, 20 } },
    };
    for (const Case& c : cases) {
        const Animation move = Of(LayerProperty::Position, { QPointF(0, 0), QPointF(40, 20) }, 11, 2, c.fill);
        LayerState state;
        state.position = { 100, 100 };
        ApplyAtTime(state, move, c.time);
        EXPECT_EQ(state.position, c.expected) << "fill " << int(c.fill) << " at " << c.time;
    }

    // An animation without duration is all end: only a forwards fill shows it.
    LayerState still;
    ApplyAtTime(still, Of(LayerProperty::Opacity, { 0.0, 0.5 }, 3, 0, FillMode::None), 3);
    EXPECT_EQ(still.opacity, 1);
    ApplyAtTime(still, Of(LayerProperty::Opacity, { 0.0, 0.5 }, 3, 0, FillMode::Forwards), 3);
    EXPECT_EQ(still.opacity, 0.5);
}

// Every property blends its own kind of value, a quarter of the way; a value of another kind
// leaves the state as it was.
TEST(Interpolation, EachPropertyBlendsItsValuesLinearly)
{
    const LayerState quarter
        = At(Of(LayerProperty::Bounds, { QRectF(0, 0, 40, 80), QRectF(8, 4, 0, 40) }), 0.25);
    EXPECT_EQ(quarter.bounds, QRectF(2, 1, 30, 70));
    EXPECT_EQ(
        At(Of(LayerProperty::Position, { QPointF(0, 8), QPointF(40, 0) }), 0.25).position, QPointF(10, 6));
    EXPECT_EQ(At(Of(LayerProperty::Opacity, { 1.0, 0.0 }), 0.25).opacity, 0.75);
    EXPECT_EQ(At(Of(LayerProperty::ZPosition, { 2.0, 6.0 }), 0.25).zPosition, 3);
    EXPECT_EQ(At(Of(LayerProperty::Rotation, { 0.0, -90.0 }), 0.25).rotation, -22.5);
    // Outside 0-1 a fraction is held at the end it passed.
    EXPECT_EQ(At(Of(LayerProperty::Opacity, { 1.0, 0.0 }), 1.5).opacity, 0);
    EXPECT_EQ(At(Of(LayerProperty::Opacity, { 1.0, 0.0 }), -1).opacity, 1);

    LayerState model;
    model.position = { 5, 5 };
    model.opacity = 0.3;
    EXPECT_EQ(At(Of(LayerProperty::Position, { 1.0, 2.0 }), 0.5, model).position, QPointF(5, 5));
    EXPECT_EQ(At(Of(LayerProperty::Opacity, { QPointF(), QPointF() }), 0.5, model).opacity, 0.3);
    EXPECT_EQ(At(Of(LayerProperty::Opacity, {}), 0.5, model).opacity, 0.3) << "no values";
    EXPECT_EQ(At(Of(LayerProperty::Opacity, { 0.6 }), 0.1, model).opacity, 0.6)
        << "one value holds throughout";
}

// Key frames share the duration evenly, or by the distance between them when paced.
TEST(Interpolation, KeyFramesAreSpreadEvenlyOrByDistance)
{
    Animation slide = Of(LayerProperty::Position, { QPointF(0, 0), QPointF(10, 0), QPointF(40, 0) });
    EXPECT_EQ(At(slide, 0.25).position, QPointF(5, 0));
    EXPECT_EQ(At(slide, 0.5).position, QPointF(10, 0));
    EXPECT_EQ(At(slide, 0.75).position, QPointF(25, 0));
    slide.paced = true;
    EXPECT_EQ(At(slide, 0.125).position, QPointF(5, 0));
    EXPECT_EQ(At(slide, 0.5).position, QPointF(20, 0));

    // A tile's flip: narrowed to 2 and widened again within 0.1 s, filled before it begins.
    Animation squeeze = Of(LayerProperty::Bounds,
        { QRectF(0, 0, 42, 50), QRectF(0, 0, 2, 50), QRectF(0, 0, 42, 50) }, 1, 0.1, FillMode::Backwards);
    squeeze.paced = true;
    for (auto [time, width] :
        std::vector<std::pair<double, double>> { { 0.5, 42 }, { 1.025, 22 }, { 1.05, 2 }, { 1.075, 22 } }) {
        LayerState state;
        ApplyAtTime(state, squeeze, time);
        EXPECT_NEAR(state.bounds.width(), width, 1e-9) << "at " << time;
    }
}

// Contents do not blend pixels: the new picture shows over the old one at the fade's progress,
// and at either end only one picture is left.
TEST(Interpolation, ContentsCrossFadeFromTheOldPictureToTheNew)
{
    const QImage red = Solid(Qt::red), blue = Solid(Qt::blue);
    const Animation fade = Of(LayerProperty::Contents, { red, blue }, 2, 0.1, FillMode::Backwards);
    struct Case {
        double time;
        QImage contents;
        QImage fadeFrom;
        double progress;
    };
    const std::vector<Case> cases = {
        { 1.9, red, QImage(), 1 },
        { 2.0, red, QImage(), 1 },
        { 2.05, blue, red, 0.5 },
        { 2.075, blue, red, 0.75 },
    };
    for (const Case& c : cases) {
        LayerState state;
        state.contents = blue;
        ApplyAtTime(state, fade, c.time);
        EXPECT_EQ(state.contents, c.contents) << "at " << c.time;
        EXPECT_EQ(state.fadeFrom, c.fadeFrom) << "at " << c.time;
        EXPECT_NEAR(state.fadeProgress, c.progress, 1e-9) << "at " << c.time;
    }
    const LayerState done = At(fade, 1);
    EXPECT_EQ(done.contents, blue);
    EXPECT_TRUE(done.fadeFrom.isNull());
    EXPECT_EQ(done.fadeProgress, 1);
}
