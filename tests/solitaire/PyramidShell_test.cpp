// The Pyramid games in the started shell with the installed hooks: each variant deals from its
// factory into the play window with its stock pane and its menu items hidden or off; the mouse
// drags, clicks and right-clicks through the rules; tile records follow every move and undo; the
// stock draws its top; New after moves records a loss and a won game opened ends in the victory
// dialog.
#include "SolitaireShellFixture.h"

#include "framework/clResult.h"
#include "framework/clSprite.h"
#include "framework/clStatistics.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/pyramid/clPyramid.h"
#include "library/ui/clMenu.h"
#include "platform/Animation.h"
#include "platform/RunLoop.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <string>

using namespace shelltest;
using namespace solitairetest;

namespace {

const char* const kKeys[] = { "pyramid", "pyramidcomplete", "continuouspyramid", "easypyramid" };

QAction* Item(const char* menu, const char* item)
{
    clMenu found(menu);
    return found.FindItem(item);
}

class PyramidShellTest : public SolitaireShell {
protected:
    static clPyramid* Start(u32 variant, u32 deal = 1)
    {
        return dynamic_cast<clPyramid*>(StartGame(CreatePyramidGame, variant, kKeys[variant], deal));
    }

    static const clResultHistory& Results(clPyramid& game)
    {
        return game.statistics->History(clStatistics::kAll);
    }

    static clPoint Centre(clPyramid& game, const clMove& place)
    {
        double column = 0, row = 0, layer = 0;
        EXPECT_TRUE(game.Board().BoardPosition(place, &column, &row, &layer));
        clTilePiece scratch;
        scratch.present = true;
        scratch.SetPosition(column, row, layer);
        clRect rect;
        EXPECT_TRUE(game.tileView->TileRect(scratch, &rect));
        return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    QTemporaryDir dir;
};

// Each tile record is present where the rules hold it, face down exactly in the stock and when
// closed in.
void ExpectTilesAtTheirPlaces(clPyramid& game)
{
    const clPyramidRules& board = game.Board();
    u32 placed = 0;
    const auto check = [&](const clMove& place, bool down) {
        const u16 tile = board.TileAt(place);
        if (tile == kNoTile)
            return;
        ++placed;
        double column = 0, row = 0, layer = 0;
        ASSERT_TRUE(board.BoardPosition(place, &column, &row, &layer));
        const clTilePiece* piece = game.Tile(tile);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->present);
        EXPECT_EQ(piece->faceDown, down) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->column, column) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->row, row) << "tile " << tile;
        EXPECT_DOUBLE_EQ(piece->layer, layer) << "tile " << tile;
    };
    for (u32 entry = 0; entry < board.StockCount(); ++entry) {
        clMove place;
        place.SetStock(entry);
        check(place, true);
    }
    for (u32 c = 0; c < 9; ++c) {
        for (u32 r = 0; r < 9; ++r) {
            for (u32 l = 0; l < 5; ++l)
                check(clPyramidRules::PyramidPlace(c, r, l), board.IsClosed(c, r, l));
        }
    }
    for (u32 hand = 0; hand < 9; ++hand)
        check(clPyramidRules::HandPlace(hand), false);
    EXPECT_EQ(placed, 144u);
}

TEST_F(PyramidShellTest, EachVariantDealsWithItsPanesAndItsMenuItemsHiddenOrOff)
{
    EXPECT_EQ(CreatePyramidGame(4), nullptr);
    for (u32 variant = 0; variant < 4; ++variant) {
        clPyramid* game = Start(variant);
        ASSERT_NE(game, nullptr) << variant;
        EXPECT_STREQ(game->Key(), kKeys[variant]);
        clSolitaireSession fresh(FindSolitaireRules(kKeys[variant])->make);
        fresh.StartDeal(1);
        EXPECT_EQ(DumpPosition(game->GameRules()), DumpPosition(fresh.Rules()));
        EXPECT_EQ(PaneText(2), QStringLiteral(" stock: 135"));
        ExpectTilesAtTheirPlaces(*game);

        // The base's menu updates after a move leave the family's items as it set them.
        game->Hint();
        EXPECT_EQ(PaneText(1), QStringLiteral(" score: 1"));
        EXPECT_EQ(PaneText(2), QStringLiteral(" stock: 134"));
        for (const char* item : { "Accept", "AutoMove" }) {
            ASSERT_NE(Item("Action", item), nullptr) << item;
            EXPECT_FALSE(Item("Action", item)->isVisible()) << item;
        }
        QAction* autoPlay = Item("Preferences", "AutoPlay");
        ASSERT_NE(autoPlay, nullptr);
        EXPECT_FALSE(autoPlay->isChecked());
        EXPECT_FALSE(autoPlay->isEnabled());
        game->Terminate();
        EXPECT_TRUE(Item("Action", "Accept")->isVisible()) << "the next game finds them back";
        EXPECT_TRUE(autoPlay->isEnabled());
        gCurrentGame = nullptr;
        delete game;
    }
}

