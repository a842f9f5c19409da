// Deal numbers are a contract: deals 1, 500000 and 2147483647 of the ten Four Rivers and Wall games
// must give exactly the positions pinned in tests/fixtures/puzzle, and the pinned win paths must
// verify and clear the board. TILVORA_WRITE_GOLDEN=1 rewrites the fixtures (the Wall paths come from
// a small search over the rules).
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "library/core/clRandom.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <sstream>
#include <string>

using namespace tilvora::test;

namespace {

constexpr u32 kGoldenDeals[] = { 1, 500000, 2147483647 };

bool Writing()
{
    return std::getenv("TILVORA_WRITE_GOLDEN") != nullptr;
}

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
    ASSERT_FALSE(pinned.isEmpty()) << name << " is missing";
    EXPECT_EQ(text, pinned.toStdString()) << name;
}

TEST(PuzzleGoldenTest, DealsAreAsPinned)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        clRiversBoard board(variant);
        for (u32 deal : kGoldenDeals) {
            board.Deal(deal);
            CheckOrWrite(std::string(variant.key) + "_" + std::to_string(deal) + ".dump", board.Dump());
        }
    }
    for (const clWallVariant& variant : kWallVariants) {
        clWallBoard board(variant);
        for (u32 deal : kGoldenDeals) {
            board.Deal(deal, 0);
            CheckOrWrite(std::string(variant.key) + "_" + std::to_string(deal) + ".dump", board.Dump());
        }
    }
}

TEST(PuzzleGoldenTest, GenerationOrderWinsEveryRiversDeal)
{
    for (const clRiversVariant& variant : kRiversVariants) {
        clRiversBoard board(variant);
        clMoveList moves;
        const u32 perLayer = variant.tileCount / variant.gridLayers;
        for (u32 layer = variant.gridLayers; layer-- > 0;) {
            for (u32 p = perLayer / 2; p-- > 0;)
                moves.PushPair(layer * perLayer + 2 * p, layer * perLayer + 2 * p + 1);
        }
        ASSERT_TRUE(board.Verify(500000, moves)) << variant.key;
        EXPECT_TRUE(board.IsEmpty()) << variant.key;
    }
}

// A depth-first search over the groups of the position; a shuffle only when no group is left.
// Removals that leave a face with a single tile are never tried: that tile could never go.
class WallSearch {
public:
    explicit WallSearch(u32 budget)
        : fBudget(budget)
    {
    }

    bool Solve(clWallBoard& board, clMoveList& moves)
    {
        if (board.IsEmpty())
            return true;
        if (fBudget == 0 || moves.count > 400)
            return false;
        --fBudget;
        bool any = false;
        for (u32 column = 0; column < board.columns; ++column) {
            for (u32 row = 0; row < board.rows; ++row) {
                if (IsRepresentative(board, column, row) && TryRemoval(board, moves, column, row))
                    return true;
                any |= board.GroupSize(column, row) >= 2;
            }
        }
        if (any || !board.CanShuffle())
            return false;
        clMoveStep marker;
        marker.SetMarker();
        return TryStep(board, moves, marker);
    }

private:
    // The first cell of its group, column by column from the top, so each group is tried once.
    static bool IsRepresentative(clWallBoard& board, u32 column, u32 row)
    {
        if (board.GroupSize(column, row) < 2)
            return false;
        for (u32 c = 0; c <= column; ++c) {
            for (u32 r = 0; r < board.rows && (c < column || r < row); ++r) {
                const u16 id = board.TileAt(c, r);
                if (id != kWallNoTile && board.marked[id])
                    return false;
            }
        }
        return true;
    }

    bool TryRemoval(clWallBoard& board, clMoveList& moves, u32 column, u32 row)
    {
        const u32 face = board.tileFaces[board.TileAt(column, row)];
        const u32 size = board.GroupSize(column, row);
        u32 left = 0;
        for (u32 c = 0; c < board.columns; ++c) {
            for (u32 r = 0; r < board.rows; ++r)
                left += board.TileAt(c, r) != kWallNoTile && board.tileFaces[board.TileAt(c, r)] == face ? 1
                                                                                                         : 0;
        }
        if (left - size == 1)
            return false;
        clMove cell;
        cell.SetCell(column, row, 0);
        clMoveStep step;
        step.SetFrom(&cell);
        return TryStep(board, moves, step);
    }

    bool TryStep(clWallBoard& board, clMoveList& moves, const clMoveStep& step)
    {
        const clWallBoard saved = board;
        const clRandom generator = gRandom;
        moves.Push(&step);
        board.ApplyMove(&step);
        if (Solve(board, moves))
            return true;
        board = saved;
        gRandom = generator;
        moves.Undo();
        moves.count = moves.cursor;
        return false;
    }

    u32 fBudget;
};

std::string StepsText(const clMoveList& moves)
{
    std::string text;
    for (u32 n = 0; n < moves.cursor; ++n) {
        // A marker copied into a used slot keeps that slot's old place: ask the form first.
        const clMoveStep* step = moves.StepAt(n);
        u32 column, row, level;
        if (!step->IsMarker() && step->from.GetCell(&column, &row, &level))
            text += std::to_string(column) + " " + std::to_string(row) + "\n";
        else
            text += "shuffle\n";
    }
    return text;
}

clMoveList ParseSteps(const std::string& text)
{
    clMoveList moves;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "shuffle") {
            moves.PushMarker();
            continue;
        }
        u32 row = 0;
        in >> row;
        clMove cell;
        cell.SetCell(u32(std::stoul(word)), row, 0);
        moves.PushFrom(&cell);
    }
    return moves;
}

TEST(PuzzleGoldenTest, PinnedWallWinsVerifyAndClear)
{
    constexpr u32 kWinDeal = 500000;
    for (const clWallVariant& variant : kWallVariants) {
        const std::string name = std::string(variant.key) + "_win.steps";
        clWallBoard board(variant);
        if (Writing()) {
            board.Deal(kWinDeal, 0);
            clMoveList found;
            ASSERT_TRUE(WallSearch(200000).Solve(board, found)) << variant.key;
            CheckOrWrite(name, StepsText(found));
        }
        const QByteArray text = ReadWholeFile(FixturePath(QString::fromStdString("puzzle/" + name)));
        ASSERT_FALSE(text.isEmpty()) << name << " is missing";
        const clMoveList moves = ParseSteps(text.toStdString());
        ASSERT_TRUE(board.Verify(kWinDeal, 0, moves)) << variant.key;
        EXPECT_TRUE(board.IsEmpty()) << variant.key;
        EXPECT_EQ(board.score, i32(board.tileCount));
    }
}

} // namespace
