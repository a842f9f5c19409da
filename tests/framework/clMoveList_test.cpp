// Move history: place equality, the redo-tail rule, growth, copies and the stored form.
#include "framework/clMoveList.h"
#include "library/core/clFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

clMove Position(double x, double y, double z)
{
    clMove place;
    place.SetPosition(x, y, z);
    return place;
}

// SetStock takes only d, so a is written by hand. This lets a test build two stock places that
// differ in a field which must not count.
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
    // An empty place has no fields that count, so a stray number in it must not break equality.
    otherEmpty.a = 9;
    clMove unknown;
    // No place has kind 8. Such a value equals nothing, not even itself, as the last case shows.
    unknown.kind = 8;
    // Positions compare with a tolerance: a difference of 0.001 still counts as equal and 0.002
    // does not. Two stock places with a of 1 and 2 are equal because only d counts, while cells
    // that differ in c are not. Stock and waste with the same d of 7 differ by kind alone.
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
    // 99 is a marker value: if a getter for the wrong kind wrote to its output, the 99 would be
    // gone.
    u32 a = 99;
    u32 d = 99;
    EXPECT_FALSE(place.GetStock(&d));
    EXPECT_EQ(d, 99u);
    EXPECT_TRUE(place.GetFoundation(&a, &d));
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(d, 4u);
    // A setter keeps the fields it does not use.
    place.SetStock(8);
    // GetFields does not ask for the kind. It returns the 3 left from the foundation beside the
    // new stock number 8, so a is stale here.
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
    // 575 is the highest tile number and 576 the first one refused. The refusal covers the whole
    // pair: the valid 575 is not kept either, and the step remains the marker it was when
    // constructed.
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
    // Copying cleans the step. The 7 and the two places left from SetMove are not carried over, so
    // the copy has the index 0xFFFFFFFF and empty places, and a copied step cannot be expected to
    // match its source field by field.
    const clMoveStep copy = compound;
    EXPECT_TRUE(copy.IsPair());
    EXPECT_EQ(copy.index, 0xFFFFFFFFu);
    EXPECT_EQ(copy.from.kind, clMove::kEmpty);
    EXPECT_EQ(copy, PairStep(1, 2));
}

class clMoveListTest : public testing::Test {
protected:
    // Leaves three steps with the cursor and the count both at 3, so there is nothing to redo yet.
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
    // After two undos the cursor is 1 and the next redo step is (2, 3). Pushing that same step
    // acts as a redo: the cursor goes to 2, the count stays 3 and (4, 5) can still be redone.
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
    // The next redo step is (2, 3), so (8, 9) starts a new line of play. It takes index 1, the two
    // undone steps are lost and the count falls from 3 to 2.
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
    // The cursor is already 3 and the count is 3, so a seek to 4 must not move it past the end.
    list.Seek(4);
    EXPECT_EQ(list.cursor, 3u);
    list.Seek(0);
    ASSERT_NE(list.Redo(), nullptr);
    EXPECT_EQ(*list.StepAt(0), PairStep(0, 1));
    EXPECT_EQ(list.cursor, 1u);
    EXPECT_EQ(list.count, 3u);
}

// The capacity doubles from 4096, so a long history is copied a few times, not once per 4096 steps.
TEST_F(clMoveListTest, GrowsByDoublingAndKeepsEarlierSteps)
{
    EXPECT_EQ(list.capacity, 4096u);
    // Each pair is a number of steps and the capacity expected then. 4096 steps fill the first
    // block without growth, and step 4097 doubles it to 8192.
    const std::pair<u32, u32> growth[]
        = { { 4096, 4096 }, { 4097, 8192 }, { 8193, 16384 }, { 20000, 32768 } };
    // Kept outside the loop, so each row adds to the same list and the earlier steps have to
    // survive all the growths.
    u32 pushed = 0;
    for (const auto& [steps, capacity] : growth) {
        // The step number is split into remainder and quotient by 576, which keeps both tile
        // numbers in range and makes every pair different. Step 4096 becomes (64, 7), for example.
        for (; pushed < steps; ++pushed)
            list.PushPair(pushed % 576, (pushed / 576) % 576);
        EXPECT_EQ(list.capacity, capacity) << steps;
        EXPECT_EQ(list.count, steps);
    }
    // 4095 and 4096 lie on either side of the first growth, 8192 is the first step after the
    // second, and 19999 is the last one pushed.
    for (u32 i : { 0u, 4095u, 4096u, 8192u, 19999u })
        EXPECT_EQ(*list.StepAt(i), PairStep(i % 576, (i / 576) % 576)) << i;
}

