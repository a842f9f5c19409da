// A status bar pane's text: one line on the pane's own background, drawn as a plain-text label
// that fills its background draws it, at a size fixed once from a sample. A new text only
// repaints the pane: no size hint is worked out again, no geometry change goes to the bar, and
// nothing is resolved for accessibility unless a screen reader is listening.
#pragma once

#include "platform/widgets/ComposedLine.h"

#include <QWidget>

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
    void setDrawsAtOnce(bool atOnce) { fDrawsAtOnce = atOnce; }

    // The size a plain-text label gives the current text.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString fText;
    bool fDrawsAtOnce = false;
    // The clock's text changes every tick among a few characters: its glyphs are composed from
    // pairs shaped once rather than shaped again each time.
    ComposedLine fLine;
    // The font's ascent and descent, measured at the first paint after a font change.
    std::optional<qreal> fAscent;
    qreal fDescent = 0;
};

} // namespace platform
