// Control wrappers: setters never send actions while the user's work sends exactly one, text
// in is strict UTF-8 and text out is cut at a character boundary, and the cases of the
// buttons, lists, sliders and steppers.
#include "library/core/clException.h"
#include "library/core/clImage.h"
#include "library/ui/clButton.h"
#include "library/ui/clComboBox.h"
#include "library/ui/clDialog.h"
#include "library/ui/clEditBox.h"
#include "library/ui/clPopupList.h"
#include "library/ui/clSlider.h"
#include "library/ui/clStaticText.h"
#include "library/ui/clUiText.h"
#include "platform/EngineActions.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/Stepper.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Sends a key press straight to the widget and returns once it is handled. The text matters for
// edit fields, which insert it; arrow keys need none.
void Key(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// Binds one wrapper of each kind in OnInit and counts the actions that reach the dialog, by
// the sender's outlet name.
class ControlsDialog : public clDialog {
public:
    // Runs while the dialog loads, so the wrappers are bound by the time SetUp returns. Outlets
    // are fetched as plain widgets, which leaves the check of the kind to each wrapper's
    // Initialize.
    void OnInit() override
    {
        KWBDialog* c = fController.get();
        press.Initialize(c->Outlet<QWidget>("press"));
        check.Initialize(c->Outlet<QWidget>("check"));
        popup.Initialize(c->Outlet<QWidget>("popup"));
        combo.Initialize(c->Outlet<QWidget>("combo"));
        field.Initialize(c->Outlet<QWidget>("field"));
        stepper.Initialize(c->Outlet<QWidget>("stepper"));
        slider.Initialize(c->Outlet<QWidget>("slider"));
        label.Initialize(c->Outlet<QWidget>("label"));
        box.Initialize(c->Outlet<QWidget>("box"));
    }
    void ButtonPressed(QObject* sender) override { Count(sender); }
    void PopupValueChanged(QObject* sender) override { Count(sender); }
    void TextFieldChanged(QObject* sender) override { Count(sender); }
    void StepperValueChanged(QObject* sender) override { Count(sender); }
    void SliderValueChanged(QObject* sender) override { Count(sender); }

    // A name enters the map only with its first action. An empty map therefore means that nothing
    // was sent, and comparing whole maps also catches a sender that should have been silent.
    void Count(QObject* sender) { ++actions[sender->objectName().toStdString()]; }

    std::shared_ptr<KWBDialog> fController = std::make_shared<KWBDialog>();
    std::map<std::string, int> actions;
    clButton press;
    clCheckBox check;
    clPopupList popup;
    clComboBox combo;
    clEditBox field;
    clStepper stepper;
    clSlider slider;
    clStaticText label;
    clTextBox box;
};

// Loads the "Controls" dialog with the fixtures folder as the current folder, and puts the former
// folder back afterwards, since the current folder belongs to the whole process.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        fSaved = QDir::currentPath();
        QDir::setCurrent(tilvora::test::FixturePath(QString()));
        // A fatal failure here keeps the test body from running on wrappers that were never bound.
        ASSERT_TRUE(fDialog.Load(fDialog.fController, "Controls"));
    }
    void TearDown() override { QDir::setCurrent(fSaved); }

    QString fSaved;
    ControlsDialog fDialog;
};

} // namespace

