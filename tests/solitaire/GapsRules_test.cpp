// The Gaps family over crafted grids and dealt numbers: the fill rules, the ordered parts and
// the score, the four redeals, their take-back and replay, hint playouts, golden dumps of the
// redeals and crafted steps refused at their number.
#include "SolitaireTestSupport.h"

#include "SolitaireReplaySupport.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clSolitaireSession.h"
#include "games/solitaire/gaps/clGapsRules.h"
#include "library/core/clRandom.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <string>

using namespace solitairetest;
using tilvora::test::FixturePath;
using tilvora::test::ReadWholeFile;

namespace {

constexpr u32 kFlower1 = 34;

std::unique_ptr<clGapsRules> MakeGaps(const char* key)
{
    const clSolitaireRulesEntry* entry = FindSolitaireRules(key);
    EXPECT_NE(entry, nullptr) << key;
    return std::unique_ptr<clGapsRules>(static_cast<clGapsRules*>(entry ? entry->make().release() : nullptr));
}

clMove Cell(u32 column, u32 row)
{
    return clGapsRules::CellPlace(column, row);
}

// An empty grid on which a test lays tiles of the faces it names, numbered in the order laid.
class GapsBoard {
public:
    explicit GapsBoard(const clGapsVariant& variant = kGapsVariant)
        : rules(variant)
    {
        for (auto& column : rules.grid)
            std::fill(std::begin(column), std::end(column), kNoTile);
    }

    u16 Put(u32 column, u32 row, u32 face)
    {
        const u16 tile = next++;
        rules.faces[tile] = face;
        rules.grid[column][row] = tile;
        return tile;
    }

    // Faces from column `first` on in one row; the first tile laid.
    u16 Row(u32 row, std::initializer_list<u32> faces, u32 first = 0)
    {
        const u16 start = next;
        for (u32 face : faces)
            Put(first++, row, face);
        return start;
    }

    // A complete row: a dragon, the suit's 1 to 9, the flowers or the seasons, then the gap.
    void CompleteRow(u32 row, u32 suit, bool seasons)
    {
        Put(0, row, Dragon(1 + row % 3));
        for (u32 rank = 1; rank <= 9; ++rank)
            Put(rank, row, Suit(rank, suit));
        for (u32 i = 0; i < 4; ++i)
            Put(10 + i, row, (seasons ? Season(1) : kFlower1) + i);
    }

    bool Fits(u32 face, u32 column, u32 row)
    {
        rules.faces[next] = face;
        return rules.CanFillGap(next, Cell(column, row));
    }

