// Every command while the mouse holds a tile, in every solitaire family, the matching game, a
// puzzle and the editor, through the shell's own routes (the action table, the keys, the middle
// and right buttons, Esc): the position, the history, the tile records and the panes stay in
// step, the saved game verifies, and undoing it all gives the deal back.
#include "../solitaire/SolitaireReplaySupport.h"
#include "../solitaire/SolitaireShellFixture.h"

#include "framework/clDisplay.h"
#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "framework/clTilePiece.h"
#include "framework/clTimer.h"
#include "framework/clTileView.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clEditor.h"
#include "games/matching/clLayout.h"
#include "games/matching/clMatch.h"
#include "games/matching/clMatchReplay.h"
#include "games/puzzle/fourrivers/clFourRivers.h"
#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "library/core/clDataFile.h"
#include "platform/Animation.h"
#include "shell/PlayField.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameFactory.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include <cstring>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace solitairetest;

namespace {

struct Family {
    const char* key;
    clGame* (*create)(u32);
    u32 variant;
};

const Family kFamilies[] = {
    { "gaps", CreateGapsGame, 0 },
    { "crazyquilt", CreateCrazyQuiltGame, 0 },
    { "freecell", CreateFreeCellGame, 0 },
    { "seatowers", CreateFreeCellGame, 2 },
    { "klondike", CreateKlondikeGame, 0 },
    { "spider", CreateSpiderGame, 0 },
    { "pyramid", CreatePyramidGame, 0 },
};

const char* const kResize = "window resized";
const char* const kTileSize = "tile size changed";

// The play window made larger or smaller (a desktop may resize it while the button is held).
void ResizePlayWindow()
{
    QWidget* window = gPlayWindow.GetWindow();
    window->setWindowState(Qt::WindowNoState);
    window->resize(window->width() > 1100 ? QSize(1000, 720) : QSize(1400, 960));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// One command as the player gives it, and what undoes its pause when it paused the game.
struct Command {
    const char* what;
    std::function<void(TilvoraEngine&, double x, double y)> send;
};

std::vector<Command> Commands()
{
    const auto action = [](const char* selector) {
        return [selector](TilvoraEngine& engine, double, double) {
            engine.PerformAction(QString::fromLatin1(selector), nullptr);
        };
    };
    const auto key = [](int byte) {
        return [byte](TilvoraEngine&, double, double) { gInterface.KeyDown(static_cast<signed char>(byte)); };
    };
    return {
        { "Undo", action("Undo:") },
        { "Redo", action("Redo:") },
        { "Hint", action("Hint:") },
        { "Accept", action("Accept:") },
        { "AutoMove", action("AutoMove:") },
        { "Shuffle", action("Shuffle:") },
        { "Snapshot", action("Snapshot:") },
        { "Back to Snapshot", action("UndoSnap:") },
        { "Pause", action("Pause:") },
        { "Restart", action("Restart:") },
        { "New", action("New:") },
        { "Return", key(13) },
        { "Backspace", key(8) },
        { "Delete", key(127) },
        { "arrow", key(0xEF) },
        { "Esc", key(27) },
        { "middle button", [](TilvoraEngine&, double, double) { gInterface.OtherMouseDown(); } },
        { "right button", [](TilvoraEngine&, double x, double y) { gInterface.RightMouseDown(x, y); } },
        { "second press", [](TilvoraEngine&, double x, double y) { gInterface.MouseDown(x, y); } },
        { kResize, [](TilvoraEngine&, double, double) { ResizePlayWindow(); } },
        { kTileSize,
            [](TilvoraEngine& engine, double, double) {
                engine.PerformAction(
                    QString::fromLatin1(gSettings.IsAutomaticTileSize() ? "SizeTiny:" : "SizeAuto:"), nullptr);
            } },
    };
}

// The board moves under a held tile: its release takes no move, wherever it lands.
bool MovesTheBoard(const char* what)
{
    return std::strcmp(what, kResize) == 0 || std::strcmp(what, kTileSize) == 0;
}

std::string Records(clSolitaire& game)
{
    std::ostringstream out;
    for (u16 t = 0; t < game.info.tileCount; ++t) {
        const clTilePiece* tile = game.Tile(t);
        if (!tile->present)
            continue;
        out << t << ':' << tile->column << ',' << tile->row << ',' << tile->layer << ',' << tile->faceDown
            << ' ';
    }
    return out.str();
}

std::vector<QString> Panes()
{
    std::vector<QString> texts;
    clStatusBar* bar = gInterface.PlayStatusBar();
    for (u32 pane = 1; bar && pane < bar->GetPaneCount(); ++pane)
        texts.push_back(bar->GetPane(pane)->GetView()->property("text").toString());
    return texts;
}

class InputDuringPressTest : public SolitaireShell {
protected:
    void SetUp() override
    {
        SolitaireShell::SetUp();
        InstallGameFactories();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.showMessage = [](const char* text, QWidget*) { messages.push_back(text); };
        hooks.ask = [](const char* question, QWidget*) {
            messages.push_back(question);
            return false;
        };
        gInterface.SetHooks(hooks);
        gSettings.confirm = false;
        gSettings.prompt = false;
        messages.clear();
    }

    // The centre of a tile the player can pick up: the one the last step moved when it still
    // can be, else the first that starts a drag.
    static bool FindPress(clSolitaire& game, double* x, double* y)
    {
        std::vector<u16> order;
        const clMoveList& moves = game.Moves();
        u32 moved = 0;
        clMove from, to;
        if (moves.cursor > 0 && moves.StepAt(moves.cursor - 1)->GetMove(&moved, &from, &to))
            order.push_back(u16(moved));
        for (u16 t = 0; t < game.info.tileCount; ++t)
            order.push_back(t);
        for (u16 t : order) {
            clTilePiece* tile = game.Tile(t);
            clRect rect;
            if (!tile || !tile->present || !tile->shown || tile->faceDown || !game.tileView->TileRect(*tile, &rect))
                continue;
            *x = (rect.left + rect.right) / 2;
            *y = (rect.top + rect.bottom) / 2;
            const std::string before = DumpPosition(game.GameRules());
            gInterface.MouseDown(*x, *y);
            const bool held = clTileView::IsDragRunning();
            game.EndPendingInput();
            if (held)
                return true;
            if (DumpPosition(game.GameRules()) != before)
                return false; // the press made a move of its own (a deal from the stock)
        }
        return false;
    }

    // The position the history replays to, the tile records placed from it and the panes written
    // from it are what the game shows.
    static void ExpectInStep(clSolitaire& game, const std::string& what)
    {
        SCOPED_TRACE(what);
        EXPECT_FALSE(clTileView::IsDragRunning());
        auto replayed = MakeRules(game.Key());
        ASSERT_TRUE(replayed);
        RebuildToCursor(*replayed, game.DealNumber(), game.Moves());
        EXPECT_EQ(DumpPosition(game.GameRules()), DumpPosition(*replayed));
        const std::string records = Records(game);
        const std::vector<QString> panes = Panes();
        game.PlaceTiles();
        EXPECT_EQ(Records(game), records);
        game.UpdateScore();
        game.Refresh();
        EXPECT_EQ(Panes(), panes);
    }

    static inline std::vector<std::string> messages;
    QTemporaryDir dir;
};

// The game of that kind made current in place of the list, as the list starts it.
template <class Game> Game* StartKind(u32 kind, u32 variant)
{
    return dynamic_cast<Game*>(InPlaceOfTheList([&] { return CreateGame(kind, variant).release(); }));
}

void Close(clGame* game)
{
    game->Terminate();
    delete game;
    gCurrentGame = nullptr;
}

TEST_F(InputDuringPressTest, EveryCommandDuringADragLeavesEverySolitaireGameInStep)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.key);
        auto* game = dynamic_cast<clSolitaire*>(StartGame(family.create, family.variant, family.key, 1423633631));
        ASSERT_NE(game, nullptr);
        u32 held = 0;
        for (const Command& command : Commands()) {
            fEngine->PerformAction(QStringLiteral("Hint:"), nullptr);
            double x = 0, y = 0;
            if (!FindPress(*game, &x, &y))
                continue;
            ++held;
            const std::string before = DumpPosition(game->GameRules());
            gInterface.MouseDown(x, y);
            gInterface.MouseDragged(x + 6, y + 4);
            command.send(*fEngine, x, y);
            gInterface.MouseDragged(x + 9, y + 5);
            gInterface.MouseUp(x + 9, y + 5);
            if (game->IsPaused())
                gInterface.KeyDown(27);
            ExpectInStep(*game, command.what);
            if (MovesTheBoard(command.what)) {
                EXPECT_EQ(DumpPosition(game->GameRules()), before) << command.what;
            }
        }
        EXPECT_GT(held, Commands().size() / 2) << "the presses held a tile";

