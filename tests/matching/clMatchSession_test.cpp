// The sessions of the matching game: deal numbers, the resign rule, the four results, the autosave
// and saved games with their checked replay.
#include "matching/MatchTestSupport.h"
#include "support/DumpTool.h"

#include "framework/clResult.h"
#include "framework/clRecordSettings.h"
#include "framework/clTimer.h"
#include "games/matching/clLayoutDump.h"
#include "games/matching/clMatchReplay.h"
#include "shell/clInterface.h"

using namespace tilvora::test;

namespace {

TEST(MatchDealNumbers, NextAndPreviousStayOnPlayableNumbers)
{
    struct Case {
        u32 number, next, previous;
    };
    for (const Case& c : {
             Case { 7, 8, 6 },
             Case { 1, 2, 2147483646 },
             Case { 0, 1, 2147483646 },
             Case { 2147483647, 2147483648u, 2147483646 },
             Case { 0x80000000u, 1, 2147483646 },
             Case { 0xFFFFFFFFu, 1, 2147483646 },
         }) {
        EXPECT_EQ(NextMatchDeal(c.number), c.next) << c.number;
        EXPECT_EQ(PreviousDealNumber(c.number), c.previous) << c.number;
    }
}

// Six positions: a stacked pair and four tiles in a row, all of the row free.
class MatchEndTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        Layout("layouts/six.layout", "Six",
            { { 0, 0, 0 }, { 3, 0, 0 }, { 6, 0, 0 }, { 9, 0, 0 }, { 12, 0, 0 }, { 0, 0, 1 } });
        FreeLayoutIndex();
        ASSERT_TRUE(BuildLayoutIndex(root.filePath("data").toUtf8().constData()));
    }
    // Faces in board order: the bottom of the stack, the row, the top of the stack.
    clMatch& StartSix(const std::vector<u32>& faces)
    {
        clMatch& match = Start("Six", 21, false);
        SetFaces(*match.board, faces);
        match.CheckFinished();
        return match;
    }
};

TEST_F(MatchEndTest, EveryEndOfADealRecordsItsLetter)
{
    // Emptied without a shuffle: "W" worth two points a tile.
    clMatch& win = Start("Standard", 4242);
    for (u32 k = clLayout::LaidCount() / 2; k-- > 0;)
        TakeLaid(k);
    ASSERT_EQ(Results().played, 1u);
    EXPECT_EQ(LastResult().result, u32(clResult::kWin));
    EXPECT_EQ(LastResult().score, 144);
    EXPECT_EQ(LastResult().shuffles, 0);
    EXPECT_EQ(endTitles, std::vector<std::string>({ "Victory" }));
    EXPECT_EQ(gSettings.gameNumber, 4243u) << "OK moves on to the next deal";
    EXPECT_EQ(win.moves->count, 0u);

    // With a shuffle: "C".
    endTitles.clear();
    clMatch& complete = Start("Four", 3);
    complete.Shuffle();
    while (!complete.board->IsEmpty() && !complete.finished) {
        complete.Hint();
        complete.Accept();
    }
    EXPECT_EQ(LastResult().result, u32(clResult::kComplete));
    EXPECT_EQ(LastResult().shuffles, 1);
    EXPECT_EQ(LastResult().score, 4);
    EXPECT_EQ(endTitles, std::vector<std::string>({ "Complete" }));

    // One free tile left: "L" and the loss dialog.
    endTitles.clear();
    StartSix({ 5, 7, 7, 8, 8, 5 });
    Click(1);
    Click(2);
    Click(3);
    Click(4);
    EXPECT_EQ(LastResult().result, u32(clResult::kLoss));
    EXPECT_EQ(endTitles, std::vector<std::string>({ "Loss" }));

    // Stuck and resigned on the sheet: "I" and the loss dialog.
    endTitles.clear();
    stuckAnswer = clMatchDialogs::kResign;
    StartSix({ 5, 7, 7, 8, 9, 5 });
    Click(1);
    Click(2);
    ASSERT_EQ(stuckOffers.size(), 1u);
    EXPECT_TRUE(stuckOffers.back()) << "the two tiles of the stack can be shuffled free";
    EXPECT_EQ(LastResult().result, u32(clResult::kIncomplete));
    EXPECT_EQ(LastResult().score, 2);
    EXPECT_EQ(endTitles, std::vector<std::string>({ "Loss" }));
}

