// Saved games: round trips, the older header, chunks, and refusal of damaged
// files.
#include "framework/clSavedGame.h"

#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes of a hand-made saved game.
struct Bytes {
    Bytes& U32(u32 value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(char(value >> (8 * i)));
        return *this;
    }
    Bytes& Header(u32 count, u32 cursor, bool withMagic = true)
    {
        std::string name = "Sea Breeze";
        name.resize(64, '\0');
        data += name;
        U32(77).U32(0).U32(1234).U32(count).U32(cursor);
        if (withMagic)
            U32(clSavedGame::kMagic).U32(1);
        return *this;
    }
    Bytes& U32s(u32 value, u32 n)
    {
        for (u32 i = 0; i < n; ++i)
            U32(value);
        return *this;
    }
    Bytes& Pairs(u32 n, u32 start = 0)
    {
        for (u32 i = 0; i < n; ++i)
            U32(clMoveStep::kTagPair).U32(start + i).U32(start + i + 1);
        return *this;
    }
    std::string data;
};

u32 GetU32At(const Bytes& bytes, size_t at)
{
    u32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | u8(bytes.data[at + size_t(i)]);
    return value;
}

class clSavedGameTest : public testing::Test {
protected:
    std::string PathOf(const char* name) const { return dir.filePath(name).toStdString(); }
    std::string Write(const Bytes& bytes, const char* name = "game.vozk")
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data.data(), qint64(bytes.data.size()));
        return PathOf(name);
    }
    bool Load(const std::string& path)
    {
        clSavedGame game;
        game.moves = &moves;
        game.snapshot = &snapshot;
        game.SetSizes(sizes);
        const bool ok = game.Load(path.c_str());
        number = game.number;
        EXPECT_EQ(game.Detach(), nullptr) << "attached lists stay the caller's";
        return ok;
    }
    QTemporaryDir dir;
    clMoveList moves;
    clMoveList snapshot;
    clGameSizes sizes;
    u32 number = 0;
};

TEST_F(clSavedGameTest, WritesAndReadsBackWithTheSnapshot)
{
    for (u32 i = 0; i < 10; ++i)
        moves.PushPair(2 * i, 2 * i + 1);
    for (int i = 0; i < 3; ++i)
        moves.Undo();
    snapshot.PushMarker();
    snapshot.PushPair(0, 1);
    const std::string path = PathOf("game.vozk");
    ASSERT_TRUE(WriteSavedGame(path.c_str(),
        { .name = "Sea Breeze", .number = 4711, .time = 599, .winnable = false }, moves, &snapshot));
    EXPECT_EQ(moves.cursor, 7u);
    EXPECT_EQ(snapshot.cursor, 2u);
    EXPECT_FALSE(QFile::exists(dir.filePath("game.vozk.new")));

    clMoveList loadedMoves;
    // No snapshot list is attached: the reader makes one, which the caller keeps after the
    // record has gone.
    clMoveList* kept = nullptr;
    std::unique_ptr<clMoveList> owned;
    {
        clSavedGame loaded;
        loaded.moves = &loadedMoves;
        ASSERT_TRUE(loaded.Load(path.c_str()));
        EXPECT_STREQ(loaded.Name(), "Sea Breeze");
        EXPECT_EQ(loaded.number, 4711u);
        EXPECT_EQ(loaded.time, 599u);
        EXPECT_FALSE(loaded.winnable);
        kept = loaded.snapshot;
        owned = loaded.Detach();
        EXPECT_EQ(loaded.snapshot, nullptr);
    }
    EXPECT_EQ(loadedMoves.count, 10u);
    EXPECT_EQ(loadedMoves.cursor, 7u);
    const clMoveStep* redo = loadedMoves.Redo();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->first, 14u);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(owned.get(), kept);
    EXPECT_EQ(kept->count, 2u);
    EXPECT_TRUE(kept->StepAt(0)->IsMarker());
    {
        // A created list nobody takes goes with the record.
        clSavedGame untaken;
        untaken.moves = &loadedMoves;
        ASSERT_TRUE(untaken.Load(path.c_str()));
        EXPECT_NE(untaken.snapshot, nullptr);
    }

    char name[5];
    ASSERT_TRUE(ReadSavedGameName(path.c_str(), name, sizeof name));
    EXPECT_STREQ(name, "Sea ");
}