    clGapsRules rules;

private:
    u16 next = 0;
};

// Row 0 as the fill cases see it: D1 1a 2a . . 9b . , gaps at 3, 4 and 6; row 1 empty.
void LayFillRow(GapsBoard& board)
{
    board.Row(0, { Dragon(1), Suit(1, 1), Suit(2, 1) });
    board.Put(5, 0, Suit(9, 2));
    board.Put(7, 0, Suit(5, 3));
    board.Put(8, 0, kFlower1 + 1);
    board.Put(13, 0, Suit(1, 2));
    board.Put(14, 0, Suit(3, 3));
}

struct FillCase {
    const clGapsVariant* variant;
    u32 face;
    u32 column;
    u32 row;
    bool fits;
    const char* what;
};

TEST(GapsRules, FillRules)
{
    const clGapsVariant* left = &kGapsVariant;
    const clGapsVariant* both = &kValetParkingVariant;
    const FillCase cases[] = {
        { left, Suit(3, 1), 3, 0, true, "the next rank of the suit" },
        { left, Suit(3, 2), 3, 0, false, "another suit" },
        { left, Suit(4, 1), 3, 0, false, "a rank too high" },
        { left, kFlower1, 6, 0, true, "the first flower after a 9 of any suit" },
        { left, Season(1), 6, 0, true, "the first season after a 9" },
        { left, kFlower1 + 1, 6, 0, false, "a later flower after a 9" },
        { left, Dragon(2), 0, 1, true, "an empty first column takes a dragon" },
        { left, Suit(1, 1), 0, 1, false, "and nothing else" },
        { left, Dragon(2), 3, 0, false, "a dragon goes only to column 0" },
        { left, Wind(2), 3, 0, false, "a wind never fills a gap" },
        { left, Suit(1, 3), 1, 1, false, "a 1 needs a dragon on its left" },
        { left, Suit(4, 1), 4, 0, false, "a gap on the left" },
        { left, Suit(6, 3), 7, 0, false, "the cell holds a tile" },
        { left, Suit(2, 1), 15, 0, false, "column 15 is off the grid" },
        { left, Suit(2, 1), 0, 6, false, "row 6 is off the grid" },
        { both, Suit(4, 3), 6, 0, true, "right rule: before its successor" },
        { both, Dragon(3), 12, 0, true, "right rule: a dragon before a 1 in any column" },
        { both, Suit(8, 1), 4, 0, false, "right rule: a 9 of another suit on the right" },
        { both, Suit(3, 1), 3, 0, true, "left rule still holds" },
        { &kFreeParkingVariant, Suit(8, 2), 4, 0, true, "Free Parking shares the right rule" },
        { left, Suit(8, 2), 4, 0, false, "the left rule alone has no right neighbour" },
        { &kCompulsiveGapsVariant, Suit(1, 2), 0, 1, true, "suit rule: column 0 takes a 1" },
        { &kCompulsiveGapsVariant, Dragon(1), 0, 1, false, "suit rule: no dragon" },
        { &kCompulsiveGapsVariant, Suit(1, 2), 3, 0, false, "suit rule: a 1 only in column 0" },
        { &kCompulsiveGapsVariant, Suit(3, 1), 3, 0, true, "suit rule: the next rank" },
        { &kCompulsiveGapsVariant, Suit(3, 2), 3, 0, false, "suit rule: another suit" },
        { &kCompulsiveGapsVariant, Suit(2, 1), 9, 0, false, "suit rule: column 9 is off the grid" },
    };
    for (const FillCase& c : cases) {
        GapsBoard board(*c.variant);
        LayFillRow(board);
        EXPECT_EQ(board.Fits(c.face, c.column, c.row), c.fits) << c.variant->info.key << ": " << c.what;
    }

    // A last flower has no place by the right rule; the gap in the last column only the left.
    GapsBoard parking(kValetParkingVariant);
    parking.Put(5, 2, kFlower1 + 3);
    EXPECT_TRUE(parking.Fits(kFlower1 + 2, 4, 2));
    parking.Put(9, 2, Season(1));
    EXPECT_FALSE(parking.Fits(kFlower1 + 3, 8, 2));
    parking.Row(3, { Suit(4, 1) }, 13);
    EXPECT_FALSE(parking.Fits(Suit(5, 1), 14, 2));
    EXPECT_TRUE(parking.Fits(Suit(5, 1), 14, 3));
}

TEST(GapsRules, OrderedPartsAndScore)
{
    GapsBoard board;
    board.CompleteRow(0, 1, false);
    board.Row(1, { Dragon(2), Suit(1, 2), Suit(2, 2), Suit(4, 2) });
    board.Row(2, { Suit(1, 3) }, 1);
    board.Row(3, { Dragon(3), Suit(1, 1) });
    board.Put(3, 3, Suit(3, 1));
    board.CompleteRow(4, 3, true);
    board.Put(14, 4, Wind(1));
    EXPECT_EQ(board.rules.CountOrdered(0), 14u);
    EXPECT_EQ(board.rules.CountOrdered(1), 3u);
    EXPECT_EQ(board.rules.CountOrdered(2), 0u);
    EXPECT_EQ(board.rules.CountOrdered(3), 2u);
    EXPECT_EQ(board.rules.CountOrdered(4), 14u);
    // 15, 3 (no gap after), 1 (gap in column 0), 2 + 1, 14 (no gap after the complete row), 1.
    EXPECT_EQ(board.rules.Score(), 15u + 3 + 1 + 3 + 14 + 1);

    GapsBoard won;
    for (u32 row = 0; row < 6; ++row)
        won.CompleteRow(row, row % 3 + 1, row >= 3);
    EXPECT_EQ(won.rules.Score(), 90u);

    GapsBoard quilt(kCompulsiveGapsVariant);
    quilt.Row(0, { Suit(1, 1), Suit(2, 2) });
    quilt.Row(1, { Suit(2, 1), Suit(3, 1) });
    quilt.Row(2, { Suit(5, 1) }, 3);
    EXPECT_EQ(quilt.rules.Score(), 1u + 0 + 3 + 7 * 9);
    // A redeal leaves the 1 and the 2 of another suit in place and slides the rest right.
    quilt.rules.ApplyMove(clGapsRules::RedealStep(0));
    EXPECT_EQ(quilt.rules.Score(), 1u + 7 + 8 + 7 * 9);
    EXPECT_EQ(quilt.rules.faces[quilt.rules.TileAt(0, 0)], Suit(1, 1));
    EXPECT_EQ(quilt.rules.faces[quilt.rules.TileAt(1, 0)], Suit(2, 2));
    EXPECT_EQ(quilt.rules.faces[quilt.rules.TileAt(7, 1)], Suit(2, 1));
    EXPECT_EQ(quilt.rules.faces[quilt.rules.TileAt(8, 1)], Suit(3, 1));

    GapsBoard complete(kCompulsiveGapsVariant);
    for (u32 row = 0; row < 9; ++row) {
        for (u32 rank = 1; rank <= 9; ++rank)
            complete.Put(rank - 1, row, Suit(rank, row % 3 + 1));
    }
    EXPECT_EQ(complete.rules.Score(), 90u);
    complete.rules.grid[8][9] = complete.rules.grid[8][8];
    complete.rules.grid[8][8] = kNoTile;
    EXPECT_EQ(complete.rules.Score(), 8u * 9 + 8 + 8);
}

// Every grid tile by row, and the same for the tiles the redeal may move.
std::vector<std::vector<u16>> Rows(const clGapsRules& rules)
{
    std::vector<std::vector<u16>> rows(rules.GridRows());
    for (u32 row = 0; row < rules.GridRows(); ++row) {
        for (u32 column = 0; column < rules.GridColumns(); ++column)
            rows[row].push_back(rules.TileAt(column, row));
    }
    return rows;
}

std::vector<u16> TilesOf(const std::vector<std::vector<u16>>& rows)
{
    std::vector<u16> tiles;
    for (const auto& row : rows) {
        for (u16 tile : row) {
            if (tile != kNoTile)
                tiles.push_back(tile);
        }
    }
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

// Plays hints from the deal and, when none is left, a redeal while one is; each step passes
// IsLegal, and its take-back restores the position. At most `limit` steps.
clMoveList PlayOut(clGapsRules& rules, u32 number, u32 limit)
{
    clMoveList moves;
    DealNumber(rules, number);
    clMoveStep step;
    while (moves.count < limit) {
        if (!rules.FindHint(&step)) {
            step = clGapsRules::RedealStep(rules.redeals);
            if (!rules.CanRedeal())
                break;
        }
        PlayChecked(rules, step, moves);
    }
    return moves;
}

class GapsGame : public testing::TestWithParam<const char*> { };

TEST_P(GapsGame, RedealsKeepTheOrderedPartsAndTheTiles)
{
    auto rules = MakeGaps(GetParam());
    ASSERT_TRUE(rules);
    const clGapsVariant& variant = rules->Variant();
    const bool quilt = variant.redeal == clGapsVariant::Redeal::kSlideAfterRanks;
    for (u32 number : { 1u, 1000u, 2147483646u }) {
        // Hints first, so the rows have ordered parts to keep.
        DealNumber(*rules, number);
        clMoveStep step;
        for (u32 i = 0; i < 60 && rules->FindHint(&step); ++i)
            rules->ApplyMove(step);
        while (rules->CanRedeal()) {
            const auto before = Rows(*rules);
            std::vector<u32> kept;
            for (u32 row = 0; row < rules->GridRows(); ++row)
                kept.push_back(rules->CountOrdered(row));
            const u32 drawn = gRandom.GetCurrent();
            rules->ApplyMove(clGapsRules::RedealStep(rules->redeals));
            EXPECT_EQ(gRandom.GetCurrent(), drawn) << "the redeal draws from its own generator";
            const auto after = Rows(*rules);
            EXPECT_EQ(TilesOf(after), TilesOf(before)) << number;
            for (u32 row = 0; row < rules->GridRows(); ++row) {
                const auto& was = before[row];
                const auto& is = after[row];
                if (!quilt) {
                    EXPECT_TRUE(std::equal(was.begin(), was.begin() + kept[row], is.begin())) << row;
                }
                const u32 gaps = u32(std::count(is.begin(), is.end(), kNoTile));
                switch (variant.redeal) {
                case clGapsVariant::Redeal::kOneGapPerRow:
                    EXPECT_EQ(gaps, 1u) << number << " row " << row;
                    EXPECT_EQ(is[kept[row]], kNoTile) << number << " row " << row;
                    break;
                case clGapsVariant::Redeal::kWithGaps:
                    EXPECT_EQ(std::count(is.begin(), is.begin() + kept[row], kNoTile), 0);
                    break;
                default: {
                    // The row's tiles keep their order, its gaps gather right after the prefix.
                    std::vector<u16> wasTiles, isTiles;
                    std::copy_if(was.begin(), was.end(), std::back_inserter(wasTiles),
                        [](u16 t) { return t != kNoTile; });
                    std::copy_if(is.begin(), is.end(), std::back_inserter(isTiles),
                        [](u16 t) { return t != kNoTile; });
                    EXPECT_EQ(isTiles, wasTiles) << number << " row " << row;
                    u32 first = 0;
                    while (first < is.size() && is[first] != kNoTile)
                        ++first;
                    EXPECT_TRUE(std::all_of(
                        is.begin() + first, is.begin() + first + gaps, [](u16 t) { return t == kNoTile; }))
                        << number << " row " << row;
                    break;
                }
                }
            }
        }
        EXPECT_EQ(rules->redeals, variant.redealsAllowed);
        EXPECT_FALSE(rules->IsLegal(clGapsRules::RedealStep(rules->redeals)));
    }
}

TEST_P(GapsGame, HintPlayoutsReplayToTheSameDump)
{
    for (u32 number : { 1u, 1000u, 2147483646u }) {
        auto rules = MakeGaps(GetParam());
        ASSERT_TRUE(rules);
        clMoveList moves = PlayOut(*rules, number, 400);
        EXPECT_GT(moves.count, rules->Variant().redealsAllowed) << number;
        const std::string played = DumpPosition(*rules);

        auto verified = MakeGaps(GetParam());
        const clVerifyResult result = VerifySteps(*verified, number, moves);
        ASSERT_TRUE(result.accepted) << number << " refused at step " << result.refusedStep;
        EXPECT_EQ(DumpPosition(*verified), played) << number;
        RebuildToCursor(*verified, number, moves);
        EXPECT_EQ(DumpPosition(*verified), played) << number;
    }
}

// A draw from the generator between moves (another deal picked at random, say) changes
// nothing a later redeal lays out; the session takes a redeal back by dealing again.
TEST_P(GapsGame, RedealIgnoresDrawsBetweenMovesAndUndoesByRebuild)
{
    const clSolitaireRulesEntry* entry = FindSolitaireRules(GetParam());
    ASSERT_TRUE(entry);
    clSolitaireSession session(entry->make);
    session.StartDeal(1000);
    clMoveStep step;
    for (u32 i = 0; i < 10 && session.Rules().FindHint(&step); ++i)
        ASSERT_TRUE(session.Play(step));
    const std::string beforeRedeal = DumpPosition(session.Rules());
    gRandom.Next();
    ASSERT_TRUE(session.Play(clGapsRules::RedealStep(0)));
    const std::string afterRedeal = DumpPosition(session.Rules());

    auto replayed = entry->make();
    RebuildToCursor(*replayed, 1000, session.Moves());
    EXPECT_EQ(DumpPosition(*replayed), afterRedeal);

    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(DumpPosition(session.Rules()), beforeRedeal);
    gRandom.Next();
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(DumpPosition(session.Rules()), afterRedeal);
}

// Golden dumps of the layout after each redeal of deal 1 (the deals themselves are pinned with
// every game's, SolitaireGolden_test).
TEST_P(GapsGame, RedealsMatchTheFixtures)
{
    auto rules = MakeGaps(GetParam());
    ASSERT_TRUE(rules);
    DealNumber(*rules, 1);
    std::string redealt;
    while (rules->CanRedeal()) {
        rules->ApplyMove(clGapsRules::RedealStep(rules->redeals));
        rules->DumpPiles(redealt);
    }
    const QString name = QString("solitaire/deals/%1_1_redeals.txt").arg(GetParam());
    EXPECT_EQ(redealt, ReadWholeFile(FixturePath(name)).toStdString());
}

// Steps off the grid, naming another tile or aiming at a tile are refused at their number.
TEST_P(GapsGame, CraftedStepsAreRefusedAtTheirNumber)
{
    auto rules = MakeGaps(GetParam());
    ASSERT_TRUE(rules);
    const clMoveList played = PlayOut(*rules, 1, 30);
    ASSERT_GE(played.count, 3u);
    const u32 columns = rules->GridColumns();
    const u32 rows = rules->GridRows();
    u32 gapColumn = 0, gapRow = 0;
    while (rules->TileAt(gapColumn, gapRow) != kNoTile) {
        gapRow = (gapRow + 1) % rows;
        gapColumn += gapRow == 0;
        ASSERT_LT(gapColumn, columns);
    }
    u32 tileColumn = 0;
    while (tileColumn < columns && rules->TileAt(tileColumn, gapRow) == kNoTile)
        ++tileColumn;
    ASSERT_LT(tileColumn, columns);
    const u16 tile = rules->TileAt(tileColumn, gapRow);
    const clMove from = Cell(tileColumn, gapRow);
    const std::vector<clMoveStep> crafted = {
        Step(tile, Cell(columns, gapRow), Cell(gapColumn, gapRow)),
        Step(tile, Cell(0, rows), Cell(gapColumn, gapRow)),
        Step(tile, from, Cell(columns, gapRow)),
        Step(tile, from, Cell(gapColumn, rows)),
        Step(tile, from, Tableau(gapColumn, gapRow, 1)),
        Step(tile == 0 ? 1 : 0, from, Cell(gapColumn, gapRow)),
        Step(90, from, Cell(gapColumn, gapRow)),
        Step(tile, from, from),
        clGapsRules::RedealStep(rules->redeals + 1),
    };
    for (const clMoveStep& bad : crafted) {
        clMoveList moves = played;
        moves.Push(&bad);
        const clMoveStep* first = played.StepAt(0);
        moves.Push(first);
        auto verified = MakeGaps(GetParam());
        const clVerifyResult result = VerifySteps(*verified, 1, moves);
        EXPECT_FALSE(result.accepted);
        EXPECT_EQ(result.refusedStep, played.count + 1) << "from " << bad.from.b << "," << bad.from.c;
        EXPECT_EQ(moves.count, played.count + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, GapsGame, testing::ValuesIn(KeysOf<clGapsRules>()));

TEST(GapsRules, NewDealAndHints)
{
    auto rules = MakeGaps("gaps");
    DealNumber(*rules, 1);
    u32 gaps = 0;
    for (u32 column = 0; column < 15; ++column) {
        for (u32 row = 0; row < 6; ++row)
            gaps += rules->TileAt(column, row) == kNoTile;
    }
    EXPECT_EQ(gaps, 6u);
    EXPECT_EQ(rules->TileAt(15, 0), kNoTile);

    // The hint skips a tile already in place and takes the first gap column by column.
    GapsBoard board;
    board.Row(0, { Dragon(1), Suit(1, 1) });
    board.Row(1, { Dragon(2), Suit(1, 2) });
    const u16 two = board.Put(8, 3, Suit(2, 2));
    board.Put(0, 2, Dragon(3));
    clMoveStep hint;
    ASSERT_TRUE(board.rules.FindHint(&hint));
    u32 tile = 0;
    clMove from, to;
    hint.GetMove(&tile, &from, &to);
    EXPECT_EQ(tile, two);
    EXPECT_EQ(to.b, 2u);
    EXPECT_EQ(to.c, 1u);

    // A 1 heading a row is in place: the hint never trades it between first-column gaps.
    GapsBoard quilt(kCompulsiveGapsVariant);
    quilt.Row(0, { Suit(1, 1) });
    quilt.Put(3, 0, Suit(5, 2));
    const u16 quiltTwo = quilt.Put(4, 3, Suit(2, 1));
    ASSERT_TRUE(quilt.rules.FindHint(&hint));
    hint.GetMove(&tile, &from, &to);
    EXPECT_EQ(tile, quiltTwo);
    EXPECT_EQ(to.b, 1u);
    EXPECT_EQ(to.c, 0u);
    quilt.rules.ApplyMove(hint);
    EXPECT_FALSE(quilt.rules.FindHint(&hint));

    // A drop on a tile of row 0 corrects to the first gap of that row that takes the tile.
    const u16 d3 = board.rules.TileAt(0, 2);
    board.rules.grid[0][2] = kNoTile;
    board.rules.grid[5][0] = d3;
    clMoveStep drop = Step(d3, Cell(5, 0), Cell(1, 0));
    EXPECT_FALSE(board.rules.IsLegal(drop));
    EXPECT_FALSE(board.rules.TrySameRow(&drop));
    drop = Step(d3, Cell(5, 0), Cell(3, 2));
    ASSERT_TRUE(board.rules.TrySameRow(&drop));
    EXPECT_EQ(drop.to.b, 0u);
    EXPECT_EQ(drop.to.c, 2u);
}

} // namespace