TEST_F(MatchEndTest, ShuffleOnTheStuckSheetContinuesTheDeal)
{
    stuckAnswer = clMatchDialogs::kShuffle;
    clMatch& match = StartSix({ 5, 7, 7, 8, 9, 5 });
    Click(1);
    Click(2);
    EXPECT_FALSE(match.finished);
    EXPECT_EQ(match.moves->count, 2u) << "the pair and the shuffle";
    EXPECT_FALSE(match.board->NoMoves());
    EXPECT_EQ(Results().played, 0u);
}

TEST_F(MatchEndTest, AVictoryOnAClockAtZeroRecordsAndShowsNothing)
{
    clMatch& match = Start("Four", 3);
    match.clock->tenths = 0;
    while (!match.board->IsEmpty()) {
        match.Hint();
        match.Accept();
    }
    EXPECT_EQ(Results().played, 0u);
    EXPECT_TRUE(endTitles.empty());
    EXPECT_FALSE(match.clock->running);
    // Nothing can be shuffled on the empty board, and nothing hangs.
    match.Shuffle();
    EXPECT_EQ(match.moves->count, 2u) << "the two pairs and no marker";
}

TEST_F(MatchTest, LeavingADealUnderWayResignsIt)
{
    struct Case {
        const char* command;
        void (clMatch::*run)();
    };
    for (const Case& c : { Case { "New", &clMatch::New }, Case { "Next", &clMatch::Next },
             Case { "Previous", &clMatch::Previous } }) {
        SCOPED_TRACE(c.command);
        clMatch& match = Start("Standard", 500);
        (match.*c.run)();
        EXPECT_EQ(Results().played, 0u) << "no move, no result";

        gSettings.prompt = true;
        questions.clear();
        match.Hint();
        match.Accept();
        const u32 number = gSettings.gameNumber;
        answer = false;
        (match.*c.run)();
        EXPECT_EQ(questions, std::vector<std::string>({ "Do you want to resign the current game?" }));
        EXPECT_EQ(gSettings.gameNumber, number) << "No leaves the game untouched";
        EXPECT_EQ(match.moves->count, 1u);
        answer = true;
        (match.*c.run)();
        EXPECT_EQ(Results().played, 1u);
        EXPECT_EQ(LastResult().result, u32(clResult::kIncomplete));
        EXPECT_EQ(LastResult().score, 2);
        EXPECT_EQ(match.moves->count, 0u);
        gSettings.prompt = false;
    }
}

// At deal 2147483647 the winnable generator cannot lay every tile of Standard: the game deals
// every tile plainly and neither shows nor records the deal as winnable.
TEST_F(MatchTest, AWinnableDealTheGeneratorGaveUpOnIsDealtPlainAndNotCalledWinnable)
{
    clMatch& match = Start("Standard", 2147483647, true);
    EXPECT_EQ(PresentCount(*match.board), 144u);
    EXPECT_FALSE(gSettings.winnable) << "no \"*\" after the number";
    match.Hint();
    match.Accept();
    match.New();
    ASSERT_EQ(Results().played, 1u);
    EXPECT_EQ(LastResult().number, 2147483647u);
    EXPECT_FALSE(LastResult().winnable);

    Start("Standard", 1, true);
    EXPECT_TRUE(gSettings.winnable) << "a deal the generator makes stays winnable";
}