// The layout every saved game on disk has: a file written today reads as the same bytes as one
// made by hand, whatever forms its steps take.
TEST_F(clSavedGameTest, TheWrittenFileIsTheHeaderTheStepsThenTheSnapshot)
{
    clMove foundation;
    foundation.SetFoundation(1, 2);
    clMove cell;
    cell.SetCell(3, 4, 5);
    moves.PushPair(0, 1);
    moves.PushMove(5, &foundation, &cell);
    moves.PushMarker();
    moves.PushFrom(&cell);
    moves.Undo();
    snapshot.PushPair(100, 101);
    snapshot.PushPair(101, 102);
    snapshot.Undo();
    const clMoveList& history = moves;
    const std::string path = PathOf("game.vozk");
    ASSERT_TRUE(WriteSavedGame(path.c_str(),
        { .name = "Sea Breeze", .number = 77, .time = 1234, .winnable = false }, history, &snapshot));

    Bytes expected;
    expected.Header(4, 3).Pairs(1);
    expected.U32(clMoveStep::kTagCompound).U32(5).U32(clMove::kFoundation).U32(1).U32(2);
    expected.U32(clMove::kCell).U32(3).U32(4).U32(5);
    expected.U32(clMoveStep::kTagMarker);
    expected.U32(clMoveStep::kTagFromOnly).U32(clMove::kCell).U32(3).U32(4).U32(5);
    expected.U32(clSavedGame::kSnapshotTag).U32(clSavedGame::kSnapshotLength).U32(2).U32(1).Pairs(2, 100);
    EXPECT_EQ(tilvora::test::ReadWholeFile(QString::fromStdString(path)).toStdString(), expected.data);
    EXPECT_EQ(moves.cursor, 3u);
    EXPECT_EQ(snapshot.cursor, 1u);

    // A name longer than the header holds keeps its first 64 characters; no name leaves them empty.
    const std::string longName(80, 'x');
    ASSERT_TRUE(WriteSavedGame(path.c_str(), { .name = longName.c_str() }, moves));
    const QByteArray written = tilvora::test::ReadWholeFile(QString::fromStdString(path));
    EXPECT_EQ(written.left(65).toStdString(), std::string(64, 'x') + '\0');
    ASSERT_TRUE(WriteSavedGame(path.c_str(), {}, moves));
    EXPECT_EQ(tilvora::test::ReadWholeFile(QString::fromStdString(path)).left(64), QByteArray(64, '\0'));
}

TEST_F(clSavedGameTest, ReadsTheOlderHeaderAndItsCursor)
{
    EXPECT_TRUE(Load(Write(Bytes().Header(3, 9, false).Pairs(3))));
    EXPECT_EQ(number, 77u);
    EXPECT_EQ(moves.count, 3u);
    EXPECT_EQ(moves.cursor, 3u); // a stored cursor past the count is ignored
    EXPECT_EQ(moves.StepAt(2)->first, 2u);
}

TEST_F(clSavedGameTest, ChunksAreReadByContentOrSkippedByLength)
{
    snapshot.PushMarker();
    // Ends right after the steps: the snapshot stays.
    ASSERT_TRUE(Load(Write(Bytes().Header(2, 2).Pairs(2))));
    EXPECT_EQ(snapshot.count, 1u);

    // A snapshot chunk whose length says 16 holds 25 steps, after an unknown
    // chunk of 12 bytes.
    Bytes bytes;
    bytes.Header(1, 1).Pairs(1).U32(7).U32(12).U32(0).U32(0).U32(0);
    bytes.U32(clSavedGame::kSnapshotTag).U32(16).U32(25).U32(20).Pairs(25, 100);
    ASSERT_TRUE(Load(Write(bytes)));
    EXPECT_EQ(snapshot.count, 25u);
    EXPECT_EQ(snapshot.cursor, 20u);
    EXPECT_EQ(snapshot.StepAt(24)->first, 124u);
}

TEST_F(clSavedGameTest, DamagedFilesAreRefusedAndTheGameKept)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    sizes.tiles = 144;
    Case cases[] = {
        { "header only 91 bytes", Bytes() },
        { "a step cut short", Bytes().Header(2, 2).Pairs(1).U32(clMoveStep::kTagPair).U32(3) },
        { "an unknown step tag", Bytes().Header(1, 1).U32(9) },
        { "a tile the game does not have", Bytes().Header(1, 1).U32(clMoveStep::kTagPair).U32(1).U32(144) },
        { "more steps than the file holds", Bytes().Header(0xFFFFFFF0u, 0).Pairs(2) },
        { "a damaged snapshot", Bytes().Header(1, 1).Pairs(1).U32(1).U32(16).U32(2).U32(0).Pairs(1).U32(9) },
        { "a free position off the board",
            Bytes()
                .Header(1, 1)
                .U32(clMoveStep::kTagFromOnly)
                .U32(6)
                .U32(0)
                .U32(0x7FF00000u)
                .U32(0)
                .U32(0)
                .U32(0)
                .U32(0) },
    };
    cases[0].bytes.Header(0, 0);
    cases[0].bytes.data.resize(91);
    for (Case& c : cases) {
        moves.Empty();
        moves.PushPair(5, 6);
        snapshot.Empty();
        snapshot.PushMarker();
        EXPECT_FALSE(Load(Write(c.bytes))) << c.what;
        EXPECT_EQ(moves.count, 1u) << c.what;
        EXPECT_EQ(moves.StepAt(0)->first, 5u) << c.what;
        EXPECT_EQ(snapshot.count, 1u) << c.what;
    }
    char name[64];
    EXPECT_FALSE(ReadSavedGameName(Write(cases[0].bytes).c_str(), name, sizeof name));
}

