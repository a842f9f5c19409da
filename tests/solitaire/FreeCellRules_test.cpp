// FreeCell and Long FreeCell over crafted positions: the deal, runs, the tableau and foundation
// rules, the legality gate, and the finders of the click, the drop and the automatic moves.
#include "SolitaireTestSupport.h"

#include <algorithm>

using namespace solitairetest;

namespace {

// Checks the FreeCell rules by building a position, asking the rules about it and comparing the
// answer, mostly without playing a game. Except for the deal, each test lays tiles by hand on a
// FreeCellBoard, which numbers them in the order laid, so a test can name a tile by its number.
// IsLegal judges a complete step, while TryColumn, FindAutoDestination, RetryDrop, FindAutoMove
// and FindHint write a proposed step that changes nothing until ApplyMove plays it. Places made by
// Tableau give column, row, level, but the lookups of the rules take the level first.
TEST(FreeCellDeal, FillsTheTableauAndTheCellsOfEachGame)
{
    struct Case {
        const clFreeCellVariant* variant;
        u32 tableau;
        u32 cells;
    };
    for (const Case& c : { Case { &kFreeCellVariant, 128, 4 }, Case { &kLongFreeCellVariant, 144, 0 } }) {
        clFreeCellRules rules(*c.variant);
        DealNumber(rules, 1000);
        u32 tableau = 0;
        for (u32 column = 0; column < 16; ++column)
            tableau += rules.RunLength(0, column, 0);
        EXPECT_EQ(tableau, c.tableau);
        EXPECT_EQ(4 - rules.EmptyCells(), c.cells);
        // The last column's last row holds the highest tile number of the tableau: 16 * 8 - 1 =
        // 127 for the 128 tiles of FreeCell, 143 for the 144 of Long FreeCell.
        EXPECT_EQ(rules.TableauAt(0, 15, rules.Rows() - 1), 16 * rules.Rows() - 1);
        std::vector<u32> sorted = rules.faces;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 0u), 4);
        EXPECT_EQ(std::count(sorted.begin(), sorted.end(), Wind(1)), 3);
        // The fourth season must be absent from a game without seasons, not just rarer, so the
        // expected count follows the variant's flag.
        EXPECT_EQ(std::count(sorted.begin(), sorted.end(), Season(4)), c.variant->seasons ? 3 : 0);
    }
}

// Rows 3-7 of column 0 hold the ordered run W1 9a 8b 7a 6b.
TEST(FreeCellRules, RunsHoldOneTileMoreThanTheEmptyCells)
{
    struct Case {
        u32 fullCells;
        u32 longestRun;
    };
    // The limit is 5 minus the full cells, because each empty cell can hold one tile while the
    // last one moves directly. With three cells full, only the runs from rows 6 and 7, two tiles
    // and one, may be picked up.
    for (const Case& c : { Case { 0, 5 }, Case { 1, 4 }, Case { 3, 2 }, Case { 4, 1 } }) {
        FreeCellBoard board;
        board.Column(0, 0,
            { Suit(2, 2), Suit(3, 3), Suit(7, 1), Wind(1), Suit(9, 1), Suit(8, 2), Suit(7, 1), Suit(6, 2) });
        board.FillCells(c.fullCells);
        for (u32 row = 3; row < 8; ++row)
            EXPECT_EQ(board.rules.CanPickUpRun(0, 0, row), 8 - row <= c.longestRun)
                << c.fullCells << " row " << row;
        EXPECT_FALSE(board.rules.CanPickUpRun(0, 0, 2)) << "7a does not take W1";
    }
    // The last two checks ask about places without a tile, an empty column and the row just past
    // the end of column 0. Both must be refused rather than taken as an empty run.
    FreeCellBoard board;
    board.Column(0, 0, { Suit(2, 2), Suit(1, 2), Dragon(1) });
    EXPECT_TRUE(board.rules.CanPickUpRun(0, 0, 1)) << "a dragon ends a run";
    EXPECT_FALSE(board.rules.CanPickUpRun(0, 0, 0)) << "1b does not follow 2b";
    EXPECT_FALSE(board.rules.CanPickUpRun(12, 0, 0));
    EXPECT_FALSE(board.rules.CanPickUpRun(0, 0, 3));
}

