// The layer code's side of the frame clock: which layers animate, the callbacks posted to the
// event loop and the frame being made. Only the layer tree and its scene use it.
#pragma once

#include <functional>

namespace platform {

class Layer;
class LayerScene;

// The frame interval: every tick of the frame clock is one frame.
constexpr int kFrameMilliseconds = 16;

// A layer with animations queued or running; the frame clock runs while there is one.
void TrackAnimated(Layer* layer);
void UntrackAnimated(Layer* layer);
// Posts a callback to a later turn of the event loop.
void PostToEventLoop(std::function<void()> call);

// Brings the animated layers up to the time; the scenes they are drawn in are kept for the
// frame to draw.
void BringUpToDate(double now, double endsWithin = 0);

// While a frame is made, the scenes its layers touch are flushed by the frame itself: a flush
// posted meanwhile would only wake the event loop once more.
bool InFrame();
// A scene touched while a frame is made that the frame may not draw: it flushes after the frame.
void FlushAfterFrame(LayerScene* scene);

} // namespace platform
