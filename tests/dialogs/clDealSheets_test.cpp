// The stuck and select-a-deal sheets on a window: the note and Shuffle by the game's flags and
// climb mode, the result of each button, and the deal number typed, stepped or drawn.
#include "EndGameSupport.h"

#include "dialogs/clSelectDialog.h"
#include "dialogs/clStuckDialog.h"
#include "library/ui/clWindow.h"
#include "platform/widgets/Stepper.h"

#include <QCoreApplication>

namespace {

using namespace endgame;

class DealSheetsTest : public EndGameTest {
protected:
    void SetUp() override
    {
        EndGameTest::SetUp();
        // Made current so that a command run by a sheet would show up among the fake game's
        // recorded calls.
        gCurrentGame = &fGame;
    }
    FakeGame fGame;
};

} // namespace

// The cases fix an order of precedence. A permitted shuffle is withdrawn by climb mode alone, and
// notFromHere is then ignored. When it is not permitted, notFromHere chooses between "from this
// position" and "in this game" whatever the climb mode, so { false, true, true } speaks of the
// position. A note given by the game replaces both.
TEST_F(DealSheetsTest, StuckNoteAndShuffleFollowTheGameAndClimbMode)
{
    struct Case {
        bool permitted, notFromHere, climb;
        const char* given;
        const char* note;
        bool shuffle;
    };
    const char* climb = "Please note: Shuffling is not permitted in climb mode.";
    for (const Case& c : {
             Case { true, true, false, nullptr, "There are no more moves.", true },
             Case { true, true, true, nullptr, "There are no more moves.\nPlease note: Shuffling is not permitted in climb mode.", false },
             Case { false, true, false, nullptr, "There are no more moves.\nNote: Shuffling is not permitted from this position.", false },
             Case { false, true, true, nullptr, "There are no more moves.\nNote: Shuffling is not permitted from this position.", false },
             Case { false, false, false, nullptr, "There are no more moves.\nNote: Shuffling is not permitted in this game.", false },
             Case { false, false, true, nullptr, "There are no more moves.\nNote: Shuffling is not permitted in this game.", false },
             // A game that names its own reason (a puzzle in climb mode) keeps it.
             Case { false, false, true, climb, "There are no more moves.\nPlease note: Shuffling is not permitted in climb mode.", false },
         }) {
        gSettings.climbMode = c.climb;
        clStuckDialog sheet;
        sheet.shufflePermitted = c.permitted;
        sheet.notFromHere = c.notFromHere;
        sheet.note = c.given;
        QString note;
        bool shuffle = false;
        QWidget* parent = nullptr;
        // The texts and states are copied out while the window is up, and compared after Run has
        // returned.
        platform::PushModalResponder([&](QWidget* w) {
            note = Text(w, "note");
            shuffle = Enabled(w, "shuffle");
            parent = w->parentWidget();
            Click(w, "resign");
        });
        // True says that the sheet was run, not which button ended it; the answer is in choice.
        EXPECT_TRUE(sheet.Run(&fMain));
        EXPECT_EQ(note, c.note) << c.permitted << c.notFromHere << c.climb;
        EXPECT_EQ(shuffle, c.shuffle) << c.permitted << c.notFromHere << c.climb;
        EXPECT_EQ(parent, &fMain);
        EXPECT_EQ(sheet.choice, clGameChoices::kResign);
    }
}

TEST_F(DealSheetsTest, StuckButtonsAnswerTheirChoiceAndRunNoCommand)
{
    struct Case {
        const char* button;
        clGameChoices::Choice choice;
    };
    for (const Case& c : { Case { "undo", clGameChoices::kUndo }, Case { "restart", clGameChoices::kRestart },
             Case { "shuffle", clGameChoices::kShuffle }, Case { "resign", clGameChoices::kResign } }) {
        // The fake game is shared by the cases, so calls recorded in an earlier round are dropped
        // first.
        fGame.calls.clear();
        clStuckDialog sheet;
        platform::PushModalResponder([&](QWidget* w) { Click(w, c.button); });
        EXPECT_TRUE(sheet.Run(&fMain)) << c.button;
        EXPECT_EQ(sheet.choice, c.choice) << c.button;
        EXPECT_EQ(fGame.Calls(), 0) << c.button << ": the game acts on the answer, after the sheet";
    }
    // Ended by no button (the program ending under it): the game stays as it is, to be kept.
    clStuckDialog sheet;
    // Run still returns true here, so a caller has to look at choice to tell this ending from a
    // button.
    platform::PushModalResponder([](QWidget*) { platform::AbandonModalSessions(); });
    EXPECT_TRUE(sheet.Run(&fMain));
    EXPECT_EQ(sheet.choice, clGameChoices::kHandled);
    // Until the loop turns, the next window would be ended the same way.
    QCoreApplication::processEvents();
}