TEST(FreeCellRules, TableauTakesTheNextTileOfEachGamesSuccession)
{
    struct Case {
        const clFreeCellVariant* variant;
        u32 onto; // face at (1, 0, 0), or 99 for an empty column
        u32 face;
        bool legal;
    };
    const clFreeCellVariant* fc = &kFreeCellVariant;
    const clFreeCellVariant* lfc = &kLongFreeCellVariant;
    // FreeCell columns start with a wind and go on with a 9 and down to 1, changing suit from one
    // number to the next. Long FreeCell puts a season before the wind, so the same step can be
    // legal in one game only. 4a on 5a fails by its suit, 3b on 5a by its rank, and a lone dragon
    // is refused even on a 1.
    const Case cases[] = {
        { fc, 99, Wind(2), true },
        { fc, 99, Season(2), false },
        { fc, 99, Suit(9, 1), false },
        { lfc, 99, Season(2), true },
        { lfc, 99, Wind(2), false },
        { fc, Wind(1), Suit(9, 3), true },
        { fc, Wind(1), Suit(8, 3), false },
        { fc, Season(1), Wind(3), false },
        { lfc, Season(1), Wind(3), true },
        { lfc, Season(1), Suit(9, 1), false },
        { fc, Suit(5, 1), Suit(4, 2), true },
        { fc, Suit(5, 1), Suit(4, 1), false },
        { fc, Suit(5, 1), Suit(3, 2), false },
        { fc, Suit(1, 1), Dragon(1), false },
        { fc, Dragon(1), Suit(9, 1), false },
        { fc, Dragon(1), Wind(1), false },
    };
    for (const Case& c : cases) {
        FreeCellBoard board(*c.variant);
        // The step must aim at the first free row, which is 0 in an empty column and 1 after the
        // single tile laid there; any other row would be refused for its place and hide the
        // succession rule.
        const u32 row = c.onto == 99 ? 0 : 1;
        if (c.onto != 99)
            board.Put(Tableau(1, 0, 0), c.onto);
        // A tile taken from a cell is a single, uncovered one, so only the destination decides the
        // result.
        const u16 tile = board.Put(FreeCell(0), c.face);
        EXPECT_EQ(board.rules.IsLegal(Step(tile, FreeCell(0), Tableau(1, row, 0))), c.legal)
            << c.variant->info.key << ": " << c.face << " onto " << c.onto;
    }
}

TEST(FreeCellRules, ADragonTravelsAtTheEndOfARun)
{
    // The 1b goes on the 2a by suit and rank and brings the dragon along, although a dragon on its
    // own may not be put on a 1.
    FreeCellBoard board;
    const u16 one = board.Column(0, 0, { Suit(1, 2), Dragon(3) });
    board.Put(Tableau(1, 0, 0), Suit(2, 1));
    const clMoveStep step = Step(one, Tableau(0, 0, 0), Tableau(1, 1, 0));
    ASSERT_TRUE(board.rules.IsLegal(step));
    board.rules.ApplyMove(step);
    // The step names only the 1b, yet the dragon, numbered one higher, must land a row after it:
    // the 1b at row 1 of column 1, the dragon at row 2.
    EXPECT_EQ(board.rules.TableauAt(0, 1, 2), one + 1);
    EXPECT_EQ(board.rules.TableauAt(0, 0, 0), kNoTile);
    // Undo gets the same step and must find the whole run at its new place, so the dragon has to
    // return to row 1 of column 0 as well.
    board.rules.UndoMove(step);
    EXPECT_EQ(board.rules.TableauAt(0, 0, 1), one + 1);
    EXPECT_EQ(board.rules.TableauAt(0, 1, 1), kNoTile);
}

// Column 2 at level 0: 7a 5b 9c; a 6c heading a run may go on level 1 at row 0 (continuing the 7a
// beneath it) only where its whole run lands on tiles.
TEST(FreeCellRules, ARunOnAHigherLevelLiesOnTilesAndContinuesTheTileBeneath)
{
    FreeCellBoard board;
    board.Column(2, 0, { Suit(7, 1), Suit(5, 2), Suit(9, 3) });
    // The run starts at row 5, so its three tiles fill rows 5 to 7. On level 1 they would lie over
    // rows 0 to 2 of column 2, which all hold tiles.
    const u16 six = board.Column(5, 0, { Suit(6, 3), Suit(5, 1), Suit(4, 2) }, 5);
    const clMove from = Tableau(5, 5, 0);
    EXPECT_TRUE(board.rules.IsLegal(Step(six, from, Tableau(2, 0, 1))));
    // Taking the 4b off the end leaves a run of two, which covers only rows 0 and 1 of column 2
    // and leaves the 9c open.
    board.rules.tableau[0][5][7] = kNoTile;
    const clMoveStep twoTiles = Step(six, from, Tableau(2, 0, 1));
    EXPECT_TRUE(board.rules.IsLegal(twoTiles));
    board.rules.ApplyMove(twoTiles);
    EXPECT_EQ(board.rules.TopLevel(2, 1), 1);
    EXPECT_TRUE(board.rules.IsCovered(0, 2, 1));
    EXPECT_FALSE(board.rules.CanPick(Tableau(2, 1, 0))) << "covered";

    FreeCellBoard bare;
    // Only row 0 has a tile here. The 6c would continue the 7a, but the whole run is refused
    // because its second tile would hang over the empty row 1.
    bare.Column(2, 0, { Suit(7, 1) });
    const u16 run = bare.Column(5, 0, { Suit(6, 3), Suit(5, 1) });
    EXPECT_FALSE(bare.rules.IsLegal(Step(run, Tableau(5, 0, 0), Tableau(2, 0, 1))))
        << "5a over an empty place";
    EXPECT_FALSE(bare.rules.IsLegal(Step(run, Tableau(5, 0, 0), Tableau(2, 0, 2)))) << "nothing beneath";
}

