// The four bars: their items, the pause button in the escape key's place, the climb-mode state
// and the remembered enable states.
#include "ShellFixture.h"

#include "shell/GameMenu.h"
#include "shell/PlayField.h"
#include "shell/clBarItems.h"

#include <QAction>

using namespace shelltest;

namespace {

TEST_F(ShellTest, BarsShowTheirDefaultItemsAndSendTheirActions)
{
    Launch();
    KWBToolBar* main = gInterface.mainToolBar.GetToolBar();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ItemIdentifiers().first(), BarIdentifier("random"));
    EXPECT_EQ(main->ItemIdentifiers().last(), BarIdentifier("quit"));
    QAction* options = gInterface.mainToolBar.FindItem(BarIdentifier("options"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->text(), QStringLiteral("Preferences"));
    EXPECT_EQ(options->toolTip(), QStringLiteral("Opens the preferences dialog"));

    // The touch bars are the model only; the windows make their items.
    platform::TouchBar* game = fEngine->screen->MakeTouchBar();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->escapeKeyReplacementItemIdentifier, BarIdentifier("pause"));
    platform::TouchBarItem* undo = game->ItemForIdentifier(BarIdentifier("undo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->action, QStringLiteral("Undo:"));
    EXPECT_EQ(game->ItemForIdentifier(BarIdentifier("quit")), nullptr);
    MakeCurrent();
    EXPECT_TRUE(undo->Press());
    EXPECT_EQ(Log(), (std::vector<std::string> { "Undo" }));
    EXPECT_NE(fEngine->window->MakeTouchBar()->ItemForIdentifier(BarIdentifier("climbmode")), nullptr);
}

TEST_F(ShellTest, EnableStatesAreRememberedOnlyWhereTheRulesSay)
{
    Launch();
    clGameToolBar& tools = gInterface.gameToolBar;
    tools.EnableUndo(false);
    EXPECT_FALSE(tools.undoEnabled);
    EXPECT_FALSE(tools.FindItem(BarIdentifier("undo"))->isEnabled());
    // An item not on the bar takes no state.
    tools.GetToolBar()->SetItemIdentifiers({ BarIdentifier("close") });
    tools.EnableRedo(false);
    EXPECT_TRUE(tools.redoEnabled);

    clGameTouchBar& touch = gInterface.gameTouchBar;
    touch.EnableAutoMove(false);
    EXPECT_FALSE(touch.autoMoveEnabled);
    EXPECT_FALSE(touch.FindItem(BarIdentifier("automove"))->enabled);

    // In climb mode a game's new and select items come disabled.
    gInterface.ToggleClimbMode();
    gInterface.gameToolBar.Attach();
    gInterface.gameToolBar.GetToolBar()->SetItemIdentifiers({ BarIdentifier("new"), BarIdentifier("select"),
        BarIdentifier("next") });
    EXPECT_FALSE(gInterface.gameToolBar.FindItem(BarIdentifier("new"))->isEnabled());
    EXPECT_FALSE(gInterface.gameToolBar.FindItem(BarIdentifier("select"))->isEnabled());
    EXPECT_TRUE(gInterface.gameToolBar.FindItem(BarIdentifier("next"))->isEnabled());
    gInterface.gameTouchBar.Attach(fEngine->screen);
    EXPECT_FALSE(gInterface.gameTouchBar.FindItem(BarIdentifier("new"))->enabled);
}

} // namespace
