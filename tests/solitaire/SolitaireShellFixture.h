// The started shell with the solitaire hooks installed, the prompt answering through its real
// dialog, and a fresh player per test; a game is started as the list starts it.
#pragma once

#include "../shell/ShellFixture.h"

#include "dialogs/clPromptDialog.h"
#include "dialogs/clProgramShell.h"
#include "games/solitaire/clSolitaireHooks.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/clSolitaireShellHooks.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clStatusBar.h"

#include <QLabel>

#include <cstdio>

namespace solitairetest {

// Answers the next prompt with its button, keeping the question it asked (when asked to).
inline void AnswerPrompt(const char* button, QString* question)
{
    platform::PushModalResponder([button, question](QWidget* window) {
        if (auto* label = window->findChild<QLabel*>(QStringLiteral("text")); label && question)
            *question = label->text();
        auto* answer = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(answer, nullptr) << button;
        answer->click();
    });
}

// The game make() makes, current in place of the list, as the list starts it: the list is
// terminated and deleted before the game is made (which sets up the menus for itself).
template <class Make> clGame* InPlaceOfTheList(Make make)
{
    clGame* list = gCurrentGame;
    gCurrentGame = nullptr;
    if (list) {
        list->Terminate();
        delete list;
    }
    gSettings.gameListCurrent = false;
    gCurrentGame = make();
    return gCurrentGame;
}

class SolitaireShell : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Launch();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.ask
            = [](const char* question, QWidget* parent) { return clPromptDialog::Ask(question, parent); };
        gInterface.SetHooks(hooks);
        InstallProgramShell();
        InstallSolitaireHooks();
        static int players = 0;
        std::snprintf(gSettings.player, sizeof gSettings.player, "Solitaire%d", ++players);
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
        SetShellServices(nullptr);
        ShellTest::TearDown();
        gSettings.player[0] = 0;
    }

    // The factory's game in place of the list, as the list starts it, on the deal the game's
    // preferences name.
    static clGame* StartGame(clGame* (*create)(u32), u32 variant, const char* key, u32 deal)
    {
        clPrefKey prefs;
        if (gSettings.CreateGameKey(&prefs, FindSolitaireRules(key)->info->name)) {
            prefs.SetUInt("Deal", deal);
            prefs.Close();
        }
        return InPlaceOfTheList([&] { return create(variant); });
    }

    static QString PaneText(u32 pane)
    {
        clStatusBar* bar = gInterface.PlayStatusBar();
        if (!bar || pane >= bar->GetPaneCount())
            return {};
        return bar->GetPane(pane)->GetView()->property("text").toString();
    }
};

} // namespace solitairetest
