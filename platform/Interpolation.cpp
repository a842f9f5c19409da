/*
 * Writes into a layer state what one animation shows at a given time. ApplyAtTime turns the time
 * into a fraction, or lets the fill mode decide outside the running span; ApplyAt finds the two
 * neighbouring values the fraction falls between; Apply blends them into the animated property.
 * Nothing is kept between calls, and whatever is not written stays as the caller passed it.
 */
#include "platform/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double Lerp(double a, double b, double f)
{
    return a + (b - a) * f;
}

// The length of a segment when pacing. A rectangle's move and resize count together; values of
// different types are 0 apart, and types with no measure, such as images, count 1.
double Distance(const LayerValue& a, const LayerValue& b)
{
    if (a.index() != b.index())
        return 0;
    if (auto* x = std::get_if<double>(&a))
        return std::abs(std::get<double>(b) - *x);
    if (auto* p = std::get_if<QPointF>(&a)) {
        const QPointF d = std::get<QPointF>(b) - *p;
        return std::hypot(d.x(), d.y());
    }
    if (auto* r = std::get_if<QRectF>(&a)) {
        const QRectF& s = std::get<QRectF>(b);
        return std::hypot(std::hypot(s.x() - r->x(), s.y() - r->y()),
            std::hypot(s.width() - r->width(), s.height() - r->height()));
    }
    return 1;
}

// Values whose type does not fit the property leave the state unchanged.
void Apply(LayerState& state, LayerProperty property, const LayerValue& from, const LayerValue& to, double f)
{
    switch (property) {
    case LayerProperty::Position:
        if (auto* a = std::get_if<QPointF>(&from); a && std::holds_alternative<QPointF>(to)) {
            const QPointF& b = std::get<QPointF>(to);
            state.position = QPointF(Lerp(a->x(), b.x(), f), Lerp(a->y(), b.y(), f));
        }
        break;
    case LayerProperty::Bounds:
        if (auto* a = std::get_if<QRectF>(&from); a && std::holds_alternative<QRectF>(to)) {
            const QRectF& b = std::get<QRectF>(to);
            state.bounds = QRectF(Lerp(a->x(), b.x(), f), Lerp(a->y(), b.y(), f),
                Lerp(a->width(), b.width(), f), Lerp(a->height(), b.height(), f));
        }
        break;
    case LayerProperty::ZPosition:
    case LayerProperty::Opacity:
    case LayerProperty::Rotation:
        if (auto* a = std::get_if<double>(&from); a && std::holds_alternative<double>(to)) {
            const double v = Lerp(*a, std::get<double>(to), f);
            if (property == LayerProperty::ZPosition)
                state.zPosition = v;
            else if (property == LayerProperty::Opacity)
                state.opacity = v;
            else
                state.rotation = v;
        }
        break;
    case LayerProperty::Contents:
        if (auto* a = std::get_if<QImage>(&from); a && std::holds_alternative<QImage>(to)) {
            // Images are not mixed here: the state carries both and the progress between them. At
            // either end fadeFrom is empty and the progress 1, leaving a single image.
            if (f <= 0) {
                state.contents = *a;
                state.fadeFrom = QImage();
                state.fadeProgress = 1;
            } else {
                state.contents = std::get<QImage>(to);
                state.fadeFrom = f >= 1 ? QImage() : *a;
                state.fadeProgress = f >= 1 ? 1 : f;
            }
        }
        break;
    }
}

bool FillsBackwards(FillMode fill)
{
    return fill == FillMode::Backwards || fill == FillMode::Both;
}

bool FillsForwards(FillMode fill)
{
    return fill == FillMode::Forwards || fill == FillMode::Both;
}

} // namespace

void ApplyAt(LayerState& state, const Animation& animation, double fraction)
{
    const auto& values = animation.values;
    if (values.empty())
        return;
    // A lone value holds for the whole animation, whatever the fraction.
    if (values.size() == 1) {
        Apply(state, animation.property, values[0], values[0], 1);
        return;
    }
    const size_t segments = values.size() - 1;
    std::vector<double> lengths(segments, 1.0);
    double total = double(segments);
    // Paced segments take time by their length: values 0, 30 and 40 give lengths 30 and 10, so
    // fraction 0.5 is 20 of 40, two thirds through the first segment.
    if (animation.paced) {
        total = 0;
        for (size_t i = 0; i < segments; ++i)
            total += lengths[i] = Distance(values[i], values[i + 1]);
        // With no distance at all to share out, the segments count equally again.
        if (total <= 0) {
            std::fill(lengths.begin(), lengths.end(), 1.0);
            total = double(segments);
        }
    }
    double at = std::clamp(fraction, 0.0, 1.0) * total;
    for (size_t i = 0; i < segments; ++i) {
        // The last segment takes what rounding leaves over, so some value is always applied. A
        // segment of length 0 goes straight to its end instead of dividing by zero.
        if (at <= lengths[i] || i + 1 == segments) {
            const double f = lengths[i] > 0 ? std::min(1.0, at / lengths[i]) : 1;
            Apply(state, animation.property, values[i], values[i + 1], f);
            return;
        }
        at -= lengths[i];
    }
}

void ApplyAtTime(LayerState& state, const Animation& animation, double time)
{
    if (time < animation.beginTime) {
        if (FillsBackwards(animation.fill))
            ApplyAt(state, animation, 0);
    } else if (time >= animation.EndTime()) {
        if (FillsForwards(animation.fill))
            ApplyAt(state, animation, 1);
    } else {
        // Begin 2, duration 4 and time 3 give 0.25.
        const double fraction
            = animation.duration > 0 ? (time - animation.beginTime) / animation.duration : 1;
        ApplyAt(state, animation, fraction);
    }
}

} // namespace platform
