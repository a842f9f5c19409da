// Files handed over to the running program while a game is at an awkward point, with the real
// games of the three families started as the list starts them: an end dialog up, a climb game in
// play, and a file its own game would refuse.
#include "../solitaire/SolitaireShellFixture.h"

#include "framework/clSavedGame.h"
#include "framework/clSprite.h"
#include "framework/clStatistics.h"
#include "framework/clTimer.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clEditor.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutIndex.h"
#include "games/matching/clMatch.h"
#include "games/matching/clMatchReplay.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/fourrivers/clFourRivers.h"
#include "games/puzzle/wall/clWall.h"
#include "games/solitaire/clSolitaire.h"
#include "library/core/clDataFile.h"
#include "platform/Layer.h"
#include "support/DumpTool.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

using namespace solitairetest;

namespace {

const char* KlondikeName()
{
    return FindSolitaireRules("klondike")->info->name;
}

// One game of a family: how the list starts it, the key of its autosaves and its results.
struct Family {
    const char* what;
    const char* name;
    const char* key;
    u32 kind;
    u32 variant;
};

const Family kFamilies[] = {
    { "matching", "Standard", "Standard", kKindMatching, 0 },
    { "puzzle", "Four Square", "foursquare", kKindFourRivers, 3 },
    { "solitaire", nullptr, "klondike", kKindKlondike, 0 },
};

const char* NameOf(const Family& family)
{
    return family.name ? family.name : KlondikeName();
}

clGame* StartFamily(const Family& family)
{
    if (family.kind == kKindMatching)
        std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "%s", family.name);
    return InPlaceOfTheList([&] { return CreateGame(family.kind, family.variant).release(); });
}

const clStatistics* StatisticsOf(clGame* game)
{
    if (auto* match = dynamic_cast<clMatch*>(game))
        return match->statistics.get();
    if (auto* puzzle = dynamic_cast<clPuzzle*>(game))
        return puzzle->statistics.get();
    if (auto* solitaire = dynamic_cast<clSolitaire*>(game))
        return solitaire->statistics.get();
    return nullptr;
}

