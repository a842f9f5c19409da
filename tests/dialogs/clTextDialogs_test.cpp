// The message, prompt and name dialogs on their real window resources, answered through the
// modal responder queue.
#include "dialogs/clMessageBox.h"
#include "dialogs/clNameDialog.h"
#include "dialogs/clPromptDialog.h"
#include "library/ui/clWindow.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Searches the whole child tree by object name and type, a push button unless told otherwise. A
// miss is recorded as a non-fatal failure and yields null, so the test runs on after it.
template <class T = QPushButton> T* Find(QWidget* window, const char* name)
{
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// click() does nothing on a disabled button, so a click here obeys the enabled state just as the
// mouse would.
void Click(QWidget* window, const char* name)
{
    if (QPushButton* button = Find(window, name))
        button->click();
}

// sendEvent delivers the key before it returns, so its effect can be checked on the next line. A
// key press that the receiver leaves unaccepted climbs to its parents, up to the window.
void PressKey(QWidget* receiver, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(receiver, &press);
}

// Replaces the field's text as the user would: select all, then type (or erase).
void Type(QLineEdit* field, const QString& text)
{
    field->selectAll();
    // A key event with empty text would insert nothing and leave the old text standing, so the
    // selection is erased with Backspace instead.
    if (text.isEmpty()) {
        PressKey(field, Qt::Key_Backspace);
        return;
    }
    // The field inserts the event's text as keyboard input, which emits textEdited; setText would
    // not.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &typed);
}

// Gives each test a visible parent window and makes the resources folder the current directory,
// where the dialogs look for their window resources.
class TextDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The current directory belongs to the whole process, so it is kept here and put back in
        // TearDown for the tests that follow.
        fSaved = QDir::currentPath();
        QDir::setCurrent(platform::ResourcesFolder());
        fMain.resize(640, 420);
        fMain.show();
    }
    void TearDown() override
    {
        // Some tests end with a responder still queued on purpose; left there, it would answer the
        // first dialog of the next test.
        platform::ClearModalResponders();
        QDir::setCurrent(fSaved);
    }

    QString fSaved;
    QMainWindow fMain;
};

// What the responder copies out while the sheet is open, since the sheet itself may be gone once
// Show returns.
struct Seen {
    QString text;
    QSize size;
    QWidget* parent = nullptr;
};

} // namespace

TEST_F(TextDialogsTest, MessageSheetShowsTheTextOnItsWindowAndFitsIt)
{
    const auto show = [&](const char* message) {
        Seen seen;
        // Queued before Show, because Show is modal and returns only when something has closed the
        // sheet.
        platform::PushModalResponder([&](QWidget* w) {
            seen = { Find<QLabel>(w, "text")->text(), w->size(), w->parentWidget() };
            Click(w, "done");
        });
        // The fixture sets no central widget, so this passes fMain itself, the parent expected
        // below.
        clMessageBox::Show(message, fMain.centralWidget() ? fMain.centralWidget() : &fMain);
        // An empty queue proves that the sheet really opened and used up its responder.
        EXPECT_EQ(platform::ModalResponderCount(), 0) << message;
        return seen;
    };
    const Seen word = show("Stuck.");
    const Seen lines
        = show("No more moves are possible.\nThe deal cannot be won from here.\n\nYou can undo your last "
               "moves,\nshuffle the tiles,\nor start the deal again.\n\nWhat now?");
    EXPECT_EQ(word.text, "Stuck.");
    EXPECT_EQ(word.parent, &fMain);
    // Eight lines against one word: the strict comparisons fail for a sheet of fixed size.
    EXPECT_LT(word.size.width(), lines.size.width());
    EXPECT_LT(word.size.height(), lines.size.height());
    EXPECT_LE(word.size.height(), 132); // the height the resource is drawn at
    EXPECT_GT(lines.size.height(), 132);
}

