// What the discards window draws for given counts: stacks, badges and the three arrangements.
#include "games/matching/clDiscard.h"
#include "platform/widgets/PictureButton.h"

#include "framework/clDisplay.h"
#include "framework/clGame.h"
#include "library/core/clImage.h"
#include "platform/Folders.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The places expected below follow from a tile of 40 x 50: cell (1.5, 1.75) lies at 1.5 x 40 = 60
// and 1.75 x 50 = 87.5, cut to 87.
constexpr clDiscardGeometry kTiles { 40, 50, 4, 5, 1 };

// Keeps the order of the plan, so an index into the result still tells which draw comes first.
std::vector<clDiscardDraw> OfKind(const std::vector<clDiscardDraw>& draws, clDiscardDraw::Kind kind)
{
    std::vector<clDiscardDraw> chosen;
    std::copy_if(draws.begin(), draws.end(), std::back_inserter(chosen),
        [&](const clDiscardDraw& draw) { return draw.kind == kind; });
    return chosen;
}

TEST(DiscardsTest, StacksHoldFourAndBadgesCountEvenNumbers)
{
    std::array<u32, kFaceCount> counts {};
    counts[10] = 6; // a face of suit 2: cell (1.5, 1.75)
    counts[11] = 5;
    const auto draws = PlanDiscards(counts, kTiles);
    const auto tiles = OfKind(draws, clDiscardDraw::kTile);
    // Both stacks stop at four: six copies of face 10 and five of face 11 give 4 + 4 tiles.
    ASSERT_EQ(tiles.size(), 8u);
    // Pass by pass: face 10 and 11 on every level of their stacks.
    EXPECT_EQ(tiles[0], (clDiscardDraw { clDiscardDraw::kTile, 10, 60, 87, 1 }));
    // The two stacks take turns, so entry 2 x 3 = 6 is face 10 on level 4. The place stays that of
    // the cell; only the level changes.
    EXPECT_EQ(tiles[6], (clDiscardDraw { clDiscardDraw::kTile, 10, 60, 87, 4 }));
    const auto badges = OfKind(draws, clDiscardDraw::kBadge);
    ASSERT_EQ(badges.size(), 1u) << "five copies get no badge";
    // For a badge the index holds the count, not a face, and the level is that of the top tile.
    EXPECT_EQ(badges[0], (clDiscardDraw { clDiscardDraw::kBadge, 6, 60, 87, 4 }));

    const auto marks = OfKind(draws, clDiscardDraw::kMark);
    // In this arrangement each face has a mark, taken or not, in face order, so the lines below
    // can use the face as index.
    ASSERT_EQ(marks.size(), kFaceCount);
    EXPECT_EQ(marks[10].index, 2u) << "suits are marked by their rank";
    EXPECT_EQ(marks[27].index, 17u);
    EXPECT_EQ(marks[30].index, 10u);
    EXPECT_EQ(marks[31].index, 11u) << "each wind's mark shows that wind";
    EXPECT_EQ(marks[34].index, 0u);

    struct Case {
        u32 count;
        const char* file;
    };
    // EXPECT_STREQ takes two null pointers as equal, and null and a string as different. 18 has no
    // file although it is even.
    for (const Case& c : { Case { 1, nullptr }, Case { 2, "badge02.png" }, Case { 7, nullptr },
             Case { 16, "badge16.png" }, Case { 18, nullptr } })
        EXPECT_STREQ(BadgeFile(c.count), c.file) << c.count;
}