        const QString path = dir.filePath(QString::fromLatin1(family.key) + ".vozk");
        ASSERT_TRUE(game->session->Save(path.toUtf8().constData(), 50));
        clSolitaireSession loaded(FindSolitaireRules(family.key)->make);
        ASSERT_EQ(loaded.Load(path.toUtf8().constData()).result, clSolitaireSession::LoadResult::kLoaded);
        EXPECT_EQ(DumpPosition(loaded.Rules()), DumpPosition(game->GameRules()));
        ExpectUndoneToTheDeal(family.key, loaded.Rules(), loaded.Moves(), loaded.Number());
        EXPECT_EQ(loaded.Number(), game->DealNumber());
        game->Terminate();
        delete game;
        gCurrentGame = nullptr;
    }
}

// Holding Ctrl skips the automatic moves after a move the pointer makes; a shortcut's Ctrl (the
// Ctrl of Ctrl+H) is no such hold, so Hint by key plays what Hint by menu plays.
TEST_F(InputDuringPressTest, OnlyThePointersCtrlSkipsTheAutomaticMoves)
{
    u32 steps[2] = {};
    for (const bool ctrl : { false, true }) {
        auto* game = dynamic_cast<clSolitaire*>(StartGame(CreateFreeCellGame, 0, "freecell", 5));
        ASSERT_NE(game, nullptr);
        fModifiers = ctrl ? unsigned(Qt::ControlModifier) : 0u;
        fEngine->PerformAction(QStringLiteral("Hint:"), nullptr);
        steps[ctrl] = game->Moves().count;
        Close(game);
    }
    EXPECT_GT(steps[0], 1u) << "the hint's move brings automatic moves";
    EXPECT_EQ(steps[1], steps[0]);

    for (const bool ctrl : { false, true }) {
        auto* game = dynamic_cast<clSolitaire*>(StartGame(CreateFreeCellGame, 0, "freecell", 5));
        ASSERT_NE(game, nullptr);
        clMoveStep hint;
        ASSERT_TRUE(game->GameRules().FindHint(&hint));
        u32 tile = 0;
        clMove from, to;
        ASSERT_TRUE(hint.GetMove(&tile, &from, &to));
        clRect rect;
        ASSERT_TRUE(game->tileView->TileRect(*game->Tile(u16(tile)), &rect));
        fModifiers = ctrl ? unsigned(Qt::ControlModifier) : 0u;
        gInterface.RightMouseDown((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        fModifiers = 0;
        if (ctrl) {
            EXPECT_EQ(game->Moves().count, 1u) << "the click's move alone";
        } else {
            EXPECT_GT(game->Moves().count, 1u);
        }
        Close(game);
    }
}

// The matching game: a press selects, and whatever comes before the release, the board is what
// its history replays to under the game's own check.
TEST_F(InputDuringPressTest, EveryCommandDuringAPressLeavesTheMatchingGameInStep)
{
    std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "Standard");
    auto* game = StartKind<clMatch>(kKindMatching, 0);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->board);
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.what);
        clLayout& board = *game->board;
        double x = 0, y = 0;
        bool found = false;
        for (u32 i = 0; i < board.count && !found; ++i) {
            clTilePiece* tile = board.GetTile(i);
            clRect rect;
            if (board.IsFree(tile) && game->board->TileView()->TileRect(*tile, &rect)) {
                x = (rect.left + rect.right) / 2;
                y = (rect.top + rect.bottom) / 2;
                found = true;
            }
        }
        ASSERT_TRUE(found);
        gInterface.MouseDown(x, y);
        command.send(*fEngine, x, y);
        gInterface.MouseUp(x, y);
        if (game->IsPaused())
            gInterface.KeyDown(27);
        clLayout replayed;
        ASSERT_TRUE(replayed.Initialize());
        ASSERT_TRUE(replayed.LoadName(gSettings.layoutName));
        ASSERT_TRUE(ReplayMatchSteps(replayed, gSettings.gameNumber, gSettings.winnable, *game->moves, true));
        for (u32 i = 0; i < board.count; ++i) {
            EXPECT_EQ(board.GetTile(i)->present, replayed.GetTile(i)->present) << i;
            EXPECT_EQ(board.GetTile(i)->face, replayed.GetTile(i)->face) << i;
        }
    }
    Close(game);
}

