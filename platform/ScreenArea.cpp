#include "platform/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

qint64 OverlapArea(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// One dimension: the extent shrunk to the room (not below the minimum), then its start moved so
// that it ends inside; what is still too long starts where the room does.
void FitSpan(int& start, int& length, int roomStart, int room, int minimum)
{
    length = std::max(std::min(length, room), minimum);
    start = std::min(start, roomStart + room - length);
    start = std::max(start, roomStart);
}

} // namespace

QRect FreeAreaFor(const QRect& frame)
{
    if (QGuiApplication::instance() == nullptr)
        return QRect();
    const QScreen* best = nullptr;
    qint64 most = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const qint64 overlap = OverlapArea(frame, screen->geometry());
        if (overlap > most) {
            best = screen;
            most = overlap;
        }
    }
    if (best == nullptr)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

QRect FitInside(const QRect& frame, const QRect& area, const QSize& minimum)
{
    if (area.isEmpty() || frame.isEmpty())
        return frame;
    int x = frame.x();
    int y = frame.y();
    int width = frame.width();
    int height = frame.height();
    FitSpan(x, width, area.x(), area.width(), std::max(0, minimum.width()));
    FitSpan(y, height, area.y(), area.height(), std::max(0, minimum.height()));
    return QRect(x, y, width, height);
}

QRect FrameOnScreen(const QRect& frame, const QSize& decoration, const QSize& minimum)
{
    return FitInside(frame, FreeAreaFor(frame), minimum + decoration);
}

void KeepOnScreen(QWidget* window)
{
    if (window == nullptr || !window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect frame = window->frameGeometry();
    const QSize decoration = frame.size() - window->geometry().size();
    const QRect fitted = FrameOnScreen(frame, decoration, window->minimumSize());
    if (fitted == frame)
        return;
    // A top-level widget moves by its frame's corner and resizes by its content.
    window->move(fitted.topLeft());
    if (fitted.size() != frame.size())
        window->resize(fitted.size() - decoration);
}

} // namespace platform