// Files handed over from outside: each refused with its reason before any game is touched, and a
// FIFO or a device is never opened for reading (the test would hang).
TEST_F(clSavedGameTest, AFileOfferedAsASavedGameIsReadWholeOrRefusedWithItsReason)
{
    const std::string good = Write(Bytes().Header(2, 1).Pairs(2), "good.vozk");
    Bytes cut = Bytes().Header(3, 3).Pairs(2);
    const std::string fifo = PathOf("fifo.vozk");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.vozk")));
    Bytes noName;
    noName.data.assign(100, '\0');
    Bytes shortFile;
    shortFile.data.assign(50, 'x');
    const std::string locked = Write(Bytes().Header(0, 0), "locked.vozk");
    ::chmod(locked.c_str(), 0);
    struct Case {
        std::string path;
        clSavedGameFault fault;
    };
    std::vector<Case> cases = {
        { good, clSavedGameFault::kNone },
        { PathOf("missing.vozk"), clSavedGameFault::kMissing },
        { Write(Bytes(), "empty.vozk"), clSavedGameFault::kDamaged },
        { Write(shortFile, "short.vozk"), clSavedGameFault::kDamaged },
        { Write(cut, "cut.vozk"), clSavedGameFault::kDamaged },
        { Write(noName, "zeros.vozk"), clSavedGameFault::kNoName },
        { "/dev/zero", clSavedGameFault::kNotAFile },
        { fifo, clSavedGameFault::kNotAFile },
        { PathOf("folder.vozk"), clSavedGameFault::kNotAFile },
    };
    // Permissions do not stop the superuser.
    if (::geteuid() != 0)
        cases.push_back({ locked, clSavedGameFault::kUnreadable });
    for (const Case& c : cases) {
        std::string game = "untouched";
        EXPECT_EQ(CheckSavedGame(c.path.c_str(), &game), c.fault) << c.path;
        EXPECT_EQ(game, c.fault == clSavedGameFault::kNone ? "Sea Breeze" : "untouched") << c.path;
        EXPECT_EQ(*SavedGameFaultText(c.fault) == '\0', c.fault == clSavedGameFault::kNone) << c.path;
        // The game's own reader and the name reader refuse the same files, and the game keeps
        // its history.
        moves.Empty();
        moves.PushPair(5, 6);
        EXPECT_EQ(Load(c.path), c.fault == clSavedGameFault::kNone) << c.path;
        EXPECT_EQ(moves.count, c.fault == clSavedGameFault::kNone ? 2u : 1u) << c.path;
        char name[64] = "";
        // The name reader looks at the header alone: a cut step list is the game's to refuse.
        const bool headerSound = c.fault == clSavedGameFault::kNone || c.path == PathOf("cut.vozk");
        EXPECT_EQ(ReadSavedGameName(c.path.c_str(), name, sizeof name), headerSound) << c.path;
    }
}

