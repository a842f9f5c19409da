/*
 * Draws two arrows one above the other and turns clicks, a held button and the Up and Down keys
 * into steps of a double. They all go through stepBy, which stores what Stepped works out before
 * it emits stepped(), so a listener reads the new value. While the left button is held, fPressed
 * gives both the sunken half and the direction of the timer's repeats.
 */
#include "platform/widgets/Stepper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 80;
} // namespace

Stepper::Stepper(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&fRepeat, &QTimer::timeout, this, &Stepper::RepeatStep);
}

void Stepper::setRange(double min, double max)
{
    // NaN compares false with everything, so min > max alone would let it through to the clamp,
    // which needs ordered bounds.
    if (std::isnan(min) || std::isnan(max) || min > max)
        return;
    fMin = min;
    fMax = max;
    fValue = std::clamp(fValue, fMin, fMax);
    update();
}

void Stepper::setIncrement(double step)
{
    // A refused step, NaN included, leaves the previous one in force.
    if (step > 0.0 && std::isfinite(step))
        fIncrement = step;
}

void Stepper::setValue(double value)
{
    if (std::isnan(value))
        return;
    fValue = std::clamp(value, fMin, fMax);
    update();
}

// A step past an end either stops at the end or, when the value wraps, comes round to the
// other end.
double Stepper::Stepped(int direction) const
{
    // Landing exactly on an end is not past it. Wrapping drops the excess: in 0 to 59 with a step
    // of 10, going up from 55 gives 65 and so 0, not a value further in.
    const double next = fValue + direction * fIncrement;
    if (next > fMax)
        return fWraps ? fMin : fMax;
    if (next < fMin)
        return fWraps ? fMax : fMin;
    return next;
}

void Stepper::stepBy(int direction)
{
    if (direction == 0 || !isEnabled())
        return;
    // Only the sign of the direction counts: 5 moves one step, like 1.
    fValue = Stepped(direction > 0 ? 1 : -1);
    update();
    emit stepped();
}

void Stepper::RepeatStep()
{
    // The press starts the timer with the longer first delay; from the first timeout on, it runs
    // at the shorter interval until release stops it.
    fRepeat.setInterval(kRepeatMs);
    if (fPressed != 0)
        stepBy(fPressed);
}

QSize Stepper::sizeHint() const
{
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 4;
    return { w, 2 * w };
}

QSize Stepper::minimumSizeHint() const
{
    return { 12, 18 };
}

void Stepper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int half = height() / 2;
    // The lower half takes the odd pixel: a height of 19 splits into 9 and 10.
    const QRect halves[2] = { QRect(0, 0, width(), half), QRect(0, half, width(), height() - half) };
    const QStyle::PrimitiveElement arrows[2] = { QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown };
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        if (fPressed == (i == 0 ? 1 : -1))
            button.state |= QStyle::State_Sunken;
        else
            button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(2, 2, -2, -2);
        style()->drawPrimitive(arrows[i], &arrow, &painter, this);
    }
}

void Stepper::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    fPressed = event->position().y() < height() / 2.0 ? 1 : -1;
    // The first step comes with the press itself, and its repaint also shows the half sunken
    // because fPressed is already set.
    stepBy(fPressed);
    if (fAutorepeat)
        fRepeat.start(kFirstRepeatMs);
}

void Stepper::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        fPressed = 0;
        fRepeat.stop();
        // Clearing fPressed changes the look but not the value, so the raised arrow needs its own
        // repaint.
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void Stepper::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        stepBy(1);
    else if (event->key() == Qt::Key_Down)
        stepBy(-1);
    else
        QWidget::keyPressEvent(event);
}

} // namespace platform
