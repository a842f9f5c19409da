// The victory, loss and climb windows on their resources: the answer of each button (and no game
// command run), the deal field and its stepper, Play, and the rain of tiles.
#include "EndGameSupport.h"

#include "dialogs/clFinishedDialog.h"
#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "library/core/clImage.h"
#include "platform/Animation.h"
#include "platform/Timer.h"
#include "platform/widgets/Stepper.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <numeric>
#include <vector>

namespace {

using namespace endgame;

// A tile's face measures 40 by 50 and its edge adds 4 each way, so the pictures below are 44 by
// 54.
constexpr i32 kW = 40, kH = 50, kEdge = 4;

// Solid pictures, rotated ones included, so that every draw of a tick is made.
struct FakeTileSet {
    FakeTileSet()
    {
        for (clImage* image : { &face, &rotated, &back }) {
            image->CreateImage(kW + kEdge, kH + kEdge);
            image->Fill(0xFF2040A0);
        }
    }
    clImage face, rotated, back;
};

// Made once and kept for the rest of the process, because the hooks in the global display go on
// reading it after the test that installed them.
FakeTileSet* gTiles = nullptr;

// Sets up the global display on the first call and does nothing on later ones, so the rain tests
// share one display in whatever order they run. The hooks are installed before Initialize, and the
// sizes are set after it.
void UseFakeDisplay()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    gTiles = new FakeTileSet;
    clDisplayHooks hooks;
    hooks.currentEntry = [](std::vector<clTileChunkSize>* out) {
        *out = { { kW, kH, kEdge, kEdge } };
        return true;
    };
    hooks.loadTiles = [](const char*, u32, u32, u32, bool) { return true; };
    hooks.loadedTiles = [] { return clTileMetrics { kW, kH, kEdge, kEdge, &gTiles->face }; };
    // The face number is ignored. RotatedFace has a picture of its own, both kinds of back share
    // one, and anything else gets the plain face, so no request comes back empty.
    hooks.tilePicture = [](clTilePicture kind, u32) {
        if (kind == clTilePicture::RotatedFace)
            return &gTiles->rotated;
        return kind == clTilePicture::Back || kind == clTilePicture::RotatedBack ? &gTiles->back
                                                                                 : &gTiles->face;
    };
    // Reports the same 800 by 600 that SetFieldSize is given below, so the window and the field
    // agree.
    hooks.windowContentSize = [](i32* w, i32* h) {
        *w = 800;
        *h = 600;
        return true;
    };
    gDisplay.SetHooks(hooks);
    gDisplay.Initialize();
    gDisplay.SetExplicitTileSize(kW, kH);
    gDisplay.SetBoardSize(10, 8, 1, 0);
    gDisplay.SetFieldSize(800, 600);
}

// Counts the layers below the given one at all depths, without the layer itself. A root with two
// sublayers, one of which has three of its own, gives (1 + 0) + (1 + 3) = 5. A null layer counts
// as 0.
int CountLayers(const platform::Layer* layer)
{
    int count = 0;
    for (const platform::Layer* sublayer : layer ? layer->Sublayers() : std::vector<platform::Layer*> {})
        count += 1 + CountLayers(sublayer);
    return count;
}

