// What an animation shows at a moment: its values blended linearly over its duration, key frames
// spread evenly or by distance, and its fill rule outside its active time. Plain values in and
// out: nothing here needs a layer, a scene or a clock.
#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <variant>
#include <vector>

namespace platform {

enum class LayerProperty { Position, ZPosition, Opacity, Bounds, Contents, Rotation };
using LayerValue = std::variant<double, QPointF, QRectF, QImage>;

// Which side of its active time an animation still shows: before the begin time (Backwards),
// after the end (Forwards; animations are removed at their end, so this matters only until then).
enum class FillMode { None, Forwards, Backwards, Both };

class Layer;

// One property animation. Two values make a basic animation, more make key frames spread
// evenly over the duration, or by distance when paced.
struct Animation {
    LayerProperty property = LayerProperty::Opacity;
    std::vector<LayerValue> values;
    bool paced = false;
    double beginTime = 0;
    double duration = 0;
    FillMode fill = FillMode::None;
    // Called from the event loop, never from inside the call that started or removed it.
    // finished is false when the animation was removed or replaced before its end.
    std::function<void()> onStart;
    std::function<void(bool finished)> onStop;
    // A weak reference a stop callback may use; it goes null with the layer.
    QPointer<Layer> userLayer;

    double EndTime() const { return beginTime + duration; }
};

// The state a layer shows at one moment: its model values with the animations applied.
struct LayerState {
    QPointF position;
    double zPosition = 0;
    double opacity = 1;
    bool hidden = false;
    QRectF bounds;
    double rotation = 0;
    QImage contents;
    // While contents cross-fade: the outgoing image and how far the new one has come (0-1).
    QImage fadeFrom;
    double fadeProgress = 1;
};

// The animation's effect at a fraction 0-1 of its duration. Values of another type than the
// property's leave the state as it was.
void ApplyAt(LayerState& state, const Animation& animation, double fraction);
// The animation's effect at a media time: before its begin and from its end on only as its
// fill rule says.
void ApplyAtTime(LayerState& state, const Animation& animation, double time);

} // namespace platform
