#include "platform/widgets/PaneLabel.h"

#include "platform/WindowPicture.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

namespace platform {

PaneLabel::PaneLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , fText(text)
{
    // The pane fills its own background in its paint event: it is opaque, so nothing under it
    // is drawn, and one painter serves the background and the text.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (QAccessible::isActive())
        setAccessibleName(fText);
}

void PaneLabel::setText(const QString& text)
{
    if (text == fText)
        return;
    fText = text;
    if (QAccessible::isActive())
        setAccessibleName(fText);
    if (fDrawsAtOnce) {
        if (!DrawIntoWindow())
            repaint();
    } else
        update();
}

QSize PaneLabel::sizeHint() const
{
    // As a label measures itself: the text's bounding box in a wide enough rectangle, an empty
    // text one average character wide.
    const QFontMetrics metrics = fontMetrics();
    QRect text = metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, fText);
    if (fText.isEmpty())
        text.setWidth(metrics.averageCharWidth());
    const QMargins margins = contentsMargins();
    return QSize(text.width() + margins.left() + margins.right(), text.height() + margins.top() + margins.bottom());
}

void PaneLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fAscent.reset();
    QWidget::changeEvent(event);
}

void PaneLabel::paintEvent(QPaintEvent* event)
{
    fCopiedGlyphs.reset();
    QPainter painter(this);
    Draw(painter, event->rect());
}

QPointF PaneLabel::Baseline()
{
    // One line from the left, centred in height as a label centres it. Drawn from its baseline,
    // the text is never broken into lines.
    if (!fAscent) {
        const QFontMetricsF metrics(font());
        fAscent = metrics.ascent();
        fDescent = metrics.descent();
    }
    const QRect area = contentsRect();
    const qreal top = area.top() + (area.height() - (*fAscent + fDescent)) / 2;
    return QPointF(area.left(), top + *fAscent);
}

void PaneLabel::Draw(QPainter& painter, const QRect& dirty)
{
    // The widget's palette is in the colour group of its state (disabled, inactive).
    const QPalette& colours = palette();
    painter.fillRect(dirty, colours.brush(backgroundRole()));
    if (fText.isEmpty())
        return;
    painter.setPen(QPen(colours.brush(foregroundRole()), painter.pen().widthF()));
    const QPointF baseline = Baseline();
    if (const std::optional<QGlyphRun> glyphs = fLine.Compose(fText, font(), this))
        painter.drawGlyphRun(baseline, *glyphs);
    else
        painter.drawText(baseline, fText);
}

bool PaneLabel::DrawIntoWindow()
{
    // The pane's pixels are copied in whole rows: it must be cut by nothing but its bar's edges.
    return platform::DrawIntoWindow(*this, rect(), [this](QPaintDevice& picture, QPoint origin, const QRegion& seen) {
        return seen.rectCount() == 1 && picture.devType() == QInternal::Image
            && CopyIntoWindow(static_cast<QImage&>(picture), origin, seen.boundingRect());
    });
}

bool PaneLabel::CopyIntoWindow(QImage& window, QPoint origin, const QRect& seen)
{
    const qreal ratio = window.devicePixelRatio();
    const int scale = int(ratio);
    // Copied rows must be whole pixels of the window's own picture, not a shared copy of it.
    if (scale != ratio || scale < 1 || window.depth() % 8 != 0 || !window.isDetached()
        || !window.rect().contains(QRect((origin + seen.topLeft()) * scale, seen.size() * scale)))
        return false;
    const std::optional<QGlyphRun> glyphs = fLine.Compose(fText, font(), this);
    if (!glyphs)
        return false;
    const QPalette& colours = palette();
    const QBrush& background = colours.brush(backgroundRole());
    if (background.style() != Qt::SolidPattern)
        return false;
    const PaneStrips::Look look { window.format(), scale, size(), Baseline(), background.color(),
        colours.brush(foregroundRole()).color(), glyphs->rawFont() };
    if (!fStrips.SameLook(look))
        fCopiedGlyphs.reset();
    // Unless the picture holds glyphs it can be changed from, the whole pane is copied.
    const int left = fCopiedGlyphs ? fStrips.ChangedFrom(*fCopiedGlyphs, *glyphs) : 0;
    const QImage* strip = fStrips.Find(*glyphs, left);
    if (!strip)
        strip = &fStrips.Keep(*glyphs, left, DrawnWhole(look));
    // The strip's part that is seen, in device pixels of the strip and of the window.
    const QRect part = QRect(seen.topLeft() * scale, seen.size() * scale) & QRect(QPoint(left * scale, 0), strip->size());
    const int pixel = window.depth() / 8;
    const QPoint to = origin * scale + part.topLeft();
    for (int y = 0; y < part.height(); ++y) {
        std::memcpy(window.scanLine(to.y() + y) + qsizetype(to.x()) * pixel,
            strip->constScanLine(part.top() + y) + qsizetype(part.left() - left * scale) * pixel,
            size_t(part.width()) * size_t(pixel));
    }
    fCopiedGlyphs = *glyphs;
    return true;
}

QImage PaneLabel::DrawnWhole(const PaneStrips::Look& look)
{
    QImage whole(look.size * look.scale, look.format);
    whole.setDevicePixelRatio(look.scale);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    painter.setFont(font());
    Draw(painter, rect());
    return whole;
}

} // namespace platform
