// Pictures of the message and prompt sheets on a window and of the name dialog, for a person
// to look at: tests/screenshots/dialogs.sh runs this under Xvfb with TILVORA_SCREENSHOT_DIR
// set. Without it (the headless test run) every case is skipped.
#include "dialogs/clMessageBox.h"
#include "dialogs/clNameDialog.h"
#include "dialogs/clPromptDialog.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

// Opens the message, prompt and name dialogs for real and saves what the screen shows of each.
// Opening a dialog blocks until it is closed, so a case first queues a responder with
// PushModalResponder and then opens the dialog; the responder lets it paint, takes the picture and
// clicks the button that ends it. The fixture supplies the parent window and puts the working
// folder back afterwards.
void Settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Events are pumped for the whole wait, so that windows get their paints and timers; a plain
    // sleep would leave them undrawn.
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The screen inside the window's frame: what the player sees of the window and its sheets.
void Snap(const QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("TILVORA_SCREENSHOT_DIR");
    const QRect frame = window->frameGeometry();
    // Grabs from the screen, since rendering the widget itself would leave out its frame and a
    // sheet lying over it.
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(
        0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(picture.save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
}

void Click(QWidget* window, const char* name)
{
    if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name)))
        button->click();
}

class DialogScreenshots : public testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp here and the test body does not run, but TearDown still does.
        if (qEnvironmentVariableIsEmpty("TILVORA_SCREENSHOT_DIR"))
            GTEST_SKIP() << "set TILVORA_SCREENSHOT_DIR (tests/screenshots/dialogs.sh)";
        // Also tells TearDown that SetUp got past the skip: while fSaved is empty there is no
        // folder to go back to.
        fSaved = QDir::currentPath();
        QDir::setCurrent(platform::ResourcesFolder());
        // A stand-in for the play window: a menu bar, a field and a status line.
        fWindow.setWindowTitle(QStringLiteral("Tilvora"));
        fWindow.menuBar()->addMenu(QStringLiteral("Game"));
        fWindow.menuBar()->addMenu(QStringLiteral("Action"));
        fWindow.menuBar()->addMenu(QStringLiteral("Help"));
        auto* field = new QLabel(QStringLiteral("Play field"));
        field->setAlignment(Qt::AlignCenter);
        field->setAutoFillBackground(true);
        field->setStyleSheet(QStringLiteral("background: #2e6b3f; color: #d8e8dc;"));
        fWindow.setCentralWidget(field);
        fWindow.statusBar()->showMessage(QStringLiteral("Game 12345    Tiles 144"));
        fWindow.setGeometry(60, 40, 720, 480);
        fWindow.show();
        Settle(200);
    }
    void TearDown() override
    {
        // A responder left over from a failed case would otherwise answer the next case's dialog.
        platform::ClearModalResponders();
        if (!fSaved.isEmpty())
            QDir::setCurrent(fSaved);
    }

    QString fSaved;
    QMainWindow fWindow;
};

} // namespace

TEST_F(DialogScreenshots, MessageSheetOnAWindow)
{
    const std::pair<const char*, const char*> messages[] = {
        { "message-short", "This deal cannot be played." },
        { "message-long",
            "No more moves are possible in this position.\n\nUse Undo to take back your last moves, or "
            "Shuffle to mix the remaining tiles; the shuffle counts against your score." },
    };
    for (const auto& [name, text] : messages) {
        // One responder for one Show. The name is captured by a copy of its own because a
        // structured binding cannot be captured by reference before C++20.
        platform::PushModalResponder([&, name = name](QWidget* w) {
            Settle(300);
            Snap(&fWindow, QString::fromLatin1(name));
            Click(w, "done");
        });
        clMessageBox::Show(text, &fWindow);
    }
}

TEST_F(DialogScreenshots, PromptSheetOnAWindow)
{
    platform::PushModalResponder([&](QWidget* w) {
        Settle(300);
        Snap(&fWindow, QStringLiteral("prompt"));
        Click(w, "no");
    });
    // The literal is broken before "Ann" because a hex escape takes in every hex digit after it:
    // \x9C followed directly by A would read as \x9CA, which does not fit a char.
    EXPECT_FALSE(clPromptDialog::Ask("Do you really want to delete the player \xE2\x80\x9C"
                                     "Ann\xE2\x80\x9D and all "
                                     "of her results?",
        &fWindow));
}

TEST_F(DialogScreenshots, NameDialog)
{
    // Hidden so that the name dialog is photographed without the window behind it.
    fWindow.hide();
    clNameDialog dialog;
    platform::PushModalResponder([&](QWidget* w) {
        Settle(300);
        Snap(w, QStringLiteral("name"));
        auto* field = w->findChild<QLineEdit*>(QStringLiteral("player"));
        field->selectAll();
        // A key event takes the path of real typing into the field, which setText would bypass;
        // the selection made before it is replaced by "a/b".
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("a/b"));
        QApplication::sendEvent(field, &typed);
        Click(w, "play");
        // The dialog has to be still open after "play" for this second picture; "quit" is what
        // ends it, and Run then returns false.
        Settle(300);
        Snap(w, QStringLiteral("name-refused"));
        Click(w, "quit");
    });
    EXPECT_FALSE(dialog.Run());
}
