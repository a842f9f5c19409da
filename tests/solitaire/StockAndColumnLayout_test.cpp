// The shared pieces of the fanned-column games: where a column's tiles show, and the stock and
// waste with their deals, returns and redeals.
#include "games/solitaire/common/clColumnLayout.h"
#include "games/solitaire/common/clStockWaste.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<clColumnPlace> Layout(u32 down, u32 up, u32 open)
{
    std::vector<bool> flags(down + up, false);
    std::fill(flags.begin(), flags.begin() + down, true);
    bool faceDown[32];
    std::copy(flags.begin(), flags.end(), faceDown);
    std::vector<clColumnPlace> places(down + up);
    LayoutColumn(std::span<const bool>(faceDown, down + up), open, clColumnLayoutRule {}, places);
    return places;
}

// Every column the rules can build: up to 11 face-down tiles under up to 11 face-up ones, with
// each entry open or none. Each tile either opens a row or lies one level on the tile before it.
TEST(ColumnLayout, EveryLegalColumnStaysInNineRowsAndFourLevels)
{
    for (u32 down = 0; down <= 11; ++down) {
        for (u32 up = down > 0 ? 1 : 0; up <= 11; ++up) {
            for (u32 open = 0; open <= 24; ++open) {
                const std::vector<clColumnPlace> places = Layout(down, up, open == 24 ? kNoOpenEntry : open);
                for (u32 i = 0; i < places.size(); ++i) {
                    SCOPED_TRACE(testing::Message()
                        << down << " down, " << up << " up, open " << open << ", entry " << i);
                    ASSERT_LE(places[i].row, 8u);
                    ASSERT_LE(places[i].level, 3u);
                    if (i == 0) {
                        ASSERT_EQ(places[i].row, 0u);
                        ASSERT_EQ(places[i].level, 0u);
                    } else if (places[i].level == 0) {
                        ASSERT_EQ(places[i].row, places[i - 1].row + 1);
                    } else {
                        ASSERT_EQ(places[i].row, places[i - 1].row);
                        ASSERT_EQ(places[i].level, places[i - 1].level + 1);
                    }
                    // The first face-up tile, the open entry and the tile below it end their rows.
                    const bool endsRow = i >= down && (i == down || i == open || i + 1 == open);
                    if (endsRow && i + 1 < places.size()) {
                        ASSERT_EQ(places[i + 1].level, 0u);
                    }
                    if (i == down) {
                        ASSERT_EQ(places[i].level, 0u) << "the first face-up tile opens a row";
                    }
                }
            }
        }
    }
}

TEST(ColumnLayout, FaceDownTilesStackByFourAndAShortRunSpreads)
{
    const std::vector<clColumnPlace> places = Layout(6, 3, kNoOpenEntry);
    const u32 rows[] = { 0, 0, 0, 0, 1, 1, 2, 3, 4 };
    const u32 levels[] = { 0, 1, 2, 3, 0, 1, 0, 0, 0 };
    for (u32 i = 0; i < 9; ++i) {
        EXPECT_EQ(places[i].row, rows[i]) << i;
        EXPECT_EQ(places[i].level, levels[i]) << i;
    }
    // A long run piles up only once its tiles no longer fit a row each, and opening an entry
    // gives it and the tile below it rows of their own.
    const std::vector<clColumnPlace> closed = Layout(11, 11, kNoOpenEntry);
    EXPECT_EQ(closed[13].level, 1u);
    const std::vector<clColumnPlace> opened = Layout(11, 11, 13);
    EXPECT_EQ(opened[12].level, 0u);
    EXPECT_EQ(opened[13].level, 0u);
    EXPECT_EQ(opened[14].level, 0u);
}

clStockWaste Piles(u32 count)
{
    u16 tiles[144];
    for (u32 i = 0; i < count; ++i)
        tiles[i] = u16(i);
    clStockWaste piles;
    piles.FillStock(tiles, count);
    return piles;
}

TEST(StockWaste, DealsReturnAndRedealsKeepTheOrder)
{
    clStockWaste piles = Piles(5);
    EXPECT_EQ(piles.Deal(3), 3u);
    EXPECT_EQ(piles.WasteAt(0), 4u) << "the former stock top lies lowest";
    EXPECT_EQ(piles.WasteTop(), 2u);
    EXPECT_EQ(piles.Deal(3), 2u) << "what is left";
    piles.ReturnToStock(2);
    EXPECT_EQ(piles.StockCount(), 2u);
    EXPECT_EQ(piles.StockTop(), 1u);
    EXPECT_EQ(piles.Deal(3), 2u);

    piles.Redeal();
    EXPECT_EQ(piles.WasteCount(), 0u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(piles.StockAt(i), i) << "the stock is back in its first order";
    piles.UndoRedeal();
    EXPECT_EQ(piles.StockCount(), 0u);
    EXPECT_EQ(piles.WasteTop(), 0u);

    clStockWaste full = Piles(3);
    full.Deal(1);
    full.Redeal();
    EXPECT_EQ(full.WasteCount(), 1u) << "no redeal while the stock holds tiles";
}

TEST(StockWaste, OnlyTheTopTwoWasteTilesShowAndTheTopIsRaised)
{
    clStockWaste piles = Piles(6);
    for (u32 dealt = 1; dealt <= 6; ++dealt) {
        piles.Deal(1);
        u32 shown = 0;
        for (u32 i = 0; i < dealt; ++i)
            shown += piles.IsWasteShown(i);
        EXPECT_EQ(shown, dealt < 2 ? dealt : 2u);
        EXPECT_TRUE(piles.IsWasteShown(dealt - 1));
    }
    EXPECT_EQ(clStockWaste::EntryLevel(0, 1), 0u);
    EXPECT_EQ(clStockWaste::EntryLevel(0, 2), 0u);
    EXPECT_EQ(clStockWaste::EntryLevel(1, 2), 1u);
    EXPECT_EQ(clStockWaste::StockMarkerSymbol(true), 14u);
    EXPECT_EQ(clStockWaste::StockMarkerSymbol(false), 15u);
}

} // namespace
