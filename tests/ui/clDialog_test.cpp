// The dialog contract: loading, the three ways of running, and how each run ends.
#include "library/ui/clDialog.h"
#include "library/core/clException.h"
#include "platform/ModalSession.h"
#include "platform/RunLoop.h"
#include "platform/widgets/ColourWell.h"
#include "platform/widgets/Stepper.h"

#include "support/TestEnvironment.h"

#include <QAbstractSlider>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every call the controller makes; OnAccept and OnCancel answer as told.
class RecordingDialog : public clSheet {
public:
    // Loads with a fresh controller and runs the dialog to its end. A false answer can mean a
    // failed load as well as a cancel; the recorded calls tell them apart, since a failed load
    // leaves them empty.
    bool Run(const char* name = "Basic", QWidget* parent = nullptr)
    {
        fController = std::make_shared<KWBDialog>();
        if (!Load(fController, name, parent))
            return false;
        return DoModal();
    }

    void OnInit() override { calls.push_back("OnInit"); }
    bool OnAccept() override
    {
        calls.push_back("OnAccept");
        // The call is recorded first, so refusals show up too. When told to refuse, the base
        // handler is not reached at all.
        return acceptAnswer && clSheet::OnAccept();
    }
    bool OnCancel() override
    {
        calls.push_back("OnCancel");
        return cancelAnswer && clSheet::OnCancel();
    }
    void UpdateControls() override { calls.push_back("UpdateControls"); }
    void ButtonPressed(QObject* sender) override
    {
        // Recorded before onButton runs, because that function may run a whole nested dialog or
        // close this one, and the order of the calls is what the tests compare.
        calls.push_back("ButtonPressed " + sender->objectName().toStdString());
        if (onButton)
            onButton();
    }
    void PopupValueChanged(QObject* sender) override
    {
        calls.push_back("PopupValueChanged " + sender->objectName().toStdString());
    }
    void SliderValueChanged(QObject* sender) override
    {
        calls.push_back("SliderValueChanged " + sender->objectName().toStdString());
    }
    void TableSelectionChanged(QObject* sender) override
    {
        calls.push_back("TableSelectionChanged " + sender->objectName().toStdString());
    }
    void StepperValueChanged(QObject* sender) override
    {
        calls.push_back("StepperValueChanged " + sender->objectName().toStdString());
    }
    void TextFieldChanged(QObject* sender) override
    {
        calls.push_back("TextFieldChanged " + sender->objectName().toStdString());
    }

    // A second reference to the controller. Close makes the dialog give up its own, and this one
    // keeps the controller and its window alive for the checks after a run.
    std::shared_ptr<KWBDialog> fController;
    std::vector<std::string> calls;
    bool acceptAnswer = true;
    bool cancelAnswer = true;
    std::function<void()> onButton;
};

// Finds a child by object name. A missing child fails the test without stopping it, and the caller
// still receives null, which Click checks for.
template <class T = QPushButton> T* Find(QWidget* window, const char* name)
{
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void Click(QWidget* window, const char* name)
{
    if (QPushButton* button = Find(window, name))
        button->click();
}

// The event is handled before this returns. A key that the receiver ignores goes on to its parent
// widgets, which is how Esc in a field can reach the window.
void PressKey(QWidget* receiver, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &press);
}

class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        fSaved = QDir::currentPath();
        QDir::setCurrent(tilvora::test::FixturePath(QString()));
    }
    void TearDown() override
    {
        // A responder left over would answer the next test's dialog, and windows marked for later
        // deletion need this push because no event loop is running here.
        platform::ClearModalResponders();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(fSaved);
    }

private:
    QString fSaved;
};

// One way of answering the dialog, with the result of the run and the single handler that must
// have been asked.
struct EndCase {
    const char* what;
    std::function<void(QWidget*)> answer;
    bool result;
    const char* handler;
};