// Deal 1: the hand holds 1c D2 2c 9c 9a 7c 5a 2b 8b.
TEST_F(PyramidShellTest, TheMousePlacesHandTilesAndRefusesTheOthers)
{
    clPyramid* game = Start(0);
    ASSERT_NE(game, nullptr);
    clPyramidRules& board = game->Board();
    const auto hand = [&](u32 place) { return clPyramidRules::HandPlace(place); };
    const auto at = [&](u32 c, u32 r, u32 l) { return clPyramidRules::PyramidPlace(c, r, l); };

    // A drag of the 1c onto the centre.
    const clPoint press = Centre(*game, hand(0));
    game->MouseDown(&press);
    const clPoint centre = Centre(*game, at(4, 4, 0));
    game->MouseDragged(&centre);
    game->MouseUp(&centre);
    ASSERT_EQ(board.PyramidAt(4, 4, 0), 0);
    EXPECT_EQ(board.HandAt(0), 143) << "refilled from the stock";
    EXPECT_EQ(game->Moves().count, 1u);

    // Pressing a pyramid or a stock tile moves nothing; so does a right click on one.
    clMove top;
    top.SetStock(board.StockCount() - 1);
    for (const clPoint& point : { centre, Centre(*game, top) }) {
        game->MouseDown(&point);
        game->MouseUp(&point);
        game->RightMouseDown(&point);
    }
    EXPECT_EQ(game->Moves().count, 1u);

    // The 2b dropped two rows above the centre is corrected within the 3 x 3 around (4, 2): the
    // first open place there is (4, 3), beside the 1c.
    const clPoint twoB = Centre(*game, hand(7));
    game->MouseDown(&twoB);
    const clPoint off = Centre(*game, at(4, 2, 0));
    game->MouseDragged(&off);
    game->MouseUp(&off);
    EXPECT_EQ(board.PyramidAt(4, 3, 0), 7);

    // A right click places the D2 at the first place that takes it, column by column.
    const clPoint dragon = Centre(*game, hand(1));
    game->RightMouseDown(&dragon);
    EXPECT_EQ(board.PyramidAt(3, 3, 0), 1);
    EXPECT_EQ(game->Moves().count, 3u);

    // A plain click places a tile that fits; one that fits nowhere stays.
    for (u32 place = 0; place < 9; ++place) {
        clMoveStep expected;
        const bool fits = board.FindPlace(&expected, board.HandAt(place), hand(place));
        const u32 before = game->Moves().count;
        const clPoint point = Centre(*game, hand(place));
        game->MouseDown(&point);
        game->MouseUp(&point);
        EXPECT_EQ(game->Moves().count, before + (fits ? 1 : 0)) << "hand place " << place;
        if (fits) {
            EXPECT_EQ(*game->Moves().StepAt(before), expected);
        }
    }
    ExpectTilesAtTheirPlaces(*game);

    for (int i = 0; i < 40; ++i)
        game->Hint();
    ExpectTilesAtTheirPlaces(*game);
    for (int i = 0; i < 12; ++i)
        game->Undo();
    ExpectTilesAtTheirPlaces(*game);
    game->Redo();
    ExpectTilesAtTheirPlaces(*game);
}

bool IsDrawn(clPyramid& game, u16 tile)
{
    const clTilePiece* piece = game.Tile(tile);
    return piece && piece->shown && piece->sprite.attached && piece->sprite.Layer()
        && piece->sprite.Layer()->Opacity() == 1;
}

// Only the top two stock tiles are drawn; every other placed tile is.
void ExpectStockTopDrawn(clPyramid& game)
{
    const clPyramidRules& board = game.Board();
    const u32 count = board.StockCount();
    for (u32 entry = 0; entry < count; ++entry)
        EXPECT_EQ(IsDrawn(game, board.StockAt(entry)), entry + 2 >= count) << "stock entry " << entry;
    for (u32 hand = 0; hand < 9; ++hand) {
        if (board.HandAt(hand) != kNoTile) {
            EXPECT_TRUE(IsDrawn(game, board.HandAt(hand))) << "hand place " << hand;
        }
    }
}

// The tile drawn at every turn of the event loop while the moves `play` makes run.
void ExpectDrawnThroughout(clPyramid& game, u16 tile, const std::function<void()>& play)
{
    int samples = 0;
    bool drawn = true;
    QTimer sampler;
    sampler.setInterval(5);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (IsAnyMoveRunning()) {
            ++samples;
            drawn = drawn && IsDrawn(game, tile);
        }
    });
    sampler.start();
    play();
    EXPECT_GT(samples, 0) << "the slides ran";
    EXPECT_TRUE(drawn) << "tile " << tile << " drawn under the slides";
}