// A listed layout that does not read says so and is not played in another's place; one placed far
// off the board's start is drawn from the start of the board.
TEST_F(MatchTest, LayoutsThatDoNotReadAreRefusedAndFarOnesAreDrawnInView)
{
    const std::vector<clLayoutPosition> four = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } };
    Layout("layouts/short.layout", "Short", four);
    ASSERT_TRUE(QFile::resize("layouts/short.layout", kLayoutHeaderSize + 2 * kLayoutRecordSize));
    Layout("layouts/bad.layout", "Bad Lists", four);
    {
        QFile file("layouts/bad.layout");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(kLayoutHeaderSize + 24);
        const char wild[4] = { 0x7F, 0x7F, 0x7F, 0x7F };
        file.write(wild, 4);
    }
    std::vector<clLayoutPosition> far;
    for (const clLayoutPosition& p : four)
        far.push_back({ p.column - 1024, p.row - 1024, p.level });
    Layout("layouts/far.layout", "Far", far);
    Layout("layouts/apart.layout", "Apart", { { -1024, 0, 0 }, { -1023, 0, 0 }, { 3, 2, 0 }, { 4, 2, 0 } });
    ASSERT_TRUE(BuildLayoutIndex(root.filePath("data").toUtf8().constData()));
    std::vector<std::string> messages;
    const clInterfaceHooks saved = gInterface.Hooks();
    clInterfaceHooks hooks = saved;
    hooks.showMessage = [&](const char* text, QWidget*) { messages.push_back(text); };
    gInterface.SetHooks(hooks);

    for (const char* title : { "Short", "Bad Lists" }) {
        SCOPED_TRACE(title);
        messages.clear();
        std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "%s", title);
        clMatch refused;
        EXPECT_FALSE(refused.Initialize());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0],
            std::string("The layout \"") + title
                + "\" cannot be read, so it cannot be played. Its file may be damaged.");
        EXPECT_EQ(refused.board, nullptr);
    }

    for (const char* title : { "Far", "Apart" }) {
        SCOPED_TRACE(title);
        clMatch& match = Start(title, 1);
        EXPECT_STREQ(gSettings.layoutName, title);
        ASSERT_EQ(match.board->count, 4u);
        EXPECT_EQ(PresentCount(*match.board), 4u);
        for (u32 i = 0; i < 4; ++i) {
            const clTilePiece* tile = match.board->GetTile(i);
            EXPECT_GE(tile->column, 0) << i;
            EXPECT_LT(tile->column, double(match.board->width)) << i;
            EXPECT_GE(tile->row, 0) << i;
            EXPECT_LT(tile->row, double(match.board->height)) << i;
        }
        EXPECT_NEAR(match.board->GetTile(1)->column - match.board->GetTile(0)->column, 1, 1e-9)
            << "the tiles keep their places among themselves";
    }
    gInterface.SetHooks(saved);
}

TEST_F(MatchTest, ClimbModeCountsEveryLevelLeftAndKeepsItsClockAcrossRestarts)
{
    gSettings.climbMode = true;
    clMatch& match = Start("Standard", 1);
    match.statistics->ResetClimb();
    match.StartDeal();
    EXPECT_EQ(gSettings.gameNumber, 1u);
    EXPECT_TRUE(gSettings.winnable);
    match.clock->tenths = 70;
    match.Hint();
    match.Accept();
    match.Restart();
    EXPECT_EQ(match.clock->tenths, 70);
    EXPECT_TRUE(match.IsUnderWay());
    match.Next();
    EXPECT_EQ(match.statistics->History(clStatistics::kClimb).played, 1u)
        << "left without a move, still resigned";
    EXPECT_EQ(LastResult().result, u32(clResult::kIncomplete));
    EXPECT_EQ(gSettings.gameNumber, 2u);
    gSettings.climbMode = false;
}

// The history of a game with undos and shuffles, and a redo tail.
void PlayAWhile(clMatch& match)
{
    for (u32 k = 0; k < 3; ++k) {
        match.Hint();
        match.Accept();
    }
    match.Shuffle();
    match.Hint();
    match.Accept();
    match.Undo();
    match.Undo();
    match.Redo();
    match.Hint();
    match.Accept();
    match.Snapshot();
    match.Hint();
    match.Accept();
    match.Undo();
}

