// Where the mouse is on the Pyramid field, over rectangles of 10 x 10 pixels a column and a row
// apart, each level drawn 2 pixels up and to the left of the one below: upper tiles are hit
// first, a press inside 2 pixels of an edge misses, and a drop aims at the first empty level of
// the column it lands on.
#include "SolitaireTestSupport.h"

#include "games/solitaire/pyramid/clPyramidMouse.h"

using namespace solitairetest;

namespace {

clPyramidMouse MouseOver(const clPyramidRules& rules)
{
    return clPyramidMouse(rules, [&rules](const clMove& place, clRect* rect) {
        double column = 0, row = 0, layer = 0;
        if (!rules.BoardPosition(place, &column, &row, &layer))
            return false;
        const int x = int(column * 10 - layer * 2), y = int(row * 10 - layer * 2) + 100;
        *rect = clRect(x, y, x + 10, y + 10);
        return true;
    });
}

// The centre of the rectangle at the place.
clPoint At(const clMove& place, int dx = 0, int dy = 0)
{
    clPyramidRules rules(kPyramidVariant);
    double column = 0, row = 0, layer = 0;
    EXPECT_TRUE(rules.BoardPosition(place, &column, &row, &layer));
    return clPoint(int(column * 10 - layer * 2) + 5 + dx, int(row * 10 - layer * 2) + 105 + dy);
}

TEST(PyramidMouse, HitsTheUpperTileFirstAndMissesTheEdges)
{
    clPyramidRules rules(kPyramidVariant);
    DealNumber(rules, 1);
    for (const auto& [c, r] : { std::pair { 4u, 4u }, { 3u, 4u }, { 5u, 4u }, { 4u, 3u }, { 4u, 5u } })
        rules.pyramid[c][r][0] = rules.stock[--rules.stockCount];
    rules.pyramid[4][4][1] = rules.stock[--rules.stockCount];
    const clPyramidMouse mouse = MouseOver(rules);

    clMove place;
    // The lower-right corner of the level-1 tile also lies on the centre tile below it.
    EXPECT_EQ(mouse.HitTest(At(clPyramidRules::PyramidPlace(4, 4, 1), 2, 2), &place), rules.pyramid[4][4][1]);
    EXPECT_EQ(place, clPyramidRules::PyramidPlace(4, 4, 1));
    EXPECT_EQ(mouse.HitTest(At(clPyramidRules::PyramidPlace(4, 4, 0), 2, 2), &place), rules.pyramid[4][4][0]);
    EXPECT_EQ(place, clPyramidRules::PyramidPlace(4, 4, 0)) << "beyond the upper tile's shrunk edge";
    EXPECT_EQ(mouse.HitTest(At(clPyramidRules::PyramidPlace(2, 4, 0)), &place), kNoTile) << "an empty place";
    EXPECT_EQ(mouse.HitTest(At(clPyramidRules::HandPlace(3), 2, 0), &place), 3);
    EXPECT_EQ(place, clPyramidRules::HandPlace(3));
    EXPECT_EQ(mouse.HitTest(At(clPyramidRules::HandPlace(3), 3, 0), &place), kNoTile) << "inside 2 pixels";
    clMove top;
    top.SetStock(rules.StockCount() - 1);
    EXPECT_EQ(mouse.HitTest(At(top), &place), rules.StockAt(rules.StockCount() - 1));
    EXPECT_EQ(place, top);
}

TEST(PyramidMouse, DropsAimAtTheFirstEmptyLevelOfTheColumnHit)
{
    clPyramidRules rules(kEasyPyramidVariant);
    DealNumber(rules, 1);
    for (u32 l = 0; l < 5; ++l)
        rules.pyramid[4][4][l] = rules.stock[--rules.stockCount];
    rules.pyramid[3][4][0] = rules.stock[--rules.stockCount];
    const clPyramidMouse mouse = MouseOver(rules);

    struct Case {
        clPoint point;
        bool aimed;
        clMove target;
    };
    const Case cases[] = {
        { At(clPyramidRules::PyramidPlace(3, 4, 0), 4, 4), true, clPyramidRules::PyramidPlace(3, 4, 1) },
        { At(clPyramidRules::PyramidPlace(3, 4, 1)), true, clPyramidRules::PyramidPlace(3, 4, 1) },
        { At(clPyramidRules::PyramidPlace(2, 2, 0)), true, clPyramidRules::PyramidPlace(2, 2, 0) },
        // The full column at the centre is passed over; the point lies on nothing else.
        { At(clPyramidRules::PyramidPlace(4, 4, 2)), false, {} },
        { At(clPyramidRules::HandPlace(6), 4, 4), true, clPyramidRules::HandPlace(6) },
        { clPoint(5, 5), false, {} },
    };
    for (const Case& c : cases) {
        clMove place;
        EXPECT_EQ(mouse.FindDropTarget(c.point, &place), c.aimed) << c.point.h << "," << c.point.v;
        if (c.aimed) {
            EXPECT_EQ(place, c.target) << c.point.h << "," << c.point.v;
        }
    }
}

} // namespace
