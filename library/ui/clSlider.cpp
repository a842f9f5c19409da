/*
 * Wraps sliders and steppers behind setters that take doubles or integers. The integer forms end
 * up in the double forms, which check and clamp before the widget is touched. Slider values are
 * turned into whole positions on the way in, while a stepper keeps its double and is truncated
 * when read by GetIntValue. Both clamp a new value to the current range, so SetRange belongs
 * before SetValue.
 */
#include "library/ui/clSlider.h"

#include "platform/widgets/Stepper.h"

#include <QSignalBlocker>

#include <cmath>
#include <limits>

namespace {

int ToPosition(double value)
{
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    const double limit = std::numeric_limits<int>::max();
    // Clamping before the cast keeps the conversion defined, as both int limits are exact in a
    // double. 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
    return static_cast<int>(std::trunc(std::clamp(value, -limit - 1.0, limit)));
}

// The platform's integer reading of a double: truncated, saturated at the ends.
i32 ToInt(double value)
{
    return ToPosition(value);
}

// The tick spacing when count marks span the slider's range, the first and last at its ends.
int TickSpacing(const QSlider* slider, u32 count)
{
    if (count < 2)
        return 0;
    // The span is taken in 64 bits because a range from a large negative to a large positive
    // position overflows int. For 0 to 100 and 5 marks it is 100 / 4 = 25; for 0 to 5 and 11 marks
    // 5 / 10 gives 0, raised to 1.
    const i64 span = i64(slider->maximum()) - slider->minimum();
    return static_cast<int>(std::max<i64>(1, span / (count - 1)));
}

} // namespace

clSlider::clSlider(QWidget* slider)
{
    if (!Initialize(slider))
        Throw("clSlider::Initialize");
}

bool clSlider::Accepts(QWidget* view) const
{
    return qobject_cast<QSlider*>(view) != nullptr;
}

void clSlider::SetRange(double min, double max)
{
    QSlider* slider = GetSlider();
    // Written as a negated comparison so that a NaN bound is refused too.
    if (!slider || !(min <= max))
        return;
    // setRange can move the current value into the new range; blocking keeps that silent.
    const QSignalBlocker blocker(slider);
    slider->setRange(ToPosition(min), ToPosition(max));
}

void clSlider::SetRange(i32 min, i32 max)
{
    if (min <= max)
        SetRange(double(min), double(max));
}

void clSlider::SetRange(u32 min, u32 max)
{
    // Bounds above the int range saturate later, so 0 to 4000000000 becomes 0 to 2147483647.
    if (min <= max)
        SetRange(double(min), double(max));
}

void clSlider::SetValue(double value)
{
    QSlider* slider = GetSlider();
    if (!slider || std::isnan(value))
        return;
    // The comparison is done in double, before any conversion, so 1e12 on a slider from 0 to 100
    // ends at 100.
    if (slider->minimum() > value)
        value = slider->minimum();
    if (value > slider->maximum())
        value = slider->maximum();
    const QSignalBlocker blocker(slider);
    slider->setValue(ToPosition(value));
}

void clSlider::SetValue(i32 value)
{
    SetValue(double(value));
}

void clSlider::SetValue(u32 value)
{
    SetValue(double(value));
}

void clSlider::SetTickMarks(u32 count, bool valuesOnly)
{
    QSlider* slider = GetSlider();
    if (!slider)
        return;
    // The spacing comes from the range held now, so a later SetRange needs a new call to spread
    // the marks again.
    const int spacing = TickSpacing(slider, count);
    slider->setTickPosition(count == 0 ? QSlider::NoTicks : QSlider::TicksBelow);
    slider->setTickInterval(spacing);
    // With both steps equal to the spacing, keyboard and page moves advance by one mark's
    // distance.
    if (valuesOnly && spacing > 0) {
        slider->setSingleStep(spacing);
        slider->setPageStep(spacing);
    }
}

double clSlider::GetValue() const
{
    const QSlider* slider = GetSlider();
    return slider ? double(slider->value()) : 0.0;
}

i32 clSlider::GetIntValue() const
{
    const QSlider* slider = GetSlider();
    return slider ? slider->value() : 0;
}

u32 clSlider::GetUIntValue() const
{
    return static_cast<u32>(GetIntValue());
}

clStepper::clStepper(QWidget* stepper)
{
    if (!Initialize(stepper))
        Throw("clStepper::Initialize");
}

bool clStepper::Accepts(QWidget* view) const
{
    return qobject_cast<platform::Stepper*>(view) != nullptr;
}

platform::Stepper* clStepper::GetStepper() const
{
    return qobject_cast<platform::Stepper*>(GetView());
}

void clStepper::SetRange(double min, double max)
{
    if (platform::Stepper* stepper = GetStepper(); stepper && min <= max)
        stepper->setRange(min, max);
}

void clStepper::SetRange(i32 min, i32 max)
{
    if (min <= max)
        SetRange(double(min), double(max));
}

void clStepper::SetIncrement(double step)
{
    // The comparison is false for NaN as well as for zero and negative steps, so the old increment
    // stays.
    if (platform::Stepper* stepper = GetStepper(); stepper && step > 0.0)
        stepper->setIncrement(step);
}

void clStepper::SetIncrement(i32 step)
{
    if (step >= 1)
        SetIncrement(double(step));
}

void clStepper::SetValue(double value)
{
    platform::Stepper* stepper = GetStepper();
    if (!stepper || std::isnan(value))
        return;
    // Values set by code are clamped even when wrapping is on: 11 in a range of 0 to 10 gives 10.
    if (stepper->minValue() > value)
        value = stepper->minValue();
    if (value > stepper->maxValue())
        value = stepper->maxValue();
    stepper->setValue(value);
}

void clStepper::SetValue(i32 value)
{
    SetValue(double(value));
}

void clStepper::SetAutorepeat(bool repeat)
{
    if (platform::Stepper* stepper = GetStepper())
        stepper->setAutorepeat(repeat);
}

void clStepper::SetValueWraps(bool wraps)
{
    if (platform::Stepper* stepper = GetStepper())
        stepper->setValueWraps(wraps);
}

double clStepper::GetValue() const
{
    const platform::Stepper* stepper = GetStepper();
    return stepper ? stepper->value() : 0.0;
}

i32 clStepper::GetIntValue() const
{
    // A stepper at 2.7 reads as 2, and values beyond the integer range give its nearest end.
    return GetStepper() ? ToInt(GetStepper()->value()) : 0;
}
