// The board on a play field without a window: the hit test's inset, the deal animation and the
// status panes.
#include "matching/BoardTestSupport.h"

#include "framework/clDisplay.h"
#include "framework/clSprite.h"
#include "framework/clTileView.h"
#include "games/matching/clLayout.h"
#include "library/core/clImage.h"
#include "platform/Animation.h"
#include "shell/clSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace tilvora::test;

namespace {

// Tests a small matching board laid out on an 800 by 600 field with no window. The suite setup
// fills the global display with hooks that return fixed tile sizes and one shared white picture.
// Each test then gets a fresh four-tile board and a hand-driven clock. The tests take tile
// rectangles from the board's view, read status texts through a callback and step the clock past
// the deal animation.
constexpr i32 kW = 40, kH = 50, kEdge = 4;

// Lives at namespace scope because the hooks hand out its address after the suite setup has
// returned.
clImage gPicture;

class BoardViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gPicture.CreateImage(kW + kEdge, kH + kEdge);
        gPicture.Fill(0xFFFFFFFF);
        clDisplayHooks hooks;
        hooks.settings = [] { return clDisplaySettings(); };
        hooks.currentEntry = [](std::vector<clTileChunkSize>* out) {
            *out = { { kW, kH, kEdge, kEdge } };
            return true;
        };
        hooks.loadTiles = [](const char*, u32, u32, u32, bool) { return true; };
        hooks.loadedTiles = [] { return clTileMetrics { kW, kH, kEdge, kEdge, &gPicture }; };
        hooks.tilePicture = [](clTilePicture, u32) { return &gPicture; };
        hooks.windowContentSize = [](i32* w, i32* h) {
            *w = 800;
            *h = 600;
            return true;
        };
        gDisplay.SetHooks(hooks);
        gDisplay.Initialize();
        gDisplay.SetExplicitTileSize(kW, kH);
        gDisplay.SetBoardSize(10, 8, 2, 0);
        gDisplay.SetFieldSize(800, 600);
    }

    BoardViewTest()
        : fManual(50)
    {
        // Three tiles side by side and a fourth one level up on the middle one, so tile 1 is both
        // covered and hemmed in.
        board = MakeBoard({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 1, 0, 1 } });
        SetFaces(*board, { 1, 1, 2, 2 });
    }
    ~BoardViewTest() override
    {
        board.reset();
        // The settings are global, so a test that turned the animation on must not leave it on for
        // the next.
        gSettings.dealAnimation = false;
    }

    // Declared before the board, so the manual clock outlives it.
    platform::ManualClockScope fManual;
    std::unique_ptr<clLayout> board;
};

TEST_F(BoardViewTest, HitTestShrinksEveryFaceByTwoPixels)
{
    clTilePiece* left = board->GetTile(0);
    clRect rect;
    ASSERT_TRUE(board->TileView()->TileRect(*left, &rect));
    // Takes the vertical coordinate first, while clPoint takes the horizontal one first.
    const auto hit = [&](i32 v, i32 h) {
        const clPoint point(h, v);
        return board->HitTest(&point);
    };
    EXPECT_EQ(hit(rect.top + 2, rect.left + 2), left);
    EXPECT_EQ(hit(rect.top + 1, rect.left + 2), nullptr);
    // The bottom is exclusive: for a rectangle from 0 to 50, rows 2 to 47 hit and row 48 misses.
    EXPECT_EQ(hit(rect.bottom - 3, rect.left + 2), left);
    EXPECT_EQ(hit(rect.bottom - 2, rect.left + 2), nullptr);
    clTilePiece* right = board->GetTile(2);
    ASSERT_TRUE(board->TileView()->TileRect(*right, &rect));
    EXPECT_EQ(hit(rect.top + 2, rect.right - 3), right);
    EXPECT_EQ(hit(rect.top + 2, rect.right - 2), nullptr);
    EXPECT_EQ(board->HitTest(nullptr), nullptr);

    // Where the top tile overlaps the middle one it wins; taken away, the middle one is hit.
    clTilePiece* top = board->GetTile(3);
    ASSERT_TRUE(board->TileView()->TileRect(*top, &rect));
    const i32 v = (rect.top + rect.bottom) / 2, h = (rect.left + rect.right) / 2;
    EXPECT_EQ(hit(v, h), top);
    top->present = false;
    EXPECT_EQ(hit(v, h), board->GetTile(1));
}

TEST_F(BoardViewTest, StatusPanesCountTilesAndFreePairs)
{
    std::map<u32, std::string> panes;
    // Runs before the callback below is set, so this call puts nothing in the map.
    board->UpdateStatus();
    board->setPaneText = [&](u32 pane, const char* text) { panes[pane] = text; };
    struct Case {
        std::vector<u32> faces;
        const char* tiles;
        const char* matches;
    };
    // Free are the two ends and the top while it is there; the middle never is.
    const Case cases[] = {
        { { 1, 1, 2, 2 }, " tiles: 4", " matches: 1" },
        { { 5, 5, 5, 5 }, " tiles: 4", " matches: 3" },
        { { 5, 5, 5 }, " tiles: 3", " matches: 1" },
        { { 5, 5, 6 }, " tiles: 3", " matches: 0" },
    };
    // With four 5s the three free tiles make three pairs; with three faces the top is gone and
    // only the two ends can pair.
    for (const Case& c : cases) {
        SetFaces(*board, c.faces);
        board->UpdateStatus();
        EXPECT_EQ(panes[1], c.tiles);
        EXPECT_EQ(panes[2], c.matches) << c.tiles;
    }
}

TEST_F(BoardViewTest, DealAnimationFliesTheTilesInOneAfterAnother)
{
    board->GetTile(2)->present = false;
    gSettings.dealAnimation = true;
    // The three present tiles start at 0, 0.044 and 0.088 seconds, and the call returns with the
    // clock at 0.132.
    board->ShowAll();
    // Each move of 0.064 seconds starts 0.02 seconds before the one before it ends.
    EXPECT_NEAR(AnimationClock() - 50, 3 * (0.064 - 0.02), 1e-9);
    for (u32 i : { 0u, 1u, 3u })
        EXPECT_TRUE(board->GetTile(i)->shown) << i;
    EXPECT_FALSE(board->GetTile(2)->shown);
    // The last move runs until 0.152, so it is still under way here.
    EXPECT_TRUE(IsAnyMoveRunning());
    fManual.Clock().Advance(1);
    platform::DeliverAnimationCallbacks();
    EXPECT_FALSE(IsAnyMoveRunning());

    gSettings.dealAnimation = false;
    // Set by hand to show that dealing without animation also clears the mark.
    board->GetTile(0)->inverted = true;
    board->ShowAll();
    EXPECT_FALSE(board->GetTile(0)->inverted);
    EXPECT_TRUE(board->GetTile(0)->shown);
    EXPECT_FALSE(board->TileView()->IsDisplaced(board->GetTile(0))) << "placed at once";
}

} // namespace
