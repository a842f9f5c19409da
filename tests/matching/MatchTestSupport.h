// A matching game on a play field without a window: its own resources folder holding the
// shipped Standard layout and small made-up ones, the dialogs answered by the test, the clicks
// made at tile centres.
#pragma once

#include "matching/BoardTestSupport.h"
#include "support/FakeShell.h"

#include "dialogs/clProgramShell.h"
#include "framework/clDisplay.h"
#include "framework/clSavedGame.h"
#include "framework/clSprite.h"
#include "framework/clStatistics.h"
#include "framework/clTileView.h"
#include "framework/clTimer.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutIndex.h"
#include "games/matching/clMatch.h"
#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "library/core/clImage.h"
#include "shell/clRecordHooks.h"
#include "shell/clSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tilvora::test {

// The function-local static is built on first use and lives until the program ends, so the
// pointers to it that the display hooks hand out stay valid across every test and suite.
inline clImage& MatchPicture()
{
    static clImage picture;
    return picture;
}

// Display hooks are set once per suite, while folders, settings and dialog answers are made anew
// for each test. A test calls Start to deal a layout, clicks through Click or TakeLaid, then reads
// the board with Faces, the results with Results and the dialog calls from the recorded vectors.
class MatchTest : public testing::Test {
protected:
    static constexpr i32 kW = 40, kH = 50, kEdge = 4;

    // One white picture serves as every tile image, so nothing is loaded from a tile set. The
    // hooks go in before Initialize, and the explicit tile size repeats the 40 by 50 that they
    // report.
    static void SetUpTestSuite()
    {
        // Face plus edge: 40 + 4 by 50 + 4, a picture of 44 by 54.
        MatchPicture().CreateImage(kW + kEdge, kH + kEdge);
        MatchPicture().Fill(0xFFFFFFFF);
        clDisplayHooks hooks;
        hooks.settings = [] { return clDisplaySettings(); };
        hooks.currentEntry = [](std::vector<clTileChunkSize>* out) {
            *out = { { kW, kH, kEdge, kEdge } };
            return true;
        };
        hooks.loadTiles = [](const char*, u32, u32, u32, bool) { return true; };
        hooks.loadedTiles = [] { return clTileMetrics { kW, kH, kEdge, kEdge, &MatchPicture() }; };
        hooks.tilePicture = [](clTilePicture, u32) { return &MatchPicture(); };
        hooks.windowContentSize = [](i32* w, i32* h) {
            *w = 1600;
            *h = 1200;
            return true;
        };
        gDisplay.SetHooks(hooks);
        gDisplay.Initialize();
        gDisplay.SetExplicitTileSize(kW, kH);
        gDisplay.SetFieldSize(1600, 1200);
    }

    void SetUp() override
    {
        // Kept before the working folder changes, so that TearDown can go back to it.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir(root.path()).mkpath("resources/layouts"));
        ASSERT_TRUE(QDir(root.path()).mkpath("data"));
        ASSERT_TRUE(
            QFile::copy(QString(TILVORA_SHARE_DIR) + "/vozk.layout", root.filePath("resources/vozk.layout")));
        // From here relative paths start in the temporary resources folder; the Layout calls below
        // depend on that.
        ASSERT_TRUE(QDir::setCurrent(root.filePath("resources")));
        // Two free tiles side by side and two far apart: every tile is free.
        Layout("layouts/four.layout", "Four", { { 0, 0, 0 }, { 3, 0, 0 }, { 6, 0, 0 }, { 9, 0, 0 } });
        // One tile on the other: only the top one is ever free.
        Layout("layouts/stack.layout", "Stack", { { 0, 0, 0 }, { 0, 0, 1 } });
        // A single position deals no tile at all.
        Layout("layouts/single.layout", "Single", { { 0, 0, 0 } });
        // Built after the layout files are written, so that they are there to be indexed.
        ASSERT_TRUE(BuildLayoutIndex(root.filePath("data").toUtf8().constData()));

        SetDataFolder("Tilvora");
        std::snprintf(gSettings.player, sizeof gSettings.player, "Tester");
        clDataFile::CreateFolders(gSettings.player);
        InstallRecordSettings();
        SetSavedGamePlayerSource([]() -> const char* { return gSettings.player; });
        // The settings are global and outlive a test, so each one used here is set again instead
        // of relying on what the last test left.
        gSettings.climbMode = false;
        gSettings.prompt = false;
        gSettings.confirm = false;
        gSettings.autoSave = false;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        gSettings.guaranteed = true;
        gSettings.highlighting = false;
        gSettings.blockShading = false;
        gSettings.freeShading = false;
        // A fixed seed gives each test the same sequence from std::rand.
        std::srand(7);
        // The game's messages, launches and its way back to the list reach the interface hub; the
        // dialogs and panels are the test's.
        InstallProgramShell();
        shell = InstallFakeShell();
        shell->endDialog = [this](clDealGame&, const char* title, u32*) {
            endTitles.push_back(title);
            return clGameChoices::kClosed;
        };
        // The offer is recorded, and stuckAnswer is read at the moment of the call, so a test can
        // change its answer between two stuck positions.
        shell->stuckSheet = [this](bool allowShuffle, const char*) {
            stuckOffers.push_back(allowShuffle);
            return stuckAnswer;
        };
        shell->ask = [this](const char* question) {
            questions.push_back(question);
            return answer;
        };
        shell->chooseDeal = [](u32*) { return false; };
        shell->chooseOpenFile = [](char*, u32) { return false; };
        shell->chooseSaveFile = [](const char*, char*, u32) { return false; };
        shell->statistics = [](clDealGame&) { };
        clMatchDialogs dialogs;
        dialogs.updateMenus = [this](const clMatchDialogs::MenuState& state) { menus = state; };
        // Calling an empty std::function would throw, so without a handler the answer is false.
        // The member is looked up at each call, so a test can set it after SetUp.
        dialogs.bulkUndo = [this](clBulkUndo& window) { return bulkUndo ? bulkUndo(window) : false; };
        SetMatchDialogs(dialogs);
        // Four titles with climb off and on make eight names. Deleting them keeps an autosave from
        // an earlier test out of this one.
        for (const char* title : { "Standard", "Four", "Stack", "Single" }) {
            for (const bool climb : { false, true })
                clDataFile::Delete(AutosaveFileName(title, climb).c_str(), gSettings.player);
        }
    }