TEST_F(DialogTest, EveryWayOfEndingAModalRun)
{
    const EndCase cases[] = {
        { "accept button", [](QWidget* w) { Click(w, "ok"); }, true, "OnAccept" },
        { "cancel button", [](QWidget* w) { Click(w, "cancel"); }, false, "OnCancel" },
        { "close box", [](QWidget* w) { w->close(); }, false, "OnCancel" },
        { "Esc", [](QWidget* w) { PressKey(Find<QLineEdit>(w, "field"), Qt::Key_Escape); }, false,
            "OnCancel" },
        { "Return", [](QWidget* w) { PressKey(Find<QLineEdit>(w, "field"), Qt::Key_Return); }, true,
            "OnAccept" },
        { "Enter", [](QWidget* w) { PressKey(w, Qt::Key_Enter); }, true, "OnAccept" },
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDialog dialog;
        // The answer is queued before the run because Run does not return until the dialog has
        // ended; the responder is then handed the dialog's window.
        platform::PushModalResponder(c.answer);
        EXPECT_EQ(dialog.Run(), c.result);
        // The exact list also shows that the window's closing after an accept does not bring in
        // OnCancel as a second handler.
        EXPECT_EQ(dialog.calls, (std::vector<std::string> { "OnInit", c.handler }));
        EXPECT_EQ(dialog.GetController(), nullptr) << "Close gives the controller up";
        EXPECT_EQ(dialog.fController->dialog(), nullptr);
        EXPECT_FALSE(dialog.fController->window()->isVisible());
    }
}

TEST_F(DialogTest, EndModalStopsTheRunWithZeroWhenAcceptedAndOneOtherwise)
{
    // A plain controller, held by the dialog alone: it is given up inside its own handler.
    const std::pair<std::function<void(QWidget*)>, int> cases[] = {
        { [](QWidget* w) { Click(w, "ok"); }, 0 },
        { [](QWidget* w) { Click(w, "cancel"); }, 1 },
        { [](QWidget* w) { w->close(); }, 1 },
    };
    for (const auto& [answer, code] : cases) {
        SCOPED_TRACE(code);
        clDialog dialog;
        ASSERT_TRUE(dialog.Create("Basic"));
        // The session is run directly, not through DoModal, because DoModal gives back only a bool
        // and the exit code itself is checked here.
        platform::ModalSession session(dialog.GetWindow());
        platform::PushModalResponder(answer);
        EXPECT_EQ(session.Run(), code);
        EXPECT_EQ(dialog.GetController(), nullptr);
    }
}

TEST_F(DialogTest, WindowEndedBehindTheControllersBackEndsTheRunAsACancel)
{
    // The standard button-box template: its OK and Cancel are wired to the window's own
    // accept() and reject(), and the window is saved as visible.
    for (const bool accept : { true, false }) {
        SCOPED_TRACE(accept);
        RecordingDialog dialog;
        bool stillUp = false;
        Qt::WindowModality modality = Qt::NonModal;
        // The order matters: both box buttons are clicked first and the window is checked to be
        // still up; only then is it ended by its own accept or reject.
        platform::PushModalResponder([&](QWidget* w) {
            modality = w->windowModality();
            auto* box = Find<QDialogButtonBox>(w, "buttonBox");
            box->button(QDialogButtonBox::Ok)->click();
            box->button(QDialogButtonBox::Cancel)->click();
            stillUp = w->isVisible() && platform::ModalSession::ForWindow(w);
            auto* self = qobject_cast<QDialog*>(w);
            accept ? self->accept() : self->reject();
            // Ends a run that would otherwise go on without its window.
            QTimer::singleShot(100, w, [w] { platform::StopModalSession(w, 0); });
        });
        EXPECT_FALSE(dialog.Run("ButtonBox"));
        EXPECT_TRUE(stillUp) << "the box's connections are not the dialog's";
        EXPECT_EQ(modality, Qt::ApplicationModal);
        // Neither handler is asked, and the result is false even when the window was ended with
        // accept(), since the controller took no part in it.
        EXPECT_EQ(dialog.calls, (std::vector<std::string> { "OnInit" }));
        EXPECT_EQ(dialog.GetController(), nullptr) << "ended as after a cancel";
    }
}