TEST_F(MatchTest, TheAutosaveResumesTheSamePositionAndHistory)
{
    gSettings.autoSave = true;
    clMatch& match = Start("Standard", 6060);
    PlayAWhile(match);
    const std::vector<u32> faces = Faces();
    const u32 cursor = match.moves->cursor, count = match.moves->count;
    match.clock->tenths = 1234;
    match.Terminate();
    game.reset();

    game = std::make_unique<clMatch>();
    ASSERT_TRUE(game->Initialize());
    EXPECT_EQ(gSettings.gameNumber, 6060u);
    EXPECT_EQ(Faces(), faces);
    EXPECT_EQ(game->moves->cursor, cursor);
    EXPECT_EQ(game->moves->count, count);
    EXPECT_EQ(game->clock->tenths, 1234);
    EXPECT_TRUE(game->started);
    ASSERT_NE(game->snapshot, nullptr);

    // A victory deletes it; reopened, the game deals the next number.
    game->StartDeal();
    game->clock->tenths = 100;
    for (u32 k = clLayout::LaidCount() / 2; k-- > 0;)
        TakeLaid(k);
    EXPECT_FALSE(clDataFile::Exists(AutosaveFileName("Standard", false).c_str(), gSettings.player));
    game->Terminate();
    game.reset();
    game = std::make_unique<clMatch>();
    ASSERT_TRUE(game->Initialize());
    EXPECT_EQ(gSettings.gameNumber, 6061u);
    EXPECT_EQ(game->moves->count, 0u);
}

// A layout edited after its game was left: its automatic save no longer fits, and the player is
// told that it is the automatic save of that layout and that a new deal follows.
TEST_F(MatchTest, AnAutosaveThatNoLongerFitsItsEditedLayoutIsToldAsSuch)
{
    std::vector<std::string> messages;
    clInterfaceHooks hooks;
    hooks.showMessage = [&](const char* text, QWidget*) { messages.push_back(text); };
    gInterface.SetHooks(hooks);
    gSettings.autoSave = true;
    Start("Four", 7);
    // The pair that holds a tile beyond the two the edited layout keeps.
    const u32 k = std::max(Laid(0, 0), Laid(0, 1)) >= 2 ? 0 : 1;
    TakeLaid(k);
    game->Terminate();
    game.reset();
    ASSERT_TRUE(clDataFile::Exists(AutosaveFileName("Four", false).c_str(), gSettings.player));

    Layout("layouts/four.layout", "Four", { { 0, 0, 0 }, { 3, 0, 0 } });
    FreeLayoutIndex();
    ASSERT_TRUE(BuildLayoutIndex(root.filePath("data").toUtf8().constData()));
    game = std::make_unique<clMatch>();
    ASSERT_TRUE(game->Initialize());
    EXPECT_EQ(messages, std::vector<std::string> { kAutosaveMisfitText });
    EXPECT_EQ(game->moves->count, 0u);
    EXPECT_EQ(game->board->count, 2u);
}