TEST(FreeCellRules, APlaceAfterACoveredTileTakesNothing)
{
    FreeCellBoard board;
    // The 6c would follow the 7b at row 1 by suit and rank. It is refused only because the 6a on
    // level 1 covers that 7b.
    board.Column(0, 0, { Suit(8, 1), Suit(7, 2) });
    board.Put(Tableau(0, 0, 1), Suit(7, 3));
    board.Put(Tableau(0, 1, 1), Suit(6, 1));
    const u16 six = board.Put(FreeCell(0), Suit(6, 3));
    EXPECT_FALSE(board.rules.IsLegal(Step(six, FreeCell(0), Tableau(0, 2, 0))));
}

// The gate between a file and ApplyMove: each case is refused, and the board is untouched by it.
TEST(FreeCellRules, IsLegalRefusesEveryStepThatDoesNotFitTheBoard)
{
    FreeCellBoard board;
    const u16 wind = board.Put(Tableau(0, 7, 0), Wind(1));
    const u16 nine = board.Put(Tableau(3, 0, 0), Suit(9, 1));
    const u16 cover = board.Put(Tableau(3, 0, 1), Wind(2));
    const u16 celled = board.Put(FreeCell(1), Suit(3, 1));
    const u16 founded = board.Put(Foundation(0, 0), Dragon(1));
    // These steps are filled with tiles and a place that exist on the board, so they must be
    // refused for their kind and not for a bad number.
    clMoveStep pair;
    pair.SetPair(wind, nine);
    clMoveStep marker;
    marker.SetMarker();
    clMoveStep fromOnly;
    const clMove source = Tableau(0, 7, 0);
    fromOnly.SetFrom(&source);
    clMove position;
    position.SetPosition(1, 1, 0);
    // Range cases use the first value past a limit, such as column 16 of 0 to 15, so a check that
    // is off by one shows up here. In most cases a single field is wrong and the rest fits the
    // board, which keeps one check from standing in for another.
    const clMoveStep refused[] = {
        Step(nine, Tableau(3, 0, 0), FreeCell(0)), // covered on the next level
        Step(wind, Tableau(0, 7, 12), FreeCell(0)), // level 12
        Step(wind, Tableau(16, 7, 0), FreeCell(0)), // column 16
        Step(wind, Tableau(0, 8, 0), FreeCell(0)), // row 8 of a FreeCell column
        Step(wind, Tableau(0, 7, 0), FreeCell(4)), // cell 4
        Step(wind, Tableau(0, 7, 0), Tableau(1, 0, 12)),
        Step(wind, Tableau(0, 7, 0), Foundation(12, 10)),
        Step(wind, Tableau(0, 7, 0), Foundation(0, 12)),
        Step(132, Tableau(0, 7, 0), FreeCell(0)), // tile 132 of a 132-tile game
        Step(nine, Tableau(0, 7, 0), FreeCell(0)), // another tile than the one there
        Step(celled, FreeCell(1), FreeCell(1)), // an occupied cell
        Step(celled, FreeCell(4), FreeCell(0)),
        Step(founded, Foundation(0, 0), FreeCell(0)), // a foundation tile never moves again
        Step(wind, Tableau(0, 7, 0), position),
        Step(cover, Tableau(3, 0, 1), Tableau(0, 7, 0)), // an occupied place
        pair,
        marker,
        fromOnly,
    };
    const std::string before = DumpPosition(board.rules);
    for (const clMoveStep& step : refused)
        EXPECT_FALSE(board.rules.IsLegal(step))
            << "from kind " << step.from.kind << " to kind " << step.to.kind;
    // The wind and the covering tile can move when every field is right, so the refusals above
    // come from the altered fields and not from tiles that are stuck anyway.
    EXPECT_TRUE(board.rules.IsLegal(Step(wind, Tableau(0, 7, 0), FreeCell(0))));
    EXPECT_TRUE(board.rules.IsLegal(Step(cover, Tableau(3, 0, 1), FreeCell(0))));
    EXPECT_EQ(DumpPosition(board.rules), before);
}