TEST_F(ControlsTest, SettersSendNoActionsTheUsersWorkSendsOneEach)
{
    ControlsDialog& d = fDialog;
    d.press.SetTitle("Again");
    d.check.SetCheck(true);
    d.check.Uncheck();
    d.popup.AddItem("Four");
    d.popup.SelectIndex(2);
    d.popup.SelectTitle("One");
    // The list was One, Two, Three, Four; without Two, One stays selected at the top and leaves
    // the Down key below a next entry to move to.
    d.popup.RemoveAt(1);
    d.combo.AddItem("red");
    d.combo.AddItem("blue");
    d.combo.SelectIndex(1);
    // Selecting the first entry again leaves "blue" below it for the Down key; on the last entry
    // the key would change nothing.
    d.combo.SelectItem("red");
    d.field.SetText("typed by code");
    d.field.SetInt(42);
    d.field.Clear();
    d.stepper.SetRange(0, 10);
    d.stepper.SetValue(5);
    d.slider.SetRange(0, 100);
    d.slider.SetValue(30);
    // The value 30 lies below the new minimum, so the range itself forces a change of value, and
    // that must stay silent too.
    d.slider.SetRange(40, 100);
    EXPECT_TRUE(d.actions.empty());

    d.press.GetButton()->click();
    d.check.GetButton()->click();
    Key(d.popup.GetView(), Qt::Key_Down);
    Key(d.combo.GetView(), Qt::Key_Down);
    Key(d.field.GetView(), Qt::Key_A, QStringLiteral("a"));
    d.stepper.GetStepper()->stepBy(1);
    Key(d.slider.GetView(), Qt::Key_Right);
    const std::map<std::string, int> once { { "press", 1 }, { "check", 1 }, { "popup", 1 }, { "combo", 1 },
        { "field", 1 }, { "stepper", 1 }, { "slider", 1 } };
    // Comparing the whole map proves both that each control reported once and that no other
    // sender, such as the label or the text box, reported at all.
    EXPECT_EQ(d.actions, once);
    EXPECT_EQ(d.field.GetText(), "a");
    EXPECT_EQ(d.stepper.GetIntValue(), 6);
}

TEST_F(ControlsTest, TextOutIsCutAtACharacterBoundaryAndAlwaysTerminated)
{
    // "h" then "é" (2 bytes) then "€" (3 bytes): 6 bytes in all.
    fDialog.field.SetText("h\xC3\xA9\xE2\x82\xAC");
    // One buffer length, the answer expected for it and what the buffer must hold afterwards. The
    // length counts the closing NUL.
    struct Case {
        u32 length;
        bool result;
        const char* expected;
    };
    // With length 6 there is room for 5 bytes of text: "h" and "é" take 3, and "€" would bring it
    // to 6, so the text stops after 3 bytes. Length 7 is the first that holds everything.
    const Case cases[] = {
        { 0, false, "untouched" },
        { 1, true, "" },
        { 2, true, "h" },
        { 3, true, "h" }, // "é" does not fit with the NUL: never half of it
        { 4, true, "h\xC3\xA9" },
        { 6, true, "h\xC3\xA9" },
        { 7, true, "h\xC3\xA9\xE2\x82\xAC" },
        { 64, true, "h\xC3\xA9\xE2\x82\xAC" },
    };
    for (const Case& c : cases) {
        // The buffer is filled anew for each case, so that a refused call can be told from one
        // that wrote an empty text.
        char buffer[64] = "untouched";
        EXPECT_EQ(fDialog.field.GetText(buffer, c.length), c.result) << c.length;
        EXPECT_STREQ(buffer, c.expected) << c.length;
    }
    EXPECT_FALSE(fDialog.field.GetText(nullptr, 8));
}

TEST_F(ControlsTest, TextThatIsNotUtf8ChangesNothing)
{
    // In turn: a two-byte sequence cut short, an overlong form of "/", an encoded surrogate, and
    // good text followed by a byte that UTF-8 never uses. The last shows that the readable start
    // is not taken over either.
    const char* bad[] = { "\xC3", "\xC0\xAF", "\xED\xA0\x80", "ok\xFF" };
    fDialog.field.SetText("kept");
    fDialog.label.SetText("kept");
    fDialog.press.SetTitle("kept");
    for (const char* text : bad) {
        fDialog.field.SetText(text);
        fDialog.label.SetText(text);
        fDialog.press.SetTitle(text);
        fDialog.popup.AddItem(text);
    }
    EXPECT_EQ(fDialog.field.GetText(), "kept");
    EXPECT_EQ(fDialog.label.GetText(), "kept");
    EXPECT_EQ(fDialog.press.GetButton()->text(), "kept");
    // The popup began with three entries and has gained none from the refused texts.
    EXPECT_EQ(fDialog.popup.GetCount(), 3);
    fDialog.field.SetText(static_cast<const char*>(nullptr));
    EXPECT_EQ(fDialog.field.GetText(), "kept");
}

