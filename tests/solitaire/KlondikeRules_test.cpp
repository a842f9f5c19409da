// The Klondike family's rules over crafted positions: columns and foundations of every variant,
// legality, the stock and waste with their redeals, undo, the click move's rotation and the hints.
#include "KlondikeTestSupport.h"

#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clSolitaireSession.h"

using namespace solitairetest;

namespace {

// Checks clKlondikeRules in two ways: on positions laid out by hand and on numbered deals played
// through. The hand-made ones put tiles straight into a KlondikeBoard, which numbers column, stock
// and waste tiles from 0 in the order they are laid, so the order of the set-up calls fixes the
// tile numbers in the expected steps. The KlondikeGame fixtures play through a clSolitaireSession
// instead, because undoing whole passes needs its record of moves. Tables of cases hold one
// expected answer per position, and each case gets a fresh board so that none sees another's
// tiles.
constexpr u32 kNone = 0xFFFF;

// One tile offered to one column: face is laid alone in column 7 and offered to column 3, which
// holds below or nothing.
struct ColumnCase {
    const clKlondikeVariant* variant;
    u32 below; // kNone: an empty column
    u32 face;
    bool accepted;
};

// Every case is asked twice, of CanPlaceOnTableau and of IsLegal with a full step, and both must
// give the same answer.
TEST(KlondikeColumns, EachVariantBuildsDownFromItsHead)
{
    const clKlondikeVariant* head = &kKlondikeVariant;
    const clKlondikeVariant* longer = &kLongKlondikeVariant;
    const clKlondikeVariant* free = &kFreeKlondikeVariant;
    // Read together, the rows give the order of a column. The head starts with a wind, then a 9,
    // then falls by one with a change of suit: a 9 of suit 1 takes the 8 of suit 2 but neither the
    // 8 of suit 1 nor the 7 of suit 2. The long game puts a flower above the wind, and the free
    // game opens an empty column to winds and numbers but not to dragons.
    const ColumnCase cases[] = {
        { head, kNone, Wind(1), true },
        { head, kNone, Suit(9, 1), false },
        { head, kNone, Dragon(1), false },
        { head, Wind(2), Suit(9, 2), true },
        { head, Wind(2), Suit(8, 2), false },
        { head, Suit(9, 1), Suit(8, 2), true },
        { head, Suit(9, 1), Suit(8, 1), false },
        { head, Suit(9, 1), Suit(7, 2), false },
        { head, Suit(1, 1), Dragon(1), false },
        { head, Suit(2, 1), Suit(1, 3), true },
        { head, Dragon(1), Suit(9, 1), false },
        { longer, kNone, Wind(1), false },
        { longer, kNone, Flower(2), true },
        { longer, Flower(2), Wind(3), true },
        { longer, Flower(2), Suit(9, 1), false },
        { longer, Wind(3), Suit(9, 1), true },
        { free, kNone, Suit(5, 1), true },
        { free, kNone, Wind(4), true },
        { free, kNone, Dragon(2), false },
        { free, Suit(5, 1), Suit(4, 2), true },
        { free, Suit(5, 1), Suit(4, 1), false },
    };
    for (const ColumnCase& c : cases) {
        KlondikeBoard board(*c.variant);
        if (c.below != kNone)
            board.Column(3, {}, { c.below });
        const u16 tile = board.Column(7, {}, { c.face });
        // The entry must be the column's next free one: 0 when column 3 is empty, 1 when it holds
        // the single tile below.
        const u32 entry = c.below == kNone ? 0 : 1;
        EXPECT_EQ(board.rules.CanPlaceOnTableau(tile, 3, entry), c.accepted)
            << c.variant->info.key << " " << FaceCode(c.below) << " takes " << FaceCode(c.face);
        EXPECT_EQ(board.rules.IsLegal(Step(tile, Column(7, 0), Column(3, entry))), c.accepted);
    }
}

// A run travels with its lowest tile, to a column only; a tile may not land on its own column.
TEST(KlondikeColumns, RunsTravelToColumnsAndOnlyTopsReachTheFoundations)
{
    KlondikeBoard board;
    // Column returns the first face-up tile. The face-down 3 is tile 0, so nine is 1 and the 8
    // lying on it is nine + 1.
    const u16 nine = board.Column(0, { Suit(3, 3) }, { Suit(9, 1), Suit(8, 2) });
    board.Column(1, {}, { Wind(1) });
    board.Group(0, 1, 10);
    EXPECT_TRUE(board.rules.IsLegal(Step(nine, Column(0, 1), Column(1, 1))));
    // Column 1 holds one tile, so entry 1 is its next free place and entry 2 would leave a gap.
    EXPECT_FALSE(board.rules.IsLegal(Step(nine, Column(0, 1), Column(1, 2))));
    // Entry 3 is the next free place of column 0, so the entry is not at fault; the step is
    // refused for ending on the column it starts from.
    EXPECT_FALSE(board.rules.IsLegal(Step(nine + 1, Column(0, 2), Column(0, 3))));
    EXPECT_FALSE(board.rules.IsLegal(Step(nine, Column(0, 1), Foundation(0, 10))));
    EXPECT_FALSE(board.rules.IsLegal(Step(0, Column(0, 0), Column(1, 1)))) << "face down";

    // The step names only the 9, yet the 8 above it comes along: column 1 grows from one tile to
    // three and the 8 lands on entry 2.
    board.rules.ApplyMove(Step(nine, Column(0, 1), Column(1, 1)));
    EXPECT_EQ(board.rules.ColumnCount(1), 3u);
    EXPECT_EQ(board.rules.ColumnAt(1, 2), nine + 1);
    EXPECT_FALSE(board.rules.IsFaceDown(0)) << "the uncovered tile turns face up";
}

// A tile offered to one foundation place. Four piles make a group, so pile 5 is slot 1 of group 1
// and pile 8 is slot 0 of group 2. Level 0 takes the dragon, levels 1 to 9 the numbers, level 10 a
// wind and, in the long game, level 11 a flower.
struct FoundationCase {
    const char* what;
    const clKlondikeVariant* variant;
    u32 pile;
    u32 level;
    u32 face;
    bool accepted;
};

// Group 0 holds dragon 1 and the 1 of suit 1 on piles 0 to 2, and its 2 on pile 0 in the loose
// game; group 1 holds dragon 2 and the 1 to 9 and the winds of suit 2.
TEST(KlondikeFoundations, GroupsRiseByLevelExceptInTheLooseGame)
{
    const clKlondikeVariant* head = &kKlondikeVariant;
    const clKlondikeVariant* loose = &kLooseKlondikeVariant;
    const clKlondikeVariant* longer = &kLongKlondikeVariant;
    // Pile 3 is empty, which holds back the rest of group 0 in the head: pile 0 has its 1 but may
    // not take the 2. In the loose game a pile looks only at itself, so pile 1 takes the 2 on its
    // own 1. At level 10 the slot decides which wind fits: slot 1 takes wind 1 and refuses wind 3.
    const FoundationCase cases[] = {
        { "the group's dragon", head, 3, 0, Dragon(1), true },
        { "another dragon in the group", head, 3, 0, Dragon(3), false },
        { "another group's dragon", head, 8, 0, Dragon(2), false },
        { "a dragon above level 0", head, 3, 1, Dragon(1), false },
        { "a 1 over an empty place", head, 3, 1, Suit(1, 1), false },
        { "a 1 of the group's suit", head, 0, 1, Suit(1, 1), false },
        { "a 2 while the group lacks a 1", head, 0, 2, Suit(2, 1), false },
        { "loose: a 2 on its 1", loose, 1, 2, Suit(2, 1), true },
        { "loose: a 3 on its 2", loose, 0, 3, Suit(3, 1), true },
        { "loose: a 3 of another suit", loose, 0, 3, Suit(3, 3), false },
        { "loose: another group's suit", loose, 8, 1, Suit(1, 2), false },
        { "group 1: slot 1's wind", head, 5, 10, Wind(1), true },
        { "group 1: slot 2's wind on slot 1", head, 5, 10, Wind(3), false },
        { "group 1: a 2 above the winds", head, 5, 11, Suit(2, 2), false },
        { "long: flower 2 on slot 1", longer, 5, 11, Flower(2), true },
        { "long: flower 1 on slot 1", longer, 5, 11, Flower(1), false },
        { "long: flower 2 at level 10", longer, 5, 10, Flower(2), false },
    };
    for (const FoundationCase& c : cases) {
        KlondikeBoard board(*c.variant);
        for (u32 pile = 0; pile < 4; ++pile)
            board.Foundation(pile, 0, Dragon(1));
        for (u32 pile = 0; pile < 3; ++pile)
            board.Foundation(pile, 1, Suit(1, 1));
        // Only in the loose game can pile 0 stand at level 2 while pile 3 is empty; this 2 is what
        // the 3 in the cases is laid on.
        if (c.variant->pilesByThemselves)
            board.Foundation(0, 2, Suit(2, 1));
        // Takes the fourth dragon off again, which opens pile 3 at level 0 for the dragon cases
        // and leaves the group uneven.
        board.rules.foundations.Take(3, 0);
        // The last argument is the first level left empty. With 10 the group ends at its 9s and
        // the wind cases apply; with 11 the winds are in and level 11 is next for the flower.
        board.Group(1, 2, c.variant->flowers ? 11 : 10);
        const u16 tile = board.Column(4, {}, { c.face });
        EXPECT_EQ(board.rules.CanPlaceOnFoundation(tile, c.pile, c.level), c.accepted) << c.what;
    }
}

// The winds go by slot once all four piles hold their 9; Long's flower waits for all four winds.
TEST(KlondikeFoundations, WindsAndFlowersTakeTheirSlotsOnceTheGroupIsLevel)
{
    KlondikeBoard board(kLongKlondikeVariant);
    // Fills levels 0 to 9 of all four piles, so level 10 is open everywhere and only the slot
    // decides: wind 1 is refused on pile 0 and taken on pile 1.
    board.Group(0, 1, 10);
    const u16 east = board.Column(0, {}, { Wind(1) });
    EXPECT_FALSE(board.rules.CanPlaceOnFoundation(east, 0, 10));
    EXPECT_TRUE(board.rules.CanPlaceOnFoundation(east, 1, 10));
    board.rules.foundations.Put(1, 10, east);
    const u16 flower = board.Column(1, {}, { Flower(2) });
    // Pile 1 already has its own wind, so the refusal comes from the other three piles of the
    // group.
    EXPECT_FALSE(board.rules.CanPlaceOnFoundation(flower, 1, 11)) << "three winds still missing";
    board.Foundation(0, 10, Wind(4));
    board.Foundation(2, 10, Wind(3));
    board.Foundation(3, 10, Wind(2));
    EXPECT_TRUE(board.rules.CanPlaceOnFoundation(flower, 1, 11));
}

// Refused places, indices and sources, and stock moves other than the one the position offers.
TEST(KlondikeLegality, StepsOffTheBoardOrOffTheTopAreRefused)
{
    KlondikeBoard board(kKlondikeGoldRushVariant);
    const u16 nine = board.Column(0, {}, { Suit(9, 1) });
    board.Column(1, {}, { Wind(1) });
    board.Stock({ Suit(4, 1), Suit(5, 2) });
    board.Waste({ Suit(8, 2), Suit(8, 3) });
    // Tiles are numbered as laid: the 9 is 0, the wind 1, the stock 2 and 3, the waste 4 and 5. So
    // wasteTop is 5, wasteTop - 2 is the stock's top and wasteTop - 3 the tile under it.
    const u16 wasteTop = nine + 5;
    EXPECT_TRUE(board.rules.IsLegal(Step(nine, Column(0, 0), Column(1, 1))));
    // A stock step names the stock's top tile, its index and the waste's count before the deal,
    // here 1 and 2.
    EXPECT_TRUE(board.rules.IsLegal(Step(wasteTop - 2, Stock(1), Waste(2))));
    // Columns and foundation piles both end at 11, so 12 lies off the board. The step from
    // Waste(2) to Stock(0) has the form of a redeal and fails because the stock still holds two
    // tiles.
    const clMoveStep refused[] = {
        Step(nine, Column(0, 0), Column(12, 0)),
        Step(nine, Column(12, 0), Column(1, 1)),
        Step(nine, Column(0, 24), Column(1, 1)),
        Step(nine, Column(0, 0), Column(1, 24)),
        Step(nine, Column(0, 0), Foundation(12, 0)),
        Step(nine, Column(0, 0), Foundation(0, 13)),
        Step(wasteTop - 3, Stock(0), Waste(2)),
        Step(wasteTop - 2, Stock(1), Waste(144)),
        Step(wasteTop - 2, Stock(1), Waste(3)),
        Step(wasteTop - 2, Stock(1), Column(1, 1)),
        Step(wasteTop - 2, Stock(144), Waste(2)),
        Step(wasteTop - 1, Waste(0), Column(1, 1)),
        Step(wasteTop, Waste(144), Column(1, 1)),
        Step(wasteTop, Waste(2), Stock(0)),
        Step(nine, Foundation(0, 0), Column(1, 1)),
    };
    for (const clMoveStep& step : refused)
        EXPECT_FALSE(board.rules.IsLegal(step))
            << step.from.kind << ":" << step.from.c << step.from.d << " -> " << step.to.kind << ":"
            << step.to.b << "," << step.to.d;
}

// A full column and the longest run: 11 face-down tiles under flower, wind and 9 to 1.
TEST(KlondikeLegality, ARunFitsWithinTheColumnEntries)
{
    KlondikeBoard board(kLongKlondikeVariant);
    board.Column(0, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, { Flower(1) });
    const u16 wind = board.Column(1, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },
        { Wind(1), Suit(9, 1), Suit(8, 2), Suit(7, 1), Suit(6, 2), Suit(5, 1), Suit(4, 2), Suit(3, 1),
            Suit(2, 2), Suit(1, 1) });
    EXPECT_TRUE(board.rules.IsLegal(Step(wind, Column(1, 11), Column(0, 12))));
    board.rules.ApplyMove(Step(wind, Column(1, 11), Column(0, 12)));
    // 11 face-down tiles, the flower and a run of ten, the wind and 9 to 1, make 22.
    EXPECT_EQ(board.rules.ColumnCount(0), 22u);
}

