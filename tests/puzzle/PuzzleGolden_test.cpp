// Deal numbers are a contract: deals 1, 500000 and 2147483646 (the highest) of the 23 puzzle games
// must give exactly the positions pinned in tests/fixtures/puzzle, the pinned win paths must verify
// and clear the board, and step lists with an undo must replay to their pinned positions.
// TILVORA_WRITE_GOLDEN=1 rewrites the fixtures (the wall and stone paths come from a small search
// over the rules).
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/pelmanism/clPelmanismBoard.h"
#include "games/puzzle/stones/clStonesBoard.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "games/puzzle/wallpairs/clWallPairsBoard.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"
#include "library/core/clRandom.h"
#include "puzzle/WallPicture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tilvora::test;

namespace {

// Each number becomes part of the fixture names, such as "<key>_500000.dump", so changing one
// means writing new files. The Pelmanism test further down reads the 500000 dumps too.
constexpr u32 kGoldenDeals[] = { 1, 500000, 2147483646 };

// Only the presence of the variable counts: set to "0" or to nothing, it still switches to
// writing.
bool Writing()
{
    return std::getenv("TILVORA_WRITE_GOLDEN") != nullptr;
}

// In writing mode the text goes to disk and nothing is compared. The ASSERT macros return from
// this helper alone, so a caller goes on with its next fixture after a failure.
void CheckOrWrite(const std::string& name, const std::string& text)
{
    const QString path = FixturePath(QString::fromStdString("puzzle/" + name));
    if (Writing()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
        file.write(text.data(), qint64(text.size()));
        return;
    }
    const QByteArray pinned = ReadWholeFile(path);
    // Stopping at empty data makes the report name the fixture instead of printing a mismatch
    // against the whole text.
    ASSERT_FALSE(pinned.isEmpty()) << name << " is missing";
    EXPECT_EQ(text, pinned.toStdString()) << name;
}

// The file name is the variant's key plus the deal number, so keys have to differ across all the
// families; two equal keys would share one fixture. In writing mode this test also renews the
// dumps that the Pelmanism win test reads.
TEST(PuzzleGoldenTest, DealsAreAsPinned)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        clRiversBoard board(variant);
        for (u32 deal : kGoldenDeals) {
            board.Deal(deal);
            CheckOrWrite(std::string(variant.key) + "_" + std::to_string(deal) + ".dump", board.Dump());
        }
    }
    auto pin = [](const char* key, u32 deal, const std::string& dump) {
        CheckOrWrite(std::string(key) + "_" + std::to_string(deal) + ".dump", dump);
    };
    for (u32 deal : kGoldenDeals) {
        for (const clWallVariant& variant : kWallVariants) {
            clWallBoard board(variant);
            board.Deal(deal, 0);
            pin(variant.key, deal, board.Dump());
        }
        for (const clWallVariant& variant : kWaterfallVariants) {
            clWaterfallBoard board(variant);
            board.Deal(deal, 0);
            pin(variant.key, deal, board.Dump());
        }
        clWallPairsBoard pairs;
        pairs.Deal(deal, 0);
        pin(kWallPairsVariant.key, deal, pairs.Dump());
        for (const clPelmanismVariant& variant : kPelmanismVariants) {
            clPelmanismBoard board(variant);
            board.Deal(deal);
            pin(variant.key, deal, board.Dump());
        }
        for (const clStonesVariant& variant : kStonesVariants) {
            clStonesBoard board(variant);
            board.Deal(deal, 0);
            pin(variant.key, deal, board.Dump());
        }
    }
}