// The editor: a tile being placed when a command comes is dropped, and the release places
// nothing over what the command left.
TEST_F(InputDuringPressTest, ACommandDuringAPlacementInTheEditorPlacesNothingOnRelease)
{
    auto* editor = StartKind<clEditor>(kKindEditor, 0);
    ASSERT_NE(editor, nullptr);
    const auto at = [](double column) { return gDisplay.TileX(column + 0.5, 0) + 1; };
    const double y = gDisplay.TileY(2.5, 0) + 1;
    double column = 2;
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.what);
        gInterface.MouseDown(at(column), y);
        gInterface.MouseUp(at(column), y);
        column += 2;
        gInterface.MouseDown(at(column), y);
        gInterface.MouseDragged(at(column), y + 3);
        ASSERT_TRUE(editor->IsPlacing());
        command.send(*fEngine, at(column), y);
        const u32 tiles = editor->Model().TileCount();
        const bool placing = editor->IsPlacing();
        gInterface.MouseUp(at(column), y + 3);
        if (editor->IsPaused())
            gInterface.KeyDown(27);
        EXPECT_FALSE(clTileView::IsDragRunning());
        if (!placing) {
            EXPECT_EQ(editor->Model().TileCount(), tiles) << "the release placed a tile";
        }
        column += 2;
        if (column > 12)
            column = 2;
    }
    Close(editor);
}

