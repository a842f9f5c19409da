// The window-resource loader: names, damaged files, our widget classes and the properties.
#include "platform/WindowResources.h"

#include "platform/Folders.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the warnings sent while it lives.
class WarningLog {
public:
    // Qt has one message handler for the whole process, so the former one is kept here to be put
    // back at the end.
    WarningLog() { fPrevious = qInstallMessageHandler(&WarningLog::Record); }
    ~WarningLog()
    {
        qInstallMessageHandler(fPrevious);
        // The lines are static and outlive the object, so they are emptied for the next log to
        // start clean.
        Lines().clear();
    }
    // A copy would put the former handler back a second time when it was destroyed.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    // Static because Qt takes a plain function as its handler, with no object passed along, so
    // Record has no other way to reach the list.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    // Keeps warnings only. Messages of other kinds are dropped while the log lives, not passed to
    // the former handler.
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            Lines().push_back(text.toStdString());
    }

    QtMessageHandler fPrevious = nullptr;
};

// Resources are found under the working folder, so each test runs inside the fixture folder and
// the former folder is restored afterwards.
class WindowResourcesTest : public testing::Test {
protected:
    void SetUp() override
    {
        fSaved = QDir::currentPath();
        QDir::setCurrent(tilvora::test::FixturePath(QString()));
    }
    void TearDown() override { QDir::setCurrent(fSaved); }

private:
    QString fSaved;
};

TEST_F(WindowResourcesTest, RefusesNamesThatAreNotPlainStemsAndFilesThatAreNotResources)
{
    // Three of the names spell a path or file name for Basic, which loads in the next test, so it
    // is the form of the name that gets them refused.
    for (const char* name : { "", "../ui/Basic", "ui/Basic", "Basic.ui", "Ba sic", "/etc/passwd", "Missing",
             "Damaged", "Garbage", "UnknownClass" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::LoadWindowResource(QString::fromUtf8(name)), nullptr);
    }
}

