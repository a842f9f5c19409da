// The layouts the program ships, as a player meets them: each loads into a board whose relations
// lost nothing and whose tiles each have room of their own, a full board offers free tiles, its
// title starts that layout and no other game, and its drawing in the game list stays inside the
// preview box at every size of the standard tiles.
// (That 200 winnable deals of each are cleared is the generator's test.)
#include "matching/BoardTestSupport.h"

#include "framework/clGameTable.h"
#include "framework/clTileSetList.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutFile.h"
#include "shell/clLayoutPreview.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tilvora::test;

namespace {

// The writer keeps 8 entries of a list: a full list may have lost a neighbour, and then the
// rules take a blocked tile for free or lay a tile where it can never be taken.
bool ListIsFull(const i32 (&list)[kLayoutListSize])
{
    for (i32 entry : list) {
        if (entry < 0)
            return false;
    }
    return true;
}

TEST(ShippedLayoutsTest, EachLoadsWithWholeListsAndFreeTilesAtTheDeal)
{
    ASSERT_GE(ShippedLayouts().size(), 29u);
    u32 big = 0;
    for (const ShippedLayout& layout : ShippedLayouts()) {
        SCOPED_TRACE(layout.path);
        auto board = ShippedBoard(layout);
        ASSERT_GT(board->count, 0u);
        if (board->count > 144) {
            ++big;
            EXPECT_EQ(board->count % 2, 0u);
        } else {
            EXPECT_EQ(board->count, 144u);
        }
        EXPECT_GE(board->depth, 3u);
        EXPECT_LE(board->depth, 7u);
        std::vector<clLayoutPosition> spots;
        for (u32 i = 0; i < board->count; ++i)
            spots.push_back({ board->GetTile(i)->column, board->GetTile(i)->row, board->GetTile(i)->layer });
        size_t first = 0, second = 0;
        // The editor opens every one of them: no tile takes another's room.
        EXPECT_FALSE(FindOverlap(spots, &first, &second)) << "positions " << first << " and " << second;
        for (u32 i = 0; i < board->count; ++i) {
            EXPECT_FALSE(ListIsFull(board->neighbours[i])) << "position " << i;
            EXPECT_FALSE(ListIsFull(board->covered[i])) << "position " << i;
        }
        DealNumber(*board, 1, false);
        ASSERT_EQ(PresentCount(*board), board->count);
        u32 free = 0;
        for (u32 i = 0; i < board->count; ++i)
            free += board->IsFree(board->GetTile(i));
        EXPECT_GE(free, 2u);
    }
    EXPECT_GE(big, 3u);
}

TEST(ShippedLayoutsTest, TitlesAreTheirOwnAndNameNoBuiltInGame)
{
    // The list starts a name from the built-in games before the layouts: a layout called like a
    // game or its key would never start.
    SetLayoutCatalogue(nullptr);
    BuildGameTable();
    std::set<std::string> taken;
    for (const clGameInfo& info : gGameTable) {
        taken.insert(QString::fromUtf8(info.name.GetText()).toLower().toStdString());
        taken.insert(info.key.GetText());
    }
    std::set<std::string> titles;
    for (const ShippedLayout& layout : ShippedLayouts()) {
        char key[kLayoutTitleSize + 1];
        MakeKeyFromName(layout.title.c_str(), key, sizeof key);
        EXPECT_TRUE(titles.insert(key).second) << layout.title << " twice";
        EXPECT_EQ(taken.count(QString::fromStdString(layout.title).toLower().toStdString()), 0u)
            << layout.title;
        EXPECT_EQ(taken.count(key), 0u) << layout.title;
    }
}

TEST(ShippedLayoutsTest, PreviewsStayInsideTheBoxAtEveryTileSize)
{
    InstallGameFactories();
    clTileSetInfo standard;
    ASSERT_TRUE(standard.Read(TILVORA_SHARE_DIR "/vozk.tiles"));
    ASSERT_GT(standard.tileSizeCount, 0u);
    for (u32 size = 0; size < standard.tileSizeCount; ++size) {
        u32 w = 0, h = 0, dx = 0, dy = 0;
        ASSERT_TRUE(standard.TileSize(size, w, h));
        ASSERT_TRUE(standard.EdgeSize(size, dx, dy));
        QImage blank(int(w + dx), int(h + dy), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        auto preview = clLayoutPreview::Initialize(nullptr, { i32(w), i32(h), i32(dx), i32(dy), blank });
        ASSERT_NE(preview, nullptr);
        const QRect box(0, 0, int(preview->PreviewWidth()), int(preview->PreviewHeight()));
        for (const ShippedLayout& layout : ShippedLayouts()) {
            const std::string path = std::string(TILVORA_SHARE_DIR) + "/" + layout.path;
            ASSERT_TRUE(preview->ShowLayout(path.c_str())) << layout.path;
            ASSERT_FALSE(preview->TileFrames().empty()) << layout.path;
            for (const QRect& frame : preview->TileFrames())
                ASSERT_TRUE(box.contains(frame)) << layout.path << " at " << w << "x" << h;
        }
    }
}

} // namespace