TEST_F(ControlsTest, TextBoxSetAndAppend)
{
    clTextBox& box = fDialog.box;
    box.SetText("a");
    box.AppendText("b");
    EXPECT_EQ(box.GetText(), "ab");
    box.SetText(static_cast<const char*>(nullptr)); // a null UTF-8 text changes nothing
    box.AppendText(static_cast<const char*>(nullptr));
    EXPECT_EQ(box.GetText(), "ab");
    box.SetText(QString()); // a null platform string empties it
    EXPECT_EQ(box.GetText(), "");
    // Some text is put in first, so that the empty result below is the work of the unreadable text
    // and not left over from the step before.
    box.SetText("x");
    box.SetText("\xFF"); // unreadable UTF-8 empties it too
    EXPECT_EQ(box.GetText(), "");
}

TEST_F(ControlsTest, CheckBoxAnswersOnlyForTheOnState)
{
    auto* widget = qobject_cast<QCheckBox*>(fDialog.check.GetView());
    const std::pair<Qt::CheckState, bool> cases[]
        = { { Qt::Checked, true }, { Qt::Unchecked, false }, { Qt::PartiallyChecked, false } };
    for (const auto& [state, checked] : cases) {
        widget->setCheckState(state);
        EXPECT_EQ(fDialog.check.IsChecked(), checked) << state;
    }
    // A wrapper without a widget answers false.
    clCheckBox unbound;
    EXPECT_FALSE(unbound.IsChecked());
}

TEST_F(ControlsTest, EditBoxReadsTheLeadingInteger)
{
    // Leading spaces are skipped and reading stops at the first character that is not a digit, so
    // "  -7 apples" gives -7. Text without a number gives 0, and numbers beyond 32 bits stop at
    // the nearest limit. The lowest value is written as a subtraction because 2147483648 does not
    // fit an int.
    const std::pair<const char*, i32> cases[] = { { "42", 42 }, { "  -7 apples", -7 }, { "", 0 },
        { "abc", 0 }, { "99999999999", 2147483647 }, { "-99999999999", -2147483647 - 1 } };
    for (const auto& [text, expected] : cases) {
        fDialog.field.SetText(text);
        // The starting value is none of the expected results, so an expected 0 shows that the call
        // wrote it. GetInt succeeds even when the text holds no number.
        i32 value = 123;
        EXPECT_TRUE(fDialog.field.GetInt(value));
        EXPECT_EQ(value, expected) << text;
    }
    // This number is above the signed limit; passed through i32 it would show as -294967296.
    fDialog.field.SetInt(u32(4000000000u));
    EXPECT_EQ(fDialog.field.GetText(), "4000000000");
}

TEST_F(ControlsTest, BindingByTagAndByKind)
{
    QWidget* window = fDialog.GetWindow();
    // The tag is looked up among the widgets of the window: 12 belongs to the label, while 13
    // finds nothing and the binding fails.
    clStaticText tagged;
    EXPECT_TRUE(tagged.Initialize(window, 12));
    EXPECT_EQ(tagged.GetText(), "Label");
    clControl missing;
    EXPECT_FALSE(missing.Initialize(window, 13));
    EXPECT_FALSE(missing.Initialize(static_cast<QWidget*>(nullptr), 12));
    // A wrapper takes only a widget of its own kind.
    clEditBox notAField;
    EXPECT_FALSE(notAField.Initialize(fDialog.label.GetView()));
    clStepper notAStepper;
    EXPECT_FALSE(notAStepper.Initialize(fDialog.slider.GetView()));
}

