// A started shell with the solitaire hooks installed, the prompt answering through the real
// dialog, animation off and a fresh player per test; games start from their factory as the game
// list starts them.
#pragma once

#include "../shell/ShellFixture.h"

#include "dialogs/clPromptDialog.h"
#include "framework/clStatistics.h"
#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/clSolitaireShellHooks.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clStatusBar.h"

#include <QVariant>

#include <cstdio>

namespace solitaireshell {

inline QString PaneText(u32 pane)
{
    clStatusBar* bar = gInterface.PlayStatusBar();
    if (!bar || pane >= bar->GetPaneCount())
        return {};
    return bar->GetPane(pane)->GetView()->property("text").toString();
}

class SolitaireShellBase : public shelltest::ShellTest {
protected:
    // Test programs run side by side: each names its players apart.
    explicit SolitaireShellBase(const char* prefix)
        : playerPrefix(prefix)
    {
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        Launch();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.ask
            = [](const char* question, QWidget* parent) { return clPromptDialog::Ask(question, parent); };
        gInterface.SetHooks(hooks);
        InstallSolitaireHooks();
        static int players = 0;
        std::snprintf(gSettings.player, sizeof gSettings.player, "%s%d", playerPrefix, ++players);
        gSettings.gameNumber = 1;
        gSettings.autoSave = false;
        gSettings.climbMode = false;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        gSettings.prompt = true;
        gSettings.autoPlay = true;
    }
    void TearDown() override
    {
        if (gCurrentGame && !gCurrentGame->IsGameList())
            gCurrentGame->Terminate();
        SetSolitaireHooks({});
        ShellTest::TearDown();
        gSettings.player[0] = 0;
    }

    // The factory's game of the key in place of the list, as the list starts it, on the deal the
    // game's preferences name.
    template <class Game>
    Game* StartFromFactory(clGame* (*create)(u32), u32 variant, const char* key, u32 deal)
    {
        clPrefKey prefs;
        if (gSettings.CreateGameKey(&prefs, FindSolitaireRules(key)->info->name)) {
            prefs.SetUInt("Deal", deal);
            prefs.Close();
        }
        clGame* list = gCurrentGame;
        gCurrentGame = nullptr;
        if (list) {
            list->Terminate();
            delete list;
        }
        gSettings.gameListCurrent = false;
        clGame* game = create(variant);
        gCurrentGame = game;
        return dynamic_cast<Game*>(game);
    }

    static const clResultHistory& Results(clSolitaire& game)
    {
        return game.statistics->History(clStatistics::kAll);
    }

    const char* playerPrefix;
};

} // namespace solitaireshell
