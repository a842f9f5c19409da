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
    if (type == QEvent::FontChange || type == QEvent::Resize || type == QEvent::ContentsRectChange) {
        fBaseline.reset();
        fCountsToCome.clear();
    }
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
    const QPalette& colours = palette();
    const QBrush& background = colours.brush(backgroundRole());
    if (background.style() != Qt::SolidPattern)
        return false;
    // The look but for the font, which is the line's and is checked with it.
    const PaneStrips::Look look { window.format(), scale, size(), Baseline(), background.color(),
        colours.brush(foregroundRole()).color(), QRawFont() };
    if (!Planned(look) && !WorkOutChange(look))
        return false;
    Change& change = fCountsToCome.front();
    // A paint since the last copy leaves the picture of the same text but perhaps of another
    // look: the whole pane is copied, and the changes planned after it serve again.
    if (!fCopiedGlyphs && change.left > 0)
        change = ChangeTo(change.text, std::move(change.glyphs), nullptr, look);
    // The strip's part that is seen, in device pixels of the strip and of the window.
    const int left = change.left;
    const QImage& strip = change.strip;
    const QRect part = QRect(seen.topLeft() * scale, seen.size() * scale) & QRect(QPoint(left * scale, 0), strip.size());
    const int pixel = window.depth() / 8;
    const QPoint to = origin * scale + part.topLeft();
    for (int y = 0; y < part.height(); ++y) {
        std::memcpy(window.scanLine(to.y() + y) + qsizetype(to.x()) * pixel,
            strip.constScanLine(part.top() + y) + qsizetype(part.left() - left * scale) * pixel,
            size_t(part.width()) * size_t(pixel));
    }
    fCopiedGlyphs = std::move(change.glyphs);
    fCountsToCome.pop_front();
    if (fCountsToCome.empty())
        PlanCountsToCome(look);
    return true;
}

PaneLabel::Change PaneLabel::ChangeTo(const QString& text, PaneStrips::Line glyphs, const PaneStrips::Line* before, const PaneStrips::Look& look)
{
    Change change { text, 0, QImage(), std::move(glyphs), true };
    if (!before) {
        // The whole pane, after a paint or a new look: one text's picture is seldom copied
        // whole again, and kept it would push out a strip the counts copy every minute.
        change.strip = DrawnWhole(look, text);
        return change;
    }
    change.left = fStrips.ChangedFrom(*before, change.glyphs);
    if (const QImage* kept = fStrips.Find(change.glyphs, change.left)) {
        change.strip = *kept;
        change.drawn = false;
    } else
        change.strip = fStrips.Keep(change.glyphs, change.left, DrawnWhole(look, text));
    return change;
}

bool PaneLabel::Planned(const PaneStrips::Look& look) const
{
    return !fCountsToCome.empty() && fCountsToCome.front().text == fText && look == fCountsLook
        && fLine.Composes(font(), this);
}

bool PaneLabel::WorkOutChange(const PaneStrips::Look& look)
{
    fCountsToCome.clear();
    const std::optional<QGlyphRun> glyphs = fLine.Compose(fText, font(), this);
    if (!glyphs)
        return false;
    PaneStrips::Look withFont = look;
    withFont.font = glyphs->rawFont();
    if (!fStrips.SameLook(withFont))
        fCopiedGlyphs.reset();
    // Unless the picture holds glyphs it can be changed from, the whole pane is copied.
    fCountsToCome.push_back(ChangeTo(fText, PaneStrips::Line(*glyphs), fCopiedGlyphs ? &*fCopiedGlyphs : nullptr, look));
    return true;
}

void PaneLabel::PlanCountsToCome(const PaneStrips::Look& look)
{
    fCountsLook = look;
    // No more strips drawn than are kept: a text that does not count would draw one for each.
    std::size_t drawn = 0;
    QString text = fText;
    const PaneStrips::Line* before = &*fCopiedGlyphs;
    for (int count = 0; count < kCountsForeseen && drawn < PaneStrips::kKept; ++count) {
        text = CountedOn(text);
        if (text.isEmpty())
            return;
        const std::optional<QGlyphRun> glyphs = fLine.Compose(text, font(), this);
        if (!glyphs)
            return;
        fCountsToCome.push_back(ChangeTo(text, PaneStrips::Line(*glyphs), before, look));
        drawn += fCountsToCome.back().drawn;
        before = &fCountsToCome.back().glyphs; // a deque's elements stay where they are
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