// Timers and animations fire while this waits, which a sleep would prevent; the rain needs it in
// order to fall.
void Spin(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class FinishedDialogTest : public EndGameTest {
protected:
    void SetUp() override
    {
        EndGameTest::SetUp();
        fStatistics.Load("Fake Game", "Fake Game", false);
        // One recorded win gives the dialogs statistics that are not empty.
        Record(fStatistics, "Fake Game", { Result(7, clResult::kWin, 144, 1000) });
        gCurrentGame = &fGame;
    }

    // Fills in what a dialog needs before Run. It is a template because the victory and loss
    // dialogs take the same calls. The statistics belong to the fixture and so outlive a dialog
    // made in a test.
    template <class Dialog> void Prepare(Dialog& dialog)
    {
        dialog.SetGameNames("Fake Game", "Fake Game");
        dialog.SetTitle("Victory");
        dialog.SetGameKind(0, 77, false);
        dialog.SetStatistics(&fStatistics);
    }

    // Runs a victory dialog (or a loss dialog) answered by the responder; its answer, the deal
    // number of "Play #n" in `played`.
    template <class Dialog = clVictoryDialog>
    clGameChoices::Choice RunDialog(const std::function<void(QWidget*)>& respond)
    {
        Dialog dialog;
        Prepare(dialog);
        platform::PushModalResponder([&](QWidget* w) {
            respond(w);
            // A responder may leave the window open; this click then ends the run. An answer of
            // kClosed can therefore come from here as well as from the responder.
            if (w->isVisible())
                Click(w, "exit");
        });
        EXPECT_TRUE(dialog.Run());
        // The dialog ends with this function, so its number is kept in the fixture for the test to
        // read.
        played = dialog.number;
        return dialog.choice;
    }

    // Overwritten by each RunDialog call, so it is read before the next one.
    u32 played = 0;

    FakeGame fGame;
    clStatistics fStatistics;
};

} // namespace

TEST_F(FinishedDialogTest, EachButtonAnswersItsChoiceAndRunsNoCommand)
{
    struct Case {
        const char* button;
        clGameChoices::Choice choice;
    };
    for (const Case& c : { Case { "newgame", clGameChoices::kNew }, Case { "next", clGameChoices::kNext },
             Case { "previous", clGameChoices::kPrevious }, Case { "restart", clGameChoices::kRestart },
             Case { "exit", clGameChoices::kClosed } }) {
        // The answer must not depend on a current game, so each button is tried with and without
        // one. The casts give both list entries the same type, which the loop needs to deduce it.
        for (clGame* current : { static_cast<clGame*>(&fGame), static_cast<clGame*>(nullptr) }) {
            gCurrentGame = current;
            fGame.calls.clear();
            // Starts at true, so a responder that never ran fails the check below instead of
            // passing it.
            bool stillOpen = true;
            EXPECT_EQ(RunDialog([&](QWidget* w) {
                Click(w, c.button);
                stillOpen = w->isVisible();
            }),
                c.choice)
                << c.button << (current ? "" : " without a current game");
            EXPECT_FALSE(stillOpen) << c.button;
            EXPECT_EQ(fGame.Calls(), 0) << c.button << ": the game acts on the answer";
        }
        // The inner loop ends with no current game, so the fixture's game is put back for the next
        // button and the checks after the loop.
        gCurrentGame = &fGame;
    }
    // The loss dialog shares them; Cancel by the close box counts as closed too. Ended by no
    // button (the program ending under it), the game stays as it is, to be kept.
    EXPECT_EQ(RunDialog<clLossDialog>([](QWidget* w) { Click(w, "next"); }), clGameChoices::kNext);
    EXPECT_EQ(RunDialog<clLossDialog>([](QWidget* w) { w->close(); }), clGameChoices::kClosed);
    clVictoryDialog abandoned;
    // Run by hand because RunDialog clicks exit on a window that is still visible, which could
    // turn the expected answer into kClosed.
    Prepare(abandoned);
    platform::PushModalResponder([](QWidget*) { platform::AbandonModalSessions(); });
    EXPECT_TRUE(abandoned.Run());
    EXPECT_EQ(abandoned.choice, clGameChoices::kHandled);
    // Until the loop turns, the next window would be ended the same way.
    QCoreApplication::processEvents();
}

