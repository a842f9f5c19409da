#include "platform/widgets/PaneLabel.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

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
    if (fDrawsAtOnce)
        repaint();
    else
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
    QPainter painter(this);
    // The widget's palette is in the colour group of its state (disabled, inactive).
    const QPalette& colours = palette();
    painter.fillRect(event->rect(), colours.brush(backgroundRole()));
    if (fText.isEmpty())
        return;
    painter.setPen(QPen(colours.brush(foregroundRole()), painter.pen().widthF()));
    // One line from the left, centred in height as a label centres it. Drawn from its baseline,
    // the text is never broken into lines.
    if (!fAscent) {
        const QFontMetricsF metrics(font());
        fAscent = metrics.ascent();
        fDescent = metrics.descent();
    }
    const QRect area = contentsRect();
    const qreal top = area.top() + (area.height() - (*fAscent + fDescent)) / 2;
    const QPointF baseline(area.left(), top + *fAscent);
    if (const std::optional<QGlyphRun> glyphs = fLine.Compose(fText, font(), this))
        painter.drawGlyphRun(baseline, *glyphs);
    else
        painter.drawText(baseline, fText);
}

} // namespace platform