TEST_F(clMoveListTest, CopyIsIndependent)
{
    PushThree();
    list.Undo();
    // The copy takes the cursor and the redo tail with it. The push that follows cuts (4, 5) from
    // the original only.
    clMoveList snapshot = list;
    list.PushPair(10, 11);
    EXPECT_EQ(snapshot.count, 3u);
    EXPECT_EQ(snapshot.cursor, 2u);
    // This redo moves the snapshot's own cursor from 2 to 3, which is why the list assigned from
    // it below has its cursor at 3.
    EXPECT_EQ(*snapshot.Redo(), PairStep(4, 5));
    list = snapshot;
    EXPECT_EQ(list.cursor, 3u);
    EXPECT_EQ(*list.StepAt(2), PairStep(4, 5));
}

// Each form comes back from the list as its copy would be, whether it is kept in 16 bytes or
// whole: small and large numbers, free positions, a from-only step's index, a place's other
// numbers, and a redo tail that replays the same steps.
TEST_F(clMoveListTest, EveryFormComesBackAsItsCopy)
{
    clMove cell, foundation, stock, freeCell, position, wide, dirty;
    cell.SetCell(16, 10, 13);
    foundation.SetFoundation(3, 12);
    stock.SetStock(511);
    freeCell.SetFreeCell(9);
    position.SetPosition(2.5, 7.5, 1);
    // 70000 does not fit in 16 bits and d uses all 32, so a short form with narrow fields could
    // not hold this place.
    wide.SetCell(70000, 0, 0xFFFFFFFFu);
    dirty.SetFreeCell(2);
    dirty.d = 40; // a number its kind does not use, kept by a copy
    std::vector<clMoveStep> steps(9);
    steps[0].SetPair(0, 575);
    steps[1].SetMove(143, &cell, &foundation);
    steps[2].SetMove(0, &stock, &freeCell);
    steps[3].SetFrom(&cell);
    steps[4].SetMove(7, &position, &cell);
    steps[5].SetMove(8, &wide, &stock);
    steps[6].SetMove(9, &dirty, &cell);
    steps[7].SetMarker();
    steps[8].SetFrom(&position);
    for (const clMoveStep& step : steps)
        list.Push(&step);
    ASSERT_EQ(list.count, steps.size());
    // Each field is compared directly, because the equality operator skips the numbers a kind does
    // not use and allows positions a tolerance.
    const auto samePlace = [](const clMove& p, const clMove& q) {
        return p.kind == q.kind && p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.x == q.x
            && p.y == q.y && p.z == q.z;
    };
    // What comes back is compared with a copy of the pushed step, not with the step itself, since
    // copying drops the fields its form does not use.
    const auto same = [&](const clMoveStep& got, const clMoveStep& stored) {
        const clMoveStep copy = stored;
        return got == copy && got.index == copy.index && got.first == copy.first && got.second == copy.second
            && samePlace(got.from, copy.from) && samePlace(got.to, copy.to);
    };
    for (u32 i = 0; i < steps.size(); ++i)
        EXPECT_TRUE(same(*list.StepAt(i), steps[i])) << i;
    // Pushing the stored steps again from the start keeps the tail, and the copy holds them all.
    list.Seek(0);
    for (const clMoveStep& step : steps)
        list.Push(&step);
    EXPECT_EQ(list.count, steps.size());
    const clMoveList copy = list;
    for (u32 i = 0; i < steps.size(); ++i)
        EXPECT_TRUE(same(*copy.StepAt(i), steps[i])) << i;
    // A lent step stays as it was while the list lends a few more.
    const clMoveStep* first = list.StepAt(1);
    // Five more steps are lent while the first pointer is held. Code that needs a step for longer
    // than such a short stretch should copy it.
    for (u32 i = 2; i < 7; ++i)
        list.StepAt(i);
    EXPECT_TRUE(same(*first, steps[1]));
}