TEST_F(DealSheetsTest, SheetsNeedAParentWindowAndTheirResource)
{
    clStuckDialog stuck;
    // Each Run in this test has to fail before its window opens, since no responder is queued to
    // answer one.
    EXPECT_FALSE(stuck.Run(static_cast<QWidget*>(nullptr)));
    // A clWindow that was never given a window cannot serve as a parent, and is refused like a
    // null one.
    clWindow unbound;
    EXPECT_FALSE(stuck.Run(&unbound));
    clSelectDialog select;
    EXPECT_FALSE(select.Run(static_cast<QWidget*>(nullptr)));
    // Without the resources folder the resource cannot load.
    QDir::setCurrent(QDir::tempPath());
    clStuckDialog lost;
    EXPECT_FALSE(lost.Run(&fMain));
    clSelectDialog lostSelect;
    EXPECT_FALSE(lostSelect.Run(&fMain));
    EXPECT_EQ(platform::ModalResponderCount(), 0);
}

TEST_F(DealSheetsTest, SelectHoldsTheTypedNumberInsideTheDeals)
{
    clSelectDialog sheet;
    // The number goes both ways: it fills the field when the sheet opens and holds the chosen deal
    // after Play.
    sheet.number = 42;
    platform::PushModalResponder([&](QWidget* w) {
        EXPECT_EQ(Text(w, "deal"), "42");
        EXPECT_EQ(Text(w, "play"), "Play #42");
        struct Typed {
            const char* text;
            const char* field;
            const char* play;
            double stepper;
        };
        // Deals run from 1 to 2147483646. "-7" is raised to 1 and "2147483647", one too many, is
        // lowered to the last deal. "12ab" stays as typed while its leading digits count as 12.
        // The "0" row must come first: it empties the field but leaves the stepper alone, which
        // then still shows the initial 42.
        for (const Typed& t : { Typed { "0", "", "Play", 42 }, Typed { "-7", "1", "Play #1", 1 },
                 Typed { "99999999999", "2147483646", "Play #2147483646", 2147483646 },
                 Typed { "2147483647", "2147483646", "Play #2147483646", 2147483646 },
                 Typed { "12ab", "12ab", "Play #12", 12 } }) {
            Type(w, "deal", t.text);
            EXPECT_EQ(Text(w, "deal"), t.field) << t.text;
            EXPECT_EQ(Text(w, "play"), t.play) << t.text;
            // A bare "Play" means that there is no number to play, and the button must be disabled
            // exactly then.
            EXPECT_EQ(Enabled(w, "play"), std::string(t.play) != "Play") << t.text;
            EXPECT_EQ(Find<platform::Stepper>(w, "stepper")->value(), t.stepper) << t.text;
        }
        // The stepper wraps from the last deal to the first.
        Type(w, "deal", "2147483646");
        Find<platform::Stepper>(w, "stepper")->stepBy(+1);
        EXPECT_EQ(Text(w, "deal"), "1");
        Click(w, "play");
    });
    EXPECT_TRUE(sheet.Run(&fMain));
    // The number read back is the one the stepper wrapped to, not the last one typed.
    EXPECT_EQ(sheet.number, 1);
}

TEST_F(DealSheetsTest, SelectRandomAndCancel)
{
    clSelectDialog sheet;
    sheet.number = 5;
    // Zero lies outside the deals, so the range check at the end fails if no number was drawn.
    i32 drawn = 0;
    platform::PushModalResponder([&](QWidget* w) {
        // Random only fills in the field; the sheet stays open and the deal still has to be
        // confirmed.
        Click(w, "random");
        drawn = Text(w, "deal").toInt();
        EXPECT_EQ(Text(w, "play"), QStringLiteral("Play #%1").arg(drawn));
        EXPECT_TRUE(Enabled(w, "play"));
        // Typing 0 empties the field and so disables Play, which sets up the click that must do
        // nothing.
        Type(w, "deal", "0");
        Click(w, "play"); // disabled: nothing happens
        EXPECT_TRUE(w->isVisible());
        Click(w, "cancel");
    });
    // False is what separates Cancel from Play for the caller.
    EXPECT_FALSE(sheet.Run(&fMain));
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 2147483646);
    EXPECT_EQ(fGame.Calls(), 0);
}
