// The layout editor in the started shell with the real factory table and services: opened from
// the game list, edited with the play field's mouse, named and saved through the real sheet and
// panel, test-played through the launch hook and back.
#include "shell/ShellFixture.h"

#include "framework/clDisplay.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clEditor.h"
#include "games/matching/clLayout.h"
#include "games/matching/clMatch.h"
#include "platform/MainMenu.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using shelltest::Log;

class EditorShellTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetLayoutCatalogue(LayoutIndexCatalogue());
        gSettings.CreatePlayer("Tester");
        gSettings.SetPlayer("Tester");
        InstallGameFactories();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.showMessage
            = [](const char* text, QWidget*) { Log().push_back(std::string("message ") + text); };
        hooks.ask = [](const char* question, QWidget*) {
            Log().push_back(std::string("ask ") + question);
            return false;
        };
        gInterface.SetHooks(hooks);
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        SetLayoutCatalogue(nullptr);
    }

    static clEditor* Editor() { return dynamic_cast<clEditor*>(gCurrentGame); }

    // Press, drag from the given tile corner to the next one, release: a tile where it ended.
    static void Place(double column, double row, double toColumn)
    {
        const auto x = [](double c) { return gDisplay.TileX(c + 0.5, 0) + 1; };
        const double y = gDisplay.TileY(row + 0.5, 0) + 1;
        gInterface.MouseDown(x(column), y);
        gInterface.MouseDragged(x(toColumn), y);
        gInterface.MouseUp(x(toColumn), y);
    }

    static std::vector<std::string> Messages()
    {
        std::vector<std::string> found;
        for (const std::string& line : Log()) {
            if (line.rfind("message ", 0) == 0 || line.rfind("ask ", 0) == 0)
                found.push_back(line);
        }
        return found;
    }

    QTemporaryDir dir;
};

TEST_F(EditorShellTest, TestPlayDealsTheSavedLayoutAndReturnsToIt)
{
    Launch();
    ASSERT_TRUE(gCurrentGame->LaunchGame("Layout Editor"));
    Settle();
    clEditor* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(gPlayWindow.GetWindow()->windowTitle(), QStringLiteral("VOZK Layout Editor"));
    EXPECT_EQ(platform::MainMenu(), fEngine->editor.data());
    Place(2, 2, 3);
    Place(5, 2, 5);
    Place(5, 2, 5);
    Place(8, 4, 8);
    EXPECT_EQ(editor->Model().TileCount(), 4u);
    EXPECT_EQ(editor->Model().Tile(0).column, 3);
    EXPECT_EQ(editor->Model().Tile(2).layer, 1);

    // The name sheet, then the save panel.
    const QString path = dir.filePath(QStringLiteral("bridge"));
    platform::PushModalResponder([](QWidget* window) {
        window->findChild<QLineEdit*>(QStringLiteral("edit"))->setText(QStringLiteral("Bridge"));
        window->findChild<QAbstractButton*>(QStringLiteral("accept"))->click();
    });
    platform::PushModalResponder([path](QWidget* window) {
        auto* panel = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(panel, nullptr);
        panel->selectFile(path);
        static_cast<QDialog*>(panel)->accept();
    });
    fEngine->PerformAction(QStringLiteral("Save:"), nullptr);
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    EXPECT_EQ(gPlayWindow.GetWindow()->windowTitle(), QStringLiteral("VOZK Layout Editor [Bridge]"));
    // Listed at once: the table the game list starts from has the new game.
    const clGameInfo* listed = FindGameInfo("Bridge");
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(QString::fromUtf8(listed->layoutFile.GetText()), path + ".layout");

    fEngine->PerformAction(QStringLiteral("Accept:"), nullptr);
    Settle();
    auto* match = dynamic_cast<clMatch*>(gCurrentGame);
    ASSERT_NE(match, nullptr);
    ASSERT_NE(match->board, nullptr);
    EXPECT_EQ(match->board->count, 4u);
    EXPECT_STREQ(gSettings.layoutName, "Bridge");
    EXPECT_TRUE(gSettings.editorTestPlay);

    // Closing the game's window brings the editor back with the layout.
    EXPECT_FALSE(gInterface.CloseGame(false));
    Settle();
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(gSettings.editorTestPlay);
    EXPECT_EQ(editor->Model().moves.count, 4u);
    EXPECT_EQ(editor->Model().layoutName, "Bridge");
    EXPECT_FALSE(editor->Model().modified);
    EXPECT_EQ(gPlayWindow.GetWindow()->windowTitle(), QStringLiteral("VOZK Layout Editor [Bridge]"));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Saving over an existing file asks once: the program's question, not the panel's as well.
TEST_F(EditorShellTest, SavingOverAFileAsksOnce)
{
    Launch();
    ASSERT_TRUE(gCurrentGame->LaunchGame("Layout Editor"));
    Settle();
    ASSERT_NE(Editor(), nullptr);
    Place(2, 2, 3);
    Place(5, 2, 5);
    Editor()->Model().layoutName = "Twice";
    const QString path = dir.filePath(QStringLiteral("twice.layout"));
    ASSERT_TRUE(WriteLayoutFile(path.toUtf8().constData(), "Old", 0, { { 0, 0, 0 }, { 1, 0, 0 } }));
    bool panelAsked = false;
    // Tiles on the field with their pictures up: the panel covers the middle of the field while it
    // is open, but takes no tile away, before, during or after.
    const auto shown = [] {
        u32 n = 0;
        for (u32 slot = 0; slot < clEditorModel::kSlots; ++slot) {
            const clTilePiece& tile = Editor()->Model().Tile(slot);
            n += tile.present && tile.shown && tile.sprite.attached;
        }
        return n;
    };
    EXPECT_EQ(shown(), 2u);
    platform::PushModalResponder([&](QWidget* window) {
        auto* panel = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Editor()->Model().TileCount(), 2u);
        EXPECT_EQ(shown(), 2u) << "the tiles stay on the field under the panel";
        panel->selectFile(path);
        // A question of the panel's own would run here; it is answered so that the test ends.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                panelAsked = true;
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
            }
        });
        static_cast<QDialog*>(panel)->accept();
    });
    Log().clear();
    fEngine->PerformAction(QStringLiteral("Save:"), nullptr);
    EXPECT_FALSE(panelAsked);
    EXPECT_EQ(shown(), 2u);
    EXPECT_EQ(Messages(), std::vector<std::string> { "ask Do you want to overwrite the existing file?" });
}

} // namespace
