// The add, add-games and busy windows on their real window resources, answered through the
// modal responder queue.
#include "dialogs/clAddDialog.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"
#include "shell/clSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace {

// Looks for both the name and the type, so a widget of the right name but another class counts as
// missing. The failure is recorded with EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value; the caller then gets null.
template <class T = QPushButton> T* Find(QWidget* window, const char* name)
{
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// QLineEdit sends textEdited for a user's typing but not for setText, so the signal is sent by
// hand for code that listens to it.
void Type(QLineEdit* field, const QString& text)
{
    field->setText(text);
    emit field->textEdited(text);
}

class AddDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        fSaved = QDir::currentPath();
        // The window resources are found through the current folder, so the tests do not depend on
        // where they are started from.
        QDir::setCurrent(platform::ResourcesFolder());
        fMain.resize(640, 420);
        fMain.show();
    }
    void TearDown() override
    {
        // A responder that a failed test left in the queue would otherwise answer the next test's
        // window.
        platform::ClearModalResponders();
        QDir::setCurrent(fSaved);
    }

    QString fSaved;
    QMainWindow fMain;
};

} // namespace

TEST_F(AddDialogsTest, TheAddSheetTakesACheckedNameAndShowsARefusal)
{
    std::string refusal;
    // Starts at the wrong answer, so the check after Run also fails if the responder was never
    // called.
    bool addEnabledEmpty = true;
    platform::PushModalResponder([&](QWidget* window) {
        auto* field = Find<QLineEdit>(window, "name");
        addEnabledEmpty = Find(window, "add")->isEnabled();
        Type(field, QStringLiteral("a/b"));
        // The refused name leaves the window open with a message, which is why the same responder
        // can go on to type a second name.
        Find(window, "add")->click();
        refusal = Find<QLabel>(window, "message")->text().toStdString();
        EXPECT_TRUE(window->isVisible());
        Type(field, QString(70, QLatin1Char('x')));
        Find(window, "add")->click();
    });
    clAddDialog dialog;
    ASSERT_TRUE(dialog.Run(&fMain));
    EXPECT_FALSE(addEnabledEmpty);
    EXPECT_FALSE(refusal.empty());
    char name[64];
    dialog.GetName(name, sizeof name);
    // Of the 70 characters typed 63 come back, which is what a buffer of 64 holds beside its
    // terminator. The buffer of 4 below gets three in the same way.
    EXPECT_EQ(std::string(name), std::string(63, 'x'));
    char small[4];
    dialog.GetName(small, sizeof small);
    EXPECT_STREQ(small, "xxx");
    // No responder is queued for this call: without a parent Run has to give up before it opens a
    // window.
    EXPECT_FALSE(clAddDialog().Run(static_cast<QWidget*>(nullptr)));
}

TEST_F(AddDialogsTest, TheAddSheetSaysWhyABlankOrTakenNameIsNotAdded)
{
    gSettings.CreatePlayer("Ann");
    const struct {
        const char* typed;
        // The name in spaces is refused with the same words as the bare one, so blanks at the ends
        // are dropped before the comparison with existing players.
        const char* says;
    } refused[] = { { "   ", "only spaces" }, { "Ann", "already a player named \u201CAnn\u201D" },
        { " Ann ", "already a player named \u201CAnn\u201D" } };
    QStringList messages;
    platform::PushModalResponder([&](QWidget* window) {
        auto* field = Find<QLineEdit>(window, "name");
        for (const auto& r : refused) {
            Type(field, QString::fromUtf8(r.typed));
            Find(window, "add")->click();
            EXPECT_TRUE(window->isVisible()) << r.typed;
            auto* message = Find<QLabel>(window, "message");
            EXPECT_TRUE(message->isVisibleTo(window)) << r.typed;
            messages << message->text();
        }
        // Anna passes although Ann exists, since whole names are compared, and the stored name has
        // lost its outer spaces.
        Type(field, QStringLiteral("  Anna "));
        Find(window, "add")->click();
    });
    clAddDialog dialog;
    ASSERT_TRUE(dialog.Run(&fMain));
    // Stops here if a refusal is missing, because the loop below indexes the messages by the rows
    // of the table.
    ASSERT_EQ(messages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(messages[i].contains(QString::fromUtf8(refused[i].says))) << messages[i].toStdString();
    char name[64];
    dialog.GetName(name, sizeof name);
    EXPECT_STREQ(name, "Anna");
}

TEST_F(AddDialogsTest, TheAddGamesSheetOffersWhatIsNotAddedAndMarksEveryChosenName)
{
    const char* names[] = { "Sea Cell", "Crazy Quilt", "Twin", "Pyramid Complete", "Twin", "Gaps" };
    // The added game at index 1 is left out of the list, so rows and indexes part from there on:
    // row 1 is names[2], the first "Twin". Choosing it also marks names[4], because the answer is
    // matched by name and not by position.
    bool added[] = { false, true, false, false, false, false };
    QStringList offered;
    platform::PushModalResponder([&](QWidget* window) {
        auto* games = Find<QAbstractItemView>(window, "games");
        QAbstractItemModel* model = games->model();
        for (int r = 0; r < model->rowCount(); ++r)
            offered << model->index(r, 0).data().toString();
        EXPECT_FALSE(Find(window, "add")->isEnabled());
        // Select without Clear adds each row to the selection; a clearing flag would leave just
        // the last one chosen.
        for (int r : { 0, 1, 2 })
            games->selectionModel()->select(model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Find(window, "add")->click();
    });
    clAddGamesDialog dialog;
    dialog.SetGames(6, names, added);
    ASSERT_TRUE(dialog.Run(&fMain));
    EXPECT_EQ(offered, (QStringList { "Sea Cell", "Twin", "Pyramid Complete", "Twin", "Gaps" }));
    // Rows 0-2: "Sea Cell", "Twin", "Pyramid Complete"; both entries named "Twin" are marked.
    EXPECT_EQ(std::vector<bool>(added, added + 6), (std::vector<bool> { true, true, true, true, true, false }));
}

TEST_F(AddDialogsTest, TheBusyWindowFloatsWithItsTextOrTheResourcesOwn)
{
    {
        // The inner scope ends the first window before the second opens. No responder is queued,
        // as Open returns with the window up instead of waiting for an answer.
        clBusyDialog busy;
        ASSERT_TRUE(busy.Open("Updating statistics..."));
        QWidget* window = busy.GetWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(Find<QLabel>(window, "label")->text(), QStringLiteral("Updating statistics..."));
        busy.SetLabel("Almost done");
        EXPECT_EQ(Find<QLabel>(window, "label")->text(), QStringLiteral("Almost done"));
    }
    clBusyDialog plain;
    ASSERT_TRUE(plain.Open());
    EXPECT_EQ(Find<QLabel>(plain.GetWindow(), "label")->text(), QStringLiteral("Please wait..."));
}
