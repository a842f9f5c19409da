// The Pyramid rules without a window: the shapes, the pair rules both ways, support, the open
// places, closed tiles, the take-back of a placement, the drop correction, the hint, and the
// Pyramid games of the solitaire table end to end (hint playouts that replay, crafted steps
// refused, the won position); their golden deals are pinned with every game's.
#include "SolitaireTestSupport.h"

#include "SolitaireReplaySupport.h"
#include "framework/clSavedGame.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/pyramid/clPyramidRules.h"
#include "support/TestEnvironment.h"

#include <string>

using namespace solitairetest;

namespace {

using Rules = clPyramidRules;

clMove Hand(u32 place)
{
    return Rules::HandPlace(place);
}

clMove At(u32 column, u32 row, u32 level)
{
    return Rules::PyramidPlace(column, row, level);
}

// An empty pyramid over a dealt hand and stock; a test lays tiles of the faces it names, taken
// from the stock's top so that every tile stays in one place.
class PyramidBoard {
public:
    explicit PyramidBoard(const clPyramidVariant& variant = kPyramidVariant)
        : rules(variant)
    {
        rules.faces.assign(144, Suit(5, 3));
        rules.DealTiles();
    }

    // Hand place 0 is kept for the tile a test offers.
    u16 Put(u32 column, u32 row, u32 level, u32 face)
    {
        u16 tile = kNoTile;
        if (rules.stockCount > 0) {
            tile = rules.stock[--rules.stockCount];
            rules.stock[rules.stockCount] = kNoTile;
        } else {
            for (u32 place = Rules::kHand; place-- > 1 && tile == kNoTile;)
                std::swap(tile, rules.hand[place]);
        }
        EXPECT_NE(tile, kNoTile) << "out of tiles";
        if (tile == kNoTile)
            return tile;
        rules.faces[tile] = face;
        rules.pyramid[column][row][level] = tile;
        rules.RebuildOpenPlaces();
        return tile;
    }

    // The tile goes back on the stock.
    void Take(u32 column, u32 row, u32 level)
    {
        rules.stock[rules.stockCount++] = rules.pyramid[column][row][level];
        rules.pyramid[column][row][level] = kNoTile;
        rules.RebuildOpenPlaces();
    }

    // A filled square of the level, all of one face (the shape's places only).
    void Fill(u32 level, u32 face)
    {
        for (u32 c = 0; c < Rules::kGrid; ++c) {
            for (u32 r = 0; r < Rules::kGrid; ++r) {
                if (rules.IsShapePlace(c, r, level) && rules.pyramid[c][r][level] == kNoTile)
                    Put(c, r, level, face);
            }
        }
    }

    // Hand place 0 takes the face; the step that places it.
    clMoveStep Offer(u32 face, const clMove& to)
    {
        rules.faces[rules.hand[0]] = face;
        return Step(rules.hand[0], Hand(0), to);
    }

    bool Takes(u32 face, u32 column, u32 row, u32 level)
    {
        return rules.IsLegal(Offer(face, At(column, row, level)));
    }