TEST(FreeCellSearch, TryColumnOffersTheEndOfTheRunThenHigherLevels)
{
    FreeCellBoard board;
    board.Column(4, 0, { Wind(1), Suit(9, 2), Suit(8, 1) });
    const u16 seven = board.Put(FreeCell(0), Suit(7, 3));
    const u16 nine = board.Put(FreeCell(1), Suit(9, 3));
    const u16 wind = board.Put(FreeCell(2), Wind(3));
    clMoveStep step;
    // The 7c is only offered row 3 and stays in its cell, so the next search still meets the 8a at
    // the end of level 0.
    ASSERT_TRUE(board.rules.TryColumn(&step, seven, FreeCell(0), 4));
    EXPECT_EQ(step.to, Tableau(4, 3, 0));
    // 9c does not follow 8a; the walk goes up on level 1, where row 0 continues the wind beneath.
    ASSERT_TRUE(board.rules.TryColumn(&step, nine, FreeCell(1), 4));
    EXPECT_EQ(step.to, Tableau(4, 0, 1));
    EXPECT_TRUE(board.rules.TryColumn(&step, wind, FreeCell(2), 7));
    EXPECT_EQ(step.to, Tableau(7, 0, 0));
    EXPECT_FALSE(board.rules.TryColumn(&step, wind, FreeCell(2), 16));
}

TEST(FreeCellSearch, ClickMovePrefersFoundationsThenColumnsFromNextColumn)
{
    FreeCellBoard board;
    const u16 five = board.Put(Tableau(2, 0, 0), Suit(5, 1));
    board.Put(Tableau(9, 0, 0), Suit(5, 3));
    const u16 four = board.Put(Tableau(12, 7, 0), Suit(4, 2));
    const u16 dragon = board.Put(Tableau(13, 7, 0), Dragon(2));
    // Both the 5a in column 2 and the 5c in column 9 would take the 4b. Starting at column 5 makes
    // the search reach 9 first, and the start then moves to the column chosen, not the one after
    // it. Moves to a foundation or a cell leave it alone.
    clRotation nextColumn { 5 };
    clMoveStep step;
    ASSERT_TRUE(board.rules.FindAutoDestination(&step, four, Tableau(12, 7, 0), nextColumn));
    EXPECT_EQ(step.to, Tableau(9, 1, 0));
    EXPECT_EQ(nextColumn.start, 9u);
    ASSERT_TRUE(board.rules.FindAutoDestination(&step, dragon, Tableau(13, 7, 0), nextColumn));
    EXPECT_EQ(step.to, Foundation(0, 0));
    EXPECT_EQ(nextColumn.start, 9u);
    ASSERT_TRUE(board.rules.FindAutoDestination(&step, five, Tableau(2, 0, 0), nextColumn));
    EXPECT_EQ(step.to, FreeCell(0)) << "no foundation and no column takes the 5a";
    EXPECT_EQ(nextColumn.start, 9u);
    // The cell found above was only proposed, so all four are still empty and can be filled here.
    // With them full the 5a has nowhere to go.
    board.FillCells(4);
    EXPECT_FALSE(board.rules.FindAutoDestination(&step, five, Tableau(2, 0, 0), nextColumn));
}

TEST(FreeCellSearch, RefusedDropTriesTheNeighbourColumnsAndTheCells)
{
    FreeCellBoard board;
    board.Put(Tableau(3, 0, 0), Suit(5, 1));
    const u16 four = board.Put(Tableau(4, 7, 0), Suit(4, 2));
    // The drop lands on the tile's own place, which is refused; column 3 next to it ends in a 5a
    // and takes the 4b at row 1.
    clMoveStep step = Step(four, Tableau(4, 7, 0), Tableau(4, 7, 0));
    ASSERT_TRUE(board.rules.RetryDrop(&step));
    EXPECT_EQ(step.to, Tableau(3, 1, 0));
    board.Put(FreeCell(0), Suit(1, 1));
    step = Step(four, Tableau(4, 7, 0), FreeCell(0));
    ASSERT_TRUE(board.rules.RetryDrop(&step));
    EXPECT_EQ(step.to, FreeCell(1));
    // Columns 9 to 11 are empty and a 4 cannot start a column. The drop fails although cells 1 to
    // 3 are free, so a drop on the tableau does not fall back to the cells.
    step = Step(four, Tableau(4, 7, 0), Tableau(10, 0, 0));
    EXPECT_FALSE(board.rules.RetryDrop(&step));
}