// The move list is built from tile numbers alone, without looking at a deal: neighbours 2p and 2p
// + 1 of a layer form a pair, and pairs go from the highest number down. With 2 layers of 4 tiles
// the list is (6,7), (4,5), (2,3), (0,1).
TEST(PuzzleGoldenTest, GenerationOrderWinsEveryRiversDeal)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        clRiversBoard board(variant);
        clMoveList moves;
        const u32 perLayer = variant.tileCount / variant.gridLayers;
        // The test comes before the decrement, so the unsigned counter runs from gridLayers - 1
        // down to 0 inside the body and the loop ends without using a wrapped value.
        for (u32 layer = variant.gridLayers; layer-- > 0;) {
            for (u32 p = perLayer / 2; p-- > 0;)
                moves.PushPair(layer * perLayer + 2 * p, layer * perLayer + 2 * p + 1);
        }
        // The board has not been dealt here: Verify takes the deal number, plays the list itself
        // and leaves the final position on the board for the check that follows.
        ASSERT_TRUE(board.Verify(500000, moves)) << variant.key;
        EXPECT_TRUE(board.IsEmpty()) << variant.key;
    }
}

// A depth-first search over the groups of the position, level by level; a shuffle only when no
// group is left. Removals that leave a face with a single tile are never tried: that tile could
// never go.
class WallSearch {
public:
    // The budget is the number of positions that may be expanded in the whole search. Backtracking
    // does not give any of it back.
    explicit WallSearch(u32 budget)
        : fBudget(budget)
    {
    }

    // On success the board is left cleared and the list holds the winning path. On failure
    // TryStep, which made the step leading here, puts the board, the generator and the list back.
    // Solve and TryStep call each other, one level for each step on the path.
    bool Solve(clWallBoard& board, clMoveList& moves)
    {
        if (board.IsEmpty())
            return true;
        // Tested after the empty board, so a step that clears the board still wins when the budget
        // has just run out. The length limit ends branches that could otherwise go on shuffling.
        if (fBudget == 0 || moves.count > 400)
            return false;
        --fBudget;
        bool any = false;
        for (u32 level = 0; level < board.levels; ++level) {
            for (u32 column = 0; column < board.columns; ++column) {
                for (u32 row = 0; row < board.rows; ++row) {
                    const clWallCell cell = { column, row, level };
                    if (IsRepresentative(board, cell) && TryRemoval(board, moves, cell))
                        return true;
                    // Groups that TryRemoval turned down count as well. A position whose groups
                    // all fail is therefore a dead end and is not shuffled. The size can be asked
                    // after a failed try because TryStep has restored the board by then.
                    any |= board.GroupSize(column, row, level) >= 2;
                }
            }
        }
        if (any || !board.CanShuffle())
            return false;
        clMoveStep marker;
        marker.SetMarker();
        return TryStep(board, moves, marker);
    }

private:
    // The first cell of its group in the search order, so each group is tried once.
    static bool IsRepresentative(clWallBoard& board, const clWallCell& at)
    {
        // This call has to come before the scan: besides giving the size it leaves the group's
        // tiles flagged in board.marked, which the loops below read.
        if (board.GroupSize(at.column, at.row, at.level) < 2)
            return false;
        for (u32 level = 0; level <= at.level; ++level) {
            for (u32 c = 0; c < board.columns; ++c) {
                for (u32 r = 0; r < board.rows; ++r) {
                    // The scan runs in the same level, column, row order as Solve and stops on
                    // reaching the cell itself. For a group at rows 0 and 1 of column 0, row 0
                    // stops at once and is the representative, while row 1 first meets the marked
                    // tile at row 0 and is refused.
                    if (level == at.level && (c > at.column || (c == at.column && r >= at.row)))
                        return true;
                    const u16 id = board.TileAt(c, r, level);
                    if (id != kWallNoTile && board.marked[id])
                        return false;
                }
            }
        }
        return true;
    }

