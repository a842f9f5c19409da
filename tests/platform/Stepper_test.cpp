// The stepper widget: wrapping and clamping steps, exact values beyond 32 bits, and actions
// only for the user's steps.
#include "platform/CustomWidgets.h"
#include "platform/widgets/ColourWell.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/Stepper.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

using platform::Stepper;

namespace {

// Sends the events straight to the widget with sendEvent, which returns only after they are
// handled, so a test can check the result on the next line without an event loop or a shown
// window.
void Click(QWidget& widget, QPoint at)
{
    const QPointF local(at), global(widget.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
    // The button is already up when a release arrives, so the held buttons are none while the
    // changed button is still the left one.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

} // namespace

struct StepCase {
    double min, max, increment;
    bool wraps;
    double start;
    int direction;
    double expected;
};

TEST(Stepper, StepsClampAndWrapAtTheEnds)
{
    const double big = 9007199254740000.0; // far beyond 32 bits, still exact in a double
    // A step past an end lands on an end, with no remainder carried over: 8 + 4 = 12 in 1..10
    // gives 10 when clamping and 1, not 2, when wrapping.
    const StepCase cases[] = {
        { 1, 10, 1, false, 5, +1, 6 },
        { 1, 10, 1, false, 10, +1, 10 },
        { 1, 10, 1, false, 1, -1, 1 },
        { 1, 10, 1, true, 10, +1, 1 },
        { 1, 10, 1, true, 1, -1, 10 },
        { 1, 10, 4, false, 8, +1, 10 },
        { 1, 10, 4, true, 8, +1, 1 },
        { 0, big, 1, false, 4294967295.0, +1, 4294967296.0 },
        { 0, big, 1, true, big, +1, 0 },
        { 0, big, 1, true, 0, -1, big },
    };
    for (const StepCase& c : cases) {
        Stepper stepper;
        // The range goes in before the start value, because setValue clamps to the range in force.
        stepper.setRange(c.min, c.max);
        stepper.setIncrement(c.increment);
        stepper.setValueWraps(c.wraps);
        stepper.setValue(c.start);
        stepper.stepBy(c.direction);
        EXPECT_EQ(stepper.value(), c.expected)
            << c.start << " by " << c.direction << " in " << c.min << ".." << c.max;
    }
}

TEST(Stepper, RefusesBadRangesAndIncrementsAndClampsValues)
{
    Stepper stepper;
    stepper.setRange(1, 99);
    // A range whose minimum is above its maximum is ignored whole, so 1..99 stays.
    stepper.setRange(10, 5);
    EXPECT_EQ(stepper.minValue(), 1);
    EXPECT_EQ(stepper.maxValue(), 99);
    stepper.setIncrement(0);
    stepper.setIncrement(-1.5);
    // Zero and negative increments change nothing: the increment a new stepper starts with, 1, is
    // still there.
    EXPECT_EQ(stepper.increment(), 1);
    stepper.setValue(-3);
    EXPECT_EQ(stepper.value(), 1);
    stepper.setValue(500);
    EXPECT_EQ(stepper.value(), 99);
    // A range of one value is allowed, and narrowing it pulls the present value along, here from
    // 99 down to 5.
    stepper.setRange(5, 5);
    EXPECT_EQ(stepper.value(), 5);
}

TEST(Stepper, OnlyTheUsersClickIsAnAction)
{
    Stepper stepper;
    stepper.resize(20, 40);
    stepper.setRange(0, 100);
    stepper.setAutorepeat(false);
    int actions = 0;
    QObject::connect(&stepper, &Stepper::stepped, [&] { ++actions; });
    stepper.setValue(50);
    // The new range still holds 50, so the clicks below start from there.
    stepper.setRange(0, 60);
    EXPECT_EQ(actions, 0);

    // In a widget 40 high, y = 5 falls in the upper half and steps up, while y = 35 falls in the
    // lower half and steps down.
    Click(stepper, QPoint(10, 5));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(stepper.value(), 51);
    Click(stepper, QPoint(10, 35));
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(stepper.value(), 50);

    stepper.setEnabled(false);
    stepper.stepBy(1);
    EXPECT_EQ(actions, 2);
}

TEST(CustomWidgets, MakesOurClassesByNameAndNothingElse)
{
    QWidget parent;
    // A class name is accepted both with and without its namespace. The parent owns the widgets
    // made, so they go when it does.
    const char* names[] = { "Stepper", "platform::PictureButton", "ColourWell" };
    for (const char* name : names) {
        QWidget* widget = platform::CreateCustomWidget(name, &parent, "outlet");
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->parent(), &parent);
        EXPECT_EQ(widget->objectName(), "outlet");
    }
    // Qt's own classes get null, which leaves them to the caller.
    EXPECT_EQ(platform::CreateCustomWidget("QPushButton", &parent, "x"), nullptr);
}

TEST(ColourWell, SettingFromCodeSendsNothingChoosingSendsOnce)
{
    platform::ColourWell well;
    int actions = 0;
    QObject::connect(&well, &platform::ColourWell::colourChosen, [&] { ++actions; });
    well.setColour(Qt::red);
    EXPECT_EQ(actions, 0);
    well.chooseColour(Qt::blue);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(well.colour(), QColor(Qt::blue));
    // An invalid colour is ignored, and the well keeps its blue.
    well.setColour(QColor());
    EXPECT_EQ(well.colour(), QColor(Qt::blue));
}

TEST(ColourWell, ADisabledWellLooksDisabledWhateverItsColour)
{
    for (const QColor colour : { QColor(Qt::black), QColor(Qt::white), QColor(200, 30, 30) }) {
        platform::ColourWell well;
        well.resize(60, 30);
        well.setColour(colour);
        const QImage on = well.grab().toImage();
        well.setEnabled(false);
        const QImage off = well.grab().toImage();
        // Sample the swatch's middle row: the disabled one is neither the colour nor the same picture.
        int differing = 0;
        for (int x = 8; x < 52; ++x)
            differing += on.pixelColor(x, 15) != off.pixelColor(x, 15);
        // Columns 8 to 51 give 44 samples. At least 21 must differ, so a few changed pixels do not
        // pass.
        EXPECT_GT(differing, 20) << colour.name().toStdString();
    }
}