TEST_F(FinishedDialogTest, DealFieldAndStepperStayWithinTheDeals)
{
    RunDialog([&](QWidget* w) {
        EXPECT_EQ(Text(w, "deal"), "42");
        EXPECT_EQ(Text(w, "play"), "Play #42");
        struct Typed {
            const char* text;
            const char* field;
            const char* play;
        };
        // The rules are those of the select sheet: "0" empties the field, "-5" is raised to 1, and
        // 3000000000, which does not fit a signed 32-bit number, is lowered to the last deal. The
        // row with 77 must stay last, as the stepper is compared with it after the loop.
        for (const Typed& t : { Typed { "0", "", "Play" }, Typed { "-5", "1", "Play #1" },
                 Typed { "3000000000", "2147483646", "Play #2147483646" },
                 Typed { "77", "77", "Play #77" } }) {
            Type(w, "deal", t.text);
            EXPECT_EQ(Text(w, "deal"), t.field) << t.text;
            EXPECT_EQ(Text(w, "play"), t.play) << t.text;
            EXPECT_EQ(Enabled(w, "play"), std::string(t.play) != "Play") << t.text;
        }
        auto* arrows = Find<platform::Stepper>(w, "arrows");
        EXPECT_EQ(arrows->value(), 77.0);
        // Puts the field on the first deal so that a single step down crosses the end of the
        // range.
        Type(w, "deal", "1");
        arrows->stepBy(-1); // to 0: round to the last deal
        EXPECT_EQ(Text(w, "deal"), "2147483646");
        EXPECT_EQ(arrows->value(), 2147483646.0);
        arrows->stepBy(+1); // past the last deal: round to the first
        EXPECT_EQ(Text(w, "deal"), "1");
        EXPECT_EQ(Text(w, "play"), "Play #1");
    });
}

TEST_F(FinishedDialogTest, PlayAnswersTheNumberTyped)
{
    // The first deal, the last deal and one in between.
    for (const char* number : { "1", "2147483646", "500" }) {
        fGame.calls.clear();
        EXPECT_EQ(RunDialog([&](QWidget* w) {
            Type(w, "deal", number);
            Click(w, "play");
        }),
            clGameChoices::kPlayNumber)
            << number;
        // Compared as text, since the cases are the strings that were typed.
        EXPECT_EQ(QString::number(played), number);
        EXPECT_EQ(fGame.Calls(), 0) << number;
    }
    // An empty field plays nothing: the window stays until it is closed.
    EXPECT_EQ(RunDialog([&](QWidget* w) {
        Type(w, "deal", "0");
        // The empty field has disabled Play, so the click does nothing. The kClosed expected below
        // comes from the exit click that RunDialog adds.
        Click(w, "play");
        EXPECT_TRUE(w->isVisible());
    }),
        clGameChoices::kClosed);
}

TEST_F(FinishedDialogTest, ClimbModeHasNoDealControls)
{
    // The setting alone makes the difference: the same clVictoryDialog is run, but it loads
    // another window resource.
    gSettings.climbMode = true;
    EXPECT_EQ(RunDialog([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), "ClimbDialog");
        // The deal controls must be missing altogether, not merely hidden or disabled, so the
        // window is searched directly and null is the right result.
        for (const char* absent : { "deal", "arrows", "play", "newgame", "previous" })
            EXPECT_EQ(w->findChild<QWidget*>(QString::fromLatin1(absent)), nullptr) << absent;
        Click(w, "next");
    }),
        clGameChoices::kNext);
}