TEST_F(DialogTest, HandlerAnsweringFalseKeepsTheDialogOpen)
{
    RecordingDialog dialog;
    dialog.acceptAnswer = false;
    dialog.cancelAnswer = false;
    bool stillRunning = false;
    // The OK button asks OnAccept; the close box, Esc and finally the cancel button each ask
    // OnCancel, which makes the three entries expected below. The answer is switched to true
    // before the last click, without which the run would never end.
    platform::PushModalResponder([&](QWidget* w) {
        Click(w, "ok");
        w->close();
        PressKey(w, Qt::Key_Escape);
        stillRunning = w->isVisible() && platform::ModalSession::ForWindow(w) && !dialog.IsAccepted();
        dialog.cancelAnswer = true;
        Click(w, "cancel");
    });
    EXPECT_FALSE(dialog.Run());
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(dialog.calls,
        (std::vector<std::string> { "OnInit", "OnAccept", "OnCancel", "OnCancel", "OnCancel" }));
}

TEST_F(DialogTest, MissingOrDamagedResourceFailsWithoutOnInit)
{
    // Besides the missing and damaged files, the names include a path that climbs out of the
    // folder and a byte that is not complete UTF-8.
    for (const char* name : { "Missing", "Damaged", "", "../ui/Basic", "\xC3" }) {
        SCOPED_TRACE(name);
        RecordingDialog dialog;
        EXPECT_FALSE(dialog.Run(name));
        EXPECT_TRUE(dialog.calls.empty());
        EXPECT_EQ(dialog.GetController(), nullptr);
        EXPECT_EQ(dialog.GetWindow(), nullptr);
        // Running a dialog that has nothing loaded returns false at once and does not wait for an
        // answer.
        EXPECT_FALSE(dialog.DoModal());
    }
    clDialog dialog;
    EXPECT_FALSE(dialog.Load(nullptr, "Basic"));
    ASSERT_TRUE(dialog.Create("Basic"));
    KWBDialog* held = dialog.GetController();
    ASSERT_NE(held, nullptr);
    // The dialog offers its own controller for a second load. The refusal has to come before
    // anything is unbound, or the working dialog would lose its controller.
    EXPECT_FALSE(dialog.Load(held->shared_from_this(), "Plain"));
    EXPECT_EQ(held->dialog(), &dialog) << "a refused second load keeps the binding";
    EXPECT_FALSE(dialog.Create(static_cast<const char*>(nullptr)));
}

TEST_F(DialogTest, ThrowingConstructorsThrowTheirLocation)
{
    auto thrown = [](const std::function<void()>& make) -> std::string {
        try {
            make();
        } catch (const clException& e) {
            return e.What();
        }
        return "nothing";
    };
    EXPECT_EQ(thrown([] { clDialog dialog(QStringLiteral("Missing")); }), "clDialog::Create");
    EXPECT_EQ(thrown([] { clDialog dialog(std::make_shared<KWBDialog>(), QStringLiteral("Missing")); }),
        "clDialog::Load");
    // This controller has no window yet, so there is nothing to bind, and the constructor reports
    // the location of Load.
    EXPECT_EQ(thrown([] { clDialog dialog(std::make_shared<KWBDialog>()); }), "clDialog::Load");
    EXPECT_EQ(thrown([] { clDialog dialog(QStringLiteral("Basic")); }), "nothing");
}

TEST_F(DialogTest, BindsAControllerWhoseWindowIsAlreadyUp)
{
    auto controller = std::make_shared<KWBDialog>();
    ASSERT_TRUE(controller->AdoptWindow(new QWidget));
    controller->window()->show();
    // This constructor loads no resource; it binds to the window the controller already has.
    clDialog dialog(controller);
    EXPECT_EQ(controller->dialog(), &dialog);
    EXPECT_EQ(dialog.GetWindow(), controller->window());
    // Close hides the window and cuts the link on both sides; the controller itself lives on
    // through the local pointer.
    dialog.Close();
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(controller->dialog(), nullptr);
    EXPECT_EQ(dialog.GetController(), nullptr);
}