TEST(ControlWrappers, UnboundWrappersDoNothing)
{
    clEditBox field;
    i32 value = 5;
    EXPECT_FALSE(field.GetInt(value));
    EXPECT_EQ(value, 5);
    char buffer[8] = "same";
    EXPECT_FALSE(field.GetText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "same");
    EXPECT_EQ(field.GetWidth(), 0);
    // GetFrame differs from the other getters here: without a widget it resets the rectangle,
    // while GetInt, GetText and GetPosition leave the caller's values as they were.
    clRect rect(1, 2, 3, 4);
    field.GetFrame(rect);
    EXPECT_EQ(rect, clRect());
    i32 x = 9, y = 9;
    field.GetPosition(x, y);
    EXPECT_EQ(x + y, 18);
    field.SetText("ignored");
    clPopupList popup;
    EXPECT_FALSE(popup.GetSelectedIndex(value));
    EXPECT_EQ(popup.GetCount(), 0);
}

TEST(ControlWrappers, BindingConstructorsThrowTheirLocation)
{
    // Gives back the location carried by the exception, or "nothing" when the constructor
    // succeeds. An exception of another type is not caught here and fails the test.
    const auto thrown = [](auto make) -> std::string {
        try {
            make();
        } catch (const clException& e) {
            return e.What();
        }
        return "nothing";
    };
    EXPECT_EQ(thrown([] { clControl c(static_cast<QWidget*>(nullptr)); }), "clControl::Initialize");
    EXPECT_EQ(thrown([] { clButton c(nullptr); }), "clButton::Initialize");
    // The check box reports the location of clButton, not one of its own.
    EXPECT_EQ(thrown([] { clCheckBox c(nullptr); }), "clButton::Initialize");
    EXPECT_EQ(thrown([] { clEditBox c(nullptr); }), "clEditBox::Initialize");
    EXPECT_EQ(thrown([] { clTextBox c(nullptr); }), "clTextBox::Initialize");
    EXPECT_EQ(thrown([] { clStepper c(nullptr); }), "clStepper::Initialize");
    QLineEdit line;
    EXPECT_EQ(thrown([&] { clEditBox c(&line); }), "nothing");
}

TEST(ControlWrappers, ButtonCreateSendsToTheEngineOnlyWhenClicked)
{
    QWidget window;
    clWindow parent;
    parent.Initialize(&window);
    clButton missing;
    // A button needs both an action and a title. Either one missing refuses the call, and no
    // half-made child may remain in the window.
    EXPECT_FALSE(missing.Create("Title", clFrame(0, 0, 80, 24), &parent, nullptr));
    EXPECT_FALSE(missing.Create(static_cast<const char*>(nullptr), clFrame(0, 0, 80, 24), &parent, "Play:"));
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());

    std::vector<QString> sent;
    // The handler is shared by the whole program and this one refers to a local vector, so the
    // former handler has to be put back before the test ends.
    const auto previous = platform::SetEngineActionHandler(
        [&](const QString& selector, QObject*) { sent.push_back(selector); });
    clButton button;
    ASSERT_TRUE(button.Create("Play", clFrame(10, 20, 80, 24), &parent, "Play:"));
    EXPECT_EQ(button.GetView()->parentWidget(), &window);
    EXPECT_EQ(button.GetView()->geometry(), QRect(10, 20, 80, 24));
    button.SetTitle("Play again");
    EXPECT_TRUE(sent.empty());
    button.GetButton()->click();
    EXPECT_EQ(sent, std::vector<QString> { "Play:" });
    platform::SetEngineActionHandler(previous);

    clButton detached; // no window: made, owned by the wrapper, never shown
    clWindow none;
    EXPECT_TRUE(detached.Create("Alone", clFrame(0, 0, 10, 10), &none, "Alone:"));
    EXPECT_EQ(detached.GetView()->parentWidget(), nullptr);
    detached.Show();
    EXPECT_FALSE(detached.GetView()->isVisible()) << "it would come up as a window of its own";
    // A child counts as visible only when its window is shown too, so the window comes up before
    // the button is checked.
    window.show();
    button.Hide();
    button.Show();
    EXPECT_TRUE(button.GetView()->isVisible()) << "a control in a window shows";
}