// Saved games that break a rule are refused with a reason, and the game stays as it was.
TEST_F(MatchTest, RefusedSavesLeaveTheGameAsItWas)
{
    std::vector<std::string> messages;
    clInterfaceHooks hooks;
    hooks.showMessage = [&](const char* text, QWidget*) { messages.push_back(text); };
    gInterface.SetHooks(hooks);
    clMatch& match = Start("Standard", 2024);
    const u32 last = clLayout::LaidCount() / 2 - 1;
    TakeLaid(last);

    // Tiles of the same deal that break the rules at its start.
    clLayout scratch;
    ASSERT_TRUE(scratch.Initialize() && scratch.LoadName("Standard"));
    DealNumber(scratch, 2024, true);
    i32 blocked = -1, blockedPartner = -1, mixedA = -1, mixedB = -1;
    for (u32 i = 0; i < scratch.count; ++i) {
        for (u32 j = 0; j < scratch.count; ++j) {
            const clTilePiece* a = scratch.GetTile(i);
            const clTilePiece* b = scratch.GetTile(j);
            if (i == j)
                continue;
            if (blocked < 0 && scratch.IsBlocked(a) && scratch.IsFree(b)
                && a->MatchClass() == b->MatchClass())
                blocked = i32(i), blockedPartner = i32(j);
            if (mixedA < 0 && scratch.IsFree(a) && scratch.IsFree(b) && a->MatchClass() != b->MatchClass())
                mixedA = i32(i), mixedB = i32(j);
        }
    }
    ASSERT_TRUE(blocked >= 0 && mixedA >= 0);
    struct Case {
        const char* what;
        u32 number;
        std::vector<std::pair<i32, i32>> steps; // (-1, -1) is a shuffle marker
    };
    const i32 a = i32(Laid(last, 0));
    for (const Case& c : {
             Case { "one tile twice", 2024, { { a, a } } },
             Case { "a blocked tile", 2024, { { blocked, blockedPartner } } },
             Case { "two classes", 2024, { { mixedA, mixedB } } },
             Case { "a tile taken twice", 2024, { { a, i32(Laid(last, 1)) }, { a, i32(Laid(last, 1)) } } },
             Case { "deal 0", 0, {} },
             Case { "deal 4294967295", 0xFFFFFFFFu, {} },
         }) {
        SCOPED_TRACE(c.what);
        clMoveList steps;
        for (const auto& [x, y] : c.steps) {
            if (x < 0)
                steps.PushMarker();
            else
                steps.PushPair(u32(x), u32(y));
        }
        ASSERT_TRUE(WriteSave("crafted.vozk", "Standard", c.number, true, steps));
        const std::vector<u32> before = Faces();
        messages.clear();
        EXPECT_FALSE(match.LoadGame("crafted.vozk"));
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(Faces(), before);
        EXPECT_EQ(match.moves->cursor, 1u);
        EXPECT_EQ(gSettings.gameNumber, 2024u);
        EXPECT_EQ(match.clock->tenths, 100);
    }

    // A history no matching game can hold, its pairs all in the redo tail where no replay looks:
    // one pair more than the largest board has pairs of tiles.
    clMoveList tail;
    for (u32 n = 0; n <= kMaxLayoutTiles / 2; ++n)
        tail.PushPair(n % 144, (n + 1) % 144);
    tail.Seek(0);
    ASSERT_TRUE(WriteSave("tail.vozk", "Standard", 2024, true, tail));
    messages.clear();
    EXPECT_FALSE(match.LoadGame("tail.vozk"));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(match.moves->cursor, 1u);
    EXPECT_EQ(match.moves->count, 1u);

    // A stacked pair can never be shuffled free: a marker there is refused.
    clMatch& stack = Start("Stack", 9, false);
    clMoveList marker;
    marker.PushMarker();
    ASSERT_TRUE(WriteSave("stack.vozk", "Stack", 9, false, marker));
    messages.clear();
    EXPECT_FALSE(stack.LoadGame("stack.vozk"));
    EXPECT_EQ(messages.size(), 1u);
    gInterface.SetHooks({});
}

TEST_F(MatchTest, AnotherGamesSaveLaunchesItAndKeepsTheHistory)
{
    clMatch& match = Start("Standard", 88);
    match.Hint();
    match.Accept();
    ASSERT_TRUE(WriteSave("other.vozk", "Four", 3, true, clMoveList()));
    EXPECT_FALSE(match.LoadGame("other.vozk"));
    EXPECT_STREQ(gInterface.LaunchName(), "Four");
    EXPECT_EQ(match.moves->count, 1u);
}

TEST_F(MatchTest, OpenReadsASoundSaveWithItsTime)
{
    clMatch& match = Start("Standard", 300);
    PlayAWhile(match);
    const std::vector<u32> faces = Faces();
    const clMoveList history = *match.moves;
    ASSERT_TRUE(WriteSave("sound.vozk", "standard", 300, true, history, 4321));
    Start("Standard", 301);
    shell->chooseOpenFile = [](char* path, u32 size) {
        std::snprintf(path, size, "sound.vozk");
        return true;
    };
    game->Open();
    EXPECT_EQ(gSettings.gameNumber, 300u);
    EXPECT_EQ(Faces(), faces);
    EXPECT_EQ(game->moves->cursor, history.cursor);
    EXPECT_EQ(game->clock->tenths, 4321);
}

} // namespace

