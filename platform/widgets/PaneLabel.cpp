#include "platform/widgets/PaneLabel.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>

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

void PaneLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.fillRect(event->rect(), option.palette.brush(backgroundRole()));
    if (fText.isEmpty())
        return;
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    // One line from the left, centred in height as a label centres it. Drawn from its baseline,
    // the text is shaped once and never broken into lines.
    const QRect area = contentsRect();
    const QFontMetricsF metrics(font());
    const qreal top = area.top() + (area.height() - (metrics.ascent() + metrics.descent())) / 2;
    painter.drawText(QPointF(area.left(), top + metrics.ascent()), fText);
}

} // namespace platform