// Steps kept whole (free positions, as the editor places tiles) survive a cut of the redo tail,
// a step pushed back from the list itself, and a cut that leaves whole steps before it.
TEST_F(clMoveListTest, WholeStepsSurviveCutsOfTheTail)
{
    const auto at = [](double x) {
        clMoveStep step;
        clMove place = Position(x, 1, 0);
        step.SetFrom(&place);
        return step;
    };
    for (double x : { 1.5, 2.5, 3.5, 4.5 }) {
        const clMoveStep step = at(x);
        list.Push(&step);
    }
    // With the cursor at 2, the next push replaces the tail and leaves 1.5, 2.5 and 9.5. Pushing
    // step 0 again then adds a second 1.5 at the end.
    list.Seek(2);
    const clMoveStep moved = at(9.5);
    list.Push(&moved); // cuts 3.5 and 4.5
    // The argument comes from the list that is being changed, so the push must have taken what it
    // needs before any of its own work disturbs the lent step.
    list.Push(list.StepAt(0)); // a lent step, pushed at the end
    list.Seek(1);
    list.PushPair(1, 2); // cuts all but the first
    const clMoveStep last = at(7.5);
    list.Push(&last);
    ASSERT_EQ(list.count, 3u);
    EXPECT_EQ(*list.StepAt(0), at(1.5));
    EXPECT_EQ(*list.StepAt(1), PairStep(1, 2));
    // Index 2 held 9.5 before the second cut. Reading 7.5 there shows that the removed whole step
    // is not handed back in its place.
    EXPECT_EQ(*list.StepAt(2), at(7.5));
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
        // The file must be closed before it is opened again for reading, so that everything
        // written is there.
        out.Close();
        file.Open(path.c_str());
        // Reports only how the writer fared. The file is opened even after a failed write, so a
        // test can measure what was left behind.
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
    // The kind and its number are set by hand here, without a setter, and must still survive being
    // stored.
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
        // The form is checked apart from equality, so a from-only step cannot come back as another
        // form unnoticed.
        EXPECT_EQ(read.IsFromOnly(), expected.IsFromOnly());
    }
    // All four steps have been read, so this read starts at the end of the file. It must fail and
    // not pass for a marker.
    clMoveStep past;
    EXPECT_FALSE(past.Read(&file));
}

TEST_F(StoredFormTest, AnEmptyPlaceFailsAfterItsKind)
{
    clMove empty;
    EXPECT_FALSE(WriteThenOpen([&](clFile& out) { return empty.Write(&out); }));
    // The four bytes are the kind, written before the place is found to be empty. A failed write
    // can therefore leave part of a record in the file.
    EXPECT_EQ(file.GetSize(), 4u);
}

TEST_F(StoredFormTest, DamagedStepsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<u32> words;
    };
    // The first word is the form's tag: 1 for a pair, 2 for a compound, 4 for a from-only step. {
    // 1, 2, 576 } is complete but names a tile one past 575. { 2, 5, 8, 0 } has a valid tile 5
    // followed by the unknown place kind 8.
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
        // The same file member is opened again for the next case, so it is closed first.
        file.Close();
    }
}

} // namespace