// The bytes of a file in the player's folder; nothing when it is not there.
std::optional<QByteArray> PlayerFile(const std::string& name)
{
    char path[1024];
    if (!clDataFile::ResolvePath(path, sizeof path, name.c_str(), gSettings.player))
        return std::nullopt;
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

class FileHandOverTest : public SolitaireShell {
protected:
    void SetUp() override
    {
        // The list knows the layouts' games from its start.
        SetLayoutCatalogue(LayoutIndexCatalogue());
        SolitaireShell::SetUp();
        InstallGameFactories();
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.showMessage = [this](const char* text, QWidget*) { messages.push_back(text); };
        gInterface.SetHooks(hooks);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        SolitaireShell::TearDown();
        SetLayoutCatalogue(nullptr);
    }

    // A saved game of the named game at the start of the deal.
    QString SavedGame(const char* file, const char* game, u32 number)
    {
        const QString path = dir.filePath(QString::fromLatin1(file));
        EXPECT_TRUE(WriteSavedGame(
            path.toUtf8().constData(), { .name = game, .number = number, .winnable = false }, clMoveList()));
        return path;
    }

    static bool KlondikeOnDeal(u32 number)
    {
        return gCurrentGame && !gCurrentGame->IsGameList()
            && strcasecmp(gSettings.currentGame, KlondikeName()) == 0 && gSettings.gameNumber == number
            && gPlayWindow.GetWindow()->isVisible();
    }

    QTemporaryDir dir;
    std::vector<std::string> messages;
};

// The end windows: Victory in each family (the matching and puzzle games end there at once, a Sea
// Towers game one move short of its end by Redo), and a matching game's Complete (a shuffle in its
// history) and Loss.
struct EndWindow {
    const char* title;
    Family family;
    std::function<void(clGame&)> end;
};

void WinMatch(clGame& game, bool shuffled)
{
    auto& match = static_cast<clMatch&>(game);
    if (shuffled)
        match.moves->PushMarker();
    match.clock->tenths = 600;
    match.FinishVictory();
}

// A file handed over while an end window is up opens once it is answered, whatever the answer: OK
// goes back to the list and the file's game starts from there; New and Next deal in the game that
// ended, and the file's game takes its place.
TEST_F(FileHandOverTest, AFileHandedOverDuringAnEndWindowOpensAfterAnyAnswer)
{
    const QString klondike = SavedGame("klondike.vozk", KlondikeName(), 5);
    const QString towersWon = dir.filePath(QStringLiteral("towers.vozk"));
    {
        clSolitaireSession won(FindSolitaireRules("seatowers")->make);
        const QString fixture = tilvora::test::FixturePath(QStringLiteral("solitaire/won/seatowers.vozk"));
        ASSERT_EQ(won.Load(fixture.toUtf8().constData()).result, clSolitaireSession::LoadResult::kLoaded);
        ASSERT_NE(won.Undo(), nullptr) << "one step short of the end";
        ASSERT_TRUE(won.Save(towersWon.toUtf8().constData(), 600));
    }
    const clSolitaireRulesEntry* towers = FindSolitaireRules("seatowers");
    const EndWindow windows[] = {
        { "Victory", kFamilies[0], [](clGame& game) { WinMatch(game, false); } },
        { "Complete", kFamilies[0], [](clGame& game) { WinMatch(game, true); } },
        { "Loss", kFamilies[0],
            [](clGame& game) {
                auto& match = static_cast<clMatch&>(game);
                match.moves->PushMarker();
                match.FinishLoss(false, true);
            } },
        { "Victory", kFamilies[1],
            [](clGame& game) {
                auto& puzzle = static_cast<clPuzzle&>(game);
                puzzle.timer->tenths = 600;
                puzzle.FinishVictory();
            } },
        { "Victory", { "solitaire", towers->info->name, "seatowers", towers->kind, towers->variant },
            [&towersWon](clGame& game) {
                game.OpenFile(towersWon.toUtf8().constData());
                game.Redo();
            } },
    };
    for (const EndWindow& window : windows) {
        for (const char* answer : { "exit", "newgame", "next" }) {
            SCOPED_TRACE(std::string(window.family.what) + ", " + window.title + ", " + answer);
            clGame* game = StartFamily(window.family);
            ASSERT_NE(game, nullptr);
            gPlayWindow.Show();
            QString title;
            platform::PushModalResponder([&](QWidget* dialog) {
                title = dialog->windowTitle();
                fEngine->OpenHandedOverFiles({ klondike });
                Settle(TilvoraEngine::kGatherMilliseconds + 100);
                auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(answer));
                ASSERT_NE(button, nullptr);
                button->click();
            });
            window.end(*game);
            EXPECT_EQ(platform::ModalResponderCount(), 0);
            EXPECT_EQ(title, QString::fromLatin1(window.title));
            for (int i = 0; i < 5 && !KlondikeOnDeal(5); ++i)
                Settle(TilvoraEngine::kGatherMilliseconds);
            EXPECT_TRUE(KlondikeOnDeal(5)) << "current: " << gSettings.currentGame;
            EXPECT_TRUE(messages.empty()) << messages.front();
            platform::ClearModalResponders();
            ASSERT_TRUE(gInterface.InitGameList());
        }
    }
}

