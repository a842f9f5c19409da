#include "platform/widgets/PaneLabel.h"

#include "platform/WindowPicture.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

namespace platform {

namespace {

// Ten seconds of a clock's ticks.
constexpr int kCountsForeseen = 100;

// The text that follows when the number it ends with counts on by one, carried over the
// marks between its digits ("00:09.9" to "00:10.0"); nothing when it ends with no digit or the
// count runs out of digits. A clock's minutes are counted in tens like the rest: the strips of
// a wrong guess are kept and go unused.
QString CountedOn(QString text)
{
    for (qsizetype at = text.size() - 1; at >= 0; --at) {
        const QChar c = text[at];
        if (c < u'0' || c > u'9') {
            if (at + 1 == text.size() || at == 0 || text[at - 1] < u'0' || text[at - 1] > u'9')
                return QString();
            continue;
        }
        if (c != u'9') {
            text[at] = QChar(c.unicode() + 1);
            return text;
        }
        text[at] = u'0';
    }
    return QString();
}

} // namespace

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

bool PaneLabel::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::Resize || type == QEvent::ContentsRectChange)
        fBaseline.reset();
    return QWidget::event(event);
}

void PaneLabel::paintEvent(QPaintEvent* event)
{
    fCopiedGlyphs.reset();
    QPainter painter(this);
    Draw(painter, event->rect(), fText);
}

QPointF PaneLabel::Baseline()
{
    // One line from the left, centred in height as a label centres it. Drawn from its baseline,
    // the text is never broken into lines.
    if (!fBaseline) {
        const QFontMetricsF metrics(font());
        const QRect area = contentsRect();
        const qreal top = area.top() + (area.height() - (metrics.ascent() + metrics.descent())) / 2;
        fBaseline = QPointF(area.left(), top + metrics.ascent());
    }
    return *fBaseline;
}

void PaneLabel::Draw(QPainter& painter, const QRect& dirty, const QString& text)
{
    // The widget's palette is in the colour group of its state (disabled, inactive).
    const QPalette& colours = palette();
    painter.fillRect(dirty, colours.brush(backgroundRole()));
    if (text.isEmpty())
        return;
    painter.setPen(QPen(colours.brush(foregroundRole()), painter.pen().widthF()));
    const QPointF baseline = Baseline();
    if (const std::optional<QGlyphRun> glyphs = fLine.Compose(text, font(), this))
        painter.drawGlyphRun(baseline, *glyphs);
    else
        painter.drawText(baseline, text);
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
    PaneStrips::Line line(*glyphs);
    const int left = fCopiedGlyphs ? fStrips.ChangedFrom(*fCopiedGlyphs, line) : 0;
    const QImage* strip = fStrips.Find(line, left);
    const bool drawn = !strip;
    if (drawn)
        strip = &fStrips.Keep(line, left, DrawnWhole(look, fText));
    // The strip's part that is seen, in device pixels of the strip and of the window.
    const QRect part = QRect(seen.topLeft() * scale, seen.size() * scale) & QRect(QPoint(left * scale, 0), strip->size());
    const int pixel = window.depth() / 8;
    const QPoint to = origin * scale + part.topLeft();
    for (int y = 0; y < part.height(); ++y) {
        std::memcpy(window.scanLine(to.y() + y) + qsizetype(to.x()) * pixel,
            strip->constScanLine(part.top() + y) + qsizetype(part.left() - left * scale) * pixel,
            size_t(part.width()) * size_t(pixel));
    }
    fCopiedGlyphs = std::move(line);
    // Keeping strips moves those kept: the one copied is no longer needed.
    if (drawn)
        KeepStripsToCome(look);
    return true;
}

void PaneLabel::KeepStripsToCome(const PaneStrips::Look& look)
{
    // Never so many that the strips drawn push out the one copied now.
    std::size_t drawn = 0;
    QString text = fText;
    PaneStrips::Line before = *fCopiedGlyphs;
    for (int count = 0; count < kCountsForeseen && drawn + 1 < PaneStrips::kKept; ++count) {
        text = CountedOn(text);
        if (text.isEmpty())
            return;
        const std::optional<QGlyphRun> glyphs = fLine.Compose(text, font(), this);
        if (!glyphs)
            return;
        PaneStrips::Line after(*glyphs);
        const int left = fStrips.ChangedFrom(before, after);
        if (!fStrips.Find(after, left)) {
            fStrips.Keep(after, left, DrawnWhole(look, text));
            ++drawn;
        }
        before = std::move(after);
    }
}

QImage PaneLabel::DrawnWhole(const PaneStrips::Look& look, const QString& text)
{
    QImage whole(look.size * look.scale, look.format);
    whole.setDevicePixelRatio(look.scale);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    painter.setFont(font());
    Draw(painter, rect(), text);
    return whole;
}

} // namespace platform
