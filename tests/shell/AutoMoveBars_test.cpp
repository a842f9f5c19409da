// The bars' AutoMove item follows the game on screen: in a solitaire game it says whether an
// automatic move is there to make; the matching games, the puzzles and the editor have none, so
// there it is off, whatever the game before left it at.
#include "../solitaire/SolitaireShellFixture.h"

#include "games/factories/clGameFactories.h"
#include "games/solitaire/clSolitaire.h"
#include "shell/clGameFactory.h"

#include <set>

using namespace solitairetest;

namespace {

class AutoMoveBarsTest : public SolitaireShell {
protected:
    void SetUp() override
    {
        SolitaireShell::SetUp();
        InstallGameFactories();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.showMessage = [](const char*, QWidget*) {};
        hooks.ask = [](const char*, QWidget*) { return false; };
        gInterface.SetHooks(hooks);
        gSettings.confirm = false;
        gSettings.prompt = false;
    }
};

TEST_F(AutoMoveBarsTest, TheBarsOfferAutoMoveOnlyWhereTheGameHasOne)
{
    u32 started = 0;
    std::set<u32> matchingSeen;
    for (const clGameInfo& info : gGameTable) {
        // One matching game stands for every layout.
        if (info.IsMatching() && !matchingSeen.insert(info.kind).second)
            continue;
        SCOPED_TRACE(info.name.GetText());
        // As a solitaire game with a move to make leaves them.
        gInterface.gameToolBar.EnableAutoMove(true);
        gInterface.gameTouchBar.EnableAutoMove(true);
        clGame* game = InPlaceOfTheList([&] { return CreateGame(info.kind, info.variant).release(); });
        ASSERT_NE(game, nullptr);
        auto* solitaire = dynamic_cast<clSolitaire*>(game);
        const bool expected = solitaire && solitaire->CanAutoMove();
        EXPECT_EQ(gInterface.gameToolBar.autoMoveEnabled, expected);
        EXPECT_EQ(gInterface.gameTouchBar.autoMoveEnabled, expected);
        game->Terminate();
        delete game;
        gCurrentGame = nullptr;
        ++started;
    }
    EXPECT_GE(started, 56u);
}

} // namespace
