// The Crazy Quilt rules on their own: the deal with its bases, the narrow-end rule at the quilt's
// borders, the foundations up and down, the waste rule without wrap, the one redeal and its
// take-back, the hint's order and the checks a step read from a file meets.
#include "CrazyQuiltTestSupport.h"

#include <map>

using namespace solitairetest;

namespace {

using Rules = clCrazyQuiltRules;

// Checks the rules by calling them directly, without a table or a window. Positions come from two
// sources: a numbered deal, for what must hold in real games, and a QuiltBoard filled by hand,
// where a single tile decides the outcome. Steps are taken from BuildStockMove or FindHint or
// written out with Step; IsLegal judges them, and ApplyMove and UndoMove change the position.
// ApplyMove is called only with steps that the rules built themselves, and undos run in the
// reverse order of the moves. The list below holds the variants that the deal test goes through.
const clCrazyQuiltVariant* const kVariants[]
    = { &kCrazyQuiltVariant, &kIndianCarpetVariant, &kJapaneseRugVariant, &kCarParkVariant };

// Every tile lies in exactly one place, and each of the 27 suit faces four times.
void ExpectEveryTileOnce(const Rules& rules)
{
    // Two counts, because each misses something: tile numbers show a tile that is lost or lies
    // twice, faces show a wrong assignment of faces to numbers. Both come to 108, as 27 faces
    // times 4.
    std::map<u16, u32> seen;
    std::map<u32, u32> faces;
    const auto count = [&](u16 tile) {
        // Places without a tile are walked over too, such as the upper foundation levels after a
        // deal.
        if (tile == kNoTile)
            return;
        ++seen[tile];
        ++faces[rules.faces[tile]];
    };
    for (u32 column = 0; column < 8; ++column) {
        for (u32 row = 0; row < 8; ++row)
            count(rules.QuiltAt(column, row));
    }
    for (u32 pile = 0; pile < 12; ++pile) {
        for (u32 level = 0; level < 9; ++level)
            count(rules.FoundationAt(pile, level));
    }
    for (u32 entry = 0; entry < rules.piles.StockCount(); ++entry)
        count(rules.piles.StockAt(entry));
    for (u32 entry = 0; entry < rules.piles.WasteCount(); ++entry)
        count(rules.piles.WasteAt(entry));
    // The size finds missing tiles and the loop below finds doubled ones. With the bases dealt the
    // sum is 64 in the quilt, 12 on foundations and 32 in the stock; without them it is 64 and 44.
    EXPECT_EQ(seen.size(), 108u);
    for (const auto& [tile, times] : seen)
        EXPECT_EQ(times, 1u) << "tile " << tile;
    EXPECT_EQ(faces.size(), 27u);
    for (const auto& [face, times] : faces)
        EXPECT_EQ(times, 4u) << "face " << face;
}

TEST(CrazyQuiltRules, TheBasesLieOnTheirFoundationsWhateverTheDeal)
{
    for (const clCrazyQuiltVariant* variant : kVariants) {
        Rules rules(*variant);
        // The same rules object is dealt again for each number, so a deal must also clear what the
        // previous one left behind.
        for (u32 number : { 1u, 2u, 3u, 77u, 1000u, 65536u, 2147483647u }) {
            DealNumber(rules, number);
            ExpectEveryTileOnce(rules);
            EXPECT_EQ(rules.piles.WasteCount(), 0u);
            // Without dealt bases the foundations start empty and the stock is larger by those
            // twelve tiles, 44 instead of 32.
            if (!variant->basesDealt) {
                EXPECT_EQ(rules.Score(), 0u) << number;
                EXPECT_EQ(rules.piles.StockCount(), 44u) << number;
                continue;
            }
            EXPECT_EQ(rules.Score(), 12u) << variant->info.key << ' ' << number;
            EXPECT_EQ(rules.piles.StockCount(), 32u);
            for (u32 pile = 0; pile < 12; ++pile) {
                const u32 face = rules.faces[rules.FoundationAt(pile, 0)];
                // Four piles in a row belong to one suit: pile 6 gives 6 / 4 + 1, which is suit 2.
                EXPECT_EQ(SuitOf(face), pile / 4 + 1) << pile;
                // Within each four, the first two piles start at 1 and the last two at 9. For pile
                // 6 the bit 2 is set, so its base is a 9.
                EXPECT_EQ(RankOf(face), pile & 2 ? 9u : 1u) << pile;
                EXPECT_EQ(rules.FoundationAt(pile, 1), kNoTile);
            }
        }
    }
}

// On a full quilt only the narrow ends at the border are free: upright tiles in rows 0 and 7,
// turned ones in columns 0 and 7.
TEST(CrazyQuiltRules, OnAFullQuiltOnlyNarrowEndsAtTheBorderAreFree)
{
    Rules rules(kCrazyQuiltVariant);
    DealNumber(rules, 1000);
    for (u32 column = 0; column < 8; ++column) {
        for (u32 row = 0; row < 8; ++row) {
            // Tiles alternate like a chessboard, turned where column plus row is odd. At 1,0 the
            // tile is turned and lies in row 0, but its narrow ends face columns 0 and 2, so it is
            // blocked. At 7,0 it is turned too, and its end faces the border, so it is free.
            const bool turned = (column + row) % 2 == 1;
            const bool free = turned ? column == 0 || column == 7 : row == 0 || row == 7;
            EXPECT_EQ(rules.CanPick(Quilt(column, row)), free) << column << ',' << row;
        }
    }
}

// An upright tile has its narrow ends above and below, a turned one left and right. One open
// narrow end is enough, while gaps along both long sides do not help.
TEST(CrazyQuiltRules, AGapFreesOnlyTheNarrowEndThatFacesIt)
{
    struct Case {
        const char* what;
        u32 column, row; // the tile asked about
        std::vector<std::pair<u32, u32>> removed;
        bool free;
    };
    const Case cases[] = {
        { "upright, both sides gone", 2, 2, { { 1, 2 }, { 3, 2 } }, false },
        { "upright, the tile above gone", 2, 2, { { 2, 1 } }, true },
        { "upright, the tile below gone", 2, 2, { { 2, 3 } }, true },
        { "turned, above and below gone", 3, 2, { { 3, 1 }, { 3, 3 } }, false },
        { "turned, the left tile gone", 3, 2, { { 2, 2 } }, true },
        { "turned, the right tile gone", 3, 2, { { 4, 2 } }, true },
        { "upright in column 0 between two tiles", 0, 2, {}, false },
        { "turned in row 0 between two tiles", 1, 0, {}, false },
        { "upright in row 7", 1, 7, {}, true },
        { "turned in column 7", 7, 4, {}, true },
    };
    for (const Case& c : cases) {
        // Dealt afresh for each case, so the gaps of one case do not open tiles in the next.
        Rules rules(kCrazyQuiltVariant);
        DealNumber(rules, 1);
        for (const auto& [column, row] : c.removed)
            rules.quilt[column][row] = kNoTile;
        EXPECT_EQ(rules.CanPick(Quilt(c.column, c.row)), c.free) << c.what;
    }
    Rules rules(kCrazyQuiltVariant);
    DealNumber(rules, 1);
    rules.quilt[0][0] = kNoTile;
    EXPECT_FALSE(rules.CanPick(Quilt(0, 0))) << "an empty place";
    EXPECT_FALSE(rules.CanPick(QuiltFoundation(0, 0))) << "a foundation tile is never taken";
    // Entry 31 is the top of the 32 stock tiles. Even the top cannot be picked up; the stock moves
    // by its own step.
    EXPECT_FALSE(rules.CanPick(QuiltStock(31)));
}

// Up-building piles (f & 2 clear) start at the 1 of their suit, down-building ones at the 9; each
// rises one rank in its own suit at its next level.
TEST(CrazyQuiltRules, FoundationsBuildUpAndDownInTheirSuit)
{
    // The foundations are empty on this board, so level 0 is still open and the choice of the base
    // itself can be checked.
    QuiltBoard board(kCarParkVariant);
    const u16 one = board.Lay(Suit(1, 2));
    const u16 nine = board.Lay(Suit(9, 2));
    const u16 otherOne = board.Lay(Suit(1, 3));
    struct Case {
        u16 tile;
        u32 pile;
        bool legal;
    };
    // Piles 4 to 7 belong to suit 2: 4 and 5 take its 1, 6 and 7 its 9. The 1 of suit 3 is refused
    // on pile 4 and taken on pile 8, where the next suit begins.
    for (const Case& c : { Case { one, 4, true }, Case { one, 5, true }, Case { one, 6, false },
             Case { nine, 6, true }, Case { nine, 7, true }, Case { nine, 4, false }, Case { otherOne, 4, false },
             Case { otherOne, 8, true }, Case { one, 0, false } })
        EXPECT_EQ(board.rules.CanPlaceOnFoundation(c.tile, c.pile, 0), c.legal) << c.tile << " on " << c.pile;
    // The mark of an empty foundation shows the tile it takes first.
    for (u32 pile = 0; pile < clCrazyQuiltRules::kPiles; ++pile) {
        // The mark symbols come in pairs for each suit, first the 1 and then the 9. Mark 3, for
        // example, is odd and 3 / 2 + 1 is 2, so it shows the 9 of suit 2.
        const u32 mark = clCrazyQuiltRules::FoundationMarkSymbol(pile) - kSymbolFirstSuitEnd;
        // The subtraction is unsigned: a symbol before the first suit mark would wrap to a huge
        // number and be caught here as well.
        ASSERT_LT(mark, 6u);
        const u16 shown = board.Lay(Suit(mark % 2 ? 9 : 1, mark / 2 + 1));
        EXPECT_TRUE(board.rules.CanPlaceOnFoundation(shown, pile, 0)) << "pile " << pile;
    }

    // Going up, the rank is the level plus 1, so after 1 and 2 the pile takes a 3 at level 2.
    // Going down it is 9 minus the level, so pile 2 takes an 8 at level 1.
    board.Foundation(0, { Suit(1, 1), Suit(2, 1) });
    board.Foundation(2, { Suit(9, 1) });
    const u16 three = board.Lay(Suit(3, 1));
    const u16 eight = board.Lay(Suit(8, 1));
    const u16 threeOfTwo = board.Lay(Suit(3, 2));
    EXPECT_TRUE(board.rules.CanPlaceOnFoundation(three, 0, 2));
    EXPECT_FALSE(board.rules.CanPlaceOnFoundation(three, 0, 3)) << "not the next level";
    EXPECT_FALSE(board.rules.CanPlaceOnFoundation(threeOfTwo, 0, 2)) << "another suit";
    EXPECT_FALSE(board.rules.CanPlaceOnFoundation(three, 2, 1));
    EXPECT_TRUE(board.rules.CanPlaceOnFoundation(eight, 2, 1));
    EXPECT_FALSE(board.rules.CanPlaceOnFoundation(eight, 0, 2));
    // Piles run from 0 to 11 and levels from 0 to 8. The first value past each end is refused, not
    // used as an index.
    EXPECT_FALSE(board.rules.CanPlaceOnFoundation(three, 12, 0));
    EXPECT_FALSE(board.rules.CanPlaceOnFoundation(three, 0, 9));
}

// A neighbour in rank is accepted in either direction, but 9 and 1 are not neighbours. Another
// suit or the same rank is refused.
TEST(CrazyQuiltRules, TheWasteTakesOneRankEitherWayInItsSuitWithoutWrap)
{
    struct Case {
        u32 top;
        u32 tile;
        bool legal;
    };
    const Case cases[] = {
        { Suit(1, 1), Suit(9, 1), false },
        { Suit(9, 1), Suit(1, 1), false },
        { Suit(1, 1), Suit(2, 1), true },
        { Suit(9, 1), Suit(8, 1), true },
        { Suit(5, 2), Suit(4, 2), true },
        { Suit(5, 2), Suit(6, 2), true },
        { Suit(5, 2), Suit(5, 2), false },
        { Suit(5, 2), Suit(6, 3), false },
    };
    for (const clCrazyQuiltVariant* variant : { &kCrazyQuiltVariant, &kJapaneseRugVariant }) {
        for (const Case& c : cases) {
            QuiltBoard board(*variant);
            // The tile at the bottom only gives the waste a second entry, so its end is place 2
            // and differs from place 1, where the top lies.
            board.Waste({ Suit(3, 3), c.top });
            const u16 tile = board.Put(0, 0, c.tile);
            // In a variant whose waste takes no quilt tiles, even a fitting rank is refused.
            const bool legal = c.legal && variant->wasteTakesQuilt;
            EXPECT_EQ(board.rules.IsLegal(Step(tile, Quilt(0, 0), QuiltWaste(2))), legal)
                << variant->info.key << ": " << c.tile << " on " << c.top;
            EXPECT_FALSE(board.rules.IsLegal(Step(tile, Quilt(0, 0), QuiltWaste(1)))) << "not the waste's end";
        }
    }
    // With no tile on the waste there is no rank to follow, so a quilt tile cannot start it.
    QuiltBoard empty;
    const u16 two = empty.Put(0, 0, Suit(2, 1));
    EXPECT_FALSE(empty.rules.IsLegal(Step(two, Quilt(0, 0), QuiltWaste(0)))) << "an empty waste";
}

// The waste turned over puts its bottom on the stock's top, so the second pass deals in the same
// order; it happens once (never in Indian Carpet), and its take-back restores the waste.
TEST(CrazyQuiltRules, OneRedealTurnsTheWasteOverAndItsUndoRestoresIt)
{
    for (const clCrazyQuiltVariant* variant : { &kCrazyQuiltVariant, &kIndianCarpetVariant }) {
        Rules rules(*variant);
        DealNumber(rules, 1000);
        clMoveStep step;
        std::vector<u16> dealt;
        while (rules.piles.StockCount() > 0) {
            ASSERT_TRUE(rules.BuildStockMove(&step));
            ASSERT_TRUE(rules.IsLegal(step));
            // Noted before the move takes the tile away. The first tile dealt ends at the bottom
            // of the waste, the last one on its top.
            dealt.push_back(rules.piles.StockTop());
            rules.ApplyMove(step);
        }
        EXPECT_EQ(rules.piles.WasteCount(), 32u);
        // Taken with the stock empty and before any redeal, so it is the position that the undos
        // below have to reach again.
        const std::string spent = DumpPosition(rules);
        if (variant->redealLimit == 0) {
            EXPECT_FALSE(rules.BuildStockMove(&step));
            EXPECT_FALSE(rules.CanAccept());
            // Written by hand, because BuildStockMove no longer offers one: a redeal that comes
            // from elsewhere must be refused as well.
            EXPECT_FALSE(rules.IsLegal(Step(rules.piles.WasteTop(), QuiltWaste(32), QuiltStock(0))));
            EXPECT_EQ(rules.PaneText(4), " no redeals");
            EXPECT_EQ(rules.StockMarkerSymbol(), 15u);
            continue;
        }
        EXPECT_EQ(rules.PaneText(4), " redeals: 1 ");
        // The marker of the empty stock is 14 while a redeal is left and 15 when there is none,
        // either from the start or after it was used.
        EXPECT_EQ(rules.StockMarkerSymbol(), 14u);
        ASSERT_TRUE(rules.BuildStockMove(&step));
        // A redeal is one step for the whole waste. It names the top tile, the number of tiles as
        // its waste place, 32 and not the top's index 31, and the stock's bottom as its target.
        EXPECT_EQ(step, Step(rules.piles.WasteTop(), QuiltWaste(32), QuiltStock(0)));
        const clMoveStep redeal = step;
        ASSERT_TRUE(rules.IsLegal(redeal));
        rules.ApplyMove(redeal);
        EXPECT_EQ(rules.redeals, 1u);
        // Turning the pile over reverses it: entry 0 of the waste becomes entry 31 of the stock,
        // and the last tile dealt lies at entry 0.
        EXPECT_EQ(rules.piles.StockTop(), dealt.front()) << "the waste's bottom is the stock's top";
        EXPECT_EQ(rules.piles.StockAt(0), dealt.back());
        EXPECT_EQ(rules.PaneText(4), " redeals: 0 ");
        EXPECT_EQ(rules.StockMarkerSymbol(), 15u);

        while (rules.piles.StockCount() > 0) {
            ASSERT_TRUE(rules.BuildStockMove(&step));
            rules.ApplyMove(step);
        }
        EXPECT_FALSE(rules.BuildStockMove(&step)) << "a second redeal";
        EXPECT_FALSE(rules.CanAccept());
        EXPECT_FALSE(rules.IsLegal(redeal));
        // Takes the second pass back from its end. The last tile went from stock 0 to waste 31,
        // the one before from stock 1 to waste 30, and so on to stock 31 and waste 0. The top is
        // read anew each time, because the step has to name the tile that moves.
        for (u32 i = 0; i < 32; ++i) {
            const u16 top = rules.piles.WasteTop();
            rules.UndoMove(Step(top, QuiltStock(i), QuiltWaste(31 - i)));
        }
        // Possible only now: the stock is full and the waste empty again, just as the redeal had
        // left them.
        rules.UndoMove(redeal);
        EXPECT_EQ(DumpPosition(rules), spent);
        EXPECT_TRUE(rules.IsLegal(redeal)) << "the undo gives the redeal back";
    }
}

// The hint: a quilt tile to a foundation, the waste's top to one, a quilt tile onto the waste,
// the stock; the quilt is searched column by column.
TEST(CrazyQuiltRules, TheHintTriesItsFourKindsInOrder)
{
    // At first each of the four kinds is possible. The tile at 0,0 comes first in the search, but
    // it can only go to the waste, so the 2 at 7,7 wins because its kind ranks higher.
    QuiltBoard board;
    board.Foundation(0, { Suit(1, 1) });
    board.Foundation(4, { Suit(1, 2) });
    const u16 waste = board.Waste({ Suit(2, 2) });
    const u16 onWaste = board.Put(0, 0, Suit(3, 2));
    const u16 toFoundation = board.Put(7, 7, Suit(2, 1));
    board.Stock({ Suit(5, 3) });
    clMoveStep hint;
    ASSERT_TRUE(board.rules.FindHint(&hint));
    EXPECT_EQ(hint, Step(toFoundation, Quilt(7, 7), QuiltFoundation(0, 1)));
    board.rules.ApplyMove(hint);
    ASSERT_TRUE(board.rules.FindHint(&hint));
    EXPECT_EQ(hint, Step(waste, QuiltWaste(0), QuiltFoundation(4, 1)));
    board.rules.ApplyMove(hint);
    ASSERT_TRUE(board.rules.FindHint(&hint));
    EXPECT_EQ(hint, Step(onWaste, Quilt(0, 0), QuiltFoundation(4, 2))) << "the 3 now follows the 2";
    // Both moves are undone, the later one first, which puts the 2 back on the waste and the 3
    // back into the quilt.
    board.rules.UndoMove(hint);
    board.rules.UndoMove(Step(waste, QuiltWaste(0), QuiltFoundation(4, 1)));
    // Without its base this foundation takes neither the 2 nor the 3, so the best move left is the
    // 3 onto the 2 on the waste.
    board.rules.foundations[4][0] = kNoTile;
    ASSERT_TRUE(board.rules.FindHint(&hint));
    EXPECT_EQ(hint, Step(onWaste, Quilt(0, 0), QuiltWaste(1)));
    board.rules.ApplyMove(hint);
    ASSERT_TRUE(board.rules.FindHint(&hint));
    // The 3 now lies on the waste and fits no foundation, and the quilt is empty, so only the
    // single stock tile remains, at place 0.
    EXPECT_EQ(hint.from, QuiltStock(0));
}

// A step read from a file is refused before anything is read at its places.
TEST(CrazyQuiltRules, StepsNamingNoPlaceOrNotTheTopAreRefused)
{
    Rules rules(kCrazyQuiltVariant);
    DealNumber(rules, 1);
    clMoveStep step;
    // Three tiles dealt leave 29 in the stock, with the top at 28, and put the waste's top at 2
    // and its end at 3. The places in the steps below follow from this.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rules.BuildStockMove(&step));
        rules.ApplyMove(step);
    }
    const u16 corner = rules.QuiltAt(0, 0);
    const u16 under = rules.piles.WasteAt(0);
    const u16 top = rules.piles.WasteTop();
    const u16 stockTop = rules.piles.StockTop();
    // Only the source is set, as in a step whose second half is absent.
    clMoveStep fromOnly;
    const clMove from = Quilt(0, 0);
    fromOnly.SetFrom(&from);
    // Several entries lie just past a range: quilt columns and rows end at 7, foundations at 11,
    // levels at 8 and tile numbers at 107. The redeal has its proper form, 3 waste tiles to stock
    // 0, and is refused because the stock still holds tiles.
    const std::pair<const char*, clMoveStep> bad[] = {
        { "quilt column 8", Step(corner, Quilt(8, 0), QuiltFoundation(0, 1)) },
        { "quilt row 8", Step(corner, Quilt(0, 8), QuiltFoundation(0, 1)) },
        { "quilt level 1", Step(corner, Tableau(0, 0, 1), QuiltFoundation(0, 1)) },
        { "foundation 12", Step(corner, Quilt(0, 0), QuiltFoundation(12, 0)) },
        { "level 9", Step(corner, Quilt(0, 0), QuiltFoundation(0, 9)) },
        { "tile 108", Step(108, Quilt(0, 0), QuiltFoundation(0, 1)) },
        { "another tile", Step(corner + 1, Quilt(0, 0), QuiltFoundation(0, 1)) },
        { "a waste tile under the top", Step(under, QuiltWaste(0), QuiltFoundation(0, 1)) },
        { "the waste onto itself", Step(top, QuiltWaste(2), QuiltWaste(3)) },
        { "a stock tile under the top", Step(rules.piles.StockAt(0), QuiltStock(0), QuiltWaste(3)) },
        { "the stock top to waste 200", Step(stockTop, QuiltStock(28), QuiltWaste(200)) },
        { "the stock top to a foundation", Step(stockTop, QuiltStock(28), QuiltFoundation(0, 1)) },
        { "a redeal with tiles in the stock", Step(top, QuiltWaste(3), QuiltStock(0)) },
        { "a foundation tile", Step(rules.FoundationAt(0, 0), QuiltFoundation(0, 0), QuiltFoundation(1, 1)) },
        { "a quilt tile to the quilt", Step(corner, Quilt(0, 0), Quilt(1, 1)) },
        { "a step with no target", fromOnly },
    };
    // Asking must not change anything, so the position is compared after the whole list has been
    // judged.
    const std::string before = DumpPosition(rules);
    for (const auto& [what, step] : bad)
        EXPECT_FALSE(rules.IsLegal(step)) << what;
    // The valid counterpart, from the same places, shows that the position accepts a stock move
    // and the refusals are due to the steps themselves.
    EXPECT_TRUE(rules.IsLegal(Step(stockTop, QuiltStock(28), QuiltWaste(3))));
    EXPECT_EQ(DumpPosition(rules), before);

    // The 2 under the waste's top would fit the foundation: only the top leaves the waste.
    QuiltBoard board;
    board.Foundation(0, { Suit(1, 1) });
    const u16 two = board.Waste({ Suit(2, 1), Suit(5, 3) });
    EXPECT_FALSE(board.rules.CanPick(QuiltWaste(0)));
    EXPECT_FALSE(board.rules.IsLegal(Step(two, QuiltWaste(0), QuiltFoundation(0, 1))));
    // With the 5 gone, the very same step becomes legal, so the covering tile was its only
    // obstacle.
    board.rules.piles.PopWaste();
    EXPECT_TRUE(board.rules.IsLegal(Step(two, QuiltWaste(0), QuiltFoundation(0, 1))));
}

} // namespace
