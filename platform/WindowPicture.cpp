#include "platform/WindowPicture.h"

#include "platform/XWindowPut.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace platform {

namespace {

// A visible sibling stacked over the widget meets the area (in its parent's pixels).
bool StackedOver(const QWidget& widget, const QRect& area)
{
    const QObjectList& siblings = widget.parentWidget()->children();
    for (qsizetype i = siblings.indexOf(&widget) + 1; i < siblings.size(); ++i) {
        if (!siblings[i]->isWidgetType())
            continue;
        const auto* sibling = static_cast<const QWidget*>(siblings[i]);
        if (sibling->isVisible() && !sibling->isWindow() && sibling->geometry().intersects(area))
            return true;
    }
    return false;
}

// Where the widget shows in its window: its place there, and the part of it that its parents'
// edges leave in sight (in its own pixels). Nothing when a native window or a graphics effect
// stands between, or when a visible child of it, or a widget stacked over it or over one of its
// parents, meets the area: those would be drawn over and not drawn again. One walk up serves
// what the widget's visible region, its native parent and its place in the window would each
// walk for: a clock's tick is made on a cold processor, where every walk costs.
struct Placement {
    QWidget* window = nullptr;
    QPoint origin;
    QRect inSight;
};

std::optional<Placement> PlaceInWindow(QWidget& widget, const QRect& area)
{
    for (const QObject* child : widget.children()) {
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isVisible())
            return std::nullopt;
    }
    Placement placement { &widget, QPoint(0, 0), widget.rect() };
    QRect inParent = area.translated(widget.pos());
    for (; !placement.window->isWindow(); placement.window = placement.window->parentWidget()) {
        const QWidget* level = placement.window;
        const QWidget* parent = level->parentWidget();
        if (!parent || level->graphicsEffect() || (!parent->isWindow() && parent->internalWinId()))
            return std::nullopt;
        if (StackedOver(*level, inParent))
            return std::nullopt;
        placement.origin += level->pos();
        placement.inSight &= QRect(-placement.origin, parent->size());
        inParent.translate(parent->pos());
    }
    return placement;
}

} // namespace

bool DrawIntoWindow(QWidget& widget, const QRegion& region, const WindowDrawing& draw)
{
    if (!widget.isVisible() || !widget.updatesEnabled())
        return false;
    const QRect bounds = region.boundingRect();
    const std::optional<Placement> placement = PlaceInWindow(widget, bounds);
    if (!placement)
        return false;
    QBackingStore* store = placement->window->backingStore();
    QWindow* handle = placement->window->windowHandle();
    if (!store || !handle || !handle->isExposed())
        return false;
    // Regions are built on the heap: one wholly in sight is used as it is.
    const QRegion seen = placement->inSight.contains(bounds) ? region : region & placement->inSight;
    if (seen.isEmpty())
        return true;
    const QPoint origin = placement->origin;
    const QRegion inWindow = seen.translated(origin);
    store->beginPaint(inWindow);
    QPaintDevice* device = store->paintDevice();
    QPaintEngine* engine = device ? device->paintEngine() : nullptr;
    bool drawn = false;
    if (engine) {
        // The system clip, in device pixels, as a widget's repaint has it.
        const qreal ratio = device->devicePixelRatioF();
        engine->setSystemClip(ratio == 1 ? inWindow : QTransform::fromScale(ratio, ratio).map(inWindow));
        drawn = draw(*device, origin, seen);
        engine->setSystemClip(QRegion());
    }
    store->endPaint();
    // A small part goes to an X server by value: Qt's flush would have the next drawing there
    // wait for a round trip.
    if (drawn)
        FlushWindow(*store, *handle, inWindow);
    return drawn;
}

} // namespace platform
