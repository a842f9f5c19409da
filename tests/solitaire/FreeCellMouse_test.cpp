// The FreeCell play field under the mouse, with tiles 40 x 50 pixels at their board positions
// and 4 pixels of depth per level: hit tests, drop places and the tiles of a drag.
#include "SolitaireTestSupport.h"

#include "games/solitaire/freecell/clFreeCellMouse.h"

using namespace solitairetest;

namespace {

bool PlaceRect(const clMove& place, clRect* rect)
{
    double column = 0, row = 0, layer = 0;
    if (!clFreeCellRules::BoardPosition(place, &column, &row, &layer))
        return false;
    const i32 left = i32(column * 40 + layer * 4);
    const i32 top = i32(row * 50 - layer * 4 + 40);
    *rect = clRect(left, top, left + 40, top + 50);
    return true;
}

// A point inside the rectangle of a place, `dx`, `dy` from its top left corner.
clPoint At(const clMove& place, i32 dx = 20, i32 dy = 25)
{
    clRect rect;
    EXPECT_TRUE(PlaceRect(place, &rect));
    return clPoint(rect.left + dx, rect.top + dy);
}

class FreeCellMouseTest : public testing::Test {
protected:
    FreeCellBoard board;
    clFreeCellMouse mouse { board.rules, PlaceRect };
    clMove place;
};

TEST_F(FreeCellMouseTest, HitTestFindsTheHighestTileAndSkipsTheBorder)
{
    const u16 low = board.Column(3, 0, { Suit(7, 1), Suit(6, 2) });
    const u16 high = board.Put(Tableau(3, 0, 1), Suit(6, 3));
    const u16 celled = board.Put(FreeCell(2), Wind(1));
    const u16 founded = board.Put(Foundation(5, 0), Dragon(1));

    EXPECT_EQ(mouse.HitTest(At(Tableau(3, 0, 1)), &place), high);
    EXPECT_EQ(place, Tableau(3, 0, 1));
    EXPECT_EQ(mouse.HitTest(At(Tableau(3, 1, 0), 20, 45), &place), low + 1);
    EXPECT_EQ(mouse.HitTest(At(Tableau(3, 0, 0), 1, 20), &place), kNoTile) << "the 2-pixel border";
    EXPECT_EQ(mouse.HitTest(At(FreeCell(2)), &place), celled);
    EXPECT_EQ(place, FreeCell(2));
    EXPECT_EQ(mouse.HitTest(At(Foundation(5, 0)), &place), founded);
    EXPECT_EQ(mouse.HitTest(At(Tableau(8, 0, 0)), &place), kNoTile);
}

TEST_F(FreeCellMouseTest, DropsLandAfterTheTilesOfTheLevelAboveThePoint)
{
    board.Column(2, 0, { Suit(9, 1), Suit(8, 2), Suit(7, 1) });
    board.Put(Tableau(2, 0, 1), Suit(8, 3));
    struct Case {
        clPoint point;
        clMove expected;
    };
    const Case cases[] = {
        // On a tile the drop aims one level up, after that level's tiles above the point; a drop
        // refused there is retried in the column, which offers the end of its run first.
        { At(Tableau(2, 2, 0)), Tableau(2, 1, 1) },
        { At(Tableau(2, 1, 0)), Tableau(2, 1, 1) },
        { At(Tableau(2, 0, 1)), Tableau(2, 0, 2) }, // on top of the 8c: level 2
        { At(Tableau(2, 6, 0)), Tableau(2, 3, 0) }, // an empty place below the column
        { At(Tableau(9, 4, 0)), Tableau(9, 0, 0) }, // anywhere in an empty column
        { At(FreeCell(3)), FreeCell(3) },
        { At(Foundation(6, 0)), Foundation(6, 0) },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mouse.FindDropTarget(c.point, &place)) << c.point.h << "," << c.point.v;
        EXPECT_EQ(place, c.expected) << c.point.h << "," << c.point.v;
    }
    EXPECT_FALSE(mouse.FindDropTarget(clPoint(-50, -50), &place));
}