// Plays one game through a session. The key must name a row of the rules table, as the row found
// is used at once, and a test calls StartDeal before it looks at the position.
class KlondikeGame : public testing::Test {
protected:
    // The test framework creates a fixture without arguments, hence the default key; a fixture for
    // another variant passes its own.
    explicit KlondikeGame(const char* key = "klondike")
        : session(FindSolitaireRules(key)->make)
    {
    }
    // The cast is unchecked and holds only while the key belongs to the Klondike family.
    clKlondikeRules& Rules() { return static_cast<clKlondikeRules&>(session.Rules()); }
    std::string Dump() { return DumpPosition(session.Rules()); }
    // Plays whatever the stock offers: a deal while it has tiles, a redeal once it is empty. When
    // BuildStockMove finds neither, the step is not played and the result is false.
    bool Deal()
    {
        clMoveStep step;
        return Rules().BuildStockMove(&step) && session.Play(step);
    }
    // The waste's tiles bottom first.
    std::vector<u16> WasteTiles()
    {
        std::vector<u16> tiles;
        for (u32 i = 0; i < Rules().piles.WasteCount(); ++i)
            tiles.push_back(Rules().piles.WasteAt(i));
        return tiles;
    }

    clSolitaireSession session;
};

// Undoing a move that uncovered a face-down tile deals again and replays, which turns it face
// down again and reports every column changed.
TEST_F(KlondikeGame, UndoOfAnUncoveringMoveTurnsTheTileFaceDown)
{
    // Column n is dealt n + 1 tiles, so its top lies at entry n. Column 0 is left out because
    // nothing lies under its one tile.
    for (u32 number = 1; number < 400; ++number) {
        session.StartDeal(number);
        clMoveStep step;
        bool found = false;
        for (u32 column = 1; column < 12 && !found; ++column) {
            const u16 top = Rules().ColumnAt(column, column);
            // A successful search also moves the shared gNextColumn on, so the destination can
            // depend on earlier searches; the test reads the step it gets and expects no fixed
            // column.
            found = Rules().FindAutoDestination(&step, top, Column(column, column), gNextColumn);
        }
        if (!found)
            continue;
        const std::string before = Dump();
        // Discards the changes left by dealing, so that the next call reports the move alone.
        Rules().TakeChangedColumns();
        const u32 column = step.from.b;
        const u16 under = Rules().ColumnAt(column, column - 1);
        ASSERT_TRUE(session.Play(step));
        EXPECT_FALSE(Rules().IsFaceDown(under));
        EXPECT_NE(Rules().TakeChangedColumns(), clKlondikeRules::kAllColumns);
        ASSERT_TRUE(session.Undo());
        EXPECT_TRUE(Rules().IsFaceDown(under));
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Rules().TakeChangedColumns(), clKlondikeRules::kAllColumns);
        return;
    }
    FAIL() << "no deal with a column move at the start";
}

