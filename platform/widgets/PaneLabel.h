// A status bar pane's text: one line on the pane's own background, drawn as a plain-text label
// that fills its background draws it, at a size fixed once from a sample. A new text only
// repaints the pane: no size hint is worked out again, no geometry change goes to the bar, and
// nothing is resolved for accessibility unless a screen reader is listening.
#pragma once

#include "platform/widgets/ComposedLine.h"
#include "platform/widgets/PaneStrips.h"

#include <QWidget>

#include <deque>
#include <optional>

namespace platform {

class PaneLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit PaneLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return fText; }
    // The same text again changes nothing and repaints nothing.
    void setText(const QString& text);

    // A pane that changes on a timer (the clock, ten times a second) draws its new text before
    // setText returns, in the same turn of the loop, rather than posting a repaint that wakes
    // the loop a second time. Its changes must come while the window is ready to be drawn.
    // Where it can, it copies the strip that changed straight into the window's picture. Such
    // a pane is taken to count: the changes of the next ten seconds of counts are worked out
    // at once, and a tick that brings the count foreseen only copies its strip.
    void setDrawsAtOnce(bool atOnce) { fDrawsAtOnce = atOnce; }

    // The size a plain-text label gives the current text.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter, const QRect& dirty, const QString& text);
    QPointF Baseline();
    // Copies the strip the new text changed into the window's picture and shows it; false
    // when the window cannot be drawn into that way (covered, not a plain picture). A pane
    // wholly out of sight has nothing to draw.
    bool DrawIntoWindow();
    bool CopyIntoWindow(QImage& window, QPoint origin, const QRect& seen);
    QImage DrawnWhole(const PaneStrips::Look& look, const QString& text);

    // A text the window is to show: the strip its copy changes, from which column, and its glyphs.
    struct Change {
        QString text;
        int left = 0;
        QImage strip;
        PaneStrips::Line glyphs;
        bool drawn = false; // the strip was not kept and had to be drawn
    };
    // The change to this text's glyphs from those before (from nothing: the whole pane), its
    // strip kept, or drawn now and kept unless it is the whole pane.
    Change ChangeTo(const QString& text, PaneStrips::Line glyphs, const PaneStrips::Line* before, const PaneStrips::Look& look);
    // True when the change at the front of those to come was worked out ahead for the current
    // text, in this look (but for the font) and with the line of the pane's font.
    bool Planned(const PaneStrips::Look& look) const;
    // Works out the change to the current text now, to the front of those to come; false when
    // the text cannot be composed.
    bool WorkOutChange(const PaneStrips::Look& look);
    // Works out the changes of the next counts from the current text while the drawing code is
    // at hand, rather than each on a cold tick of its own: a clock's tick then only copies.
    void PlanCountsToCome(const PaneStrips::Look& look);

    QString fText;
    bool fDrawsAtOnce = false;
    // The clock's text changes every tick among a few characters: its glyphs are composed from
    // pairs shaped once rather than shaped again each time.
    ComposedLine fLine;
    // Where the text starts, found again after a change of font, size or margins.
    std::optional<QPointF> fBaseline;
    // The glyphs the window's picture holds of this pane, copied there by DrawIntoWindow; not
    // known after any paint event, which the next copy then covers whole.
    std::optional<PaneStrips::Line> fCopiedGlyphs;
    PaneStrips fStrips;
    // From the text to copy next on, each worked out in the look kept beside them (but for the
    // font); dropped by any other text and by a new font, size or margins.
    std::deque<Change> fCountsToCome;
    PaneStrips::Look fCountsLook;
};

} // namespace platform