TEST_F(DialogTest, ControlsSendTheirActionsWhenTheUserWorksThem)
{
    RecordingDialog dialog;
    dialog.fController = std::make_shared<KWBDialog>();
    // The dialog is loaded but never run: actions reach it without a modal session.
    ASSERT_TRUE(dialog.Load(dialog.fController, "Basic"));
    QWidget* w = dialog.GetWindow();

    Click(w, "press");
    Click(w, "update");
    Click(w, "other"); // aimed at another target: not this controller's
    auto* popup = Find<QComboBox>(w, "popup");
    popup->setCurrentIndex(1); // from code: no action
    // Qt emits activated only for a choice made by the user, so setting the index does not cause
    // it and the test emits it by hand.
    emit popup->activated(0);
    auto* field = Find<QLineEdit>(w, "field");
    field->setText(QStringLiteral("from code"));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(field, &typed);
    Find<QListWidget>(w, "table")->setCurrentRow(1); // selections from code are sent too
    auto* slider = Find<QSlider>(w, "slider");
    slider->setValue(4); // from code: no action
    // Of the five calls on the slider only the two triggerAction calls count as the user's work,
    // hence two slider entries in the expected list.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    slider->triggerAction(QAbstractSlider::SliderToMinimum);
    slider->setValue(0); // unchanged: nothing
    slider->setValue(6);
    auto* well = Find<platform::ColourWell>(w, "well");
    well->click(); // opens the chooser: not the action
    well->setColour(Qt::blue); // from code: no action
    // Choosing a colour stands for the user's pick and arrives as a button press with the well as
    // sender.
    well->chooseColour(Qt::red);
    Find<platform::Stepper>(w, "stepper")->setValue(3); // from code: no action
    Find<platform::Stepper>(w, "stepper")->stepBy(1);
    // A button press without a sender is stopped in the controller, since the handler above would
    // read the sender's name; an update without a sender still goes through, as the last expected
    // entry shows.
    dialog.fController->ButtonPressed(nullptr);
    dialog.fController->UpdateControls(nullptr);

    EXPECT_EQ(dialog.calls,
        (std::vector<std::string> { "OnInit", "ButtonPressed press", "UpdateControls",
            "PopupValueChanged popup", "TextFieldChanged field", "TableSelectionChanged table",
            "SliderValueChanged slider", "SliderValueChanged slider", "ButtonPressed well",
            "StepperValueChanged stepper", "UpdateControls" }));
}

TEST_F(DialogTest, LateActionsAfterCloseDoNothing)
{
    RecordingDialog dialog;
    platform::PushModalResponder([](QWidget* w) { Click(w, "ok"); });
    ASSERT_TRUE(dialog.Run());
    // The record of the run itself is dropped, so that whatever appears from here on came after
    // the close.
    dialog.calls.clear();
    QWidget* w = dialog.fController->window();
    ASSERT_NE(w, nullptr);
    Click(w, "press");
    Click(w, "cancel");
    w->close();
    // These calls go straight to the controller, as a late signal would, and must find no dialog
    // to pass them to.
    dialog.fController->AcceptButton(nullptr);
    dialog.fController->windowWillClose(w);
    dialog.fController->UpdateControls(nullptr);
    EXPECT_TRUE(dialog.calls.empty());
    // The outcome of the run outlives the close, so a caller may still ask for it afterwards.
    EXPECT_TRUE(dialog.IsAccepted());
}

TEST_F(DialogTest, DialogEndingItselfFromItsHandlerIsDeletedLater)
{
    clSheet* self = nullptr;
    struct SelfClosing : RecordingDialog { };
    SelfClosing dialog;
    self = &dialog;
    dialog.onButton = [&] {
        // Gives up the only other reference to the controller from inside its own handler.
        dialog.fController.reset();
        self->Close();
    };
    // A QPointer turns null when its widget is deleted, which lets the test see whether that has
    // happened yet.
    QPointer<QWidget> window;
    platform::PushModalResponder([&](QWidget* w) {
        window = w;
        Click(w, "press");
    });
    EXPECT_FALSE(dialog.Run());
    ASSERT_NE(window, nullptr) << "not deleted inside the handler";
    EXPECT_FALSE(window->isVisible());
    // The deletion was only queued; delivering the queued events here carries it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window, nullptr);
}