    // Counts the tiles of this face on all levels, the group's own included, before deciding
    // whether the removal is worth trying. False means either that it was refused or that the
    // search below it failed; the board is unchanged in both cases.
    bool TryRemoval(clWallBoard& board, clMoveList& moves, const clWallCell& at)
    {
        const u32 face = board.tileFaces[board.TileAt(at.column, at.row, at.level)];
        const u32 size = board.GroupSize(at.column, at.row, at.level);
        u32 left = 0;
        for (u32 level = 0; level < board.levels; ++level) {
            for (u32 c = 0; c < board.columns; ++c) {
                for (u32 r = 0; r < board.rows; ++r) {
                    const u16 id = board.TileAt(c, r, level);
                    // The check for an empty cell must stay first, since kWallNoTile is not an
                    // index into tileFaces.
                    left += id != kWallNoTile && board.tileFaces[id] == face ? 1 : 0;
                }
            }
        }
        // With 5 tiles of the face and a group of 4, one would stay behind and the removal is
        // skipped. With 6 and 4 two remain, and with 4 and 4 none, so both are tried.
        if (left - size == 1)
            return false;
        clMove cell;
        cell.SetCell(at.column, at.row, at.level);
        clMoveStep step;
        // A step with just a source is a removal; StepText recognises this form with IsFromOnly.
        step.SetFrom(&cell);
        return TryStep(board, moves, step);
    }

    bool TryStep(clWallBoard& board, clMoveList& moves, const clMoveStep& step)
    {
        // The whole board is copied, one copy for each level of the recursion, so that any step, a
        // shuffle included, can be taken back without an inverse.
        const clWallBoard saved = board;
        // The global generator is part of the state. Without restoring it, a shuffle tried after a
        // failed branch would start from a different generator state than the same steps replayed
        // from the deal, and the path found would not verify.
        const clRandom generator = gRandom;
        moves.Push(&step);
        board.ApplyMove(&step);
        if (Solve(board, moves))
            return true;
        board = saved;
        gRandom = generator;
        moves.Undo();
        // Undo moves just the cursor back. Cutting the count to it drops the failed step, so the
        // length limit in Solve measures the current path and not abandoned ones.
        moves.count = moves.cursor;
        return false;
    }

    u32 fBudget;
};

// A depth-first search over the cells that accept the current stone.
class StonesSearch {
public:
    explicit StonesSearch(u32 budget)
        : fBudget(budget)
    {
    }

    // Works on one board, taking steps back with UndoMove instead of copying as WallSearch does.
    // True leaves the winning position and its path in place; after false the caller undoes the
    // step that led here.
    bool Solve(clStonesBoard& board, clMoveList& moves)
    {
        // The status has to be counted before IsWon is asked, because the callers apply or undo a
        // step without recounting.
        board.CountStatus();
        if (board.IsWon())
            return true;
        if (fBudget == 0)
            return false;
        --fBudget;
        // Room for every cell of the largest board, so any number of accepting cells fits. Each
        // recursion level has its own arrays, and the cells still to be tried survive the deeper
        // calls.
        u32 columns[kStonesMaxColumns * kStonesMaxRows], rows[kStonesMaxColumns * kStonesMaxRows];
        const u32 count = board.Placements(columns, rows);
        for (u32 n = 0; n < count; ++n) {
            // Built inside the loop, after the previous try was undone, so it describes the stone
            // that is current in this position.
            const clMoveStep step = board.Placement(columns[n], rows[n]);
            moves.Push(&step);
            board.ApplyMove(&step);
            if (Solve(board, moves))
                return true;
            board.UndoMove(&step);
            moves.Undo();
            moves.count = moves.cursor;
        }
        return false;
    }

private:
    u32 fBudget;
};

// Wall Pairs always wins by taking the first listed pair and shuffling when none is left.
bool SolvePairs(clWallPairsBoard& board, clMoveList& moves)
{
    // The limit keeps the loop finite if shuffles bring no progress. Reaching it with tiles left
    // makes the function return false.
    while (!board.IsEmpty() && moves.count < 400) {
        if (board.NoPairs())
            moves.PushMarker();
        else
            moves.Push(&board.pairs[0]);
        // Reading the step just pushed back from the list lets one call apply either form, pair or
        // marker.
        board.ApplyMove(moves.StepAt(moves.cursor - 1));
    }
    return board.IsEmpty();
}