// Every pass deals the stock in the same order; undoing the redeal brings the waste back.
TEST_F(KlondikeGame, ARedealKeepsTheDealingOrder)
{
    session.StartDeal(1000);
    while (Rules().piles.StockCount() > 0)
        ASSERT_TRUE(Deal());
    const std::vector<u16> firstPass = WasteTiles();
    const std::string dealtOut = Dump();
    ASSERT_TRUE(Deal()) << "the redeal";
    EXPECT_EQ(Rules().redeals, 1u);
    EXPECT_EQ(Rules().piles.WasteCount(), 0u);
    // The tile dealt first must be on top again; only then does the second pass repeat the first.
    EXPECT_EQ(Rules().piles.StockTop(), firstPass.front());
    while (Rules().piles.StockCount() > 0)
        ASSERT_TRUE(Deal());
    EXPECT_EQ(WasteTiles(), firstPass);
    // Each undo takes back one deal of the second pass. An empty waste means the position just
    // after the redeal, and the one further undo below takes back the redeal itself.
    while (Rules().piles.WasteCount() > 0)
        ASSERT_TRUE(session.Undo());
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(Dump(), dealtOut);
    EXPECT_EQ(Rules().redeals, 0u);
}

// Two tiles left: one deal moves both, the former top lying below the other; undo returns both.
TEST(KlondikeDealThree, TwoTilesLeftMoveTogetherAndReturnInOrder)
{
    KlondikeBoard board(kKlondikeDealThreeVariant);
    board.Column(0, {}, { Wind(1) });
    board.Stock({ Suit(4, 1), Suit(5, 2) });
    board.Waste({ Suit(8, 3) });
    const std::string before = DumpPosition(board.rules);
    clMoveStep deal;
    ASSERT_TRUE(board.rules.BuildStockMove(&deal));
    // The step names only the top tile, 2, and says nothing of how many move; ApplyMove works out
    // that both go.
    EXPECT_EQ(deal, Step(2, Stock(1), Waste(1)));
    ASSERT_TRUE(board.rules.IsLegal(deal));
    board.rules.ApplyMove(deal);
    EXPECT_EQ(board.rules.piles.StockCount(), 0u);
    ASSERT_EQ(board.rules.piles.WasteCount(), 3u);
    EXPECT_EQ(board.rules.piles.WasteAt(1), 2u);
    EXPECT_EQ(board.rules.piles.WasteAt(2), 1u);
    EXPECT_FALSE(board.rules.IsFaceDown(1));
    board.rules.UndoMove(deal);
    EXPECT_EQ(DumpPosition(board.rules), before);
}

