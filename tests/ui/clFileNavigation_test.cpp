// File panels answered through the modal responder queue: the chosen path, cancelling,
// buffers too small, the allowed types and the start in the data folder.
#include "library/core/clDataFolder.h"
#include "library/ui/clFileNavigation.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test queues a responder and then runs a dialog; the run hands its panel to the responder,
// which types a name and accepts, or rejects, and the test checks what the run returned. The
// responder must be queued before the run that consumes it. Tests share a temporary folder of
// small files, and the process-wide responder queue is emptied after each test so that an unused
// answer can't reach the next one.
class FilePanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        for (const char* name : { "a.png", "b.BMP", "notes.txt" }) {
            QFile file(fDir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { platform::ClearModalResponders(); }

    // Answers the next panel by typing the text into its name field and accepting.
    void Answer(const QString& typed, QString* startFolder = nullptr)
    {
        // The lambda runs later, inside the dialog's run, so the fixture and the string behind
        // startFolder must both live until that run returns.
        platform::PushModalResponder([this, typed, startFolder](QWidget* window) {
            auto* panel = qobject_cast<QFileDialog*>(window);
            ASSERT_NE(panel, nullptr);
            // The start folder has to be read before setDirectory below replaces it.
            if (startFolder)
                *startFolder = panel->directory().absolutePath();
            panel->setDirectory(fDir.path());
            // "fileNameEdit" is the object name inside Qt's own file dialog; a native system panel
            // has no such child, and the lookup would give null.
            panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(panel, "accept");
        });
    }

    QTemporaryDir fDir;
};

TEST_F(FilePanelTest, SaveGivesTheChosenPathWithItsType)
{
    clFileSaveDialog save;
    ASSERT_TRUE(save.Create());
    // The type is given without a dot and is added to a typed name that lacks it: "game" comes
    // back as "game.vozk".
    save.SetFileType("vozk");
    Answer(QStringLiteral("game"));
    char path[1024];
    ASSERT_TRUE(save.RunForPath(path, sizeof path));
    EXPECT_EQ(std::string(path), (fDir.path() + QStringLiteral("/game.vozk")).toStdString());
    // A panel kept for another run ends that run alone: the first one's session is gone.
    Answer(QStringLiteral("again"));
    ASSERT_TRUE(save.RunForPath(path, sizeof path));
    EXPECT_EQ(std::string(path), (fDir.path() + QStringLiteral("/again.vozk")).toStdString());
}

TEST_F(FilePanelTest, CancelZeroLengthAndATooLongPathGiveFalseAndLeaveTheBuffer)
{
    clFileSaveDialog save;
    // Eight bytes hold "keep" and its terminator but not the temporary folder's path followed by
    // "/name", so the last run below can't fit its result.
    char buffer[8] = "keep";

    platform::PushModalResponder([](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); });
    EXPECT_FALSE(save.RunForPath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "keep");

    Answer(QStringLiteral("name"));
    // A zero length is refused before a panel is made, so the queued answer stays and serves the
    // next run.
    EXPECT_FALSE(save.RunForPath(buffer, 0));
    EXPECT_EQ(platform::ModalResponderCount(), 1) << "no panel was shown";

    EXPECT_FALSE(save.RunForPath(buffer, sizeof buffer)) << "a cut path would name another file";
    EXPECT_STREQ(buffer, "keep");
}

TEST_F(FilePanelTest, ChooseWithoutCreateStartsInTheDataFolderAndKeepsToItsTypes)
{
    SetDataFolder("Panels");
    const QString dataFolder = GetDataFolderURL().toLocalFile();
    ASSERT_TRUE(platform::MakeFolderPath(dataFolder));

    // Create is left out here: the run makes the panel itself and starts it in the data folder.
    clFileChooseDialog choose;
    QString start;
    Answer(QStringLiteral("a.png"), &start);
    char path[1024];
    ASSERT_TRUE(choose.RunForPath(path, sizeof path));
    // Both sides go through absolutePath, so the comparison is between two paths in the same form.
    EXPECT_EQ(start, QDir(dataFolder).absolutePath());
    EXPECT_EQ(std::string(path), fDir.filePath(QStringLiteral("a.png")).toStdString());

    ASSERT_TRUE(choose.Create());
    choose.SetImageTypes();
    // notes.txt does exist in the folder, so the refusal comes from its type and not from a
    // missing file.
    Answer(QStringLiteral("notes.txt"));
    EXPECT_FALSE(choose.RunForPath(path, sizeof path)) << "not an image";
    // The upper-case suffix matches the lower-case image type.
    Answer(QStringLiteral("b.BMP"));
    EXPECT_TRUE(choose.RunForPath(path, sizeof path));
}