// One step a line: "c r" or "c r l" a removal from a cell, "shuffle", "pair a b", "place id slot c r";
// "undo" takes the step before back.
std::string StepText(const clMoveStep& step)
{
    u32 column, row, level, slot;
    // A marker copied into a used slot keeps that slot's old place: ask the form first.
    if (step.IsMarker())
        return "shuffle";
    if (step.IsPair())
        return "pair " + std::to_string(step.first) + " " + std::to_string(step.second);
    if (step.IsFromOnly() && step.from.GetCell(&column, &row, &level))
        return std::to_string(column) + " " + std::to_string(row)
            + (level ? " " + std::to_string(level) : "");
    // The level is read but not written, and ParseStep puts the stone back on level 0. Stone 12
    // from slot 0 to column 3, row 4 gives "place 12 0 3 4".
    if (step.from.GetStock(&slot) && step.to.GetCell(&column, &row, &level))
        return "place " + std::to_string(step.index) + " " + std::to_string(slot) + " "
            + std::to_string(column) + " " + std::to_string(row);
    // A step of no known form. ParseStep would hand this text to std::stoul, which throws, so such
    // a step cannot slip through a replay unnoticed.
    return "?";
}

std::string StepsText(const clMoveList& moves)
{
    std::string text;
    // Goes up to the cursor, not the count, so steps that were taken back are left out.
    for (u32 n = 0; n < moves.cursor; ++n)
        text += StepText(*moves.StepAt(n)) + "\n";
    return text;
}

// False for "undo" and an empty line.
bool ParseStep(const std::string& line, clMoveStep* step)
{
    std::istringstream in(line);
    std::string word;
    // The step is left untouched here. ParseSteps passes over such lines, while the undo test
    // takes them as a request to go back.
    if (!(in >> word) || word == "undo")
        return false;
    // The zeros matter for a removal written without its level: "3 2" leaves nothing to read for
    // v[2], which stays 0, so the cell is column 3, row 2, level 0.
    u32 v[4] = {};
    if (word == "shuffle") {
        step->SetMarker();
    } else if (word == "pair") {
        in >> v[0] >> v[1];
        step->SetPair(v[0], v[1]);
    } else if (word == "place") {
        in >> v[0] >> v[1] >> v[2] >> v[3];
        clMove from, to;
        from.SetStock(v[1]);
        to.SetCell(v[2], v[3], 0);
        step->SetMove(v[0], &from, &to);
    } else {
        // The first word has already been taken from the stream and is itself the column, so it is
        // converted from the string. Any word that is neither a keyword nor a number makes
        // std::stoul throw.
        v[0] = u32(std::stoul(word));
        in >> v[1] >> v[2];
        clMove cell;
        cell.SetCell(v[0], v[1], v[2]);
        step->SetFrom(&cell);
    }
    return true;
}

clMoveList ParseSteps(const std::string& text)
{
    clMoveList moves;
    std::istringstream in(text);
    std::string line;
    clMoveStep step;
    while (std::getline(in, line)) {
        if (ParseStep(line, &step))
            moves.Push(&step);
    }
    return moves;
}

// ASSERT macros need a function returning void, so a missing fixture is recorded with EXPECT and
// the empty text still goes back to the caller.
std::string ReadFixture(const std::string& name)
{
    const QByteArray text = ReadWholeFile(FixturePath(QString::fromStdString("puzzle/" + name)));
    EXPECT_FALSE(text.isEmpty()) << name << " is missing";
    return text.toStdString();
}

// Must stay one of kGoldenDeals: the Pelmanism win is read from that deal's pinned dump.
constexpr u32 kWinDeal = 500000;

TEST(PuzzleGoldenTest, PinnedWallWinsVerifyAndClear)
{
    std::vector<clWallVariant> variants(std::begin(kWallVariants), std::end(kWallVariants));
    // The waterfall variants share the wall's variant type, so clWallBoard plays them here too.
    variants.insert(variants.end(), std::begin(kWaterfallVariants), std::end(kWaterfallVariants));
    for (const clWallVariant& variant : variants) {
        const std::string name = std::string(variant.key) + "_win.steps";
        clWallBoard board(variant);
        // Writing mode searches for a path, saves it and then goes on to the normal check, so the
        // new file is read back and verified in the same run.
        if (Writing()) {
            board.Deal(kWinDeal, 0);
            clMoveList found;
            ASSERT_TRUE(WallSearch(200000).Solve(board, found)) << variant.key;
            CheckOrWrite(name, StepsText(found));
        }
        const clMoveList moves = ParseSteps(ReadFixture(name));
        ASSERT_TRUE(board.Verify(kWinDeal, 0, moves)) << variant.key;
        EXPECT_TRUE(board.IsEmpty()) << variant.key;
        // Clearing the board has to score exactly one point per tile, whatever the sizes of the
        // groups and the number of shuffles.
        EXPECT_EQ(board.score, i32(board.tileCount));
    }
}