TEST_F(TextDialogsTest, EscClosesAMessageSheetAsItsOneButtonDoes)
{
    bool closed = false;
    platform::PushModalResponder([&](QWidget* w) {
        // Sent to the label rather than the window, so the key has to climb from a child to the
        // sheet.
        PressKey(Find<QLabel>(w, "text"), Qt::Key_Escape);
        // Read inside the responder, while the window is sure to exist.
        closed = !w->isVisible();
    });
    clMessageBox::Show("Stuck.", &fMain);
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    EXPECT_TRUE(closed);
    // With a Cancel button Esc still means Cancel, never the default Yes.
    platform::PushModalResponder([](QWidget* w) { PressKey(w, Qt::Key_Escape); });
    EXPECT_FALSE(clPromptDialog::Ask("Resign?", &fMain));
}

TEST_F(TextDialogsTest, NothingIsShownWithoutATextOrAParentWindow)
{
    // Answers Yes, so a prompt shown by mistake would return true and also empty the queue.
    platform::PushModalResponder([](QWidget* w) { Click(w, "yes"); });
    clMessageBox::Show("Nowhere", static_cast<QWidget*>(nullptr));
    clMessageBox::Show(static_cast<const char*>(nullptr), &fMain);
    // A lone first byte of a two-byte UTF-8 sequence: text that cannot be decoded counts as no
    // text.
    clMessageBox::Show("\xC3", &fMain);
    EXPECT_FALSE(clPromptDialog::Ask("Nowhere?", static_cast<QWidget*>(nullptr)));
    EXPECT_FALSE(clPromptDialog::Ask(static_cast<const char*>(nullptr), &fMain));
    // Bound to no widget, so it gives the prompt no parent, just like the null pointer above.
    clWindow unbound;
    EXPECT_FALSE(clPromptDialog::Ask("Unbound?", unbound));
    EXPECT_EQ(platform::ModalResponderCount(), 1); // never shown, never answered
}

TEST_F(TextDialogsTest, PromptAnswersComeBackToTheCaller)
{
    struct Case {
        const char* how;
        std::function<void(QWidget*)> answer;
        bool expected;
    };
    const Case cases[] = {
        { "Yes", [](QWidget* w) { Click(w, "yes"); }, true },
        { "No", [](QWidget* w) { Click(w, "no"); }, false },
        { "Return", [](QWidget* w) { PressKey(w, Qt::Key_Return); }, true },
        { "Esc", [](QWidget* w) { PressKey(w, Qt::Key_Escape); }, false },
    };
    clWindow parent(&fMain);
    for (const Case& c : cases) {
        QString asked;
        platform::PushModalResponder([&](QWidget* w) {
            asked = Find<QLabel>(w, "text")->text();
            c.answer(w);
        });
        // The literal is split because a hex escape swallows every hex digit after it, and the A
        // of Ann is one.
        EXPECT_EQ(clPromptDialog::Ask("Delete the player \xE2\x80\x9C"
                                      "Ann\xE2\x80\x9D?",
                      parent),
            c.expected)
            << c.how;
        EXPECT_EQ(asked, QStringLiteral("Delete the player \u201CAnn\u201D?"));
    }
}

TEST_F(TextDialogsTest, MissingResourcesShowNothing)
{
    // Away from the resources folder the dialogs find no window to load, and both Ask and Run then
    // report false.
    QDir::setCurrent(QDir::tempPath());
    platform::PushModalResponder([](QWidget* w) { Click(w, "yes"); });
    EXPECT_FALSE(clPromptDialog::Ask("Anyone?", &fMain));
    clMessageBox::Show("Anyone?", &fMain);
    clNameDialog names;
    EXPECT_FALSE(names.Run());
    // The one responder is still waiting, so none of the three dialogs came up.
    EXPECT_EQ(platform::ModalResponderCount(), 1);
}