// A file handed over during a climb game: climb mode goes only once the climb game has been given
// up. No keeps the climb game, climb mode and both autosaves, also once the game is closed. Yes
// records the level in the climb history and removes the climb autosave; the file's game then
// starts outside climb mode with its own game in progress, which is given up by its own rules.
TEST_F(FileHandOverTest, AFileHandedOverDuringAClimbGameLeavesClimbModeOnlyOnceTheGameIsGivenUp)
{
    gSettings.autoSave = true;
    for (const Family& family : kFamilies) {
        for (const bool resign : { false, true }) {
            SCOPED_TRACE(std::string(family.what) + (resign ? ", yes" : ", no"));
            static int players = 0;
            std::snprintf(gSettings.player, sizeof gSettings.player, "Climber%d", ++players);
            const std::string normal = AutosaveFileName(family.key, false);
            const std::string climb = AutosaveFileName(family.key, true);
            ASSERT_TRUE(
                WriteSavedGame(normal.c_str(), { .name = NameOf(family), .number = 777 }, clMoveList()));
            ASSERT_TRUE(WriteSavedGame(climb.c_str(), { .name = NameOf(family), .number = 1 }, clMoveList()));
            const std::optional<QByteArray> normalBefore = PlayerFile(normal);
            const std::optional<QByteArray> climbBefore = PlayerFile(climb);
            ASSERT_TRUE(normalBefore && climbBefore);
            const QString file = SavedGame("handed.vozk", NameOf(family), 5);

            gSettings.climbMode = true;
            clGame* climbGame = StartFamily(family);
            ASSERT_NE(climbGame, nullptr);
            ASSERT_EQ(gSettings.gameNumber, 1u) << "the climb game resumed";
            QString question;
            AnswerPrompt(resign ? "yes" : "no", &question);
            if (resign)
                AnswerPrompt("yes", nullptr);
            gInterface.OpenFile(file);
            Settle();
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(platform::ModalResponderCount(), 0);
            EXPECT_EQ(question, QStringLiteral("Do you want to resign the current game?"));
            EXPECT_EQ(PlayerFile(normal), resign ? std::nullopt : normalBefore) << "the normal game";
            if (!resign) {
                EXPECT_TRUE(gSettings.climbMode);
                EXPECT_EQ(gCurrentGame, climbGame);
                EXPECT_EQ(gSettings.gameNumber, 1u);
                EXPECT_EQ(PlayerFile(climb), climbBefore);
                EXPECT_EQ(StatisticsOf(climbGame)->History(clStatistics::kAll).played, 0u);
                // Closed in climb mode, the climb game goes into its own autosave only.
                ASSERT_FALSE(gInterface.CloseGame(false));
                EXPECT_EQ(PlayerFile(normal), normalBefore);
                EXPECT_TRUE(PlayerFile(climb).has_value());
                gSettings.climbMode = false;
                continue;
            }
            EXPECT_FALSE(gSettings.climbMode);
            EXPECT_FALSE(PlayerFile(climb).has_value()) << "the climb autosave";
            ASSERT_NE(gCurrentGame, nullptr);
            EXPECT_FALSE(gCurrentGame->IsGameList());
            EXPECT_EQ(strcasecmp(gSettings.currentGame, NameOf(family)), 0);
            EXPECT_EQ(gSettings.gameNumber, 5u) << "the file's deal";
            const clStatistics* statistics = StatisticsOf(gCurrentGame);
            ASSERT_NE(statistics, nullptr);
            const clResultHistory& climbed = statistics->History(clStatistics::kClimb);
            ASSERT_EQ(climbed.played, 1u);
            EXPECT_EQ(climbed.Newest(0).number, 1u);
            ASSERT_TRUE(gInterface.InitGameList());
        }
    }
}

// The puzzle games whose deal depends on the player's tile set or whose taken pairs may stay on
// the board: each is started from the list as the other families are.
const Family kPelmanism = { "pelmanism", "Pelmanism", "pelmanism", kKindPelmanism, 0 };
const Family kStones = { "stones", "RudUdize Stones", "stones", kKindStones, 0 };
const Family kWall = { "wall", "Great Wall", "greatwall", kKindWall, 0 };
const Family kWallPairs = { "wall pairs", "Wall Pairs", "wallpairs", kKindWall, 5 };
const Family kWaterfall = { "waterfall", "Waterfall", "waterfall", kKindWall, 3 };