TEST(PuzzleGoldenTest, PinnedPairsAndStonesWinsVerifyAndClear)
{
    clWallPairsBoard pairs;
    if (Writing()) {
        pairs.Deal(kWinDeal, 0);
        clMoveList found;
        ASSERT_TRUE(SolvePairs(pairs, found));
        CheckOrWrite("wallpairs_win.steps", StepsText(found));
    }
    ASSERT_TRUE(pairs.Verify(kWinDeal, 0, ParseSteps(ReadFixture("wallpairs_win.steps"))));
    EXPECT_TRUE(pairs.IsEmpty());
    // An empty board must also report that no pair is left.
    EXPECT_TRUE(pairs.NoPairs());

    // The first deal from 500000 on that the search wins, named on the first line.
    for (const clStonesVariant& variant : kStonesVariants) {
        const std::string name = std::string(variant.key) + "_win.steps";
        clStonesBoard board(variant);
        if (Writing()) {
            clMoveList found;
            u32 deal = kWinDeal;
            for (;; ++deal) {
                board.Deal(deal, 0);
                found.Empty();
                // A new search for each deal, so each one gets the full budget of 20000 positions.
                if (StonesSearch(20000).Solve(board, found))
                    break;
                // Checked after a failed deal, so 500000 to 500200 are tried before the test gives
                // up.
                ASSERT_LT(deal, kWinDeal + 200) << variant.key;
            }
            CheckOrWrite(name, "deal " + std::to_string(deal) + "\n" + StepsText(found));
        }
        const std::string text = ReadFixture(name);
        // Skips the 5 characters of "deal "; std::stoul then stops at the line end, so "deal
        // 500003" followed by steps gives 500003.
        const u32 deal = u32(std::stoul(text.substr(5)));
        // The first line has to be cut off, because ParseStep would take "deal" for a column
        // number and throw.
        ASSERT_TRUE(board.Verify(deal, 0, ParseSteps(text.substr(text.find('\n') + 1)))) << variant.key;
        EXPECT_TRUE(board.IsWon()) << variant.key;
        // A win means one point for each stone and none left to place.
        EXPECT_EQ(board.score, board.stoneCount);
        EXPECT_EQ(board.currentStone, kStonesNone);
    }
}

// Every tile of the pinned dump paired with the next of its class, as a player who remembers
// every face would.
TEST(PuzzleGoldenTest, PelmanismPairsFromTheDumpWin)
{
    for (const clPelmanismVariant& variant : kPelmanismVariants) {
        std::istringstream in(ReadFixture(std::string(variant.key) + "_500000.dump"));
        // The class of a tile mapped to the one id still without a partner. A class of four tiles
        // thus gives two pairs, first with second and third with fourth in the order of the dump.
        std::map<std::string, u32> waiting;
        clMoveList moves;
        std::string word;
        while (in >> word) {
            const size_t colon = word.find(':');
            // Passes over words that are not a tile: those without a colon or with fewer than two
            // characters after it. "12:B3" has its colon at 2 and 5 characters, so it just fits
            // and gives id 12 and class "B3".
            if (colon == std::string::npos || colon + 3 > word.size())
                continue;
            const u32 id = u32(std::stoul(word.substr(0, colon)));
            std::string type = word.substr(colon + 1, 2);
            // For these two letters the second character does not matter for a match, so "F1" and
            // "F3" both wait under "F".
            if (type[0] == 'F' || type[0] == 'S')
                type.resize(1);
            const auto partner = waiting.find(type);
            if (partner == waiting.end()) {
                waiting[type] = id;
                continue;
            }
            moves.PushPair(partner->second, id);
            waiting.erase(partner);
        }
        // A leftover means that some class has an odd number of tiles in the dump or that the dump
        // was not read as expected.
        EXPECT_TRUE(waiting.empty()) << variant.key;
        clPelmanismBoard board(variant);
        // The list was made from the 500000 dump, so the name above and this deal number have to
        // change together.
        ASSERT_TRUE(board.Verify(kWinDeal, moves)) << variant.key;
        EXPECT_TRUE(board.IsCleared()) << variant.key;
        EXPECT_EQ(board.matched, board.tileCount);
    }
}