class KlondikeGoldRush : public KlondikeGame {
protected:
    KlondikeGoldRush()
        : KlondikeGame("klondikegoldrush")
    {
    }
    // Deals the whole stock; the tiles each deal moved.
    std::vector<u32> DealOut()
    {
        // The growth of the waste gives the size of a deal, so a short last deal would show up as
        // a smaller number.
        std::vector<u32> sizes;
        while (Rules().piles.StockCount() > 0) {
            const u32 before = Rules().piles.WasteCount();
            EXPECT_TRUE(Deal());
            sizes.push_back(Rules().piles.WasteCount() - before);
        }
        return sizes;
    }
};

TEST_F(KlondikeGoldRush, ThreePassesByThreeTwoAndOne)
{
    session.StartDeal(1);
    struct Pass {
        u32 size;
        u32 deals;
        const char* pane;
        u32 marker;
    };
    // Each pass deals the same 54 tiles: 18 times 3, 27 times 2, 54 times 1. The marker is 14
    // while a redeal is left and 15 in the last pass.
    const Pass passes[]
        = { { 3, 18, " redeals: 2 ", 14 }, { 2, 27, " redeals: 1 ", 14 }, { 1, 54, " redeals: 0 ", 15 } };
    std::string beforeSecond;
    for (u32 pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(Rules().PaneText(4), passes[pass].pane);
        EXPECT_EQ(Rules().StockMarkerSymbol(), passes[pass].marker);
        EXPECT_TRUE(Rules().CanAccept());
        const std::vector<u32> sizes = DealOut();
        EXPECT_EQ(sizes, std::vector<u32>(passes[pass].deals, passes[pass].size)) << "pass " << pass;
        // Taken with the second pass dealt out and before its redeal, the position the undos at
        // the end must reach.
        if (pass == 1)
            beforeSecond = Dump();
        if (pass < 2) {
            ASSERT_TRUE(Deal()) << "redeal " << pass + 1;
        }
    }
    clMoveStep step;
    EXPECT_FALSE(Rules().BuildStockMove(&step)) << "no third redeal";
    EXPECT_FALSE(Rules().CanAccept());
    // A redeal names the waste's count, 54, and not the index of its top tile. Built by hand, it
    // shows that IsLegal keeps the limit too, not only BuildStockMove.
    const clMoveStep third = Step(Rules().piles.WasteTop(), Waste(54), Stock(0));
    EXPECT_FALSE(Rules().IsLegal(third));

    // Back over the third pass and the second redeal: symbol 14, one redeal left, deals of two.
    for (u32 i = 0; i < 55; ++i)
        ASSERT_TRUE(session.Undo());
    // 54 single deals and one redeal make the 55 steps undone.
    EXPECT_EQ(Dump(), beforeSecond);
    EXPECT_EQ(Rules().StockMarkerSymbol(), 14u);
    EXPECT_EQ(Rules().PaneText(4), " redeals: 1 ");
    // The deal size follows the redeals made, so undoing one brings back deals of two.
    EXPECT_EQ(Rules().DealSize(), 2u);
}