TEST_F(WindowResourcesTest, LoadsOurWidgetClassesAndTheDynamicProperties)
{
    auto window = platform::LoadWindowResource(QStringLiteral("Basic"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("Basic"));
    QWidget* stepper = window->findChild<QWidget*>(QStringLiteral("stepper"));
    ASSERT_NE(stepper, nullptr);
    // The class name comes from the live object's meta-object, so a plain QWidget standing in for
    // the stepper would fail here.
    EXPECT_STREQ(stepper->metaObject()->className(), "platform::Stepper");

    auto* press = window->findChild<QPushButton*>(QStringLiteral("press"));
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(
        platform::ResourceText(press, platform::ResourceProperty::Action), QStringLiteral("ButtonPressed:"));
    EXPECT_EQ(platform::ResourceTag(press), 7);
    // The window carries no tag, so the fallback passed in comes back.
    EXPECT_EQ(platform::ResourceTag(window.get(), -1), -1);
    EXPECT_EQ(platform::ResourceText(window.get(), platform::ResourceProperty::WindowDelegate),
        QStringLiteral("owner"));
    // A property the resource does not set reads as empty text.
    EXPECT_TRUE(platform::ResourceText(press, platform::ResourceProperty::Columns).isEmpty());
}

TEST_F(WindowResourcesTest, LeavesOutTheSignalConnectionsAndTheRootsVisibility)
{
    // Drawn from the standard button-box template: accepted() -> accept(), rejected() ->
    // reject(), and the dialog saved as visible.
    auto window = platform::LoadWindowResource(QStringLiteral("ButtonBox"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isHidden()) << "only a run shows a window";
    auto* hint = window->findChild<QLabel*>(QStringLiteral("hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isHidden()) << "a control's own visibility is kept";

    window->show();
    auto* box = window->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    // The window was shown first so that these clicks can tell: had accepted() or rejected()
    // stayed connected to the dialog, it would be hidden by the last check.
    box->button(QDialogButtonBox::Ok)->click();
    box->button(QDialogButtonBox::Cancel)->click();
    EXPECT_TRUE(window->isVisible()) << "only its controller ends a dialog";
}

// Writes ui/<name>.ui into a fresh working folder.
class GeneratedResourceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the assertion, since TearDown runs even when SetUp fails and needs a folder
        // to go back to.
        fSaved = QDir::currentPath();
        ASSERT_TRUE(QDir(fFolder.path()).mkdir(QStringLiteral("ui")));
        QDir::setCurrent(fFolder.path());
    }
    // Runs before fFolder is destroyed, so the process has left the temporary folder by the time
    // it is removed.
    void TearDown() override { QDir::setCurrent(fSaved); }

    void Write(const char* name, const QByteArray& contents)
    {
        // The path is relative to the working folder, so this works only after SetUp has moved
        // there.
        QFile file(platform::WindowResourcePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    // A resource whose window holds widgets nested `levels` deep, and `padding` bytes of comment.
    static QByteArray Nested(int levels, qsizetype padding = 0)
    {
        // The padding sits in an XML comment, so it changes the file's size and leaves its depth
        // alone.
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--" + QByteArray(padding, 'x')
            + "-->\n<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Nested\">";
        // Names run from w0 outermost to w<levels - 1> innermost.
        for (int level = 0; level < levels; ++level)
            text += "<widget class=\"QWidget\" name=\"w" + QByteArray::number(level) + "\">";
        for (int level = 0; level < levels; ++level)
            text += "</widget>";
        return text + "</widget></ui>\n";
    }

private:
    QTemporaryDir fFolder;
    QString fSaved;
};

TEST_F(GeneratedResourceTest, RefusesFilesNestedTooDeepOrTooLargeNamingThem)
{
    // Element depth: <ui>, the window, then the nested widgets.
    const int deepest = platform::MaxWindowResourceDepth - 2;
    // Together with <ui> and the window this comes to exactly the permitted depth, and TooDeep is
    // one element over it.
    Write("Deepest", Nested(deepest));
    Write("TooDeep", Nested(deepest + 1));
    Write("Abyss", Nested(60000));
    // Nested(1).size() is the file without padding, so the rest of the allowance as padding gives
    // exactly the largest size. The next file is one byte longer.
    Write("Largest", Nested(1, platform::MaxWindowResourceBytes - Nested(1).size()));
    Write("TooLarge", Nested(1, platform::MaxWindowResourceBytes - Nested(1).size() + 1));

    auto window = platform::LoadWindowResource(QStringLiteral("Deepest"));
    ASSERT_NE(window, nullptr);
    // Finding the innermost widget shows that the whole tree was built, not cut off at some level.
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("w%1").arg(deepest - 1)), nullptr);
    EXPECT_NE(platform::LoadWindowResource(QStringLiteral("Largest")), nullptr);

    for (const char* name : { "TooDeep", "Abyss", "TooLarge" }) {
        SCOPED_TRACE(name);
        WarningLog log;
        EXPECT_EQ(platform::LoadWindowResource(QString::fromLatin1(name)), nullptr);
        const std::string expected = "Window resource damaged: "
            + platform::WindowResourcePath(QString::fromLatin1(name)).toStdString();
        // Comparing the whole list demands exactly one warning for each refusal, with the file's
        // path in it.
        EXPECT_EQ(WarningLog::Lines(), std::vector<std::string> { expected });
    }
}

TEST(ShippedWindowResources, EveryOneLoads)
{
    const QString saved = QDir::currentPath();
    QDir::setCurrent(platform::ResourcesFolder());
    const QStringList names = QDir(QStringLiteral("ui")).entryList({ QStringLiteral("*.ui") }, QDir::Files);
    for (const QString& file : names) {
        // Cuts off ".ui", so "Basic.ui" becomes "Basic", the form LoadWindowResource takes.
        const QString name = file.chopped(3);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(platform::IsValidResourceName(name));
        auto window = platform::LoadWindowResource(name);
        ASSERT_NE(window, nullptr);
        // The root widget must carry the file's own name, a rule for every resource added to the
        // folder.
        EXPECT_EQ(window->objectName(), name);
    }
    QDir::setCurrent(saved);
}

TEST(DisposeWindow, DefersTheDeleteWhileOneOfTheWindowsHandlersRuns)
{
    QPointer<QWidget> busy = new QWidget;
    {
        // While this scope lives, the window counts as having a handler running. DisposeWindow may
        // then only hide it and leave the delete for later, since the handler could still touch
        // it.
        platform::HandlerScope handler(busy);
        platform::DisposeWindow(busy);
        EXPECT_NE(busy, nullptr);
        EXPECT_TRUE(busy->isHidden());
    }
    // No event loop runs here, so the pending delete has to be delivered by hand, after the scope
    // has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(busy, nullptr);

    QPointer<QWidget> idle = new QWidget;
    platform::DisposeWindow(idle);
    // With no handler running the window is gone when the call returns, without any event being
    // processed.
    EXPECT_EQ(idle, nullptr);
}

} // namespace