// A history that no game of the family can hold is refused before its steps take memory: more
// pairs than the family's boards have, a form of step the family never writes, or more steps than
// the file could carry at the family's shortest step. A file naming another game is only checked
// by the widest rules: its name goes to that game, which reads it by its own.
TEST_F(clSavedGameTest, AHistoryNoGameOfTheFamilyCanHoldIsRefused)
{
    clGameSizes family;
    family.pairs = 3;
    family.forms = kPairSteps | kMarkerSteps;
    clGameSizes moving;
    moving.forms = kCompoundSteps;
    // Groups of at least two tiles taken away, and stones laid that stay: two of each at most.
    clGameSizes removing;
    removing.fromOnly = 2;
    removing.compound = 2;
    struct Case {
        const char* what;
        clGameSizes sizes;
        Bytes bytes;
        bool loads;
    };
    const Case cases[] = {
        { "as many pairs as the boards have", family, Bytes().Header(3, 0).Pairs(3), true },
        { "a pair more", family, Bytes().Header(4, 0).Pairs(4), false },
        { "pairs and many shuffles", family,
            Bytes().Header(103, 1).Pairs(3).U32s(clMoveStep::kTagMarker, 100), true },
        { "a move of another family", family,
            Bytes().Header(2, 2).Pairs(1).U32(clMoveStep::kTagFromOnly).U32(4).U32(0), false },
        { "a snapshot with a pair more", family,
            Bytes().Header(1, 1).Pairs(1).U32(1).U32(16).U32(4).U32(0).Pairs(4), false },
        // 10 steps fit the file as 12-byte pairs but not as moves of at least 24 bytes.
        { "more moves than the file carries", moving, Bytes().Header(10, 0).Pairs(10), false },
        { "as many groups as the tiles allow", removing,
            Bytes().Header(3, 3).U32s(clMoveStep::kTagMarker, 1).U32(4).U32(4).U32(0).U32(4).U32(4).U32(1), true },
        { "a group more", removing,
            Bytes().Header(3, 3).U32(4).U32(4).U32(0).U32(4).U32(4).U32(1).U32(4).U32(4).U32(2), false },
        { "a stone more", removing,
            Bytes()
                .Header(3, 3)
                .U32(2).U32(0).U32(4).U32(0).U32(2).U32(0).U32(0).U32(0)
                .U32(2).U32(1).U32(4).U32(1).U32(2).U32(1).U32(0).U32(0)
                .U32(2).U32(2).U32(4).U32(2).U32(2).U32(2).U32(0).U32(0),
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sizes = c.sizes;
        moves.Empty();
        moves.PushPair(5, 6);
        const std::string path = Write(c.bytes);
        EXPECT_EQ(Load(path), c.loads);
        EXPECT_EQ(moves.count, c.loads ? GetU32At(c.bytes, 76) : 1u);
        if (c.loads) {
            EXPECT_EQ(moves.capacity, clMoveList::kGrowth) << "room for the steps read, in one block";
        }
        // Named for another game, the same file gives its name and leaves the lists alone.
        moves.Empty();
        moves.PushPair(5, 6);
        clSavedGame other;
        other.SetGame("Pyramid", c.sizes);
        other.moves = &moves;
        EXPECT_TRUE(other.Load(path.c_str()));
        EXPECT_STREQ(other.Name(), "Sea Breeze");
        EXPECT_EQ(moves.count, 1u);
        static_cast<void>(other.Detach());
        clSavedGame own;
        own.SetGame("SEA BREEZE", c.sizes);
        own.moves = &moves;
        EXPECT_EQ(own.Load(path.c_str()), c.loads) << "the own name in any case";
        static_cast<void>(own.Detach());
    }
}

TEST_F(clSavedGameTest, AFailedSaveKeepsTheOldFile)
{
    const std::string path = Write(Bytes().Header(1, 1).Pairs(1));
    const QByteArray before = tilvora::test::ReadWholeFile(QString::fromStdString(path));
    // A compound step without a place cannot be written.
    clMoveStep broken;
    broken.SetMove(3, nullptr, nullptr);
    moves.PushPair(1, 2);
    moves.Push(&broken);
    EXPECT_FALSE(WriteSavedGame(path.c_str(), {}, moves));
    EXPECT_EQ(moves.cursor, 2u);
    EXPECT_EQ(tilvora::test::ReadWholeFile(QString::fromStdString(path)), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".new")));
    moves.Undo();
    EXPECT_FALSE(WriteSavedGame(nullptr, {}, moves));
    EXPECT_FALSE(WriteSavedGame(PathOf("no/such/folder/game.vozk").c_str(), {}, moves));
}

TEST_F(clSavedGameTest, BareNamesGoIntoThePlayersFolder)
{
    SetDataFolder("Tilvora");
    moves.PushPair(1, 2);
    SetSavedGamePlayerSource(nullptr);
    EXPECT_FALSE(WriteSavedGame("Standard.vozk", { .name = "Standard" }, moves));
    SetSavedGamePlayerSource([] { return "Ann"; });
    ASSERT_TRUE(WriteSavedGame("Standard.vozk", { .name = "Standard" }, moves));
    char path[1024];
    clDataFile::ResolvePath(path, sizeof path, "Standard.vozk", "Ann");
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(path)));
    char name[64];
    EXPECT_TRUE(ReadSavedGameName("Standard.vozk", name, sizeof name));
    EXPECT_STREQ(name, "Standard");
    SetSavedGamePlayerSource(nullptr);
}

TEST(AutosaveFileNameTest, TitlesGoThroughTheSafeNameGate)
{
    EXPECT_EQ(AutosaveFileName("freecell", false), "freecell.vozk");
    EXPECT_EQ(AutosaveFileName("Standard", true), "Standard.vozkc");
    EXPECT_EQ(AutosaveFileName("../a/b", false), SafeFileName(std::string("../a/b")) + ".vozk");
    EXPECT_EQ(AutosaveFileName("../a/b", false).find('/'), std::string::npos);
}

} // namespace
