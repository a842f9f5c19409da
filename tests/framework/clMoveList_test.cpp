// Move history: place equality, the redo-tail rule, growth, copies and the stored form.
#include "framework/clMoveList.h"
#include "library/core/clFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

clMove Position(double x, double y, double z)
{
    clMove place;
    place.SetPosition(x, y, z);
    return place;
}

clMove Stock(u32 a, u32 d)
{
    clMove place;
    place.a = a;
    place.SetStock(d);
    return place;
}

clMove Cell(u32 b, u32 c, u32 d)
{
    clMove place;
    place.SetCell(b, c, d);
    return place;
}

TEST(clMoveTest, EqualityComparesOnlyTheKindsOwnFields)
{
    struct Case {
        clMove p;
        clMove q;
        bool equal;
    };
    clMove empty;
    clMove otherEmpty;
    otherEmpty.a = 9;
    clMove unknown;
    unknown.kind = 8;
    const Case cases[] = {
        { empty, otherEmpty, true },
        { Position(1, 2, 0), Position(1.0005, 2, 0), true },
        { Position(1, 2, 0), Position(1.001, 2, 0), true },
        { Position(1, 2, 0), Position(1.002, 2, 0), false },
        { Stock(1, 7), Stock(2, 7), true },
        { Stock(1, 7), Stock(1, 8), false },
        { Cell(1, 2, 3), Cell(1, 2, 3), true },
        { Cell(1, 2, 3), Cell(1, 5, 3), false },
        { Stock(0, 7),
            [] {
                clMove w;
                w.SetWaste(7);
                return w;
            }(),
            false },
        { unknown, unknown, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p == c.q, c.equal) << "kind " << c.p.kind;
        EXPECT_EQ(c.p != c.q, !c.equal);
    }
}

TEST(clMoveTest, GettersAnswerOnlyForTheirKind)
{
    clMove place;
    place.SetFoundation(3, 4);
    u32 a = 99;
    u32 d = 99;
    EXPECT_FALSE(place.GetStock(&d));
    EXPECT_EQ(d, 99u);
    EXPECT_TRUE(place.GetFoundation(&a, &d));
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(d, 4u);
    // A setter keeps the fields it does not use.
    place.SetStock(8);
    place.GetFields(&a, &d);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(d, 8u);
}

clMoveStep PairStep(u32 first, u32 second)
{
    clMoveStep step;
    step.SetPair(first, second);
    return step;
}

TEST(clMoveStepTest, SettersRefuseTileNumbersOfTheLargestBoard)
{
    clMoveStep step;
    step.SetPair(575, 576);
    EXPECT_TRUE(step.IsMarker());
    const clMove from = Stock(0, 1);
    step.SetMove(576, &from, &from);
    EXPECT_TRUE(step.IsMarker());
    step.SetMove(575, &from, &from);
    EXPECT_TRUE(step.IsCompound());
    EXPECT_FALSE(step.IsFromOnly());
}

TEST(clMoveStepTest, CopyKeepsOnlyTheFormsFields)
{
    clMoveStep compound;
    const clMove from = Cell(1, 2, 3);
    const clMove to = Stock(0, 4);
    compound.SetMove(7, &from, &to);
    compound.SetPair(1, 2); // now a pair whose compound fields are stale
    const clMoveStep copy = compound;
    EXPECT_TRUE(copy.IsPair());
    EXPECT_EQ(copy.index, 0xFFFFFFFFu);
    EXPECT_EQ(copy.from.kind, clMove::kEmpty);
    EXPECT_EQ(copy, PairStep(1, 2));
}

class clMoveListTest : public testing::Test {
protected:
    void PushThree()
    {
        list.PushPair(0, 1);
        list.PushPair(2, 3);
        list.PushPair(4, 5);
    }
    clMoveList list;
};

TEST_F(clMoveListTest, PushingTheRedoStepKeepsTheTail)
{
    PushThree();
    list.Undo();
    list.Undo();
    list.PushPair(2, 3);
    EXPECT_EQ(list.cursor, 2u);
    EXPECT_EQ(list.count, 3u);
    const clMoveStep* redo = list.Redo();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(*redo, PairStep(4, 5));
}

TEST_F(clMoveListTest, PushingAnotherStepDropsTheTail)
{
    PushThree();
    list.Undo();
    list.Undo();
    list.PushPair(8, 9);
    EXPECT_EQ(list.cursor, 2u);
    EXPECT_EQ(list.count, 2u);
    EXPECT_EQ(list.Redo(), nullptr);
}

