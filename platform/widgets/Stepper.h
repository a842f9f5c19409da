// A pair of up and down arrows that step a double value: the range and step are doubles, so
// values far beyond 32 bits (deal numbers, counters) step exactly, and the value can wrap.
#pragma once

#include <QTimer>
#include <QWidget>

namespace platform {

class Stepper : public QWidget {
    Q_OBJECT

public:
    explicit Stepper(QWidget* parent = nullptr);

    double minValue() const { return fMin; }
    double maxValue() const { return fMax; }
    double increment() const { return fIncrement; }
    double value() const { return fValue; }
    bool valueWraps() const { return fWraps; }
    bool autorepeat() const { return fAutorepeat; }

    // Setters never emit stepped(): only the user's steps are actions. A range with min
    // above max is refused; the value is kept inside the range.
    void setRange(double min, double max);
    void setIncrement(double step);
    void setValue(double value);
    void setValueWraps(bool wraps) { fWraps = wraps; }
    void setAutorepeat(bool repeat) { fAutorepeat = repeat; }

    // One step up (+1) or down (-1) as the user's click does it, then stepped().
    void stepBy(int direction);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the value with the mouse or the keyboard.
    void stepped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double Stepped(int direction) const;
    void RepeatStep();

    double fMin = 0.0;
    double fMax = 59.0;
    double fIncrement = 1.0;
    double fValue = 0.0;
    bool fWraps = false;
    bool fAutorepeat = true;
    int fPressed = 0; // +1 while the up arrow is held, -1 for the down arrow
    QTimer fRepeat;
};

} // namespace platform