TEST_F(FinishedDialogTest, RainFacesFollowTheDraws)
{
    UseFakeDisplay();
    // The view holds no tiles, so the rain draws from the whole set of faces and may turn tiles
    // face down.
    clTileView view;
    std::deque<u32> draws;
    clVictoryDialog dialog;
    dialog.SetSpriteGroup(&view);
    // Hands out the queued values in order. Once they run out it gives 1, which turns a tile
    // neither face down nor sideways, so long stretches need no script.
    dialog.SetGenerator([&] {
        if (draws.empty())
            return u32(1);
        const u32 value = draws.front();
        draws.pop_front();
        return value;
    });
    struct Draw {
        u32 m;
        u32 face;
    };
    // Each step fills the next record of the ring, beginning at 0, so this count follows the tile
    // just made.
    u32 record = 0;
    // The draw is taken modulo 144. Below 136 four values share a face, so 135 / 4 gives 33; from
    // 136 each value has its own, so 137 gives 34 + 1 = 35. The last row, 281, comes down to 137
    // again and to the same face.
    for (const Draw& d : { Draw { 0, 0 }, Draw { 135, 33 }, Draw { 136, 34 }, Draw { 137, 35 },
             Draw { 143, 41 }, Draw { 144 + 137, 35 } }) {
        // Three draws for a tile shown face up: the first decides whether it lies face down, the
        // second picks the face, the third the rotation.
        draws = { 1, d.m, 1 };
        dialog.AnimationStep();
        EXPECT_EQ(dialog.RainTile(record).face, d.face) << d.m;
        EXPECT_FALSE(dialog.RainTile(record).faceDown);
        EXPECT_FALSE(dialog.RainTile(record).rotated);
        EXPECT_TRUE(dialog.RainTile(record).shown);
        ++record;
    }
    draws = { 12 * 7 }; // face down: no face drawn, the third draw decides the rotation
    draws.push_back(8);
    dialog.AnimationStep();
    EXPECT_TRUE(dialog.RainTile(record).faceDown);
    EXPECT_TRUE(dialog.RainTile(record).rotated);
    EXPECT_EQ(dialog.RainTile(record).face, 0u);
    // The empty queue shows that a face-down tile took two draws, 84 and 8. A third would shift
    // the values for each tile after it.
    EXPECT_TRUE(draws.empty());

    draws.clear();
    // With the queue empty each step makes an ordinary upright tile. The index returns to 0 when
    // all records have been filled once.
    while (dialog.RingIndex() != 0)
        dialog.AnimationStep();
    // Tick 289 takes record 0 again: face down, keeping its face.
    draws = { 24, 1 };
    // 24 is a multiple of 12 like the 84 above, so the reused record turns face down, and the 1
    // leaves it upright.
    dialog.AnimationStep();
    EXPECT_EQ(dialog.RingIndex(), 1u);
    EXPECT_TRUE(dialog.RainTile(0).faceDown);
    EXPECT_EQ(dialog.RainTile(0).face, 0u);
    // After a full round no record may be left unused, and taking one again must not hide it.
    for (u32 i = 0; i < clVictoryDialog::kRainTiles; ++i)
        EXPECT_TRUE(dialog.RainTile(i).shown) << i;
}

// A game of fewer faces than the set (no winds in one, no flowers in another, no tile ever face
// down) rains those faces only, each as often as in a set of 144.
TEST_F(FinishedDialogTest, RainFliesTheGamesOwnTiles)
{
    UseFakeDisplay();
    struct Case {
        const char* game;
        std::vector<u32> faces;
        bool faceDown;
    };
    std::vector<u32> suitsAndDragons(30);
    std::iota(suitsAndDragons.begin(), suitsAndDragons.end(), 0u);
    std::vector<u32> noFlowers(42);
    std::iota(noFlowers.begin(), noFlowers.end(), 0u);
    // Removes faces 34 to 37, as the end of the range is exclusive. That leaves 38 faces: 0 to 33
    // and 38 to 41.
    noFlowers.erase(noFlowers.begin() + 34, noFlowers.begin() + 38);
    const Case cases[] = {
        { "suits and dragons, face up", suitsAndDragons, false },
        { "no flowers, some face down", noFlowers, true },
        { "one flower and one suit tile", { 3, 36 }, false },
    };
    for (const Case& c : cases) {
        clTileView view;
        // The vector has its full length, one more than there are faces, before the view is given
        // a tile; growing it later would move tiles the view already knows.
        std::vector<clTilePiece> tiles(c.faces.size() + 1);
        for (size_t i = 0; i < c.faces.size(); ++i) {
            tiles[i].face = c.faces[i];
            view.AddTile(tiles[i]);
        }
        // The extra tile repeats a face, so the number of different faces stays the same. It alone
        // carries the face-down flag: one such tile in a game is enough for the rain to have them.
        tiles.back().face = c.faces.front();
        tiles.back().faceDown = c.faceDown;
        view.AddTile(tiles.back());
        clVictoryDialog dialog;
        dialog.SetSpriteGroup(&view);
        u32 next = 0;
        // Counting upwards instead of drawing at random makes the run repeatable and takes the
        // draws through their whole range.
        dialog.SetGenerator([&] { return next++; });
        std::map<u32, int> rained;
        bool down = false;
        for (u32 i = 0; i < clVictoryDialog::kRainTiles; ++i) {
            dialog.AnimationStep();
            const clTilePiece& tile = dialog.RainTile(i);
            down = down || tile.faceDown;
            // Face-down tiles are left out because no face is drawn for them and the one they
            // carry says nothing.
            if (!tile.faceDown)
                ++rained[tile.face];
        }
        EXPECT_EQ(down, c.faceDown) << c.game;
        for (const auto& [face, count] : rained)
            EXPECT_NE(std::find(c.faces.begin(), c.faces.end(), face), c.faces.end()) << c.game << ": " << face;
        // Every rained face was found among the game's own above, so equal counts mean that none
        // of them is missing either.
        EXPECT_EQ(rained.size(), c.faces.size()) << c.game;
    }
    // The second argument has one bit for each face in the game, here 3 and 36. Face 3 weighs four
    // and face 36 weighs one, five in all: draws 0 to 3 give face 3, draw 4 gives face 36, and
    // draw 5 starts over at 0. The ones are u64 because a shift by 36 does not fit 32 bits.
    EXPECT_EQ(clVictoryDialog::FaceOfDraw(0, u64(1) << 3 | u64(1) << 36), 3u);
    EXPECT_EQ(clVictoryDialog::FaceOfDraw(3, u64(1) << 3 | u64(1) << 36), 3u);
    EXPECT_EQ(clVictoryDialog::FaceOfDraw(4, u64(1) << 3 | u64(1) << 36), 36u) << "a flower is one tile in five";
    EXPECT_EQ(clVictoryDialog::FaceOfDraw(5, u64(1) << 3 | u64(1) << 36), 3u);
}

