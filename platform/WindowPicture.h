// Drawing straight into the picture a widget's window holds, and showing it, without a paint
// event and the window's repaint machinery: a frame of the play field or a tick of the clock,
// ten or sixty times a second, costs little more than the pixels it changes.
#pragma once

#include <QPoint>
#include <QRegion>

#include <functional>

class QPaintDevice;
class QWidget;

namespace platform {

// Where the widget shows the region (in its own pixels), the drawing is handed the window's
// picture, the widget's place in it and the part of the region seen; painting there is clipped
// to that part, as a repaint of the widget would be. What it drew is shown when it returns true.
// False, with nothing drawn, when the widget must repaint itself instead: its window is not
// shown, a native window or a graphics effect stands between, a visible child or a widget stacked
// over it meets the region, or the drawing declined. A region out of sight is drawn at once.
using WindowDrawing = std::function<bool(QPaintDevice& picture, QPoint origin, const QRegion& seen)>;
bool DrawIntoWindow(QWidget& widget, const QRegion& region, const WindowDrawing& draw);

} // namespace platform