    // The game goes first, while the dialogs and shell it may call still exist. Then the callbacks
    // that captured this fixture are dropped. The working folder is restored before root,
    // destroyed with the fixture, removes its directory.
    void TearDown() override
    {
        game.reset();
        SetMatchDialogs({});
        shell.reset();
        SetShellServices(nullptr);
        SetSavedGamePlayerSource(nullptr);
        FreeLayoutIndex();
        QDir::setCurrent(previous);
    }

    // A failed write ends only this function; SetUp carries on with its next line.
    static void Layout(const char* path, const char* title, const std::vector<clLayoutPosition>& positions)
    {
        ASSERT_TRUE(WriteLayoutFile(path, title, kLayoutBuiltIn, positions));
    }

    // The game of this layout on this deal, with no result of earlier tests.
    clMatch& Start(const char* title, u32 number, bool winnable = true)
    {
        // Layout name, deal number and winnable flag are passed through the global settings, so
        // each is set before the step that follows it. The returned reference holds until the next
        // Start or TearDown.
        std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "%s", title);
        game = std::make_unique<clMatch>();
        EXPECT_TRUE(game->Initialize());
        game->statistics->ResetLog();
        game->statistics->Load(title, title, false);
        gSettings.gameNumber = number;
        gSettings.winnable = winnable;
        game->StartDeal();
        // Set after the deal, so play begins at 100 tenths, ten seconds, whatever StartDeal did to
        // the clock.
        game->clock->tenths = 100;
        return *game;
    }

    void Click(const clTilePiece* tile, bool right = false)
    {
        // A tile without a rectangle fails the test here and no click is sent. Otherwise a tile
        // from 100 to 140 across is pressed at 120.
        clRect rect;
        ASSERT_TRUE(game->board->TileView()->TileRect(*tile, &rect));
        const clPoint point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        if (right)
            game->RightMouseDown(&point);
        else
            game->MouseDown(&point);
    }
    void Click(u32 n) { Click(game->board->GetTile(n)); }

    // Pair k of a winnable deal, in the order the generator laid it; taken from the last pair
    // back, the board empties.
    static u32 Laid(u32 k, u32 second) { return clLayout::Laid(2 * k + second); }
    void TakeLaid(u32 k)
    {
        // Pair 3, for example, is the tiles laid at places 6 and 7.
        Click(Laid(k, 0));
        Click(Laid(k, 1));
    }

    std::vector<u32> Faces() const
    {
        std::vector<u32> faces;
        // Absent tiles keep their place as 99, so two snapshots can be compared position by
        // position.
        for (u32 i = 0; i < game->board->count; ++i)
            faces.push_back(game->board->GetTile(i)->present ? game->board->GetTile(i)->face : 99);
        return faces;
    }

    const clResultHistory& Results() const { return game->statistics->History(clStatistics::kAll); }
    const clResult& LastResult() const { return Results().Newest(0); }

    QTemporaryDir root;
    QString previous;
    std::shared_ptr<FakeShell> shell;
    std::unique_ptr<clMatch> game;
    std::vector<std::string> endTitles;
    std::vector<bool> stuckOffers;
    // Unless a test changes these defaults, a stuck game is resigned and each question is answered
    // with true.
    clMatchDialogs::Choice stuckAnswer = clMatchDialogs::kResign;
    std::vector<std::string> questions;
    bool answer = true;
    clMatchDialogs::MenuState menus {};
    std::function<bool(clBulkUndo&)> bulkUndo;
};

// Writes a saved game of these steps.
inline bool WriteSave(
    const char* file, const char* name, u32 number, bool winnable, const clMoveList& steps, u32 time = 50)
{
    // Fields not named here keep their default values.
    return WriteSavedGame(
        file, { .name = name, .number = number, .time = time, .winnable = winnable }, steps);
}

} // namespace tilvora::test
