// Four Rivers rules: the path search over occupancy pictures, deals that clear in generation order,
// shuffles that replay, and the refusals that keep damaged or stuck positions from looping.
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks clRiversBoard in two ways: positions painted from text exercise paths, matching and
// shuffling, and numbered deals exercise dealing, replay and verification. Paint writes the grid,
// the cells and the faces together because the board needs the three to agree, but it does not
// count the pairs. Dealt boards are cleared through GenerationOrder, a solution that holds until
// the first shuffle. Several tests compare two routes to one result, such as a sweep with single
// searches or a replay with live play. Variant finds the rules by key and returns the first entry
// for an unknown key.
const clRiversVariant& Variant(const char* key)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        if (std::strcmp(variant.key, key) == 0)
            return variant;
    }
    return kRiversVariants[0];
}

// A picture of one layer, a string per row: '.' empty, any other letter a tile; 'a' and 'b' are the
// two ends and share a face, every other tile has a face of its own.
struct Picture {
    u32 aColumn = 0, aRow = 0, bColumn = 0, bRow = 0;
    u8 a = 0, b = 0;
};

Picture Paint(clRiversBoard& board, u32 layer, const std::vector<std::string>& rows)
{
    Picture picture;
    // Ids start at the layer number times the cells in a layer, so tiles painted on layer 1 do not
    // take the ids of those on layer 0.
    u8 next = u8(layer * board.gridColumns * board.gridRows);
    for (u32 row = 0; row < board.gridRows; ++row) {
        for (u32 column = 0; column < board.gridColumns; ++column) {
            // Missing rows and short rows read as empty, so a picture needs to cover just the
            // corner it uses. The rest of the layer is cleared, which also wipes an earlier
            // picture.
            const char c = row < rows.size() && column < rows[row].size() ? rows[row][column] : '.';
            if (c == '.') {
                board.grid[layer][column][row] = kRiversNoTile;
                continue;
            }
            const u8 id = next++;
            board.grid[layer][column][row] = id;
            board.cells[id] = { u8(column), u8(row), u8(layer) };
            // The ends get face 5 and the other tiles 10 to 29, so no filler can match an end.
            // Fillers 20 ids apart share a face: 3 and 23 both get 13.
            board.faces[id] = c == 'a' || c == 'b' ? 5 : 10 + id % 20;
            if (c == 'a') {
                // Replaces the whole Picture, so the values of b are carried over in case b was
                // met before a, as when it lies in a higher row.
                picture = { column, row, picture.bColumn, picture.bRow, id, picture.b };
            } else if (c == 'b') {
                picture.bColumn = column;
                picture.bRow = row;
                picture.b = id;
            }
        }
    }
    return picture;
}

std::string PathText(const clRiversPath& path)
{
    std::string text;
    char point[24];
    // A path of n segments has n + 1 points, hence the <= in the loop.
    for (u32 k = 0; k <= path.segments; ++k) {
        std::snprintf(point, sizeof point, "(%d,%d)", path.column[k], path.row[k]);
        text += point;
    }
    return text;
}

