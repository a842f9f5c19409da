#include "platform/WindowPicture.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// A child of the widget, or a widget stacked over it or over one of its parents, would be drawn
// over and not drawn again.
bool NothingOver(const QWidget& widget, const QRect& area)
{
    for (const QObject* child : widget.children()) {
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isVisible())
            return false;
    }
    QRect inParent = area.translated(widget.pos());
    for (const QWidget* level = &widget; !level->isWindow(); level = level->parentWidget()) {
        const QWidget* parent = level->parentWidget();
        if (!parent || level->graphicsEffect())
            return false;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i) {
            if (!siblings[i]->isWidgetType())
                continue;
            const auto* sibling = static_cast<const QWidget*>(siblings[i]);
            if (sibling->isVisible() && !sibling->isWindow() && sibling->geometry().intersects(inParent))
                return false;
        }
        inParent.translate(parent->pos());
    }
    return true;
}

} // namespace

bool DrawIntoWindow(QWidget& widget, const QRegion& region, const WindowDrawing& draw)
{
    QWidget* top = widget.window();
    QBackingStore* store = top->backingStore();
    QWindow* handle = top->windowHandle();
    if (!store || !handle || !handle->isExposed() || !widget.isVisible() || !widget.updatesEnabled()
        || widget.nativeParentWidget() != top || !NothingOver(widget, region.boundingRect()))
        return false;
    const QRegion seen = region & widget.visibleRegion();
    if (seen.isEmpty())
        return true;
    const QPoint origin = widget.mapTo(top, QPoint(0, 0));
    const QRegion inWindow = seen.translated(origin);
    store->beginPaint(inWindow);
    QPaintDevice* device = store->paintDevice();
    QPaintEngine* engine = device ? device->paintEngine() : nullptr;
    bool drawn = false;
    if (engine) {
        // The system clip, in device pixels, as a widget's repaint has it.
        const qreal ratio = device->devicePixelRatioF();
        engine->setSystemClip(QTransform::fromScale(ratio, ratio).map(inWindow));
        drawn = draw(*device, origin, seen);
        engine->setSystemClip(QRegion());
    }
    store->endPaint();
    if (drawn)
        store->flush(inWindow, handle);
    return drawn;
}

} // namespace platform