namespace {

tilvora::test::DumpRun RunDump(const QString& save)
{
    return tilvora::test::RunDumpTool({ "--replay", save });
}

tilvora::test::DumpRun RunDumpGame(const char* title, u32 deal)
{
    return tilvora::test::RunDumpTool(
        { "--game", QString::fromUtf8(title), "--deal", QString::number(deal) });
}

// The player's own layouts are games of the dump tool too: it looks in the program's data folder.
TEST_F(MatchTest, TheDumpToolFindsThePlayersOwnLayouts)
{
    char folder[1024];
    GetDataFolderPath(folder, sizeof folder, nullptr);
    const std::string path = std::string(folder) + "/mine.layout";
    ASSERT_TRUE(WriteLayoutFile(path.c_str(), "Mine", 0, { { 0, 0, 0 }, { 1, 0, 0 } }));
    const tilvora::test::DumpRun run = RunDumpGame("Mine", 1);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("# Mine 1 0\n", 0), 0u) << run.out;
    EXPECT_EQ(RunDumpGame("Nobody's", 1).status, 1);
}

// A game saved with shuffles, undos and a redo tail replays in the dump tool to the same tiles.
TEST_F(MatchTest, TheDumpToolReplaysASavedGameOrRefusesIt)
{
    clMatch& match = Start("Standard", 909);
    PlayAWhile(match);
    const QString save = root.filePath("played.vozk");
    std::string proposed;
    shell->chooseSaveFile = [&](const char* name, char* path, u32 size) {
        proposed = name;
        std::snprintf(path, size, "%s", save.toUtf8().constData());
        return true;
    };
    match.Save();
    EXPECT_EQ(proposed, "Standard_909.vozk");
    const tilvora::test::DumpRun run = RunDump(save);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, DumpBoard(*match.board, "Standard", 909, true));

    clMoveList twice;
    twice.PushPair(Laid(0, 0), Laid(0, 0));
    ASSERT_TRUE(WriteSave(root.filePath("twice.vozk").toUtf8().constData(), "Standard", 909, true, twice));
    const tilvora::test::DumpRun refused = RunDump(root.filePath("twice.vozk"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("a pair that cannot be taken"), std::string::npos) << refused.err;
}

} // namespace

namespace {

TEST_F(MatchTest, TheFactoryMakesLayoutGamesOnlyAndNoneWithoutALayout)
{
    std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "Four");
    std::unique_ptr<clMatch> made = CreateMatchGame(9, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->board->count, 4u);
    EXPECT_EQ(CreateMatchGame(1, 0), nullptr);
    made.reset();

    // No layout by name nor as row 0: nothing is left allocated.
    FreeLayoutIndex();
    clMatch match;
    EXPECT_FALSE(match.Initialize());
    EXPECT_EQ(match.board, nullptr);
    EXPECT_EQ(match.clock, nullptr);
    EXPECT_EQ(match.moves, nullptr);
    EXPECT_EQ(CreateMatchGame(0, 0), nullptr);
}

} // namespace

namespace {

// The old player keeps his deal in his autosave; the new one finds his own, or a deal of his own.
TEST_F(MatchTest, ChangingThePlayerSavesTheOldGameAndResumesTheNewPlayersOwn)
{
    gSettings.autoSave = true;
    clMatch& match = Start("Standard", 4040);
    match.Hint();
    match.Accept();
    const std::vector<u32> faces = Faces();
    gSettings.SavePlayer();
    gSettings.CreatePlayer("Second");
    std::snprintf(gSettings.player, sizeof gSettings.player, "Tester");
    clDataFile::CreateFolders("Second");
    clDataFile::Delete(AutosaveFileName("Standard", false).c_str(), "Second");

    match.SelectPlayer("Second");
    EXPECT_STREQ(gSettings.player, "Second");
    EXPECT_TRUE(clDataFile::Exists(AutosaveFileName("Standard", false).c_str(), "Tester"));
    EXPECT_EQ(match.moves->count, 0u) << "a deal of the new player's own";
    gSettings.autoSave = true;

    match.SelectPlayer("Tester");
    EXPECT_STREQ(gSettings.player, "Tester");
    EXPECT_EQ(gSettings.gameNumber, 4040u);
    EXPECT_EQ(match.moves->count, 1u);
    EXPECT_EQ(Faces(), faces);
}

} // namespace