TEST(KlondikeStrict, NoVariantWithoutRedealsProposesOne)
{
    for (const clKlondikeVariant* variant :
        { &kStrictKlondikeVariant, &kLooseKlondikeVariant, &kFreeKlondikeVariant }) {
        // A 1 in every column takes no tile and leaves no column empty, and with no dragons laid
        // the foundations take none of the tops. A redeal is then the only move a hint could
        // propose.
        KlondikeBoard board(*variant);
        for (u32 column = 0; column < 12; ++column)
            board.Column(column, {}, { Suit(1, 1 + column % 3) });
        board.Waste({ Suit(8, 3), Suit(7, 2) });
        clMoveStep step;
        EXPECT_FALSE(board.rules.BuildStockMove(&step)) << variant->info.key;
        EXPECT_FALSE(board.rules.FindHint(&step)) << variant->info.key;
        EXPECT_FALSE(board.rules.CanAccept());
        EXPECT_FALSE(board.rules.IsLegal(Step(13, Waste(2), Stock(0))));
        EXPECT_EQ(board.rules.StockMarkerSymbol(), 15u);
        EXPECT_EQ(board.rules.PaneText(4), " no redeals");
    }
    // The contrast: with unlimited redeals, the same lack of other moves makes the redeal the
    // hint. The 8 cannot open an empty column here, as only winds may.
    KlondikeBoard head;
    head.Waste({ Suit(8, 3) });
    clMoveStep step;
    ASSERT_TRUE(head.rules.FindHint(&step));
    EXPECT_EQ(step, Step(0, Waste(1), Stock(0)));
    EXPECT_EQ(head.rules.PaneText(4), " unlimited");
    EXPECT_EQ(head.rules.StockMarkerSymbol(), 14u);
}