TEST_F(clMoveListTest, UndoRedoAndSeekStopAtTheEnds)
{
    EXPECT_EQ(list.Undo(), nullptr);
    PushThree();
    EXPECT_EQ(list.Redo(), nullptr);
    list.Seek(4);
    EXPECT_EQ(list.cursor, 3u);
    list.Seek(0);
    ASSERT_NE(list.Redo(), nullptr);
    EXPECT_EQ(list.steps[0], PairStep(0, 1));
    EXPECT_EQ(list.cursor, 1u);
    EXPECT_EQ(list.count, 3u);
}

// The capacity doubles from 4096, so a long history is copied a few times, not once per 4096 steps.
TEST_F(clMoveListTest, GrowsByDoublingAndKeepsEarlierSteps)
{
    EXPECT_EQ(list.capacity, 4096u);
    const std::pair<u32, u32> growth[]
        = { { 4096, 4096 }, { 4097, 8192 }, { 8193, 16384 }, { 20000, 32768 } };
    u32 pushed = 0;
    for (const auto& [steps, capacity] : growth) {
        for (; pushed < steps; ++pushed)
            list.PushPair(pushed % 576, (pushed / 576) % 576);
        EXPECT_EQ(list.capacity, capacity) << steps;
        EXPECT_EQ(list.count, steps);
    }
    for (u32 i : { 0u, 4095u, 4096u, 8192u, 19999u })
        EXPECT_EQ(list.steps[i], PairStep(i % 576, (i / 576) % 576)) << i;
}

TEST_F(clMoveListTest, CopyIsIndependent)
{
    PushThree();
    list.Undo();
    clMoveList snapshot = list;
    list.PushPair(10, 11);
    EXPECT_EQ(snapshot.count, 3u);
    EXPECT_EQ(snapshot.cursor, 2u);
    EXPECT_EQ(*snapshot.Redo(), PairStep(4, 5));
    list = snapshot;
    EXPECT_EQ(list.cursor, 3u);
    EXPECT_EQ(list.steps[2], PairStep(4, 5));
}

class StoredFormTest : public testing::Test {
protected:
    void SetUp() override { path = dir.filePath("steps").toStdString(); }
    // Writes with the given writer, then reopens the file for reading.
    template <typename Write> bool WriteThenOpen(Write write)
    {
        clFile out;
        if (!out.Create(path.c_str()))
            return false;
        const bool ok = write(out);
        out.Close();
        file.Open(path.c_str());
        return ok;
    }
    QTemporaryDir dir;
    std::string path;
    clFile file;
};

TEST_F(StoredFormTest, EveryFormReadsBackEqual)
{
    clMoveStep pair = PairStep(3, 575);
    clMoveStep compound;
    const clMove from = Position(1.5, 2.5, 1);
    const clMove to = Cell(4, 5, 6);
    compound.SetMove(12, &from, &to);
    clMoveStep fromOnly;
    clMove single;
    single.kind = clMove::kSingle;
    single.a = 40;
    fromOnly.SetFrom(&single);
    clMoveStep marker;
    const clMoveStep written[] = { pair, compound, fromOnly, marker };
    ASSERT_TRUE(WriteThenOpen([&](clFile& out) {
        for (const clMoveStep& step : written) {
            if (!step.Write(&out))
                return false;
        }
        return true;
    }));
    for (const clMoveStep& expected : written) {
        clMoveStep read;
        ASSERT_TRUE(read.Read(&file));
        EXPECT_EQ(read, expected);
        EXPECT_EQ(read.IsFromOnly(), expected.IsFromOnly());
    }
    clMoveStep past;
    EXPECT_FALSE(past.Read(&file));
}

TEST_F(StoredFormTest, AnEmptyPlaceFailsAfterItsKind)
{
    clMove empty;
    EXPECT_FALSE(WriteThenOpen([&](clFile& out) { return empty.Write(&out); }));
    EXPECT_EQ(file.GetSize(), 4u);
}

TEST_F(StoredFormTest, DamagedStepsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<u32> words;
    };
    const Case cases[] = {
        { "unknown tag", { 9 } },
        { "pair past the largest board", { 1, 2, 576 } },
        { "short pair", { 1, 2 } },
        { "compound with an unknown place", { 2, 5, 8, 0 } },
        { "compound tile past the largest board", { 2, 576, 3, 1, 3, 2 } },
        { "from-only without its place", { 4 } },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteThenOpen([&](clFile& out) {
            for (u32 word : c.words)
                out.WriteU32(word);
            return true;
        }));
        clMoveStep step;
        EXPECT_FALSE(step.Read(&file)) << c.what;
        file.Close();
    }
}

} // namespace