clPoint Centre(clFourRivers& game, u32 id)
{
    clRect rect;
    EXPECT_TRUE(game.tileView->TileRect(game.tiles[id], &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void Click(clFourRivers& game, u32 id)
{
    const clPoint at = Centre(game, id);
    gInterface.MouseDown(at.h, at.v);
    gInterface.MouseUp(at.h, at.v);
}

// The board the history verifies to is the one the game holds.
void ExpectRiversInStep(clFourRivers& game)
{
    clRiversBoard replayed(*game.board.variant);
    ASSERT_TRUE(replayed.Verify(gSettings.gameNumber, *game.moves));
    EXPECT_EQ(std::memcmp(replayed.grid, game.board.grid, sizeof replayed.grid), 0);
    EXPECT_EQ(replayed.TilesLeft(), game.board.TilesLeft());
}

// A pair of the deal, and a third tile that joins neither of them.
bool PairAndThird(clFourRivers& game, u32* a, u32* b, u32* third)
{
    const clRiversBoard& board = game.board;
    if (board.matchCount == 0 || !board.matches[0].GetPair(a, b))
        return false;
    for (u32 i = 1; i < board.matchCount; ++i) {
        u32 c = 0, d = 0;
        if (board.matches[i].GetPair(&c, &d) && c != *a && c != *b && d != *a && d != *b) {
            *third = c;
            return true;
        }
    }
    return false;
}

class FourRiversPathTest : public InputDuringPressTest {
protected:
    void SetUp() override
    {
        InputDuringPressTest::SetUp();
        gSettings.animation = true;
        gSettings.gameNumber = 77;
        // New deals a number from std::rand, which the shell seeds from the clock: fixed here so
        // that the deal New leaves has a pair to click whatever the time.
        std::srand(77);
    }
    clFourRivers* Start() { return StartKind<clFourRivers>(kKindFourRivers, 3); }
};

// A matched pair waits while its path shows; whatever comes meanwhile takes it first, then runs.
TEST_F(FourRiversPathTest, EveryCommandDuringTheBriefPathTakesThePairFirst)
{
    clFourRivers* game = Start();
    ASSERT_NE(game, nullptr);
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.what);
        u32 a = 0, b = 0, third = 0;
        if (!PairAndThird(*game, &a, &b, &third))
            break;
        const u32 steps = game->moves->cursor;
        Click(*game, a);
        Click(*game, b);
        ASSERT_TRUE(game->PairPending());
        EXPECT_TRUE(game->board.OnBoard(a)) << "the pair stands while its path shows";
        const clPoint at = Centre(*game, third);
        command.send(*fEngine, at.h, at.v);
        EXPECT_FALSE(game->PairPending());
        if (game->IsPaused())
            gInterface.KeyDown(27);
        ExpectRiversInStep(*game);
        if (std::string(command.what) == "second press") {
            EXPECT_EQ(game->moves->cursor, steps + 1);
            EXPECT_FALSE(game->board.OnBoard(a));
            EXPECT_EQ(game->hintFirst, third) << "the press picked the third tile after the pair went";
        }
        game->EndPendingInput();
        game->ClearSelection();
    }
    // Left alone, the timer takes the pair.
    u32 a = 0, b = 0, third = 0;
    ASSERT_TRUE(PairAndThird(*game, &a, &b, &third));
    Click(*game, a);
    Click(*game, b);
    Settle(clFourRivers::kPathMilliseconds + 100);
    EXPECT_FALSE(game->PairPending());
    EXPECT_FALSE(game->board.OnBoard(a));
    ExpectRiversInStep(*game);
    Close(game);
}

// Closing the window while the path shows deletes the game under its pending pair: the timer goes
// with it (the sanitizer build sees any use after the free).
TEST_F(FourRiversPathTest, ClosingDuringTheBriefPathDeletesTheGameCleanly)
{
    for (const char* route : { "toolbar", "right click then close" }) {
        SCOPED_TRACE(route);
        clFourRivers* game = Start();
        ASSERT_NE(game, nullptr);
        u32 a = 0, b = 0, third = 0;
        ASSERT_TRUE(PairAndThird(*game, &a, &b, &third));
        Click(*game, a);
        Click(*game, b);
        ASSERT_TRUE(game->PairPending());
        if (std::string(route) != "toolbar") {
            const clPoint at = Centre(*game, third);
            gInterface.RightMouseDown(at.h, at.v);
            EXPECT_FALSE(game->board.OnBoard(a)) << "the pair went before the right click";
            EXPECT_EQ(game->hintFirst, third) << "the right click shows the third tile's partner";
            game->ClearSelection();
            ASSERT_TRUE(PairAndThird(*game, &a, &b, &third));
            Click(*game, a);
            Click(*game, b);
            ASSERT_TRUE(game->PairPending());
        }
        fEngine->PerformAction(QStringLiteral("Close:"), nullptr);
        Settle(clFourRivers::kPathMilliseconds + 100);
        ASSERT_NE(gCurrentGame, nullptr);
        EXPECT_TRUE(gCurrentGame->IsGameList());
    }
}

// The pair clicked just before the game closes is the player's move: Close, Quit and a game let
// go any other way (a file handed over, the end of the session) keep it in the autosave, even as
// the deal's first move.
TEST_F(FourRiversPathTest, APairStillShowingItsPathIsInTheAutosave)
{
    gSettings.autoSave = true;
    for (const char* route : { "Close:", "let go", "Quit:" }) {
        SCOPED_TRACE(route);
        clFourRivers* game = Start();
        ASSERT_NE(game, nullptr);
        game->DeleteAutosave();
        const std::string file = AutosaveFileName(game->key, false);
        u32 a = 0, b = 0, third = 0;
        ASSERT_TRUE(PairAndThird(*game, &a, &b, &third));
        Click(*game, a);
        Click(*game, b);
        ASSERT_TRUE(game->PairPending());
        if (std::string(route) == "let go") {
            Close(game);
        } else {
            fEngine->PerformAction(QString::fromLatin1(route), nullptr);
            Settle();
        }
        clMoveList moves;
        clSavedGame saved;
        saved.moves = &moves;
        ASSERT_TRUE(saved.Load(file.c_str())) << "an autosave was written";
        ASSERT_EQ(moves.cursor, 1u);
        u32 first = 0, second = 0;
        ASSERT_TRUE(moves.StepAt(0)->GetPair(&first, &second));
        EXPECT_EQ(std::minmax(first, second), std::minmax(a, b));
        clDataFile::Delete(file.c_str(), gSettings.player);
    }
    gSettings.autoSave = false;
}

// The path of a shown pair is on screen: the play field, rendered, is the path's red at every
// corner of the path, which runs through empty cells or the ring around the grid.
TEST_F(FourRiversPathTest, TheShownPathIsDrawnThroughItsCorners)
{
    clFourRivers* game = Start();
    ASSERT_NE(game, nullptr);
    QGraphicsView* view = fEngine->screen->View();
    ASSERT_NE(view, nullptr);
    bool ring = false, corner = false;
    for (u32 round = 0; round < 40 && !(ring && corner) && game->board.matchCount > 0; ++round) {
        for (u32 i = 0; i < game->board.matchCount; ++i) {
            game->ShowHint(i);
            const clRiversPath path = game->board.path;
            ASSERT_TRUE(game->CanAccept());
            if (path.segments < 2)
                continue;
            Settle(40);
            const QImage field = platform::RenderScene(view->scene(), view->sceneRect());
            const clTileMetrics metrics = gDisplay.Tiles();
            for (u32 k = 1; k < path.segments; ++k) {
                const bool outside = path.column[k] < 0 || path.row[k] < 0 || path.column[k] >= i32(game->board.gridColumns)
                    || path.row[k] >= i32(game->board.gridRows);
                (outside ? ring : corner) = true;
                const i32 x = gDisplay.TileX(path.column[k] + 1, path.layer) + metrics.width / 2;
                const i32 y = gDisplay.TileY(path.row[k] + 1, path.layer) + metrics.height / 2;
                const QPointF local = QPointF(x, y) - view->sceneRect().topLeft();
                EXPECT_EQ(field.pixelColor(local.toPoint()).rgb() & 0xFFFFFF, 0xFF0000u)
                    << "corner " << k << " of " << path.segments << " at " << path.column[k] << "," << path.row[k];
            }
        }
        game->Hint();
        game->Accept();
    }
    EXPECT_TRUE(ring) << "a path through the ring was shown";
    EXPECT_TRUE(corner) << "a path turning in an emptied cell was shown";
    Close(game);
}

// The press that takes the last pair while its path shows brings up the victory dialog; New there
// deals again, and the press, aimed at the board before the dialog, goes with the old deal: the
// new one starts with nothing picked. The same for a key and a menu command.
TEST_F(FourRiversPathTest, TheInputThatTakesTheLastPairEndsWithTheDeal)
{
    clFourRivers* game = Start();
    ASSERT_NE(game, nullptr);
    const auto answer = [](QWidget* window) {
        for (const char* button : { "newgame", "shuffle" }) {
            if (auto* found = window->findChild<QAbstractButton*>(QString::fromUtf8(button))) {
                found->click();
                return;
            }
        }
        window->hide();
    };
    struct Input {
        const char* what;
        std::function<void(const clPoint&)> send;
    };
    const Input inputs[] = {
        { "press", [](const clPoint& at) { gInterface.MouseDown(at.h, at.v); gInterface.MouseUp(at.h, at.v); } },
        { "right press", [](const clPoint& at) { gInterface.RightMouseDown(at.h, at.v); } },
        { "Hint", [this](const clPoint&) { fEngine->PerformAction(QStringLiteral("Hint:"), nullptr); } },
        { "Esc", [](const clPoint&) { gInterface.KeyDown(27); } },
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.what);
        for (int i = 0; i < 64; ++i)
            platform::PushModalResponder(answer);
        const u32 deal = gSettings.gameNumber;
        while (game->board.TilesLeft() > 2 && game->board.matchCount > 0) {
            game->ShowHint(0);
            game->Accept();
        }
        ASSERT_EQ(game->board.TilesLeft(), 2u) << "deal " << deal << " played to its last pair";
        game->timer->tenths = 600; // a game won in no time is not recorded and shows no dialog
        u32 a = 0, b = 0;
        ASSERT_TRUE(game->board.matches[0].GetPair(&a, &b));
        const clPoint at = Centre(*game, a);
        Click(*game, a);
        Click(*game, b);
        ASSERT_TRUE(game->PairPending());
        input.send(at);
        platform::ClearModalResponders();
        EXPECT_NE(gSettings.gameNumber, deal) << "the victory dialog's New dealt again";
        EXPECT_FALSE(game->PairPending());
        EXPECT_EQ(game->moves->cursor, 0u);
        EXPECT_FALSE(game->CanAccept());
        EXPECT_EQ(game->hintFirst, clFourRivers::kNone) << "nothing picked on the new deal";
        EXPECT_FALSE(game->IsPaused());
    }
    Close(game);
}

