// Sliders and steppers.
#pragma once

#include "library/ui/clControl.h"

#include <QSlider>

namespace platform {
class Stepper;
}

// The slider's positions are whole numbers: double values are truncated on their way in.
class clSlider : public clControl {
public:
    clSlider() = default;
    explicit clSlider(QWidget* slider); // throws "clSlider::Initialize"

    using clControl::Initialize;

    // Nothing at all when min > max, compared in the form's own type.
    void SetRange(double min, double max);
    void SetRange(i32 min, i32 max);
    void SetRange(u32 min, u32 max);
    // Clamped into the range the slider holds now: set the range first.
    void SetValue(double value);
    void SetValue(i32 value);
    void SetValue(u32 value);
    // count marks spread over the range; with valuesOnly the knob stops only on a mark.
    void SetTickMarks(u32 count, bool valuesOnly);
    void ClearTickMarks() { SetTickMarks(0, false); }
    double GetValue() const;
    i32 GetIntValue() const;
    u32 GetUIntValue() const;

    QSlider* GetSlider() const { return qobject_cast<QSlider*>(GetView()); }

protected:
    bool Accepts(QWidget* view) const override;
};

class clStepper : public clControl {
public:
    clStepper() = default;
    explicit clStepper(QWidget* stepper); // throws "clStepper::Initialize"

    using clControl::Initialize;

    void SetRange(double min, double max);
    void SetRange(i32 min, i32 max);
    // Used only when above 0 (the integer form: at least 1).
    void SetIncrement(double step);
    void SetIncrement(i32 step);
    void SetValue(double value);
    void SetValue(i32 value);
    void SetAutorepeat(bool repeat = true);
    void ClearAutorepeat() { SetAutorepeat(false); }
    void SetValueWraps(bool wraps = true);
    void ClearValueWraps() { SetValueWraps(false); }
    double GetValue() const;
    i32 GetIntValue() const;

    platform::Stepper* GetStepper() const;

protected:
    bool Accepts(QWidget* view) const override;
};