TEST(clRiversBoardTest, FindPathTakesTheFirstPathInSearchOrder)
{
    struct Case {
        const char* what;
        const char* key;
        std::vector<std::string> rows;
        bool found;
        const char* path;
    };
    // Points are (column,row), and -1 is the ring outside the grid. In the L with its corner
    // below, the path drops from (1,1) to (1,2) and runs along the free row to (5,2). Where
    // nothing joins the tiles, the path still holds the two ends as a single segment, which is
    // what those rows expect.
    const Case cases[] = {
        { "side by side: a U through the row above, never direct", "foursquare",
            { "########", "##ab####", "########" }, false, "(2,1)(3,1)" },
        { "side by side, nothing above", "foursquare", { "##..####", "##ab####", "########" }, true,
            "(2,1)(2,0)(3,0)(3,1)" },
        { "side by side joins directly in Shisen-Sho", "shisensho", { "################", "##ab" }, true,
            "(2,1)(3,1)" },
        { "top row through the ring, whatever lies between", "foursquare", { "#a####b#", "########" }, true,
            "(1,0)(1,-1)(6,-1)(6,0)" },
        { "straight along a row", "foursquare", { "########", "#a...b##", "########" }, true, "(1,1)(5,1)" },
        { "L with the corner below the first tile", "foursquare",
            { "########", "#a######", "#....b##", "########" }, true, "(1,1)(1,2)(5,2)" },
        { "L with the corner beside the first tile", "foursquare",
            { "########", "#a...###", "####.###", "####b###" }, true, "(1,1)(4,1)(4,3)" },
        { "Z through a column between", "foursquare",
            { "########", "#a..####", "###.####", "###...b#", "########" }, true, "(1,1)(3,1)(3,3)(6,3)" },
        { "U through the left ring", "foursquare", { "########", "a#######", "########", "b#######" }, true,
            "(0,1)(-1,1)(-1,3)(0,3)" },
        { "U to the right", "foursquare", { "########", "##a.####", "###.####", "##b.####", "########" },
            true, "(2,1)(3,1)(3,3)(2,3)" },
        { "walled in", "foursquare", { "########", "##a#####", "########", "#####b##", "########" }, false,
            "(2,1)(5,3)" },
    };
    for (const Case& c : cases) {
        clRiversBoard board(Variant(c.key));
        const Picture p = Paint(board, 0, c.rows);
        EXPECT_EQ(board.FindPath(p.aColumn, p.aRow, p.bColumn, p.bRow, 0), c.found) << c.what;
        EXPECT_EQ(PathText(board.path), c.path) << c.what;
        // Both ends have the same face and nothing lies above them, so CanMatch must give the same
        // answer as the path search.
        EXPECT_EQ(board.CanMatch(p.a, p.b), c.found) << c.what;
    }
}

TEST(clRiversBoardTest, TheLayoutSweepJoinsExactlyWhatFindPathJoins)
{
    // A fixed start value gives the same random boards on each run, so a failing pair of cells can
    // be found again.
    u32 state = 12345;
    auto next = [&state] {
        state = state * 1103515245 + 12345;
        return (state >> 16) & 0x7FFF;
    };
    for (const char* key : { "fourrivers", "shisensho", "fourdeep" }) {
        clRiversBoard board(Variant(key));
        const u32 perLayer = board.gridColumns * board.gridRows;
        // From sparse to nearly full, so that both long open lines and tightly blocked tiles come
        // up.
        for (u32 density : { 20u, 50u, 80u, 95u }) {
            // Cells are numbered column by column: cell / gridRows is the column and cell %
            // gridRows the row. The occupied ones all hold id 1, as the search needs to know only
            // whether a cell is empty.
            for (u32 cell = 0; cell < perLayer; ++cell)
                board.grid[0][cell / board.gridRows][cell % board.gridRows]
                    = next() % 100 < density ? 1 : kRiversNoTile;
            // Not cleared between sweeps, so JoinedCells has to write an answer for each cell that
            // is read below.
            bool joined[kRiversMaxColumns * kRiversMaxRows];
            for (u32 i = 0; i < perLayer; ++i) {
                const u32 ci = i / board.gridRows, ri = i % board.gridRows;
                if (board.grid[0][ci][ri] == kRiversNoTile)
                    continue;
                // One sweep from cell i answers for all the other cells at once, and each answer
                // is then held against its own FindPath call.
                board.JoinedCells(0, i, joined);
                for (u32 j = 0; j < perLayer; ++j) {
                    const u32 cj = j / board.gridRows, rj = j % board.gridRows;
                    if (j == i || board.grid[0][cj][rj] == kRiversNoTile)
                        continue;
                    ASSERT_EQ(joined[j], board.FindPath(ci, ri, cj, rj, 0)) << key << " " << i << " " << j;
                }
            }
        }
    }
}

TEST(clRiversBoardTest, CoveredTilesAndOtherLayersNeverMatch)
{
    clRiversBoard board(Variant("riverdeep"));
    const Picture bottom = Paint(board, 0, { "a..b" });
    // A picture of dots clears layer 1, so nothing covers the two ends below it.
    Paint(board, 1, { "..." });
    EXPECT_TRUE(board.CanMatch(bottom.a, bottom.b));

    // Puts one tile at column 0, row 0 of the upper layer, right on top of a.
    Paint(board, 1, { "#" });
    EXPECT_FALSE(board.CanMatch(bottom.a, bottom.b)) << "a is covered";

    // The repaint also uncovers a again, so the refusal that follows comes from the layers and not
    // from a covered tile.
    Paint(board, 1, { ".b" });
    const u8 upper = board.grid[1][1][0];
    board.faces[upper] = board.faces[bottom.a];
    EXPECT_FALSE(board.CanMatch(bottom.a, upper)) << "different layers";

    EXPECT_FALSE(board.CanMatch(bottom.a, bottom.a));
    EXPECT_FALSE(board.CanMatch(bottom.a, 200));
    EXPECT_FALSE(board.FindPath(0, 0, 12, 0, 0)) << "column off the grid";
    EXPECT_FALSE(board.FindPath(0, 0, 1, 0, 2)) << "layer off the grid";
}