// The tile a move uncovers is drawn before the top slides off it, the one an undo buries until
// the tiles returning over it have arrived: the pile never shows a hole under a sliding top.
// Every redraw, and a pause and its end, leave the buried tiles undrawn.
TEST_F(PyramidShellTest, TheStockDrawsItsTopTwoTilesWithoutAHoleUnderItsSlides)
{
    const bool undoAnimation = gSettings.undoAnimation;
    const bool confirm = gSettings.confirm;
    gSettings.animation = true;
    gSettings.undoAnimation = true;
    gSettings.dealAnimation = true;
    gSettings.confirm = false;
    clPyramid* game = Start(0);
    ASSERT_NE(game, nullptr);
    clPyramidRules& board = game->Board();
    ExpectStockTopDrawn(*game);
    ASSERT_EQ(board.StockCount(), 135u);
    // The window's first paint, of the whole field, is over before the move.
    platform::RunFor(200);

    ExpectDrawnThroughout(*game, board.StockAt(132), [&] { game->Hint(); });
    ASSERT_EQ(board.StockCount(), 134u);
    ExpectStockTopDrawn(*game);

    ExpectDrawnThroughout(*game, board.StockAt(132), [&] { game->Undo(); });
    ASSERT_EQ(board.StockCount(), 135u);
    ExpectStockTopDrawn(*game);

    game->Redo();
    ExpectStockTopDrawn(*game);
    game->Restart();
    ExpectStockTopDrawn(*game);
    game->BuildBoard();
    ExpectStockTopDrawn(*game);
    for (int pause = 0; pause < 2; ++pause) {
        game->Pause();
        ExpectStockTopDrawn(*game);
    }
    FinishAnimations();
    gSettings.undoAnimation = undoAnimation;
    gSettings.confirm = confirm;
}

TEST_F(PyramidShellTest, NewAfterMovesRecordsALoss)
{
    clPyramid* game = Start(3);
    ASSERT_NE(game, nullptr);
    game->Hint();
    game->Hint();
    ASSERT_EQ(game->Moves().count, 2u);
    platform::PushModalResponder(
        [](QWidget* window) { window->findChild<QAbstractButton*>(QStringLiteral("yes"))->click(); });
    game->New();
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    EXPECT_NE(game->DealNumber(), 1u);
    EXPECT_EQ(game->Moves().count, 0u);
    ASSERT_EQ(Results(*game).Count(), 1u);
    EXPECT_EQ(Results(*game).Newest(0).result, clResult::kLoss);
    EXPECT_EQ(Results(*game).Newest(0).number, 1u);
    EXPECT_EQ(Results(*game).Newest(0).score, 2);
}

// The fixtures' clocks read 0, which records nothing: each is saved again with a clock that ran.
TEST_F(PyramidShellTest, AWonGameOpenedEndsInTheVictoryDialog)
{
    for (u32 variant = 0; variant < 4; ++variant) {
        clPyramid* game = Start(variant);
        ASSERT_NE(game, nullptr);
        clSolitaireSession won(FindSolitaireRules(kKeys[variant])->make);
        const std::string fixture
            = tilvora::test::FixturePath(QString("solitaire/won/%1.vozk").arg(kKeys[variant])).toStdString();
        ASSERT_EQ(won.Load(fixture.c_str()).result, clSolitaireSession::LoadResult::kLoaded)
            << kKeys[variant];
        const QString timed = dir.filePath(QString("%1.vozk").arg(kKeys[variant]));
        // One step short of the end: a game opened already won records nothing.
        ASSERT_NE(won.Undo(), nullptr);
        ASSERT_TRUE(won.Save(timed.toUtf8().constData(), 600));

        QString title;
        platform::PushModalResponder([&title](QWidget* window) {
            title = window->windowTitle();
            window->findChild<QAbstractButton*>(QStringLiteral("next"))->click();
        });
        game->OpenFile(timed.toUtf8().constData());
        game->Redo();
        EXPECT_EQ(platform::ModalResponderCount(), 0) << kKeys[variant];
        EXPECT_EQ(title, QStringLiteral("Victory"));
        ASSERT_EQ(Results(*game).Count(), 1u);
        EXPECT_EQ(Results(*game).Newest(0).result, clResult::kWin);
        EXPECT_EQ(Results(*game).Newest(0).score, 144);
        EXPECT_EQ(game->DealNumber(), won.Number() + 1) << "the dialog's Next dealt the following number";
        game->Terminate();
        gCurrentGame = nullptr;
        delete game;
    }
}

} // namespace
