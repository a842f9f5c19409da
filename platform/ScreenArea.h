// The one rule of where a window may stand: inside the free area (without the desktop's panels)
// of a screen. Saved places from a larger screen, dialogs centred over a window that reaches
// past an edge and messages over a window not yet shown all go through it, so that a title bar,
// a close box or a Quit button never ends up where the player cannot reach it.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The free area of the screen the frame overlaps most; with none overlapped, the primary
// screen's. Empty when there is no screen at all.
QRect FreeAreaFor(const QRect& frame);

// The frame moved inside the area and shrunk to it where it is larger, never below the minimum.
// A frame that the minimum keeps larger than the area puts its top left corner at the area's.
// An empty area or frame changes nothing.
QRect FitInside(const QRect& frame, const QRect& area, const QSize& minimum = QSize());

// The frame (decoration included) a top-level window of that frame and minimum content size is
// given: FitInside the FreeAreaFor the frame.
QRect FrameOnScreen(const QRect& frame, const QSize& decoration, const QSize& minimum);

// A top-level window pulled inside the free area of the screen it stands on most. A child
// widget, a maximized or full-screen window is left alone.
void KeepOnScreen(QWidget* window);

} // namespace platform