TEST(clRiversBoardTest, FlowersMatchFlowersAndSeasonsSeasons)
{
    clRiversBoard board(Variant("foursquare"));
    const Picture p = Paint(board, 0, { "a..b" });
    const struct {
        u32 a, b;
        bool match;
    } cases[]
        = { { 34, 37, true }, { 38, 41, true }, { 37, 38, false }, { 27, 27, true }, { 27, 28, false } };
    // The two tiles lie in one open row, so the faces alone decide. 34 to 37 form one group and 38
    // to 41 the other, which makes 37 with 38 the test of the border between them.
    for (const auto& c : cases) {
        board.faces[p.a] = c.a;
        board.faces[p.b] = c.b;
        EXPECT_EQ(board.CanMatch(p.a, p.b), c.match) << c.a << " " << c.b;
    }
}

// Pairs in generation order, top layer first: tiles 2i and 2i + 1, highest ids of a layer first.
std::vector<std::pair<u32, u32>> GenerationOrder(const clRiversBoard& board)
{
    std::vector<std::pair<u32, u32>> pairs;
    // With two layers of 4 tiles the result would be (6,7), (4,5), (2,3), (0,1): the upper layer
    // goes first because its tiles cover those below.
    const u32 perLayer = board.tileCount / board.gridLayers;
    for (u32 layer = board.gridLayers; layer-- > 0;) {
        for (u32 p = perLayer / 2; p-- > 0;)
            pairs.emplace_back(layer * perLayer + 2 * p, layer * perLayer + 2 * p + 1);
    }
    return pairs;
}

TEST(clRiversBoardTest, EveryDealClearsInGenerationOrder)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        clRiversBoard board(variant);
        for (u32 seed = 1; seed <= 100; ++seed) {
            // Multiples of 7919 spread the hundred deals from 7919 to 791900.
            board.Deal(seed * 7919);
            ASSERT_GE(board.matchCount, 1u) << variant.key << " " << seed;
            ASSERT_EQ(board.TilesLeft(), variant.tileCount);
            for (const auto& [a, b] : GenerationOrder(board)) {
                // Checked before each removal, since the claim is that every pair is free at its
                // turn and not just that the board ends empty.
                ASSERT_TRUE(board.CanMatch(a, b)) << variant.key << " deal " << seed * 7919 << " pair " << a;
                board.RemovePair(a, b);
            }
            EXPECT_TRUE(board.IsEmpty());
            // Without shuffles a cleared board scores one point for each tile.
            EXPECT_EQ(board.score, variant.tileCount);
        }
    }
}

TEST(clRiversBoardTest, ReplayedShufflesEqualLiveOnes)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        clRiversBoard board(variant);
        clMoveList moves;
        board.Deal(4242);
        const auto pairs = GenerationOrder(board);
        for (u32 k = 0; k < 4; ++k) {
            moves.PushPair(pairs[k].first, pairs[k].second);
            board.ApplyMove(moves.StepAt(moves.cursor - 1));
        }
        // After a shuffle the generation order no longer holds: take what the board offers.
        for (u32 k = 0; k < 6; ++k) {
            // Rounds 0, 2 and 4 shuffle in any case, which is where the minimum of three shuffles
            // below comes from. The marker records each one at its place among the pairs, so a
            // replay shuffles at the same moment.
            if (k % 2 == 0 || board.matchCount == 0) {
                ASSERT_TRUE(board.Shuffle());
                moves.PushMarker();
            }
            ASSERT_GT(board.matchCount, 0u);
            // A copy, because applying the move changes the list of matches it came from.
            const clMoveStep pair = board.matches[board.matchCount - 1];
            moves.Push(&pair);
            board.ApplyMove(&pair);
        }
        const std::string live = board.Dump();
        EXPECT_GE(board.shuffles, 3u);

        // A board that has played nothing must reach the live position from the number and the
        // list alone; RebuildTo must then do the same on the board that was already in use.
        clRiversBoard replay(variant);
        ASSERT_TRUE(replay.Verify(4242, moves)) << variant.key;
        EXPECT_EQ(replay.Dump(), live) << variant.key;
        board.RebuildTo(4242, moves);
        EXPECT_EQ(board.Dump(), live) << variant.key;
    }
}