TEST(FreeCellSearch, AutomaticMovesTakeCellsFirstThenTheLowerRows)
{
    FreeCellBoard board;
    board.Put(Tableau(0, 0, 0), Dragon(1));
    board.Put(Tableau(5, 2, 0), Dragon(1));
    board.Column(6, 0, { Wind(1), Suit(9, 1), Suit(8, 2), Dragon(1) });
    const u16 celled = board.Put(FreeCell(3), Dragon(1));
    clMoveStep step;
    ASSERT_TRUE(board.rules.FindAutoMove(&step));
    EXPECT_EQ(step.index, celled);
    EXPECT_EQ(step.to, Foundation(0, 0));
    // Each move is played before the next search, since otherwise the same dragon would be found
    // again. The order is cell 3, then row 3, then row 2, and the third dragon opens foundation 2
    // because each one starts a pile of its own.
    board.rules.ApplyMove(step);
    ASSERT_TRUE(board.rules.FindAutoMove(&step));
    EXPECT_EQ(step.from, Tableau(6, 3, 0));
    board.rules.ApplyMove(step);
    ASSERT_TRUE(board.rules.FindAutoMove(&step));
    EXPECT_EQ(step.from, Tableau(5, 2, 0));
    EXPECT_EQ(step.to, Foundation(2, 0));
}

TEST(FreeCellSearch, HintPassesOverTilesInOrderAndEndsWithNothing)
{
    FreeCellBoard board;
    board.Column(0, 0, { Wind(1), Suit(9, 2) });
    const u16 eight = board.Put(Tableau(1, 0, 0), Suit(8, 3));
    clMoveStep step;
    ASSERT_TRUE(board.rules.FindHint(&step));
    EXPECT_EQ(step.index, eight) << "the wind heads its column and the 9b follows it";
    EXPECT_EQ(step.to, Tableau(0, 2, 0));

    // Nothing can move here: the cells are full, every column ends in a dragon, which takes no
    // tile, and all twelve foundations have been started.
    FreeCellBoard stuck;
    stuck.FillCells(4);
    for (u32 column = 0; column < 16; ++column)
        stuck.Put(Tableau(column, 0, 0), Dragon(2));
    for (u32 group = 0; group < 3; ++group) {
        for (u32 member = 0; member < 4; ++member)
            stuck.Put(Foundation(group * 4 + member, 0), Dragon(group == 0 ? 1 : group == 1 ? 3 : 2));
    }
    EXPECT_FALSE(stuck.rules.FindHint(&step));
}

TEST(FreeCellRules, BoardPositionsFollowThePlaceTable)
{
    struct Case {
        clMove place;
        double column, row, layer;
    };
    // A level becomes the layer. Foundations above level 0 sit half a row lower, at 0.5, and an
    // extra column separates the early piles from the later ones: pile 0 is at 3.5, but pile 5 is
    // at 9.5, not 8.5.
    const Case cases[] = {
        { Tableau(3, 4, 2), 5.0, 7.0, 2.0 },
        { FreeCell(3), 0.0, 9.5, 0.0 },
        { Foundation(0, 1), 3.5, 0.5, 1.0 },
        { Foundation(5, 0), 9.5, 0.0, 0.0 },
        { Foundation(11, 3), 15.5, 0.5, 3.0 },
    };
    for (const Case& c : cases) {
        // Starting from -1 makes an output that was never written fail, as 0 is a correct answer
        // for several of these places.
        double column = -1, row = -1, layer = -1;
        ASSERT_TRUE(clFreeCellRules::BoardPosition(c.place, &column, &row, &layer));
        EXPECT_DOUBLE_EQ(column, c.column);
        EXPECT_DOUBLE_EQ(row, c.row);
        EXPECT_DOUBLE_EQ(layer, c.layer);
    }
    double column = 0, row = 0, layer = 0;
    EXPECT_FALSE(clFreeCellRules::BoardPosition(FreeCell(4), &column, &row, &layer));
}

} // namespace