TEST_F(TextDialogsTest, NameDialogOffersTheLoginNameAndRefusesBadNames)
{
    const QString login = AccountUserName();
    ASSERT_FALSE(login.isEmpty());
    clNameDialog dialog;
    // Checks in the responder add their label here, and the list is compared with an empty one
    // after Run, so a single run names each check that failed.
    std::vector<std::string> problems;
    platform::PushModalResponder([&](QWidget* w) {
        auto* field = Find<QLineEdit>(w, "player");
        QPushButton* play = Find(w, "play");
        auto* message = Find<QLabel>(w, "message");
        const auto expect = [&](bool ok, const char* what) {
            if (!ok)
                problems.push_back(what);
        };
        expect(field->text() == login, "login name offered");
        // With no active window the application has no focus widget at all, and that is accepted
        // too.
        expect(field->hasFocus() || !QApplication::focusWidget(), "the field has the keyboard");
        expect(field->selectedText() == login, "the offer is selected");
        {
            // The first key typed replaces the offer.
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("A"));
            QApplication::sendEvent(field, &typed);
            expect(field->text() == QStringLiteral("A"), "typing replaces the login name");
        }
        expect(play->isEnabled(), "Play enabled for the login name");
        expect(w->windowTitle() == QStringLiteral("Tilvora " TILVORA_VERSION), "title");
        Type(field, "");
        expect(!play->isEnabled(), "Play disabled for an empty field");
        // Return goes to the window, past the disabled button, and must not accept the name
        // either.
        PressKey(w, Qt::Key_Return);
        expect(w->isVisible(), "an empty name is not accepted");
        // These names leave Play to be clicked; the refusal comes afterwards, with the dialog
        // still open and a message showing.
        for (const char* bad : { "..", "a/b", "back\\slash" }) {
            Type(field, QString::fromUtf8(bad));
            play->click();
            expect(w->isVisible(), bad);
            expect(!message->isHidden() && !message->text().isEmpty(), "a message says why");
        }
        // The field takes no more than the 63 bytes a name may have, in letters of two bytes too.
        Type(field, QString(64, u'x'));
        expect(field->text() == QString(63, u'x'), "64 bytes");
        // 40 letters are 80 bytes in UTF-8. At most 31 of them fit, making 62 bytes, as a 32nd
        // would reach 64.
        Type(field, QString(40, QChar(0xE9)));
        expect(field->text().toUtf8().size() <= 63, "40 letters of two bytes");
        Type(field, QStringLiteral("   "));
        play->click();
        expect(w->isVisible(), "a name of blanks only is not accepted");
        // The blanks around a name are not part of it.
        Type(field, QStringLiteral(" Zo\u00EB  "));
        // Checked before Play is clicked: typing alone has to take the earlier message away.
        expect(message->isHidden(), "a good name clears the message");
        play->click();
    });
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(problems, std::vector<std::string> {});
    char name[64] = "untouched";
    dialog.GetName(name, sizeof name);
    EXPECT_STREQ(name, "Zo\xC3\xAB");
    dialog.GetName(name, 3); // never half of the "ë"
    EXPECT_STREQ(name, "Zo");
    dialog.GetName(nullptr, 8);
}

TEST_F(TextDialogsTest, NameDialogEndsByPlayQuitOrTheCloseBox)
{
    // Three ways to leave without a name; for each of them Run returns false.
    const std::function<void(QWidget*)> answers[] = {
        [](QWidget* w) { Click(w, "quit"); },
        [](QWidget* w) { w->close(); },
        [](QWidget* w) { PressKey(w, Qt::Key_Escape); },
    };
    for (const auto& answer : answers) {
        clNameDialog dialog;
        platform::PushModalResponder(answer);
        EXPECT_FALSE(dialog.Run());
    }
    platform::PushModalResponder([](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("player"))->setText(QStringLiteral("Bo"));
        Click(w, "play");
    });
    char asked[8] = "";
    EXPECT_TRUE(clNameDialog::Ask(asked, sizeof asked));
    EXPECT_STREQ(asked, "Bo");
    platform::PushModalResponder([](QWidget* w) { Click(w, "quit"); });
    EXPECT_FALSE(clNameDialog::Ask(asked, sizeof asked));

    clNameDialog never;
    char name[16];
    // A dialog that was never run still yields a usable name, the fallback Player.
    never.GetName(name, sizeof name);
    EXPECT_STREQ(name, "Player");
}