TEST_F(FilePanelTest, TypesNamedBeforeThePanelExistsFilterTheRunThatMakesIt)
{
    // The sound, picture and saved-game choices name their types, then run: no Create between.
    const struct {
        QStringList types;
        const char* filter;
        const char* refused;
        const char* taken;
    } cases[] = {
        { { QStringLiteral("wav") }, "(*.wav)", "a.png", "ring.wav" },
        { { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp") },
            "(*.png *.jpg *.jpeg *.bmp)", "notes.txt", "b.BMP" },
        { { QStringLiteral("vozk"), QStringLiteral("vozkc") }, "(*.vozk *.vozkc)", "a.png", "game.vozk" },
    };
    // The fixture has no sound or saved game; with these two, each refused and taken name in the
    // table is a real file.
    for (const char* name : { "ring.wav", "game.vozk" }) {
        QFile file(fDir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const auto& c : cases) {
        // A fresh dialog for each case means the types are set while there is no panel yet.
        clFileChooseDialog choose;
        choose.SetFileTypes(c.types);
        QStringList shown;
        const auto answer = [&](const char* typed) {
            // typed is copied because it is a parameter of the outer lambda and is gone by the
            // time the responder runs; the rest is captured by reference and outlives the run.
            platform::PushModalResponder([&, typed](QWidget* window) {
                auto* panel = qobject_cast<QFileDialog*>(window);
                shown = panel->nameFilters();
                panel->setDirectory(fDir.path());
                panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromLatin1(typed));
                QMetaObject::invokeMethod(panel, "accept");
            });
        };
        char path[1024] = "";
        answer(c.refused);
        EXPECT_FALSE(choose.RunForPath(path, sizeof path)) << c.filter;
        // All types share one filter without a description, so "vozk" and "vozkc" give the single
        // entry "(*.vozk *.vozkc)".
        EXPECT_EQ(shown, QStringList { QString::fromLatin1(c.filter) });
        // The second run uses the same dialog, which shows that a refused choice doesn't spoil the
        // next one.
        answer(c.taken);
        EXPECT_TRUE(choose.RunForPath(path, sizeof path)) << c.filter;
        EXPECT_EQ(std::string(path), fDir.filePath(QString::fromLatin1(c.taken)).toStdString());
    }
}

TEST_F(FilePanelTest, OpenPanelListsEveryChosenFile)
{
    clFileOpenDialog open;
    EXPECT_EQ(open.GetFileCount(), 0u);
    ASSERT_TRUE(open.Create());
    open.SetImageTypes();
    // Qt's name field takes several files when each name stands in double quotes.
    Answer(QStringLiteral("\"a.png\" \"b.BMP\""));
    ASSERT_TRUE(open.Run().has_value());
    ASSERT_EQ(open.GetFileCount(), 2u);
    EXPECT_EQ(open.GetFilePath(1), fDir.filePath(QStringLiteral("b.BMP")));
    // Valid indexes are 0 and 1; an index equal to the count gives an empty optional.
    EXPECT_FALSE(open.GetFilePath(2).has_value());
    char small[4];
    EXPECT_FALSE(open.GetFilePath(0, small, sizeof small));
}

TEST_F(FilePanelTest, ReleasePanelsTakesEveryPanelDownBeforeTheApplicationGoes)
{
    // The save commands keep their panel for the whole run, past the application object.
    static clFileSaveDialog keptForTheRun;
    clFileOpenDialog open;
    ASSERT_TRUE(keptForTheRun.Create());
    ASSERT_TRUE(open.Create());
    // A QPointer turns null when its object is destroyed, so it can prove that the panel was
    // deleted and not merely forgotten by the dialog.
    const QPointer<QFileDialog> kept = keptForTheRun.GetPanel();
    const QPointer<QFileDialog> opened = open.GetPanel();

    clFileNavigation::ReleasePanels();
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(opened.isNull());
    // The dialog object outlives its panel and then answers as if nothing had been chosen.
    EXPECT_EQ(open.GetFileCount(), 0u);

    // A run after the release makes its panel afresh.
    Answer(QStringLiteral("later"));
    char path[1024];
    ASSERT_TRUE(keptForTheRun.RunForPath(path, sizeof path));
    EXPECT_EQ(std::string(path), fDir.filePath(QStringLiteral("later")).toStdString());
    // The run above made a new panel for the static dialog, so it is released again before the
    // test ends.
    clFileNavigation::ReleasePanels();
    EXPECT_EQ(keptForTheRun.GetPanel(), nullptr);
}

} // namespace
