// The window resources of the end-of-game and score dialogs: every outlet the dialogs look up
// is there, of the class they bind, sending the action they expect.
#include "platform/Folders.h"
#include "platform/WindowResources.h"

#include <QDir>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks window resources against a table of what the dialogs bind to. For each Resource the test
// loads the window by name, compares its close-box setting with the sheet flag, then finds each
// Outlet by object name and compares class and action. Outlets common to several dialogs are
// written once and joined to a dialog's own by With. The columns of the results table are checked
// separately at the end.
struct Outlet {
    const char* name;
    const char* className;
    const char* action; // null: none
};

struct Resource {
    const char* name;
    // True when the resource must have no window delegate: StuckDialog expects an empty text
    // there, VictoryDialog a non-empty one.
    bool sheet;
    std::vector<Outlet> outlets;
};

// The report part shared by the statistics, victory and climb windows; a change here changes what
// is demanded of all three.
const std::vector<Outlet> kReport {
    { "mode", "QTabWidget", nullptr },
    { "results", "QTableView", nullptr },
    { "stats", "QPlainTextEdit", nullptr },
    { "player", "QLineEdit", nullptr },
    { "location", "QLineEdit", nullptr },
    { "address", "QLineEdit", nullptr },
    { "view", "QPushButton", "LaunchGameSite:" },
    { "submit", "QPushButton", "SubmitHighScore:" },
    { "rank", "QLabel", nullptr },
    { "best", "QLabel", nullptr },
};

// Takes the list by value and appends to that copy, so kReport stays as it is for the next dialog
// that extends it.
std::vector<Outlet> With(std::vector<Outlet> outlets, std::initializer_list<Outlet> more)
{
    outlets.insert(outlets.end(), more);
    return outlets;
}

const Outlet kNext { "next", "QPushButton", "NextGame:" };
const Outlet kRestart { "restart", "QPushButton", "RestartGame:" };
const Outlet kExit { "exit", "QPushButton", "AcceptButton:" };

// Built when the program starts, in order of definition within the file, so kReport, kNext,
// kRestart and kExit have to stay above it; moved below, they would be copied before they are
// constructed.
const std::vector<Resource> kResources {
    { "StatisticsDialog", false,
        With(kReport,
            { { "clear", "QPushButton", "ButtonPressed:" }, { "done", "QPushButton", "AcceptButton:" } }) },
    { "VictoryDialog", false,
        With(kReport,
            { { "newgame", "QPushButton", "NewGame:" }, { "previous", "QPushButton", "PreviousGame:" }, kNext,
                kRestart, kExit, { "deal", "QLineEdit", nullptr },
                { "arrows", "platform::Stepper", "StepperValueChanged:" },
                { "play", "QPushButton", "ButtonPressed:" } }) },
    { "ClimbDialog", false, With(kReport, { kNext, kRestart, kExit }) },
    { "StuckDialog", true,
        { { "note", "QLabel", nullptr }, { "undo", "QPushButton", "Undo:" },
            { "restart", "QPushButton", "Restart:" }, { "shuffle", "QPushButton", "Shuffle:" },
            { "resign", "QPushButton", "Resign:" } } },
    { "SelectDialog", true,
        { { "deal", "QLineEdit", nullptr }, { "stepper", "platform::Stepper", "StepperValueChanged:" },
            { "play", "QPushButton", "AcceptButton:" }, { "cancel", "QPushButton", "CancelButton:" },
            { "random", "QPushButton", "ButtonPressed:" } } },
    { "HighScoresDialog", false,
        { { "scores", "QTableView", nullptr }, { "player", "QLineEdit", nullptr },
            { "location", "QLineEdit", nullptr }, { "address", "QLineEdit", nullptr },
            { "submit", "QPushButton", "SubmitHighScores:" }, { "view", "QPushButton", "ViewHighScores:" },
            { "done", "QPushButton", "AcceptButton:" } } },
};

} // namespace

TEST(EndGameResources, OutletsClassesAndActions)
{
    const QString saved = QDir::currentPath();
    QDir::setCurrent(platform::ResourcesFolder());
    for (const Resource& resource : kResources) {
        // Owned by this round of the loop: the window and its child widgets are destroyed before
        // the next resource is loaded.
        const std::unique_ptr<QWidget> window
            = platform::LoadWindowResource(QString::fromLatin1(resource.name));
        // Fatal, because the checks below go through the pointer.
        ASSERT_NE(window, nullptr) << resource.name;
        // Sheets have no close box; windows cancel by theirs.
        EXPECT_EQ(platform::ResourceText(window.get(), platform::ResourceProperty::WindowDelegate).isEmpty(),
            resource.sheet)
            << resource.name;
        for (const Outlet& outlet : resource.outlets) {
            // Looked up as a plain QWidget, so that an outlet of the wrong class is reported as
            // such by the next check and not as missing.
            const QWidget* widget = window->findChild<QWidget*>(QString::fromLatin1(outlet.name));
            ASSERT_NE(widget, nullptr) << resource.name << " " << outlet.name;
            // Compares meta-object names, which is why the table spells out "platform::Stepper"
            // with its namespace; a subclass of the named class passes too.
            EXPECT_TRUE(widget->inherits(outlet.className)) << resource.name << " " << outlet.name;
            // A null action in the table becomes the empty string, so an outlet listed without one
            // fails if the resource gives it an action.
            EXPECT_EQ(platform::ResourceText(widget, platform::ResourceProperty::Action),
                QString::fromLatin1(outlet.action ? outlet.action : ""))
                << resource.name << " " << outlet.name;
        }
        // The tab view comes without tabs: the dialogs insert all of them.
        if (auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("mode"))) {
            EXPECT_EQ(tabs->count(), 0) << resource.name;
        }
    }
    // Loaded afresh, since the loop's windows are gone by now.
    const std::unique_ptr<QWidget> statistics
        = platform::LoadWindowResource(QStringLiteral("StatisticsDialog"));
    const QWidget* results = statistics->findChild<QWidget*>(QStringLiteral("results"));
    EXPECT_EQ(platform::ResourceText(results, platform::ResourceProperty::ArrayController), "contents");
    // The order of the columns counts as well as their names, because the text is compared as a
    // whole.
    EXPECT_EQ(platform::ResourceText(results, platform::ResourceProperty::Columns),
        "Icon:icon,Game:game,Score:score,Time:time,Date:date:NSShortDateTransformer");
    QDir::setCurrent(saved);
}