// A family's position behind the step lists: apply, take back the last step as the game's undo
// does, and dump.
struct UndoFamily {
    // Also the stem of the fixture names: "<key>_undo.steps" and "<key>_undo.dump".
    const char* key;
    std::function<void()> deal;
    // The first move the family's hint or list offers, or with `other` one that differs from it.
    std::function<bool(clMoveStep*, bool other)> firstMove;
    std::function<void(const clMoveStep&)> apply;
    // Called with the step taken back and the list whose cursor is already before it. Pelmanism
    // and stones reverse the step itself, while waterfall and Wall Pairs ignore it and rebuild
    // from the deal and the list.
    std::function<void(const clMoveStep&, const clMoveList&)> undo;
    std::function<bool(const clMoveList&)> verify;
    std::function<std::string()> dump;
};

// Plays each step file through the family's own apply and undo, then checks the position twice:
// against the pinned dump, and against a plain replay of the steps that remain. An undo that
// leaves anything behind in the dump shows up in either check.
TEST(PuzzleGoldenTest, StepListsWithAnUndoReplayToTheirDumps)
{
    constexpr u32 kDeal = 1;
    clPelmanismBoard pelmanism(kPelmanismVariants[0]);
    clStonesBoard stones(kStonesVariants[0]);
    clWaterfallBoard waterfall(kWaterfallVariants[0]);
    clWallPairsBoard pairs;
    // The callbacks hold the boards above by reference, so one board per family serves dealing,
    // playing and verifying, and it must outlive this table.
    const UndoFamily families[] = {
        { "pelmanism", [&] { pelmanism.Deal(kDeal); },
            [&](clMoveStep* step, bool other) {
                // With `other` the pair is mirrored from the end, keeping the smaller id first:
                // for 10 tiles, a = 0 and b = 1 become 8 and 9.
                for (u32 a = 0; a < pelmanism.tileCount; ++a) {
                    for (u32 b = a + 1; b < pelmanism.tileCount; ++b) {
                        // The other pair is taken from the last tiles.
                        step->SetPair(
                            other ? pelmanism.tileCount - 1 - b : a, other ? pelmanism.tileCount - 1 - a : b);
                        if (pelmanism.IsLegalMove(step))
                            return true;
                    }
                }
                return false;
            },
            [&](const clMoveStep& step) { pelmanism.ApplyMove(&step); },
            [&](const clMoveStep& step, const clMoveList&) { pelmanism.UndoMove(&step); },
            [&](const clMoveList& moves) { return pelmanism.Verify(kDeal, moves); },
            [&] { return pelmanism.Dump(); } },
        { "stones", [&] { stones.Deal(kDeal, 0); },
            [&](clMoveStep* step, bool other) {
                u32 columns[kStonesMaxColumns * kStonesMaxRows], rows[kStonesMaxColumns * kStonesMaxRows];
                const u32 count = stones.Placements(columns, rows);
                if (count == 0)
                    return false;
                const u32 n = other ? count - 1 : 0;
                *step = stones.Placement(columns[n], rows[n]);
                return true;
            },
            [&](const clMoveStep& step) {
                stones.ApplyMove(&step);
                stones.CountStatus();
            },
            [&](const clMoveStep& step, const clMoveList&) {
                stones.UndoMove(&step);
                stones.CountStatus();
            },
            [&](const clMoveList& moves) { return stones.Verify(kDeal, 0, moves); },
            [&] { return stones.Dump(); } },
        { "waterfall", [&] { waterfall.Deal(kDeal, 0); },
            [&](clMoveStep* step, bool other) {
                clWallCell cell;
                // With no group to hint at, the move offered is a shuffle.
                if (!waterfall.Hint(&cell, nullptr)) {
                    step->SetMarker();
                    return true;
                }
                *step = Removal(cell.column, cell.row, cell.level);
                // The last group in the hint's order is another one.
                for (u32 id = 0; other && id < waterfall.tileCount; ++id) {
                    for (u32 level = 0; level < waterfall.levels; ++level) {
                        for (u32 column = 0; column < waterfall.columns; ++column) {
                            for (u32 row = 0; row < waterfall.rows; ++row) {
                                // There is no early exit: each later group overwrites the step, so
                                // the last one in level, column, row order stays.
                                if (waterfall.GroupSize(column, row, level) >= 2)
                                    *step = Removal(column, row, level);
                            }
                        }
                    }
                    break;
                }
                return true;
            },
            [&](const clMoveStep& step) { waterfall.ApplyMove(&step); },
            [&](const clMoveStep&, const clMoveList& moves) { waterfall.RebuildTo(kDeal, 0, moves); },
            [&](const clMoveList& moves) { return waterfall.Verify(kDeal, 0, moves); },
            [&] { return waterfall.Dump(); } },
        { "wallpairs", [&] { pairs.Deal(kDeal, 0); },
            [&](clMoveStep* step, bool other) {
                if (pairs.NoPairs())
                    step->SetMarker();
                else
                    *step = pairs.pairs[other ? pairs.pairCount - 1 : 0];
                return true;
            },
            [&](const clMoveStep& step) { pairs.ApplyMove(&step); },
            [&](const clMoveStep&, const clMoveList& moves) { pairs.RebuildTo(kDeal, 0, moves); },
            [&](const clMoveList& moves) { return pairs.Verify(kDeal, 0, moves); },
            [&] { return pairs.Dump(); } },
    };
    for (const UndoFamily& family : families) {
        const std::string name = std::string(family.key) + "_undo";
        if (Writing()) {
            // Four moves, the last taken back, and one more.
            family.deal();
            clMoveList moves;
            std::string text;
            clMoveStep step;
            for (int n = 0; n < 5; ++n) {
                // The fifth move is asked for with `other`, so that the step after the undo
                // differs from the one taken back and a replay that ignored the undo would show.
                ASSERT_TRUE(family.firstMove(&step, n == 4)) << family.key;
                moves.Push(&step);
                family.apply(step);
                text += StepText(step) + "\n";
                if (n == 3) {
                    // The list is passed by reference, so the callback sees the cursor already
                    // moved back, whichever argument is evaluated first.
                    family.undo(*moves.Undo(), moves);
                    text += "undo\n";
                }
            }
            CheckOrWrite(name + ".steps", text);
        }
        // Dealt afresh in writing mode as well, so that the dump comes from the step file and not
        // from the moves made while writing it.
        family.deal();
        clMoveList moves;
        std::istringstream in(ReadFixture(name + ".steps"));
        std::string line;
        clMoveStep step;
        // Any line that ParseStep refuses counts as an undo here, a blank one included, so the
        // step files must not contain blank lines. The newline after the last step adds no extra
        // line. With nothing to take back, Undo gives null and the line has no effect.
        while (std::getline(in, line)) {
            if (ParseStep(line, &step)) {
                moves.Push(&step);
                family.apply(step);
            } else if (const clMoveStep* undone = moves.Undo()) {
                family.undo(*undone, moves);
            }
        }
        // Kept before verify runs, because verify replays the list on the same board and replaces
        // the position.
        const std::string played = family.dump();
        if (Writing())
            CheckOrWrite(name + ".dump", played);
        EXPECT_EQ(played, ReadFixture(name + ".dump")) << family.key;
        ASSERT_TRUE(family.verify(moves)) << family.key;
        EXPECT_EQ(family.dump(), played) << family.key << ": the list replayed from the deal";
    }
}

} // namespace
