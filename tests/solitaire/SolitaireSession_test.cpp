// A deal in play: the move cycle over the history, undo and redo, snapshots, and saved games
// loaded on a scratch position before they replace the game.
#include "SolitaireTestSupport.h"

#include "framework/clSavedGame.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clSolitaireSession.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>

using namespace solitairetest;

namespace {

// Drives a FreeCell session through play, undo, snapshots and real save files in a temporary
// directory. The fixture starts deal 1000 and keeps a dump of it; the tests then compare later
// dumps, together with the history's count and cursor, to tell whether an operation restored or
// disturbed the game. Position and history are checked separately because undo moves the cursor
// while the steps beyond it stay in the list.
clSolitaireSession::Factory FreeCellRules()
{
    return FindSolitaireRules("freecell")->make;
}

class SolitaireSessionTest : public testing::Test {
protected:
    SolitaireSessionTest()
        : session(FreeCellRules())
    {
        session.StartDeal(1000);
        dealt = DumpPosition(session.Rules());
    }
    // A few hints, each followed by its automatic moves.
    void PlayHints(u32 count)
    {
        clMoveStep step;
        for (u32 i = 0; i < count; ++i) {
            // A failed ASSERT leaves this helper only, and the calling test goes on.
            ASSERT_TRUE(session.Hint(&step));
            session.AutoMoves();
        }
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    std::string Dump() const { return DumpPosition(session.Rules()); }

    // Dumps and saves made by the tests read this session; those that load a good file use a
    // second one, so nothing left in memory can pass for loaded data.
    clSolitaireSession session;
    std::string dealt;
    QTemporaryDir dir;
};

TEST_F(SolitaireSessionTest, UndoAndRedoWalkTheHistoryAndStopAtItsEnds)
{
    EXPECT_EQ(session.Undo(), nullptr);
    PlayHints(12);
    // May exceed the 12 hints, since automatic moves are recorded as steps too.
    const u32 count = session.Moves().count;
    const std::string played = Dump();
    EXPECT_EQ(session.Redo(), nullptr);
    // Undo returns null at the deal, which ends the loop.
    while (session.Undo()) { }
    EXPECT_EQ(Dump(), dealt);
    EXPECT_EQ(session.Moves().count, count) << "the redo tail stays";

    // Playing the step the tail holds next keeps the tail; another step drops it.
    const clMoveStep next = *session.Moves().StepAt(0);
    ASSERT_TRUE(session.Play(next));
    EXPECT_EQ(session.Moves().count, count);
    while (session.Redo()) { }
    EXPECT_EQ(Dump(), played);
    // The cells are numbered 0 to 3, so cell 4 makes the step illegal. A refused step must change
    // neither the history nor the position.
    EXPECT_FALSE(session.Play(Step(0, FreeCell(4), FreeCell(0))));
    EXPECT_EQ(session.Moves().count, count);
    EXPECT_EQ(Dump(), played);
}

TEST_F(SolitaireSessionTest, BackToSnapshotRestoresTheHistoryExactly)
{
    EXPECT_FALSE(session.BackToSnapshot());
    PlayHints(5);
    // Leaves a redo tail in the snapshot, so that count and cursor differ and both have to be
    // restored.
    session.Undo();
    session.TakeSnapshot();
    const clMoveList taken = session.Moves();
    const std::string atSnapshot = Dump();
    PlayHints(8);
    ASSERT_TRUE(session.BackToSnapshot());
    EXPECT_EQ(session.Moves().count, taken.count);
    EXPECT_EQ(session.Moves().cursor, taken.cursor);
    EXPECT_EQ(Dump(), atSnapshot);
    // Going back does not use the snapshot up.
    EXPECT_NE(session.Snapshot(), nullptr);
}

TEST_F(SolitaireSessionTest, SavedGameLoadsBackWithItsClockAndSnapshot)
{
    PlayHints(6);
    session.TakeSnapshot();
    PlayHints(4);
    // The file now has to carry a redo tail, a cursor short of the end and a snapshot taken
    // earlier than either.
    session.Undo();
    ASSERT_TRUE(session.Save(Path("game.vozk").c_str(), 4321));

    clSolitaireSession other(FreeCellRules());
    // Another deal is in play first, so the number 1000 below can only come from the file.
    other.StartDeal(7);
    const clSolitaireSession::Loaded loaded = other.Load(Path("game.vozk").c_str());
    ASSERT_EQ(loaded.result, clSolitaireSession::LoadResult::kLoaded);
    EXPECT_EQ(loaded.time, 4321u);
    EXPECT_EQ(other.Number(), 1000u);
    EXPECT_EQ(DumpPosition(other.Rules()), Dump());
    EXPECT_EQ(other.Moves().count, session.Moves().count);
    EXPECT_EQ(other.Moves().cursor, session.Moves().cursor);
    ASSERT_NE(other.Snapshot(), nullptr);
    EXPECT_EQ(other.Snapshot()->count, session.Snapshot()->count);
}

// A file the game cannot take leaves the player's game as it was.
TEST_F(SolitaireSessionTest, RefusedFilesLeaveTheGameUntouched)
{
    PlayHints(3);
    const std::string before = Dump();
    const u32 count = session.Moves().count;
    clMoveList moves;
    // Writes the file directly, because a session's own Save could not produce a wrong name, deal
    // 0 or an illegal step. The extra step goes into a copy and leaves the session's history
    // alone.
    const auto write = [&](const char* file, const char* name, u32 number, const clMoveStep* extra) {
        moves = session.Moves();
        if (extra)
            moves.Push(extra);
        EXPECT_TRUE(WriteSavedGame(Path(file).c_str(), { .name = name, .number = number }, moves));
        return Path(file);
    };
    const clMoveStep bad = Step(5, Tableau(0, 0, 12), FreeCell(0));
    struct Case {
        std::string path;
        clSolitaireSession::LoadResult result;
        u32 refusedStep;
    };
    // The bad step is pushed after `count` good ones and steps count from 1, so it is refused at
    // count + 1. Deal 0 is refused before any step, and another game's name or a missing file
    // never gets as far as verification, so these give 0.
    const Case cases[] = {
        { write("bad.vozk", "RudUdize FreeCell", 1000, &bad), clSolitaireSession::LoadResult::kRefused,
            count + 1 },
        { write("zero.vozk", "RudUdize FreeCell", 0, nullptr), clSolitaireSession::LoadResult::kRefused, 0 },
        { write("long.vozk", "Long FreeCell", 1000, nullptr), clSolitaireSession::LoadResult::kOtherGame, 0 },
        { Path("missing.vozk"), clSolitaireSession::LoadResult::kUnreadable, 0 },
    };
    // One session takes all the files in turn, so damage done by one load would also show in the
    // cases after it.
    for (const Case& c : cases) {
        const clSolitaireSession::Loaded loaded = session.Load(c.path.c_str());
        EXPECT_EQ(loaded.result, c.result) << c.path;
        EXPECT_EQ(loaded.refusedStep, c.refusedStep) << c.path;
        EXPECT_EQ(Dump(), before) << c.path;
        EXPECT_EQ(session.Moves().count, count) << c.path;
        EXPECT_EQ(session.Number(), 1000u);
    }
    // The name found in the file is still reported when the game is not this one.
    EXPECT_EQ(session.Load(Path("long.vozk").c_str()).name, "Long FreeCell");

    // Game names are matched without regard to case. The fresh session has no deal started, which
    // loading does not need.
    const std::string upper = write("upper.vozk", "RUDUDIZE FREECELL", 1000, nullptr);
    clSolitaireSession fresh(FreeCellRules());
    EXPECT_EQ(fresh.Load(upper.c_str()).result, clSolitaireSession::LoadResult::kLoaded);
    EXPECT_EQ(DumpPosition(fresh.Rules()), before);
}

TEST(SolitaireSession, WonFixtureLoadsAsAWonGame)
{
    clSolitaireSession session(FindSolitaireRules("longfreecell")->make);
    const std::string path = tilvora::test::FixturePath("solitaire/won/longfreecell.vozk").toStdString();
    ASSERT_EQ(session.Load(path.c_str()).result, clSolitaireSession::LoadResult::kLoaded);
    EXPECT_TRUE(session.IsWon());
    // Winning follows the position at the cursor, so one step back from the end makes the game
    // unwon again.
    session.Undo();
    EXPECT_FALSE(session.IsWon());
}

} // namespace