    Rules rules;
};

TEST(PyramidRules, ShapesHaveTheirPlacesPerLevel)
{
    struct Case {
        const clPyramidVariant* variant;
        u32 perLevel[5];
    };
    for (const Case& c : { Case { &kPyramidVariant, { 77, 45, 21, 1, 0 } },
             Case { &kPyramidCompleteVariant, { 77, 45, 21, 1, 0 } },
             Case { &kContinuousPyramidVariant, { 77, 45, 21, 1, 0 } },
             Case { &kEasyPyramidVariant, { 81, 49, 25, 9, 1 } } }) {
        Rules rules(*c.variant);
        for (u32 level = 0; level < 5; ++level) {
            u32 places = 0;
            for (u32 column = 0; column < 9; ++column) {
                for (u32 row = 0; row < 9; ++row)
                    places += rules.IsShapePlace(column, row, level);
            }
            EXPECT_EQ(places, c.perLevel[level]) << c.variant->info.key << " level " << level;
        }
    }
    Rules head(kPyramidVariant);
    EXPECT_FALSE(head.IsShapePlace(0, 0, 0));
    EXPECT_FALSE(head.IsShapePlace(1, 7, 1));
    EXPECT_TRUE(head.IsShapePlace(0, 1, 0));
    EXPECT_FALSE(head.IsShapePlace(9, 4, 0)) << "off the grid";
}

TEST(PyramidRules, DealLeavesOnlyTheCentreOpenToAnyTile)
{
    Rules rules(kPyramidVariant);
    DealNumber(rules, 1000);
    EXPECT_EQ(rules.StockCount(), 135u);
    EXPECT_EQ(rules.StockAt(134), 143);
    for (u32 place = 0; place < 9; ++place)
        EXPECT_EQ(rules.HandAt(place), place);
    for (u32 column = 0; column < 9; ++column) {
        for (u32 row = 0; row < 9; ++row)
            EXPECT_EQ(rules.IsOpen(column, row), column == 4 && row == 4) << column << "," << row;
    }
    std::vector<clMoveStep> moves;
    rules.ListMoves(moves);
    EXPECT_EQ(moves.size(), 9u) << "each hand tile, only at the centre";
    for (const clMoveStep& step : moves)
        EXPECT_EQ(step.to, At(4, 4, 0));

    // A wind and a season start the pyramid as well as any tile.
    for (u32 face : { Wind(2), Season(3) }) {
        PyramidBoard board;
        EXPECT_TRUE(board.Takes(face, 4, 4, 0));
        EXPECT_FALSE(board.Takes(face, 4, 3, 0));
    }
}

// (placed, neighbour standing): the head's rule one way, Continuous Pyramid's both ways.
TEST(PyramidRules, PairRulesOneWayAndBothWays)
{
    struct Case {
        u32 placed;
        u32 standing;
        bool oneWay;
        bool bothWays;
    };
    const Case cases[] = {
        { Suit(3, 2), Suit(4, 1), true, true },
        { Suit(5, 3), Suit(4, 1), true, true },
        { Suit(3, 1), Suit(4, 1), false, false }, // same suit
        { Suit(6, 2), Suit(4, 1), false, false },
        { Suit(4, 2), Suit(4, 1), false, false },
        { Dragon(1), Wind(1), true, true },
        { Dragon(2), Season(1), true, true },
        { Wind(3), Dragon(3), true, true },
        { Wind(1), Suit(1, 2), true, true },
        { Suit(1, 2), Wind(1), false, true },
        { Season(2), Suit(9, 3), true, true },
        { Suit(9, 3), Season(2), false, true },
        { Wind(1), Season(1), false, true },
        { Season(4), Wind(2), false, true },
        { Wind(1), Wind(2), false, false },
        { Season(1), Season(2), false, false },
        { Wind(1), Suit(2, 1), false, false },
        { Season(1), Suit(8, 1), false, false },
        { Suit(5, 1), Season(1), false, false },
    };
    for (const Case& c : cases) {
        for (const clPyramidVariant* variant : { &kPyramidVariant, &kContinuousPyramidVariant }) {
            PyramidBoard board(*variant);
            board.Put(4, 4, 0, c.standing);
            const bool expected = variant == &kPyramidVariant ? c.oneWay : c.bothWays;
            EXPECT_EQ(board.Takes(c.placed, 4, 3, 0), expected)
                << variant->info.key << ": " << FaceCode(c.placed) << " beside " << FaceCode(c.standing);
        }
    }
}

TEST(PyramidRules, UpperLevelNeedsTheCrossOfFiveAndPairsBelowOrBeside)
{
    const u32 cross[5][2] = { { 4, 4 }, { 3, 4 }, { 5, 4 }, { 4, 3 }, { 4, 5 } };
    for (u32 missing = 0; missing < 5; ++missing) {
        PyramidBoard board;
        for (u32 k = 0; k < 5; ++k) {
            if (k != missing)
                board.Put(cross[k][0], cross[k][1], 0, Dragon(1));
        }
        EXPECT_FALSE(board.Takes(Dragon(2), 4, 4, 1)) << "missing " << missing;
    }
    PyramidBoard board;
    board.Put(4, 4, 0, Suit(4, 1));
    for (u32 k = 1; k < 5; ++k)
        board.Put(cross[k][0], cross[k][1], 0, Suit(7, 3));
    EXPECT_TRUE(board.Takes(Suit(5, 2), 4, 4, 1)) << "pairs with the tile below";
    EXPECT_FALSE(board.Takes(Suit(8, 2), 4, 4, 1));
    EXPECT_FALSE(board.Takes(Dragon(1), 3, 4, 1)) << "no cross below (3,4)";

    // Beside a level-1 tile: taken while it is uncovered, refused once a tile stands on it.
    board.Fill(0, Suit(7, 3));
    board.Put(4, 4, 1, Suit(2, 1));
    EXPECT_TRUE(board.Takes(Suit(3, 2), 4, 3, 1));
    board.Fill(1, Dragon(3));
    board.Take(4, 3, 1);
    EXPECT_TRUE(board.Takes(Suit(8, 3), 4, 3, 1)) << "the dragon beside pairs";
    board.Put(5, 3, 2, Dragon(1));
    board.Take(4, 2, 1);
    board.Take(3, 3, 1);
    board.Take(4, 4, 1);
    EXPECT_FALSE(board.Takes(Suit(8, 3), 4, 3, 1)) << "the only dragon beside is covered";
}

TEST(PyramidRules, PyramidCompleteOpensALevelOnlyOnceTheLevelsBelowAreFull)
{
    PyramidBoard board(kPyramidCompleteVariant);
    board.Fill(0, Dragon(1));
    board.Take(0, 1, 0);
    EXPECT_EQ(board.rules.PyramidCount(), 76u);
    EXPECT_FALSE(board.Takes(Dragon(2), 4, 4, 1));
    board.Put(0, 1, 0, Dragon(1));
    EXPECT_TRUE(board.Takes(Dragon(2), 4, 4, 1)) << "77 bottom tiles";
    board.Fill(1, Dragon(1));
    board.Take(1, 2, 1);
    EXPECT_FALSE(board.Takes(Dragon(2), 4, 4, 2)) << "121 tiles";
    board.Put(1, 2, 1, Dragon(1));
    EXPECT_TRUE(board.Takes(Dragon(2), 4, 4, 2)) << "122 tiles";
    board.Fill(2, Dragon(1));
    board.Take(2, 3, 2);
    EXPECT_FALSE(board.Takes(Dragon(2), 4, 4, 3)) << "the apex before the last tile";
    EXPECT_TRUE(board.Takes(Dragon(2), 2, 3, 2));
    board.Put(2, 3, 2, Dragon(1));
    EXPECT_TRUE(board.Takes(Dragon(2), 4, 4, 3)) << "the apex as the 144th tile";

    // The head game takes a level-1 tile over any cross of five.
    PyramidBoard head;
    for (const auto& [c, r] : { std::pair { 4u, 4u }, { 3u, 4u }, { 5u, 4u }, { 4u, 3u }, { 4u, 5u } })
        head.Put(c, r, 0, Dragon(1));
    EXPECT_TRUE(head.Takes(Dragon(2), 4, 4, 1));
}

// Open places, closed tiles and their take-back along a short game of dragons.
TEST(PyramidRules, PlacementsOpenAndCloseAndTheirTakeBackRestores)
{
    PyramidBoard board;
    Rules& rules = board.rules;
    for (u16 tile = 0; tile < 144; ++tile)
        rules.faces[tile] = Dragon(tile % 3 + 1);
    const std::string dealt = DumpPosition(rules);
    clMoveList moves;
    const auto play = [&](u32 place, u32 c, u32 r, u32 l) {
        PlayChecked(rules, Step(rules.HandAt(place), Hand(place), At(c, r, l)), moves);
    };
    play(0, 4, 4, 0);
    EXPECT_EQ(rules.StockCount(), 134u);
    EXPECT_EQ(rules.HandAt(0), 143) << "the stock's top refills the place";
    const auto openPlaces = [&] {
        std::vector<std::pair<u32, u32>> open;
        for (u32 c = 0; c < 9; ++c) {
            for (u32 r = 0; r < 9; ++r) {
                if (rules.IsOpen(c, r))
                    open.emplace_back(c, r);
            }
        }
        return open;
    };
    using Open = std::vector<std::pair<u32, u32>>;
    EXPECT_EQ(openPlaces(), (Open { { 3, 4 }, { 4, 3 }, { 4, 5 }, { 5, 4 } }));
    play(1, 3, 4, 0);
    play(2, 5, 4, 0);
    play(3, 4, 3, 0);
    EXPECT_FALSE(rules.IsClosed(4, 4, 0));
    play(4, 4, 5, 0);
    EXPECT_FALSE(rules.IsClosed(4, 4, 0)) << "the place above the centre is still empty";
    play(5, 4, 4, 1);
    EXPECT_TRUE(rules.IsClosed(4, 4, 0));
    EXPECT_FALSE(rules.IsClosed(4, 4, 1));
    const std::string dump = DumpPosition(rules);
    const size_t row4 = dump.find("level 0 row 4:");
    EXPECT_EQ(dump.substr(row4, dump.find('\n', row4) - row4).find(" -D"), 23u) << "the fifth entry";

    // Each take-back restores the position before its step, the closed tile's face included.
    const auto undo = [&] { rules.UndoMove(*moves.Undo()); };
    undo();
    EXPECT_FALSE(rules.IsClosed(4, 4, 0));
    undo();
    undo();
    EXPECT_EQ(openPlaces(),
        (Open { { 2, 4 }, { 3, 3 }, { 3, 5 }, { 4, 3 }, { 4, 5 }, { 5, 3 }, { 5, 5 }, { 6, 4 } }))
        << "next to the three bottom tiles left";
    undo();
    undo();
    EXPECT_EQ(openPlaces(), (Open { { 3, 4 }, { 4, 3 }, { 4, 5 }, { 5, 4 } }));
    undo();
    EXPECT_EQ(openPlaces(), (Open { { 4, 4 } })) << "the first tile undone reopens the centre alone";
    EXPECT_EQ(DumpPosition(rules), dealt);
}

TEST(PyramidRules, DropOnePlaceOffIsCorrectedWithinTheGrid)
{
    struct Case {
        u32 standingColumn, standingRow;
        u32 aimColumn, aimRow;
        bool corrected;
        u32 column, row, level;
    };
    const Case cases[] = {
        { 4, 4, 4, 2, true, 4, 3, 0 }, // (4, 2) is not open; (4, 3) is the first open of the 3 x 3
        { 4, 4, 5, 5, true, 4, 5, 0 }, // (4, 4) holds a tile and its level 1 has no support
        { 0, 1, 0, 0, true, 1, 1, 0 }, // a corner: only the places inside the grid are tried
        { 4, 4, 7, 7, false, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        PyramidBoard board;
        board.Put(c.standingColumn, c.standingRow, 0, Suit(4, 1));
        clMoveStep step = board.Offer(Suit(3, 2), At(c.aimColumn, c.aimRow, 0));
        ASSERT_FALSE(board.rules.IsLegal(step));
        EXPECT_EQ(board.rules.RetryDrop(&step), c.corrected) << c.aimColumn << "," << c.aimRow;
        if (c.corrected) {
            EXPECT_EQ(step.to, At(c.column, c.row, c.level)) << c.aimColumn << "," << c.aimRow;
        }
    }
}

TEST(PyramidRules, HintOffersADragonOnlyWhenNoOtherTileFits)
{
    PyramidBoard board;
    Rules& rules = board.rules;
    board.Put(4, 4, 0, Suit(4, 1));
    for (u32 place = 0; place < 9; ++place)
        rules.faces[rules.hand[place]] = Suit(9, 2);
    rules.faces[rules.hand[1]] = Dragon(2);
    clMoveStep step;
    ASSERT_TRUE(rules.FindHint(&step));
    EXPECT_EQ(step.from, Hand(1)) << "only the dragon fits";
    rules.faces[rules.hand[6]] = Suit(5, 3);
    ASSERT_TRUE(rules.FindHint(&step));
    EXPECT_EQ(step.from, Hand(6));
    EXPECT_EQ(step.to, At(3, 4, 0)) << "columns outer, rows inner";
    rules.faces[rules.hand[1]] = Suit(9, 2);
    rules.faces[rules.hand[6]] = Suit(9, 2);
    EXPECT_FALSE(rules.FindHint(&step));
}

// Steps a file may hold that no play makes.
TEST(PyramidRules, IsLegalChecksEveryFieldBeforeReading)
{
    Rules rules(kPyramidVariant);
    DealNumber(rules, 1);
    clMove stock;
    stock.SetStock(134);
    clMoveStep pair;
    pair.SetPair(0, 1);
    clMoveStep fromOnly;
    const clMove hand0 = Hand(0);
    fromOnly.SetFrom(&hand0);
    const clMoveStep bad[] = {
        Step(0, Hand(9), At(4, 4, 0)),
        Step(0, Hand(0xFFFFFFFF), At(4, 4, 0)),
        Step(1, Hand(0), At(4, 4, 0)), // the tile is not the hand place's
        Step(0, Hand(0), At(9, 4, 0)),
        Step(0, Hand(0), At(4, 9, 0)),
        Step(0, Hand(0), At(4, 4, 5)),
        Step(0, Hand(0), At(0xFFFFFFFF, 4, 0)),
        Step(0, Hand(0), At(0, 0, 0)), // not in the shape
        Step(0, Hand(0), At(4, 3, 0)), // not open
        Step(0, Hand(0), Hand(1)),
        Step(143, stock, At(4, 4, 0)),
        pair,
        fromOnly,
    };
    for (const clMoveStep& step : bad)
        EXPECT_FALSE(rules.IsLegal(step)) << step.from.kind << ' ' << step.from.a << " -> " << step.to.b
                                          << ',' << step.to.c << ',' << step.to.d;
    EXPECT_TRUE(rules.IsLegal(Step(0, Hand(0), At(4, 4, 0))));
    // Apply and take-back of a step from an empty hand place change nothing.
    const std::string before = DumpPosition(rules);
    rules.hand[2] = kNoTile;
    rules.ApplyMove(Step(2, Hand(2), At(4, 4, 0)));
    rules.UndoMove(Step(2, Hand(2), At(4, 4, 0)));
    rules.hand[2] = 2;
    EXPECT_EQ(DumpPosition(rules), before);
}

class PyramidGame : public testing::TestWithParam<const char*> { };

// Each hint step passes IsLegal and its take-back; the history replays and rebuilds to the same
// dump, and the stock counts down by one a step until it is empty.
TEST_P(PyramidGame, HintPlayoutsReplayToTheSameDump)
{
    for (u32 number : { 1u, 1000u, 2147483646u }) {
        auto rules = MakeRules(GetParam());
        ASSERT_TRUE(rules);
        clMoveList moves = PlayHints(*rules, number, 200);
        EXPECT_GT(moves.count, 20u) << number;
        const auto& pyramid = static_cast<const Rules&>(*rules);
        EXPECT_EQ(pyramid.StockCount(), moves.count >= 135 ? 0 : 135 - moves.count) << number;
        EXPECT_EQ(pyramid.Score(), moves.count);
        const std::string played = DumpPosition(*rules);

        auto verified = MakeRules(GetParam());
        const clVerifyResult result = VerifySteps(*verified, number, moves);
        ASSERT_TRUE(result.accepted) << number << " refused at step " << result.refusedStep;
        EXPECT_EQ(DumpPosition(*verified), played) << number;
        RebuildToCursor(*verified, number, moves);
        EXPECT_EQ(DumpPosition(*verified), played) << number;
    }
}

TEST_P(PyramidGame, CraftedStepsAreRefusedAtTheirNumber)
{
    auto rules = MakeRules(GetParam());
    const clMoveList played = PlayHints(*rules, 1, 30);
    ASSERT_EQ(played.count, 30u);
    const auto& pyramid = static_cast<const Rules&>(*rules);
    clMoveStep legal;
    ASSERT_TRUE(pyramid.FindHint(&legal));
    u32 place = 0;
    legal.from.GetFreeCell(&place);
    const u32 other = (place + 1) % 9;

    std::vector<clMoveStep> crafted = {
        Step(legal.index, legal.from, At(9, 0, 0)), // column 9
        Step(legal.index, legal.from, At(0, 9, 0)), // row 9
        Step(legal.index, legal.from, At(4, 4, 5)), // level 5
        Step(legal.index, Hand(9), legal.to), // hand place 9
        Step(pyramid.HandAt(other), legal.from, legal.to), // another hand place's tile
        Step(legal.index, legal.from, At(4, 4, 0)), // the occupied centre
    };
    for (const clMoveStep& bad : crafted) {
        clMoveList moves = played;
        moves.Push(&bad);
        moves.Push(&legal);
        auto verified = MakeRules(GetParam());
        const clVerifyResult result = VerifySteps(*verified, 1, moves);
        EXPECT_FALSE(result.accepted);
        EXPECT_EQ(result.refusedStep, played.count + 1) << bad.to.b << ',' << bad.to.c << ',' << bad.to.d;
        EXPECT_EQ(moves.count, played.count + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, PyramidGame, testing::ValuesIn(KeysOf<clPyramidRules>()));

// The won game (replayed with every game's in SolitaireGolden_test) leaves the stock spent and
// every place of the shape empty but those Easy Pyramid never fills.
TEST_P(PyramidGame, WonGameEmptiesTheShapeAndTheStock)
{
    clMoveList moves;
    u32 number = 0;
    auto rules = ReplayWonFixture(GetParam(), &moves, &number);
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->Score(), 144u);
    const auto& pyramid = static_cast<const Rules&>(*rules);
    u32 empty = 0;
    for (u32 c = 0; c < 9; ++c) {
        for (u32 r = 0; r < 9; ++r) {
            for (u32 l = 0; l < 5; ++l)
                empty += pyramid.IsShapePlace(c, r, l) && pyramid.PyramidAt(c, r, l) == kNoTile;
        }
    }
    EXPECT_EQ(empty, std::string(GetParam()) == "easypyramid" ? 21u : 0u);
    EXPECT_EQ(pyramid.StockCount(), 0u);
}

} // namespace