namespace {

// A save that cannot be written is said, and the game stays as it was; the panel alone asks
// before a file is replaced.
TEST_F(MatchTest, ASaveThatCannotBeWrittenIsSaidAndTheGameStays)
{
    std::vector<std::string> messages;
    u32 questions = 0;
    clInterfaceHooks hooks;
    hooks.showMessage = [&](const char* text, QWidget*) { messages.push_back(text); };
    hooks.ask = [&](const char*, QWidget*) { return ++questions, true; };
    gInterface.SetHooks(hooks);
    gSettings.autoSave = true;
    clMatch& match = Start("Standard", 77);
    TakeLaid(clLayout::LaidCount() / 2 - 1);
    const std::string existing = root.filePath("existing.vozk").toStdString();
    ASSERT_TRUE(WriteSave(existing.c_str(), "Standard", 5, true, clMoveList()));
    std::string chosen;
    shell->chooseSaveFile = [&](const char*, char* path, u32 size) {
        std::snprintf(path, size, "%s", chosen.c_str());
        return true;
    };
    const struct {
        std::string path;
        const char* said;
    } cases[] = {
        { root.filePath("no/such/folder/x.vozk").toStdString(), "The game could not be saved: the system said \u201CNo such file or directory\u201D." },
        { root.filePath("data").toStdString(), "The game could not be saved: the system said \u201CIs a directory\u201D." },
        { existing, nullptr },
    };
    for (const auto& c : cases) {
        messages.clear();
        chosen = c.path;
        match.Save();
        EXPECT_EQ(messages, c.said ? std::vector<std::string> { c.said } : std::vector<std::string> {}) << c.path;
        EXPECT_EQ(match.moves->count, 1u) << c.path;
    }
    EXPECT_EQ(questions, 0u);

    // The autosave's place taken by a folder: leaving says so once.
    char autosave[1024];
    clDataFile::ResolvePath(autosave, sizeof autosave, "Standard.vozk", gSettings.player);
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(autosave)));
    messages.clear();
    match.Terminate();
    EXPECT_EQ(messages, std::vector<std::string> { "The game in progress could not be saved for next time: the system said \u201CIs a directory\u201D." });
    QDir(QString::fromUtf8(autosave)).removeRecursively();
}

} // namespace

namespace {

// A won game opened again, from outside or through Open…, records nothing and shows its end.
TEST_F(MatchTest, AWonGameOpenedAgainShowsItsEndAndRecordsNothing)
{
    clMatch& match = Start("Standard", 4242);
    const u32 before = Results().played;
    clMoveList steps;
    for (u32 k = clLayout::LaidCount() / 2; k-- > 0;)
        steps.PushPair(Laid(k, 0), Laid(k, 1));
    ASSERT_TRUE(WriteSave("won.vozk", "Standard", 4242, true, steps));
    shell->chooseOpenFile = [](char* path, u32 size) {
        std::snprintf(path, size, "won.vozk");
        return true;
    };
    std::string pane;
    SetClockTextSink([&pane](const char* text) { pane = text; });
    char saved[32];
    FormatTime(50, saved, sizeof saved);
    for (const bool handedOver : { true, true, false }) {
        // The running game's time on the pane: the opened game's own must replace it.
        match.clock->tenths = 95;
        match.clock->Show();
        ASSERT_NE(pane, saved);
        if (handedOver)
            match.OpenFile("won.vozk");
        else
            match.Open();
        EXPECT_EQ(pane, saved);
        EXPECT_EQ(Results().played, before);
        EXPECT_TRUE(endTitles.empty());
        EXPECT_TRUE(match.board->IsEmpty());
        EXPECT_TRUE(match.finished);
        EXPECT_EQ(match.moves->count, 0u);
        EXPECT_FALSE(match.clock->running);
    }
    SetClockTextSink(nullptr);
}

} // namespace
