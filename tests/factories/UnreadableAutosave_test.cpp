// A game started from the list over an automatic save that does not read: the message names the
// automatic save and the new deal that follows, and stands on the screen while no window of the
// program is up behind it.
#include "shell/ShellFixture.h"

#include "dialogs/clMessageBox.h"
#include "framework/clSavedGame.h"
#include "games/factories/clGameFactories.h"
#include "library/core/clDataFile.h"

#include <QGuiApplication>
#include <QAbstractButton>
#include <QAbstractButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class UnreadableAutosaveTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetLayoutCatalogue(LayoutIndexCatalogue());
        gSettings.CreatePlayer("Unread");
        gSettings.SetPlayer("Unread");
        gSettings.LoadPlayer();
        clDataFile::CreateFolders(gSettings.player);
        gSettings.autoSave = true;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        InstallGameFactories();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.showMessage = [this](const char* text, QWidget* parent) {
            told.push_back(text);
            clMessageBox::Show(text, parent);
        };
        gInterface.SetHooks(hooks);
        Launch();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        SetLayoutCatalogue(nullptr);
    }

    std::vector<std::string> told;
};

TEST_F(UnreadableAutosaveTest, IsToldAsTheAutosaveOnTheScreenAndANewDealFollows)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // The matching games keep their autosave under the layout's title, the others under their key.
    const struct {
        const char* name;
        const char* key;
    } games[] = { { "Standard", "Standard" }, { "Four Rivers", "fourrivers" }, { "Sea Towers", "seatowers" } };
    for (const auto& [name, key] : games) {
        SCOPED_TRACE(name);
        char path[1024];
        clDataFile::ResolvePath(path, sizeof path, AutosaveFileName(key, false).c_str(), gSettings.player);
        std::FILE* empty = std::fopen(path, "w");
        ASSERT_NE(empty, nullptr);
        std::fclose(empty);

        told.clear();
        QRect shown;
        platform::PushModalResponder([&](QWidget* window) {
            shown = window->frameGeometry();
            if (auto* done = window->findChild<QAbstractButton*>(QStringLiteral("done")))
                done->click();
        });
        ASSERT_TRUE(gCurrentGame && gCurrentGame->LaunchGame(name));
        ASSERT_TRUE(gCurrentGame && !gCurrentGame->IsGameList());
        EXPECT_EQ(told, std::vector<std::string> { kAutosaveUnreadableText });
        EXPECT_TRUE(free.contains(shown)) << shown.x() << "," << shown.y();
        EXPECT_TRUE(gPlayWindow.GetWindow()->isVisible());
        gInterface.CloseGame(false);
    }
}

} // namespace