// Free Klondike's own searches leave out the empty columns; the head's hint would send a lone
// column to an empty one and back for ever.
TEST(KlondikeFree, TheHintNeverShuttlesAColumnToAnEmptyOne)
{
    KlondikeBoard board(kFreeKlondikeVariant);
    board.Column(4, {}, { Suit(5, 1), Suit(4, 2) });
    clMoveStep step;
    EXPECT_FALSE(board.rules.FindHint(&step));
    EXPECT_TRUE(board.rules.IsLegal(Step(0, Column(4, 0), Column(0, 0)))) << "the move itself is legal";

    // A run on a face-down tile goes to an occupied column first.
    board.Column(7, { Suit(3, 3) }, { Suit(6, 1) });
    board.Column(9, {}, { Suit(7, 3) });
    ASSERT_TRUE(board.rules.FindHint(&step));
    // The 6 of suit 1, tile 3, fits the 7 of suit 3. The 5 of suit 1 cannot go on that 6, being of
    // the same suit.
    EXPECT_EQ(step, Step(3, Column(7, 1), Column(9, 1)));
}

// Of two columns that take the tile, the first counting from gNextColumn wins and stays the start;
// a search that finds nothing leaves the start where it was.
TEST(KlondikeRotation, TheClickMoveStartsWhereTheLastOneEnded)
{
    KlondikeBoard board;
    const u16 eight = board.Column(0, {}, { Suit(8, 2) });
    board.Column(3, {}, { Suit(9, 1) });
    board.Column(9, {}, { Suit(9, 3) });
    const u16 one = board.Column(11, {}, { Suit(1, 2) });
    struct Case {
        u32 start;
        u32 column;
    };
    // The start itself counts: from 3 the search takes column 3, from 4 it goes on to 9, and from
    // 10 it wraps past 11 and 0 round to 3.
    for (const Case c : { Case { 0, 3 }, Case { 3, 3 }, Case { 4, 9 }, Case { 10, 3 } }) {
        clRotation rotation { c.start };
        clMoveStep step;
        ASSERT_TRUE(board.rules.FindAutoDestination(&step, eight, Column(0, 0), rotation));
        EXPECT_EQ(step.to, Column(c.column, 1)) << "from " << c.start;
        EXPECT_EQ(rotation.start, c.column);
    }
    clRotation rotation { 5 };
    clMoveStep step;
    // The 1 finds no 2 to lie on, no foundation begun, and empty columns that take only winds.
    EXPECT_FALSE(board.rules.FindAutoDestination(&step, one, Column(11, 0), rotation));
    EXPECT_EQ(rotation.start, 5u);
}

TEST(KlondikePanes, ScoreStockAndWasteCounts)
{
    KlondikeBoard board;
    // Levels 0 to 2 on four piles are 12 tiles, and the score counts one for each.
    board.Group(0, 1, 3);
    board.Stock({ 1, 2, 3 });
    board.Waste({ 4 });
    EXPECT_EQ(board.rules.PaneText(1), " score: 12");
    EXPECT_EQ(board.rules.PaneText(2), " stock: 3");
    EXPECT_EQ(board.rules.PaneText(3), " waste: 1");
}

} // namespace