// The installed sheet of the puzzle games: in climb mode it says why it offers no shuffle, below
// its own line.
TEST_F(FourRiversPathTest, TheStuckSheetInClimbModeSaysSoBelowItsOwnLine)
{
    clFourRivers* game = Start();
    ASSERT_NE(game, nullptr);
    QString note;
    bool shuffle = true;
    platform::PushModalResponder([&](QWidget* window) {
        if (auto* label = window->findChild<QLabel*>(QStringLiteral("note")))
            note = label->text();
        if (auto* button = window->findChild<QWidget*>(QStringLiteral("shuffle")))
            shuffle = button->isEnabled();
        window->findChild<QAbstractButton*>(QStringLiteral("undo"))->click();
    });
    gSettings.climbMode = true;
    game->ShowStuck(1, false);
    gSettings.climbMode = false;
    EXPECT_EQ(note, QStringLiteral("There are no more moves.\nPlease note: Shuffling is not permitted in climb mode."));
    EXPECT_FALSE(shuffle);
    Close(game);
}

// A paused game of any family takes no move from the menus and bars: the history, the pause and
// its message stay.
TEST_F(InputDuringPressTest, APausedGameTakesNoMoveFromTheMenus)
{
    const char* moves[] = { "Accept:", "Hint:", "AutoMove:", "Shuffle:", "Undo:", "Redo:" };
    std::string status;
    clInterfaceHooks hooks = gInterface.Hooks();
    const auto check = [&](clGame& game, const clMoveList& history, const char* what) {
        SCOPED_TRACE(what);
        fEngine->PerformAction(QStringLiteral("Hint:"), nullptr);
        fEngine->PerformAction(QStringLiteral("Accept:"), nullptr);
        fEngine->PerformAction(QStringLiteral("Undo:"), nullptr);
        fEngine->PerformAction(QStringLiteral("Pause:"), nullptr);
        ASSERT_TRUE(game.IsPaused());
        const u32 count = history.count, cursor = history.cursor;
        const QString paused = fEngine->hint ? fEngine->hint->text() : QString();
        for (const char* selector : moves) {
            fEngine->PerformAction(QString::fromLatin1(selector), nullptr);
            EXPECT_TRUE(game.IsPaused()) << selector;
            EXPECT_EQ(history.count, count) << selector;
            EXPECT_EQ(history.cursor, cursor) << selector;
            if (fEngine->hint) {
                EXPECT_EQ(fEngine->hint->text(), paused) << selector;
            }
        }
        fEngine->PerformAction(QStringLiteral("Pause:"), nullptr);
        EXPECT_FALSE(game.IsPaused());
    };
    for (const Family& family : kFamilies) {
        auto* game = dynamic_cast<clSolitaire*>(StartGame(family.create, family.variant, family.key, 1423633631));
        ASSERT_NE(game, nullptr);
        check(*game, game->Moves(), family.key);
        Close(game);
    }
    auto* rivers = StartKind<clFourRivers>(kKindFourRivers, 3);
    ASSERT_NE(rivers, nullptr);
    check(*rivers, *rivers->moves, "Four Square");
    Close(rivers);
    std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "Standard");
    auto* match = StartKind<clMatch>(kKindMatching, 0);
    ASSERT_NE(match, nullptr);
    check(*match, *match->moves, "Standard");
    Close(match);
}