TEST_F(ControlsTest, PopupListCases)
{
    clPopupList& popup = fDialog.popup; // One, Two, Three
    // An insert position may run from 0 to the count. With three entries, -1 and 4 are refused,
    // while 3 appends.
    popup.InsertItem("Bad", -1);
    popup.InsertItem("Bad", 4);
    EXPECT_EQ(popup.GetCount(), 3);
    popup.InsertItem("Last", 3);
    EXPECT_EQ(popup.GetItemTitle(3), "Last");
    EXPECT_FALSE(popup.SelectTitle("Nowhere"));
    EXPECT_FALSE(popup.SelectTitle("two")); // case counts
    EXPECT_TRUE(popup.SelectTitle("Two"));
    char title[16];
    EXPECT_TRUE(popup.GetSelectedTitle(title, sizeof title));
    EXPECT_STREQ(title, "Two");
    // A title already there moves to the end, as the platform keeps titles unique.
    i32 index = -5;
    // One, Two, Three, Last becomes Two, Three, Last, One: the count stays at 4 and the reported
    // index is 3.
    popup.AddItem("One", &index);
    EXPECT_EQ(popup.GetCount(), 4);
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(popup.GetItemTitle(4, title, sizeof title));

    popup.RemoveAll();
    // An empty list still answers, with -1 for no selection; only the title getter fails. An
    // unbound popup, by contrast, refuses the index as well.
    EXPECT_TRUE(popup.GetSelectedIndex(index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(popup.GetSelectedTitle(title, sizeof title));
}

TEST_F(ControlsTest, ComboBoxCases)
{
    clComboBox& combo = fDialog.combo;
    EXPECT_TRUE(combo.AddItem("red"));
    EXPECT_TRUE(combo.AddItem("green"));
    // With two entries, index 2 is out of range for selecting but is a valid place to insert, as
    // the successful insert of "blue" shows below.
    EXPECT_FALSE(combo.SelectIndex(2));
    EXPECT_TRUE(combo.SelectIndex(1));
    EXPECT_FALSE(combo.InsertItem("x", 3));
    EXPECT_TRUE(combo.InsertItem("blue", 2));
    EXPECT_EQ(combo.GetItem(2), "blue");
    EXPECT_TRUE(combo.GetItem(3).isNull());
    EXPECT_TRUE(combo.SelectItem("red"));
    EXPECT_EQ(combo.GetText(), "red");
    EXPECT_FALSE(combo.SelectItem("purple"));
}

TEST_F(ControlsTest, SliderAndStepperRangesValuesAndSteps)
{
    struct Case {
        double min, max, value, expected;
    };
    // Values outside the range are pulled to the nearer end. The last case must stay last: it
    // leaves both controls at the range 5 to 5, on which the refused ranges below rely.
    const Case cases[] = { { 1, 99, -3, 1 }, { 1, 99, 500, 99 }, { 1, 99, 50, 50 }, { 5, 5, 7, 5 } };
    for (const Case& c : cases) {
        fDialog.slider.SetRange(c.min, c.max);
        fDialog.slider.SetValue(c.value);
        EXPECT_EQ(fDialog.slider.GetValue(), c.expected);
        fDialog.stepper.SetRange(c.min, c.max);
        fDialog.stepper.SetValue(c.value);
        EXPECT_EQ(fDialog.stepper.GetValue(), c.expected);
    }
    fDialog.slider.SetRange(10, 5); // refused: the range stays 5..5
    EXPECT_EQ(fDialog.slider.GetSlider()->maximum(), 5);
    fDialog.slider.SetRange(u32(1), u32(0));
    EXPECT_EQ(fDialog.slider.GetSlider()->minimum(), 5);

    clStepper& stepper = fDialog.stepper;
    stepper.SetRange(1, 10);
    // A step of zero or less is refused, in the integer form too, so the increment is still 1.
    stepper.SetIncrement(0);
    stepper.SetIncrement(-1.5);
    stepper.SetIncrement(i32(0));
    EXPECT_EQ(stepper.GetStepper()->increment(), 1);
    // With wrapping on, one step up from the maximum 10 lands on the minimum 1; with it off, the
    // value stays at 10.
    stepper.SetValueWraps();
    stepper.SetValue(10);
    stepper.GetStepper()->stepBy(1);
    EXPECT_EQ(stepper.GetIntValue(), 1);
    stepper.ClearValueWraps();
    stepper.SetValue(10);
    stepper.GetStepper()->stepBy(1);
    EXPECT_EQ(stepper.GetIntValue(), 10);
    // Deal numbers beyond 32 bits step exactly; the integer reading saturates.
    stepper.SetRange(0.0, 1e12);
    // A double holds whole numbers of this size exactly, so the step gives 5000000001, which the
    // 32-bit reading cuts to its maximum.
    stepper.SetValue(5e9);
    stepper.GetStepper()->stepBy(1);
    EXPECT_EQ(stepper.GetValue(), 5e9 + 1);
    EXPECT_EQ(stepper.GetIntValue(), 2147483647);
}

TEST(ControlWrappers, ButtonsShowAProgramImage)
{
    clImage image;
    ASSERT_TRUE(image.Create(4u, 3u));
    image.Fill(0xFF0000);
    QPushButton push;
    clButton pushWrapper(&push);
    pushWrapper.SetImage(image);
    EXPECT_FALSE(push.icon().isNull());
    // The icon size follows the image, so the picture is shown at its own 4 by 3 pixels and not at
    // the style's icon size.
    EXPECT_EQ(push.iconSize(), QSize(4, 3));

    platform::PictureButton picture;
    clButton pictureWrapper(&picture);
    pictureWrapper.SetImage(&image);
    EXPECT_EQ(picture.picture().size(), QSize(4, 3));
    // A null image is ignored and the earlier picture stays.
    pictureWrapper.SetImage(static_cast<clImage*>(nullptr));
    EXPECT_EQ(picture.picture().size(), QSize(4, 3));
}

TEST(ControlWrappers, FramesGoThroughSixteenBitValues)
{
    QWidget parent;
    QLabel label(&parent);
    clControl control(&label);
    control.SetFrame(10, 20, 30, 40);
    EXPECT_EQ(label.geometry(), QRect(10, 20, 30, 40));
    // Each value keeps its low sixteen bits, read as signed: 40000 - 65536 is -25536, and 70000 -
    // 65536 is 4464.
    control.SetFrame(40000, 5, 70000, 6); // cut on the way through clFrame
    EXPECT_EQ(label.geometry(), QRect(-25536, 5, 4464, 6));
    // A clRect holds edges where the frame holds sizes: the width is 11 - 1 and the height 22 - 2.
    control.SetFrame(clRect(1, 2, 11, 22));
    EXPECT_EQ(label.geometry(), QRect(1, 2, 10, 20));
    // The negative value shows the direction of the rounding: -1.9 becomes -1, where rounding down
    // would give -2.
    control.SetFrame(QRectF(1.9, -1.9, 2.9, 2.9)); // truncated toward zero
    EXPECT_EQ(label.geometry(), QRect(1, -1, 2, 2));
    control.SetOrigin(7, 8);
    control.SetSize(50, 60);
    clFrame frame;
    control.GetFrame(frame);
    EXPECT_EQ(frame, clFrame(7, 8, 50, 60));
    // On the way back the edges are origin plus size: 7 + 50 is 57 and 8 + 60 is 68.
    clRect rect;
    control.GetFrame(rect);
    EXPECT_EQ(rect, clRect(7, 8, 57, 68));
    EXPECT_EQ(control.GetWidth(), 50);
    EXPECT_EQ(control.GetHeight(), 60);

    // Destroy hides the widget and lets go of it, after which the wrapper answers a width of 0
    // like one that was never bound.
    control.Destroy();
    EXPECT_FALSE(control.IsBound());
    EXPECT_TRUE(label.isHidden());
    EXPECT_EQ(control.GetWidth(), 0);
}