TEST_F(DialogTest, NestedDialogEndsOnlyItsOwnSession)
{
    RecordingDialog outer;
    RecordingDialog inner;
    bool innerResult = false;
    bool outerStillRunning = false;
    // The inner dialog's answer is queued only now, just before its run, when the outer responder
    // has already been taken. The outer window must still be up and in its session once the inner
    // run is over.
    outer.onButton = [&] {
        platform::PushModalResponder([](QWidget* w) { Click(w, "ok"); });
        innerResult = inner.Run("Plain");
        QWidget* w = outer.GetWindow();
        outerStillRunning = w->isVisible() && platform::ModalSession::ForWindow(w);
    };
    // The first click returns only after the whole inner dialog has run; the second then ends the
    // outer one.
    platform::PushModalResponder([](QWidget* w) {
        Click(w, "press");
        Click(w, "cancel");
    });
    EXPECT_FALSE(outer.Run());
    EXPECT_TRUE(innerResult);
    EXPECT_TRUE(outerStillRunning);
    EXPECT_EQ(outer.calls, (std::vector<std::string> { "OnInit", "ButtonPressed press", "OnCancel" }));
}

TEST_F(DialogTest, SheetWithoutAParentRunsLikeADialog)
{
    RecordingDialog sheet;
    platform::PushModalResponder([](QWidget* w) {
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(w->parentWidget(), nullptr);
        // No window delegate: the close box must not leave a session without a window.
        w->close();
        EXPECT_TRUE(w->isVisible());
        Click(w, "ok");
    });
    EXPECT_TRUE(sheet.Run("Plain", nullptr));
    EXPECT_EQ(sheet.GetParentWindowOfSheet(), nullptr);
}

TEST_F(DialogTest, SheetSitsCentredAtTheTopOfItsParentWithoutACloseBox)
{
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    parent.show();
    // The sheet is given this child and not the window; the checks expect it to attach to the
    // child's top-level window.
    QWidget* child = new QWidget(&parent);
    RecordingDialog sheet;
    QPoint placed;
    int width = 0;
    Qt::WindowFlags flags;
    platform::PushModalResponder([&](QWidget* w) {
        // Place and flags are read while the sheet is up, because after the run the dialog has
        // given its window away.
        placed = w->frameGeometry().topLeft();
        width = w->frameGeometry().width();
        flags = w->windowFlags();
        EXPECT_EQ(w->parentWidget(), &parent);
        Click(w, "cancel");
    });
    EXPECT_FALSE(sheet.Run("Plain", child));
    EXPECT_EQ(sheet.GetParentWindowOfSheet(), &parent);
    // Half of the spare width goes on each side: a sheet 200 pixels wide would start at 100 + 400
    // / 2, which is 300. Its top meets the parent's top at 100.
    EXPECT_EQ(placed, QPoint(100 + (600 - width) / 2, 100));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(DialogTest, UtilityReturnsAtOnceAndRefreshesOnEveryShowing)
{
    struct Utility : clUtility {
        int inits = 0;
        void OnInit() override { ++inits; }
    } utility;
    ASSERT_TRUE(utility.Create("Basic"));
    EXPECT_EQ(utility.inits, 1);
    // No responder is queued because a utility does not wait: it shows its window and returns.
    EXPECT_TRUE(utility.DoModal());
    EXPECT_FALSE(platform::ModalSessionRunning());
    EXPECT_TRUE(utility.GetWindow()->isVisible());
    EXPECT_TRUE(utility.DoModal());
    // One OnInit came from Create and one from each of the two showings, even though the window
    // was already up for the second.
    EXPECT_EQ(utility.inits, 3);
    utility.EndModal();
    EXPECT_FALSE(utility.GetWindow()->isVisible());
    EXPECT_NE(utility.GetController(), nullptr) << "hidden, still loaded";
    utility.Close();
    // Close, unlike EndModal, unloads the dialog, so there is nothing left to show.
    EXPECT_FALSE(utility.DoModal());
}

} // namespace