TEST(clRiversBoardTest, HintsAndPartnersCycle)
{
    clRiversBoard board(Variant("foursquare"));
    Paint(board, 0, { "a.b", "...", "b.." });
    // Paint leaves the list of pairs as it was, so it is counted here. The three tiles share a
    // face and each reaches the other two, which gives 3 pairs.
    board.CountMatches();
    ASSERT_EQ(board.matchCount, 3u);
    // 7 lies past the 3 pairs, so the hint starts over at the first one and moves on to 1.
    u32 hint = 7;
    EXPECT_EQ(board.NextHint(&hint), &board.matches[0]);
    EXPECT_EQ(hint, 1u);
    const u8 corner = board.grid[0][0][0];
    u32 partner = 0, seen = 0;
    for (u32 k = 0; k < 2; ++k) {
        ASSERT_TRUE(board.FindPartner(corner, &hint, &partner));
        // Sets one bit for each partner seen. The corner is tile 0 and its partners are 1 and 2,
        // so two different answers leave two bits set, while a repeated one would leave a single
        // bit.
        seen |= 1u << partner % 32;
    }
    EXPECT_EQ(__builtin_popcount(seen), 2) << "two right clicks show the two partners";
}

TEST(clRiversBoardTest, ShuffleIsRefusedWhenNoArrangementCanGiveAPair)
{
    // River Deep's last two tiles stacked, then on two layers side by side: no faces ever join them.
    clRiversBoard board(Variant("riverdeep"));
    board.Deal(77);
    // Empties the dealt board so that the two tiles can be placed by hand. Each placement sets
    // both grid and cells, which must name the same spot.
    std::memset(board.grid, kRiversNoTile, sizeof board.grid);
    board.grid[0][3][2] = 10;
    board.cells[10] = { 3, 2, 0 };
    board.grid[1][3][2] = 11;
    board.cells[11] = { 3, 2, 1 };
    board.CountMatches();
    clMoveStep marker;
    marker.SetMarker();
    EXPECT_FALSE(board.CanShuffle());
    EXPECT_FALSE(board.IsLegalMove(&marker));
    EXPECT_FALSE(board.Shuffle());
    // A marker that is not legal must leave the board alone, so the count of shuffles stays at 0.
    board.ApplyMove(&marker);
    EXPECT_EQ(board.shuffles, 0u);

    board.grid[1][3][2] = kRiversNoTile;
    board.grid[1][4][2] = 11;
    board.cells[11] = { 4, 2, 1 };
    EXPECT_FALSE(board.CanShuffle());

    board.grid[1][4][2] = kRiversNoTile;
    board.grid[0][4][4] = 11;
    board.cells[11] = { 4, 4, 0 };
    // With two tiles left a shuffle can do no more than exchange their faces, so they have to be
    // equal for a pair to come out of it.
    board.faces[11] = board.faces[10];
    EXPECT_TRUE(board.CanShuffle());
    EXPECT_TRUE(board.Shuffle());
    EXPECT_EQ(board.matchCount, 1u);
    // The refused attempts above were not counted, only the one that went through.
    EXPECT_EQ(board.shuffles, 1u);
}