TEST_F(FreeCellMouseTest, AGroupThatHoldsALevelTakesDropsOnItsTopTiles)
{
    for (u32 member = 0; member < 4; ++member)
        board.Put(Foundation(member, 0), Dragon(1));
    board.Put(Foundation(1, 1), Suit(1, 2));
    ASSERT_TRUE(mouse.FindDropTarget(At(Foundation(2, 0)), &place));
    EXPECT_EQ(place, Foundation(2, 1));
    EXPECT_FALSE(mouse.FindDropTarget(At(Foundation(1, 1)), &place)) << "pile 1 is a level ahead";
}

TEST_F(FreeCellMouseTest, ADragCarriesTheRunAndPutsItBack)
{
    const u16 first = board.Column(4, 0, { Wind(1), Suit(9, 2), Suit(8, 1), Suit(7, 2) });
    const std::string before = DumpPosition(board.rules);
    EXPECT_EQ(mouse.DraggedTiles(Tableau(4, 1, 0)),
        (std::vector<u16> { u16(first + 1), u16(first + 2), u16(first + 3) }));
    const std::vector<u16> carried = LiftDraggedTiles(board.rules, Tableau(4, 1, 0));
    EXPECT_EQ(carried.size(), 3u);
    EXPECT_EQ(board.rules.RunLength(0, 4, 0), 1u);
    PutBackDraggedTiles(board.rules, Tableau(4, 1, 0), carried);
    EXPECT_EQ(DumpPosition(board.rules), before);

    const u16 celled = board.Put(FreeCell(1), Suit(2, 2));
    const std::vector<u16> single = LiftDraggedTiles(board.rules, FreeCell(1));
    EXPECT_EQ(single, std::vector<u16> { celled });
    EXPECT_EQ(board.rules.CellAt(1), kNoTile);
    PutBackDraggedTiles(board.rules, FreeCell(1), single);
    EXPECT_EQ(board.rules.CellAt(1), celled);
    EXPECT_TRUE(LiftDraggedTiles(board.rules, Tableau(10, 0, 0)).empty());
}

// A press and release on the same tile is a drop on that tile: refused, it is retried in the
// tile's column and its neighbours before the click move, so a neighbouring column wins over a
// foundation; a tile that fits nowhere slides back.
TEST_F(FreeCellMouseTest, ATileReleasedInPlaceGoesToANeighbourColumnFirst)
{
    board.Put(Tableau(5, 0, 0), Suit(2, 3));
    const u16 one = board.Put(Tableau(6, 0, 0), Suit(1, 1));
    for (u32 member = 0; member < 4; ++member)
        board.Put(Foundation(member, 0), Dragon(1));
    clRotation nextColumn;
    const clMouseHooks hooks = FreeCellMouseHooks(board.rules, nextColumn);

    const clPoint press = At(Tableau(6, 0, 0));
    ASSERT_EQ(mouse.HitTest(press, &place), one);
    const clMove from = place;
    clMove aimed;
    ASSERT_TRUE(mouse.FindDropTarget(press, &aimed));
    clMoveStep step;
    ASSERT_EQ(ResolveDrop(hooks, one, from, &aimed, &step), clDropResult::kMove);
    EXPECT_EQ(step.to, Tableau(5, 1, 0));

    // With no neighbour to take it, the click move sends it to the foundation.
    board.rules.tableau[0][5][0] = kNoTile;
    ASSERT_EQ(ResolveDrop(hooks, one, from, &aimed, &step), clDropResult::kClick);
    ASSERT_EQ(ResolveClick(hooks, true, one, from, &step), clClickResult::kMove);
    EXPECT_EQ(step.to, Foundation(0, 1));

    const u16 stuck = board.Put(Tableau(9, 0, 0), Suit(4, 2));
    board.FillCells(4);
    EXPECT_EQ(ResolveClick(hooks, true, stuck, Tableau(9, 0, 0), &step), clClickResult::kSlideBack);
    EXPECT_EQ(ResolveClick(hooks, true, 0, Foundation(0, 0), &step), clClickResult::kWarning);
}

} // namespace