TEST_F(FinishedDialogTest, RainFallsOnlyWhileTheWindowRunsAndLeavesNothing)
{
    UseFakeDisplay();
    // Other layers may already hang below the root, so the later counts are compared with this one
    // and not with zero.
    const int before = CountLayers(gDisplay.RootLayer());
    clTileView view;
    int clockTicks = 0;
    platform::Timer clock; // a game clock: default mode only
    clock.SetCallback([&] { ++clockTicks; });
    clock.Start(10, true);
    u32 ticks = 0;
    // Starts at -1 so that a responder that never ran cannot pass for a clock that stood still.
    int clockDuringRun = -1;
    {
        clVictoryDialog dialog;
        Prepare(dialog);
        dialog.SetSpriteGroup(&view);
        platform::PushModalResponder([&](QWidget* w) {
            EXPECT_TRUE(dialog.IsRaining());
            // The clock may have ticked before the window opened, so only the difference over the
            // wait is kept.
            const int clockBefore = clockTicks;
            Spin(400);
            // The ring starts at 0 and moves on by one with each step, so its index serves as a
            // count of ticks as long as it has not gone round.
            ticks = dialog.RingIndex();
            clockDuringRun = clockTicks - clockBefore;
            Click(w, "exit");
        });
        dialog.Run();
        EXPECT_FALSE(dialog.IsRaining());
        // The loop runs on after the window has closed; an animation still going would move the
        // index.
        Spin(120);
        EXPECT_EQ(dialog.RingIndex(), ticks);
        // The layers stay as long as the dialog exists and go when it is destroyed at the end of
        // this scope, which the last check confirms.
        EXPECT_GT(CountLayers(gDisplay.RootLayer()), before);
    }
    // A low bound for 400 ms, since the rate of the steps depends on how busy the machine is.
    EXPECT_GE(ticks, 4u);
    EXPECT_EQ(clockDuringRun, 0);
    // The clock was held back by the modal run, not stopped, so it ticks again once the loop turns
    // outside it.
    Spin(50);
    EXPECT_GT(clockTicks, 0);
    EXPECT_EQ(CountLayers(gDisplay.RootLayer()), before);
}