// A file whose header is sound but whose game would refuse it (a pair of one tile, a move from a
// foundation onto itself, a deal that cannot be dealt again, more steps than the game's tiles
// allow) is refused before anything is let go: the list, or the game in play with its tiles on
// the field, stays as it was, no game starts and no autosave appears.
TEST_F(FileHandOverTest, AFileItsGameWouldRefuseChangesNothing)
{
    const clMoveList none;
    clMoveList pair;
    pair.PushPair(0, 0);
    clMoveList nowhere;
    clMove foundation;
    foundation.SetFoundation(0, 0);
    nowhere.PushMove(0, &foundation, &foundation);
    // Steps to redo are not replayed, but the reading counts them against the tiles.
    clMoveList tooMany;
    for (u32 n = 0; n <= 72 / 2; ++n)
        tooMany.PushPair(0, 1);
    while (tooMany.Undo()) { }
    const char* unplayable = "a move that cannot be played";
    const char* noDeal = "not one of the program\u2019s deals";
    const struct {
        const Family& family;
        const char* file;
        u32 number;
        const clMoveList& moves;
        const char* reason;
    } cases[] = {
        { kFamilies[0], "standard.vozk", 7, pair, "a pair that cannot be taken" },
        { kFamilies[1], "square.vozk", 0xFFFFFFFFu, none, noDeal },
        { kFamilies[2], "klondike.vozk", 3, nowhere, unplayable },
        { kFamilies[1], "pair.vozk", 7, pair, unplayable },
        { kPelmanism, "pelmanism.vozk", 7, pair, unplayable },
        { kStones, "stones.vozk", 7, pair, unplayable },
        { kWall, "wall.vozk", 7, pair, unplayable },
        { kWallPairs, "wallpairs.vozk", 7, pair, unplayable },
        { kWaterfall, "waterfall.vozk", 7, pair, unplayable },
        { kPelmanism, "many.vozk", 7, tooMany, "not a saved game that can be read" },
        // The last number lays no real deal: no family deals it.
        { kFamilies[0], "last-standard.vozk", 2147483647u, none, noDeal },
        { kFamilies[2], "last-klondike.vozk", 2147483647u, none, noDeal },
        { kPelmanism, "last-pelmanism.vozk", 2147483647u, none, noDeal },
        { kFamilies[0], "zero-standard.vozk", 0, none, noDeal },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteSavedGame(dir.filePath(QString::fromLatin1(c.file)).toUtf8().constData(),
            { .name = NameOf(c.family), .number = c.number }, c.moves));
    }
    const clSolitaireRulesEntry* towers = FindSolitaireRules("seatowers");
    for (const bool fromList : { true, false }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.family.what) + ", " + c.file
                + (fromList ? ", from the list" : ", over Sea Towers"));
            const QString path = dir.filePath(QString::fromLatin1(c.file));
            if (!fromList) {
                ASSERT_NE(
                    InPlaceOfTheList([&] { return CreateGame(towers->kind, towers->variant).release(); }),
                    nullptr);
            }
            clGame* before = gCurrentGame;
            const std::string current = gSettings.currentGame;
            const std::string layout = gSettings.layoutName;
            const size_t sprites = SpriteRoot() ? SpriteRoot()->Sublayers().size() : 0;
            EXPECT_EQ(sprites > 0, !fromList);
            messages.clear();
            gInterface.OpenFile(path);
            // Counted before the loop runs: a redraw would put the game's tiles back.
            EXPECT_EQ(SpriteRoot() ? SpriteRoot()->Sublayers().size() : 0, sprites) << "the field as it was";
            Settle();
            EXPECT_EQ(gCurrentGame, before);
            EXPECT_EQ(gSettings.currentGame, current);
            EXPECT_EQ(gSettings.layoutName, layout);
            EXPECT_EQ(gCurrentGame->IsGameList(), fromList);
            EXPECT_EQ(gPlayWindow.GetWindow()->isVisible(), !fromList);
            EXPECT_FALSE(PlayerFile(AutosaveFileName(c.family.key, false)).has_value());
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find(c.file), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
            if (!fromList) {
                ASSERT_TRUE(gInterface.InitGameList());
            }
        }
    }
}