// A message of the last move does not outlive the position: an opened game starts without it.
TEST_F(InputDuringPressTest, AnOpenedGameDropsTheLastMovesMessage)
{
    auto* game = dynamic_cast<clSolitaire*>(StartGame(CreateGapsGame, 0, "gaps", 1423633631));
    ASSERT_NE(game, nullptr);
    ASSERT_NE(fEngine->hint, nullptr);
    const QString none = QStringLiteral(" no suggested moves available");
    for (int i = 0; i < 400 && fEngine->hint->text() != none; ++i)
        fEngine->PerformAction(QStringLiteral("Hint:"), nullptr);
    ASSERT_EQ(fEngine->hint->text(), none);
    const QString path = dir.filePath(QStringLiteral("stuck.vozk"));
    ASSERT_TRUE(game->session->Save(path.toUtf8().constData(), 50));
    game->OpenFile(path.toUtf8().constData());
    EXPECT_EQ(fEngine->hint->text(), QString());
    Close(game);
}

// Every family runs its end windows (the stuck sheet, the victory dialog) inside the input that
// ended the deal: presses in Standard and Four Rivers, a menu command in Klondike. A second start
// meanwhile keeps that window on top with the keyboard; its file waits for the answer and is
// told once however often it came; the keyboard then goes back to the play window.
TEST_F(InputDuringPressTest, AFileHandedOverDuringAnEndWindowReachedFromInputWaitsForIt)
{
    const QString damaged = dir.filePath(QStringLiteral("damaged.vozk"));
    QFile bytes(damaged);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write("not a saved game");
    bytes.close();
    const QString klondike = dir.filePath(QStringLiteral("klondike.vozk"));
    {
        clSolitaireSession won(FindSolitaireRules("klondike")->make);
        const QString fixture = tilvora::test::FixturePath(QStringLiteral("solitaire/won/klondike.vozk"));
        ASSERT_EQ(won.Load(fixture.toUtf8().constData()).result, clSolitaireSession::LoadResult::kLoaded);
        ASSERT_NE(won.Undo(), nullptr) << "one step short of the end";
        ASSERT_TRUE(won.Save(klondike.toUtf8().constData(), 600));
    }
    const auto ended = [] { return platform::ModalResponderCount() == 0; };
    struct Route {
        const char* what;
        std::function<clGame*()> start;
        std::function<void(clGame&)> end;
    };
    const Route routes[] = {
        { "Standard, pairs clicked to the end",
            [] {
                std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "Standard");
                return StartKind<clMatch>(kKindMatching, 0);
            },
            [&ended](clGame& played) {
                auto& game = static_cast<clMatch&>(played);
                game.clock->tenths = 600;
                clLayout& board = *game.board;
                const auto press = [&](u32 i) {
                    clRect rect;
                    ASSERT_TRUE(board.TileView()->TileRect(*board.GetTile(i), &rect));
                    gInterface.MouseDown((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
                    gInterface.MouseUp((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
                };
                for (bool found = true; found && !ended();) {
                    found = false;
                    for (u32 i = 0; i < board.count && !found; ++i) {
                        for (u32 j = i + 1; j < board.count && !found; ++j) {
                            const clTilePiece* a = board.GetTile(i);
                            const clTilePiece* b = board.GetTile(j);
                            found = board.IsFree(a) && board.IsFree(b) && a->MatchClass() == b->MatchClass();
                            if (found) {
                                press(i);
                                press(j);
                            }
                        }
                    }
                }
            } },
        { "Four Rivers, the last pair clicked",
            [] {
                gSettings.animation = true;
                gSettings.gameNumber = 77;
                std::srand(77);
                return StartKind<clFourRivers>(kKindFourRivers, 3);
            },
            [](clGame& played) {
                auto& game = static_cast<clFourRivers&>(played);
                while (game.board.TilesLeft() > 2 && game.board.matchCount > 0) {
                    game.ShowHint(0);
                    game.Accept();
                }
                game.timer->tenths = 600;
                u32 a = 0, b = 0;
                ASSERT_TRUE(game.board.matches[0].GetPair(&a, &b));
                Click(game, a);
                Click(game, b);
                Click(game, a);
            } },
        { "Klondike, the last move by Redo",
            [&klondike] {
                clGame* game = StartGame(CreateKlondikeGame, 0, "klondike", 1);
                if (game)
                    game->OpenFile(klondike.toUtf8().constData());
                return game;
            },
            [this](clGame&) { fEngine->PerformAction(QStringLiteral("Redo:"), nullptr); } },
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        clGame* game = route.start();
        ASSERT_NE(game, nullptr);
        QWidget* play = gPlayWindow.GetWindow();
        ASSERT_NE(play, nullptr);
        gPlayWindow.Show();
        // The offscreen platform keeps a window hidden by the last Close as its focus window: an
        // activation once it is shown again changes nothing, and nothing would have the keyboard.
        QApplication::setActiveWindow(play);
        Settle();
        ASSERT_EQ(QApplication::activeWindow(), play);
        messages.clear();
        bool onTop = false;
        size_t toldMeanwhile = 0;
        platform::PushModalResponder([&](QWidget* window) {
            for (int i = 0; i < 3; ++i)
                fEngine->OpenHandedOverFiles({ damaged });
            Settle(TilvoraEngine::kGatherMilliseconds + 100);
            onTop = QApplication::activeWindow() == window;
            toldMeanwhile = messages.size();
            for (const char* name : { "undo", "next" }) {
                if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name))) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no Undo or Next on " << window->windowTitle().toStdString();
            window->hide();
        });
        route.end(*game);
        ASSERT_TRUE(ended()) << "an end window came up";
        Settle(TilvoraEngine::kGatherMilliseconds + 100);
        EXPECT_TRUE(onTop);
        EXPECT_EQ(toldMeanwhile, 0u);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("The file \u201cdamaged.vozk\u201d", 0), 0u)
            << "told once: " << messages[0];
        EXPECT_EQ(QApplication::activeWindow(), play) << "the keyboard is back with the play window" << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none") << " play visible " << play->isVisible() << " same " << (gPlayWindow.GetWindow() == play);
        platform::ClearModalResponders();
        gSettings.animation = false;
        Close(game);
    }
}

} // namespace