TEST(clRiversBoardTest, VerificationRefusesWhatDoesNotFit)
{
    clRiversBoard board(Variant("fourrivers"));
    board.Deal(9);
    const auto pairs = GenerationOrder(board);
    auto list = [](std::initializer_list<std::pair<u32, u32>> steps) {
        clMoveList moves;
        for (const auto& [a, b] : steps)
            moves.PushPair(a, b);
        return moves;
    };
    const clMoveList good = list({ pairs[0], pairs[1] });
    EXPECT_TRUE(board.Verify(9, good));
    EXPECT_TRUE(board.Verify(9, clMoveList()));
    EXPECT_FALSE(board.Verify(0, good)) << "deal 0 seeds from the clock";
    EXPECT_FALSE(board.Verify(0xFFFFFFFF, good));
    EXPECT_FALSE(board.Verify(9, list({ { 200, 201 } }))) << "ids past the tiles";
    EXPECT_FALSE(board.Verify(9, list({ pairs[0], pairs[0] }))) << "a pair taken twice";
    // A tile cannot be paired with itself, even one that is free.
    EXPECT_FALSE(board.Verify(9, list({ { pairs[0].first, pairs[0].first } })));
    clMoveList compound = good;
    clMove from, to;
    from.SetCell(1, 1, 0);
    to.SetCell(2, 1, 0);
    // Adds a move from cell to cell, which is neither a pair nor a shuffle marker, after two good
    // steps: one foreign step spoils the whole list.
    compound.PushMove(3, &from, &to);
    EXPECT_FALSE(board.Verify(9, compound));
    clMoveList missing = good;
    // The list holds two steps, so a cursor of 5 points past its end.
    missing.cursor = 5;
    EXPECT_FALSE(board.Verify(9, missing)) << "cursor past the steps";
}

TEST(clRiversBoardTest, FrozenGeneratorStillDeals)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        clRiversBoard board(variant);
        // Walks the same solution as EveryDealClearsInGenerationOrder, but for the number
        // kLastDeal.
        board.Deal(kLastDeal);
        EXPECT_EQ(board.TilesLeft(), variant.tileCount) << variant.key;
        EXPECT_GE(board.matchCount, 1u) << variant.key;
        for (const auto& [a, b] : GenerationOrder(board)) {
            ASSERT_TRUE(board.CanMatch(a, b)) << variant.key;
            board.RemovePair(a, b);
        }
        EXPECT_TRUE(board.IsEmpty());
    }
}

} // namespace

namespace {

// A board dealt from the number with `taken` of its pairs removed, the first listed each time.
void DealAndTake(clRiversBoard& board, u32 number, u32 taken)
{
    board.Deal(number);
    // Stops early when no pair is left, so fewer than `taken` may go. Two boards dealt from the
    // same number still lose the same pairs.
    for (u32 k = 0; k < taken && board.matchCount > 0; ++k) {
        u32 a = 0, b = 0;
        board.matches[0].GetPair(&a, &b);
        board.RemovePair(a, b);
        // Counted again so that matches[0] in the next round is a pair of the board as it now
        // stands.
        board.CountMatches();
    }
}

} // namespace

// A run of shuffles (a replayed history's) looks for a removable pair among the tiles a path
// joins, found once for the run: the faces, the pairs listed after it and the generator must be
// those of the same shuffles each made with every pair counted, on a full board and on a thin one.
TEST(clRiversBoardTest, ARunOfShufflesIsTheShufflesOneByOne)
{
    for (const char* key : { "fourrivers", "shisensho", "fourdeep" }) {
        // A full board, then boards with up to 30 and up to 60 pairs gone, since fewer tiles make
        // it likelier that a shuffle has to be repeated.
        for (const u32 taken : { 0u, 30u, 60u }) {
            clRiversBoard run(Variant(key));
            clRiversBoard single(Variant(key));
            DealAndTake(run, 7, taken);
            DealAndTake(single, 7, taken);
            ASSERT_TRUE(run.Shuffle(25)) << key;
            for (u32 k = 0; k < 25; ++k) {
                u32 tries = 0;
                // The long way round: faces are shuffled until the full count finds a pair, at
                // most kMaxPuzzleShuffles times, and a shuffle that works on the first try leaves
                // tries at 0.
                do
                    single.ShuffleFaces();
                while (single.matchCount == 0 && ++tries < kMaxPuzzleShuffles);
                // ShuffleFaces is called directly here, so the test keeps the count of completed
                // shuffles itself.
                ++single.shuffles;
            }
            SCOPED_TRACE(std::string(key) + ", " + std::to_string(taken) + " pairs taken");
            EXPECT_EQ(std::memcmp(run.faces, single.faces, sizeof run.faces), 0);
            EXPECT_EQ(run.shuffles, single.shuffles);
            ASSERT_EQ(run.matchCount, single.matchCount);
            for (u32 m = 0; m < run.matchCount; ++m)
                EXPECT_EQ(run.matches[m], single.matches[m]) << m;
            // Equal generator states mean that both routes drew equally far, so the shuffles after
            // this run would agree as well.
            EXPECT_EQ(run.shuffleRandom.GetCurrent(), single.shuffleRandom.GetCurrent());
        }
    }
}