// A saved game handed over while the layout editor is up opens in its own game, whatever game was
// played before the editor, and the editor goes as its Close has it go: a layout with changes is
// offered for saving first. Handed over during the editor's test play, the file's game takes the
// test's place, and closing it comes back to the list.
TEST_F(FileHandOverTest, AFileHandedOverToTheLayoutEditorOpensInItsOwnGame)
{
    const QString standard = SavedGame("standard.vozk", "Standard", 7);
    const QString klondike = SavedGame("klondike.vozk", KlondikeName(), 5);
    const clGameInfo* editorEntry = FindGameInfo("Layout Editor");
    ASSERT_NE(editorEntry, nullptr);
    enum class State { Editing, Changed, TestPlay };
    for (const State state : { State::Editing, State::Changed, State::TestPlay }) {
        SCOPED_TRACE(int(state));
        // Standard was played last: its name is still the current game's when the editor opens.
        ASSERT_NE(StartFamily(kFamilies[0]), nullptr);
        ASSERT_TRUE(gInterface.InitGameList());
        QString question;
        if (state == State::TestPlay) {
            // The test plays a layout as the editor's Accept starts it.
            gSettings.editorTestPlay = true;
            ASSERT_NE(StartFamily(kFamilies[0]), nullptr);
        } else {
            auto* editor = dynamic_cast<clEditor*>(
                InPlaceOfTheList([&] { return CreateGame(editorEntry->kind, editorEntry->variant).release(); }));
            ASSERT_NE(editor, nullptr);
            if (state == State::Changed) {
                ASSERT_TRUE(editor->Model().PlaceTile({ 10, 5, 0 }));
                editor->Model().modified = true;
                AnswerPrompt("no", &question);
            }
        }
        const QString& file = state == State::Editing ? standard : klondike;
        gInterface.OpenFile(file);
        Settle();
        EXPECT_EQ(platform::ModalResponderCount(), 0) << "the question was asked";
        platform::ClearModalResponders();
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(question.toStdString(), state == State::Changed ? "Do you want to save the current layout?" : "");
        ASSERT_NE(gCurrentGame, nullptr);
        EXPECT_EQ(dynamic_cast<clEditor*>(gCurrentGame), nullptr);
        if (state == State::Editing) {
            EXPECT_NE(dynamic_cast<clMatch*>(gCurrentGame), nullptr);
            EXPECT_STREQ(gSettings.currentGame, "Standard");
            EXPECT_EQ(gSettings.gameNumber, 7u);
        } else {
            EXPECT_TRUE(KlondikeOnDeal(5)) << "current: " << gSettings.currentGame;
        }
        EXPECT_FALSE(gSettings.editorTestPlay);
        EXPECT_FALSE(gInterface.CloseGame(false));
        Settle();
        EXPECT_TRUE(gCurrentGame && gCurrentGame->IsGameList()) << "closed, the game goes back to the list";
    }
}

// The faces of a matching board and which of them are still there.
std::string MatchPosition(clLayout& board)
{
    std::string text;
    for (u32 i = 0; i < board.count; ++i) {
        const clTilePiece* tile = board.GetTile(i);
        text += std::to_string(tile->present ? tile->face : 99) + " ";
    }
    return text + std::to_string(board.shuffleRandom.GetCurrent());
}