TEST(DiscardsTest, FlowersAndSeasons)
{
    std::array<u32, kFaceCount> counts {};
    counts[34] = 2;
    counts[35] = 1;
    counts[37] = 1;
    counts[40] = 1;
    // Apart in the fifth row, a badge from two copies of one face.
    const auto apart = PlanDiscards(counts, kTiles);
    const auto tiles = OfKind(apart, clDiscardDraw::kTile);
    // Face 34 was taken twice but is drawn once: four faces, four tiles, and only the badge shows
    // the second copy.
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0], (clDiscardDraw { clDiscardDraw::kTile, 34, 20, 275, 1 }));
    EXPECT_EQ(tiles[3], (clDiscardDraw { clDiscardDraw::kTile, 40, 300, 275, 1 }));
    const auto badges = OfKind(apart, clDiscardDraw::kBadge);
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0], (clDiscardDraw { clDiscardDraw::kBadge, 2, 20, 275, 1 }));

    // Type 3: the flowers share one stack at (7.5, 4.25), one tile per face taken, on a picture
    // 5.75 tiles high with nine marks in its fourth row.
    clDiscardGeometry abstract = kTiles;
    abstract.type = 3;
    const auto stacked = PlanDiscards(counts, abstract);
    // Faces 34, 35 and 37 fill levels 1 to 3, all drawn as face 34, and the second copy of 34 adds
    // nothing. Face 40 goes on a stack one tile width to the right, drawn as face 38. The height
    // 4.25 x 50 = 212.5 is cut to 212.
    EXPECT_EQ(OfKind(stacked, clDiscardDraw::kTile),
        (std::vector<clDiscardDraw> { { clDiscardDraw::kTile, 34, 300, 212, 1 },
            { clDiscardDraw::kTile, 34, 300, 212, 2 }, { clDiscardDraw::kTile, 34, 300, 212, 3 },
            { clDiscardDraw::kTile, 38, 340, 212, 1 } }));
    const auto marks = OfKind(stacked, clDiscardDraw::kMark);
    EXPECT_EQ(
        std::count_if(marks.begin(), marks.end(), [](const clDiscardDraw& m) { return m.y == 212; }), 9);
    EXPECT_EQ(marks.size(), 27u + 9u);
    i32 width = 0, height = 0;
    DiscardCanvasSize(abstract, &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 287) << "23 x 50 / 4";
    DiscardCanvasSize(kTiles, &width, &height);
    EXPECT_EQ(height, 350);
}

} // namespace

namespace {

// A game that owns the window as the matching game does: its ShowDiscards closes it.
class DiscardsOwner : public clGame {
public:
    void ShowDiscards() override
    {
        ++toggles;
        // This deletes the window while its own close call is still running, so that call must not
        // touch the window's members afterwards.
        window.reset();
    }
    std::unique_ptr<clDiscard> window;
    int toggles = 0;
};

// Tiles of 40 x 50 with 4-pixel edges, all one white picture.
void UseWhiteTiles(clImage* picture)
{
    // One tile with its edges: 40 + 4 by 50 + 4. The hooks keep only a pointer, so the picture
    // must outlive any drawing done through them.
    picture->CreateImage(44, 54);
    picture->Fill(0xFFFFFFFF);
    // The hooks are lambdas without captures, which can still name a static. Its initialiser runs
    // only once, so the picture is assigned separately on each call.
    static clImage* shared = nullptr;
    shared = picture;
    clDisplayHooks hooks;
    hooks.settings = [] { return clDisplaySettings(); };
    hooks.currentEntry = [](std::vector<clTileChunkSize>* out) {
        *out = { { 40, 50, 4, 4 } };
        return true;
    };
    hooks.loadTiles = [](const char*, u32, u32, u32, bool) { return true; };
    hooks.loadedTiles = [] { return clTileMetrics { 40, 50, 4, 4, shared }; };
    hooks.tilePicture = [](clTilePicture, u32) { return shared; };
    gDisplay.SetHooks(hooks);
    gDisplay.Initialize();
    gDisplay.SetExplicitTileSize(40, 50);
}

TEST(DiscardsWindowTest, OpensFloatingAndClosingGoesThroughTheGame)
{
    clImage tiles;
    UseWhiteTiles(&tiles);
    const QString saved = QDir::currentPath();
    QDir::setCurrent(platform::ResourcesFolder());
    DiscardsOwner game;
    // Closing the window reaches ShowDiscards through this global, so it must point at the game
    // until then and be cleared before the game goes out of scope.
    gCurrentGame = &game;
    game.window = std::make_unique<clDiscard>();
    u32 counts[kFaceCount] = {};
    counts[3] = 2;
    game.window->SetCounts(counts);
    QWidget* shown = game.window->GetWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(game.window->counts[3], 2u);
    const auto* picture = shown->findChild<platform::PictureButton*>("image");
    ASSERT_NE(picture, nullptr);
    // Looked at before Redraw is called, so the picture can only come from opening the window.
    EXPECT_FALSE(picture->picture().isNull()) << "the window opens with its picture";
    game.window->Redraw();

    // The close box: the window asks the game, which deletes it inside the call.
    KWBDialog* controller = game.window->GetController();
    ASSERT_NE(controller, nullptr);
    // The window no longer exists after this call, so what follows reads only the game, where the
    // counter lives.
    controller->CancelButton(shown);
    EXPECT_EQ(game.toggles, 1);
    EXPECT_EQ(game.window, nullptr);
    gCurrentGame = nullptr;
    QDir::setCurrent(saved);
}

} // namespace