// A file handed over is replayed once, by the check before its game is let go: the game then
// takes the board that check played. Its position is the one the steps give, whether the file
// starts its game from the list or opens in the game in play, and the history is the file's.
TEST_F(FileHandOverTest, AFileHandedOverOpensOnTheBoardItsCheckPlayed)
{
    clMoveList shuffles;
    for (u32 n = 0; n < 40; ++n)
        shuffles.PushMarker();
    const auto matchReplayed = [&] {
        clLayout board;
        const u32 row = FindLayout("Standard");
        EXPECT_TRUE(board.InitializeOffField() && board.LoadFileAlone(GetLayoutPath(row)));
        EXPECT_TRUE(ReplayMatchSteps(board, 7, false, shuffles, true));
        return MatchPosition(board);
    };
    const auto riversReplayed = [&] {
        clRiversBoard board(kRiversVariants[kFamilies[1].variant]);
        EXPECT_TRUE(board.Verify(7, shuffles));
        return board.Dump();
    };
    const auto wallReplayed = [&] {
        clWallBoard board(kWallVariants[kWall.variant]);
        EXPECT_TRUE(board.Verify(7, clPuzzle::TileSetType(), shuffles));
        return board.Dump();
    };
    const struct {
        const Family& family;
        std::function<std::string()> replayed;
        std::function<std::string(clGame&)> position;
    } cases[] = {
        { kFamilies[0], matchReplayed,
            [](clGame& game) { return MatchPosition(*static_cast<clMatch&>(game).board); } },
        { kFamilies[1], riversReplayed,
            [](clGame& game) { return static_cast<clFourRivers&>(game).board.Dump(); } },
        { kWall, wallReplayed, [](clGame& game) { return static_cast<clWall&>(game).board.Dump(); } },
    };
    for (const bool fromList : { true, false }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.family.what) + (fromList ? ", from the list" : ", over its own game"));
            const std::string expected = c.replayed();
            const QString path = dir.filePath(QString::fromLatin1("shuffled.vozk"));
            ASSERT_TRUE(WriteSavedGame(path.toUtf8().constData(),
                { .name = NameOf(c.family), .number = 7, .winnable = false }, shuffles));
            if (!fromList) {
                ASSERT_NE(StartFamily(c.family), nullptr);
            }
            messages.clear();
            gInterface.OpenFile(path);
            Settle();
            ASSERT_TRUE(gCurrentGame && !gCurrentGame->IsGameList());
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(gSettings.gameNumber, 7u);
            EXPECT_EQ(c.position(*gCurrentGame), expected);
            ASSERT_TRUE(gInterface.InitGameList());
        }
    }
}

// A long history handed over keeps the positions its check kept along the way: the undo of its
// last shuffle starts from the nearest of them, and lands where a history one shuffle shorter does.
TEST_F(FileHandOverTest, AHandedOverHistoryIsTakenBackFromThePositionsItsCheckKept)
{
    constexpr u32 kShuffles = 2500;
    const auto replayed = [](u32 count) {
        clMoveList shuffles;
        for (u32 n = 0; n < count; ++n)
            shuffles.PushMarker();
        clLayout board;
        EXPECT_TRUE(board.InitializeOffField() && board.LoadFileAlone(GetLayoutPath(FindLayout("Standard"))));
        EXPECT_TRUE(ReplayMatchSteps(board, 7, false, shuffles, true));
        return std::make_pair(MatchPosition(board), shuffles);
    };
    const auto [whole, shuffles] = replayed(kShuffles);
    const QString path = dir.filePath(QString::fromLatin1("long.vozk"));
    ASSERT_TRUE(WriteSavedGame(
        path.toUtf8().constData(), { .name = NameOf(kFamilies[0]), .number = 7, .winnable = false }, shuffles));
    gInterface.OpenFile(path);
    Settle();
    auto* match = dynamic_cast<clMatch*>(gCurrentGame);
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(MatchPosition(*match->board), whole);
    u32 at = 0;
    EXPECT_NE(match->board->checkpoints.Nearest(match->moves->cursor, &at), nullptr);
    EXPECT_GE(at, 2048u) << "the positions kept by the check";
    match->Undo();
    Settle();
    EXPECT_EQ(match->moves->cursor, kShuffles - 1);
    EXPECT_EQ(MatchPosition(*match->board), replayed(kShuffles - 1).first);
}

} // namespace
