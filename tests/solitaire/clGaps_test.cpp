// The Gaps game classes without a window: tile records at their cells through deals, moves,
// redeals and their undo, the redeal pane and Accept, and the mouse on a crafted grid.
#include "GapsTestSupport.h"
#include "support/FakeShell.h"
#include "FakeDisplay.h"
#include "SolitaireTestSupport.h"

#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "games/solitaire/clSolitaireFactory.h"
#include "games/solitaire/gaps/clGaps.h"
#include "shell/clSettings.h"

#include <map>
#include <memory>
#include <string>

using namespace solitairetest;

namespace {

// Each tile record is present exactly when it lies on the grid, at its cell's position.
void ExpectTilesAtTheirCells(clGaps& game)
{
    const clGapsRules& board = game.Board();
    std::vector<bool> onGrid(game.info.tileCount, false);
    for (u32 column = 0; column < board.GridColumns(); ++column) {
        for (u32 row = 0; row < board.GridRows(); ++row) {
            const u16 tile = board.TileAt(column, row);
            if (tile == kNoTile)
                continue;
            onGrid[tile] = true;
            clTilePiece cell;
            game.CellPosition(&cell, column, row);
            const clTilePiece* piece = game.Tile(tile);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->face, board.faces[tile]);
            EXPECT_DOUBLE_EQ(piece->column, cell.column) << "tile " << tile;
            EXPECT_DOUBLE_EQ(piece->row, cell.row) << "tile " << tile;
        }
    }
    for (u32 tile = 0; tile < game.info.tileCount; ++tile)
        EXPECT_EQ(game.Tile(u16(tile))->present, onGrid[tile]) << "tile " << tile;
}

class clGapsTest : public testing::Test {
protected:
    void SetUp() override
    {
        gSettings.gameNumber = 1000;
        gSettings.autoSave = false;
        gSettings.climbMode = false;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        auto shell = tilvora::test::InstallBareFakeShell();
        clSolitaireHooks hooks;
        shell->setPaneText = [this](u32 pane, const char* text) { panes[pane] = text; };
        SetSolitaireHooks(hooks);
    }
    void TearDown() override
    {
        SetSolitaireHooks({});
        SetShellServices(nullptr);
    }

    std::map<u32, std::string> panes;
};

// Hints, then every redeal the game allows through Accept, one undone by rebuilding and redone.
TEST_F(clGapsTest, EveryVariantDrawsItsGridThroughMovesRedealsAndTheirUndo)
{
    const std::pair<u32, const char*> games[] = { { 0, "gaps" }, { 1, "montana" }, { 2, "simplegaps" },
        { 3, "valetparking" }, { 4, "freeparking" }, { 5, "slidegaps" }, { 6, "compulsivegaps" } };
    for (const auto& [variant, key] : games) {
        std::unique_ptr<clGame> made(NewGapsGame(variant));
        auto* game = dynamic_cast<clGaps*>(made.get());
        ASSERT_NE(game, nullptr) << variant;
        EXPECT_STREQ(game->Key(), key);
        ASSERT_TRUE(game->Initialize());
        const u32 allowed = game->Board().Variant().redealsAllowed;
        EXPECT_EQ(panes[2], " redeals: " + std::to_string(allowed)) << key;
        ExpectTilesAtTheirCells(*game);
        for (int i = 0; i < 12; ++i)
            game->Hint();
        ExpectTilesAtTheirCells(*game);

        const std::string beforeRedeal = DumpPosition(game->GameRules());
        ASSERT_TRUE(game->CanAccept());
        game->KeyDown(13);
        EXPECT_EQ(game->Board().redeals, 1u) << key;
        EXPECT_EQ(panes[2], " redeals: " + std::to_string(allowed - 1)) << key;
        const std::string afterRedeal = DumpPosition(game->GameRules());
        ExpectTilesAtTheirCells(*game);
        game->Undo();
        EXPECT_EQ(DumpPosition(game->GameRules()), beforeRedeal) << key;
        ExpectTilesAtTheirCells(*game);
        game->Redo();
        EXPECT_EQ(DumpPosition(game->GameRules()), afterRedeal) << key;

        while (game->CanAccept())
            game->Accept();
        EXPECT_EQ(game->Board().redeals, allowed);
        EXPECT_EQ(panes[2], " redeals: 0") << key;
        const u32 count = game->Moves().count;
        game->TryRedeal();
        game->Accept();
        EXPECT_EQ(game->Moves().count, count) << "no redeal is left";
        ExpectTilesAtTheirCells(*game);
        game->Terminate();
    }
}

// A crafted grid on the game's own board, tiles numbered as laid: rows 0 and 3 end in a gap
// after D 1a, row 1 after D 1b 2b, row 2 after a dragon alone; 2a lies in row 3, 3b in row 4,
// and a wind in row 5.
class CraftedGrid {
public:
    explicit CraftedGrid(clGaps& newGame)
        : game(newGame)
        , board(newGame.Board())
    {
        for (auto& column : board.grid)
            std::fill(std::begin(column), std::end(column), kNoTile);
        std::fill(board.faces.begin(), board.faces.end(), clGapsRules::kGapFace);
        Row(0, { Dragon(1), Suit(1, 1) });
        Row(1, { Dragon(2), Suit(1, 2), Suit(2, 2) });
        Row(2, { Dragon(3) });
        Row(3, { Dragon(1), Suit(1, 1) });
        twoA = Put(9, 3, Suit(2, 1));
        threeB = Put(12, 4, Suit(3, 2));
        wind = Put(6, 5, Wind(1));
        game.BuildBoard();
    }

    u16 Put(u32 column, u32 row, u32 face)
    {
        const u16 tile = next++;
        board.faces[tile] = face;
        board.grid[column][row] = tile;
        return tile;
    }
    void Row(u32 row, std::initializer_list<u32> faces)
    {
        u32 column = 0;
        for (u32 face : faces)
            Put(column++, row, face);
    }
    // A press and a release at the points, with one drag step to the release point.
    void Drag(const clPoint& from, const clPoint& to)
    {
        game.MouseDown(&from);
        game.MouseDragged(&to);
        game.MouseUp(&to);
    }
    void Click(u32 column, u32 row)
    {
        const clPoint point = CellCentre(game, column, row);
        game.MouseDown(&point);
        game.MouseUp(&point);
    }

    clGaps& game;
    clGapsRules& board;
    u16 twoA = 0, threeB = 0, wind = 0;

private:
    u16 next = 0;
};

TEST_F(clGapsTest, ClicksDropsAndRightClicksFindTheirGap)
{
    FakeDisplay display;
    // Its redeal slides the crafted grid; a shuffling one would deal the number again.
    clSlideGaps game;
    ASSERT_TRUE(game.Initialize());
    CraftedGrid grid(game);
    clGapsRules& board = game.Board();

    // A plain click keeps to the tile's own row, though column by column row 0 comes first.
    grid.Click(9, 3);
    EXPECT_EQ(board.TileAt(2, 3), grid.twoA);
    EXPECT_EQ(board.TileAt(9, 3), kNoTile);
    game.Undo();
    EXPECT_EQ(board.TileAt(9, 3), grid.twoA);

    // A right click takes the first gap column by column.
    const clPoint two = CellCentre(game, 9, 3);
    game.RightMouseDown(&two);
    EXPECT_EQ(board.TileAt(2, 0), grid.twoA);
    game.Undo();

    // A tile that fits only another row's gap goes there on a plain click.
    grid.Click(12, 4);
    EXPECT_EQ(board.TileAt(3, 1), grid.threeB);
    game.Undo();

    // A refused drop is corrected within the drop row: 2a dropped on row 0's column 6.
    grid.Drag(two, CellCentre(game, 6, 0));
    EXPECT_EQ(board.TileAt(2, 0), grid.twoA);
    game.Undo();
    // A drop outside every cell acts as a right click at the press point.
    grid.Drag(two, clPoint(1, 1));
    EXPECT_EQ(board.TileAt(2, 0), grid.twoA);
    game.Undo();

    // A tile in order is picked up and moved into another gap that takes it; while dragged it
    // is out of the grid.
    const clPoint one = CellCentre(game, 1, 0);
    const clPoint target = CellCentre(game, 1, 2);
    game.MouseDown(&one);
    game.MouseDragged(&target);
    EXPECT_EQ(board.TileAt(1, 0), kNoTile);
    game.MouseUp(&target);
    EXPECT_EQ(board.TileAt(1, 2), 1u);
    EXPECT_EQ(game.Moves().count, 1u);

    // Nothing takes a wind: it stays, nothing is recorded; neither does empty space.
    const u32 count = game.Moves().count;
    grid.Click(6, 5);
    const clPoint nothing = CellCentre(game, 8, 2);
    game.RightMouseDown(&nothing);
    game.MouseDown(&nothing);
    game.MouseUp(&nothing);
    EXPECT_EQ(board.TileAt(6, 5), grid.wind);
    EXPECT_EQ(game.Moves().count, count);
    ExpectTilesAtTheirCells(game);

    // A press on the redeal place redeals while one is left.
    clTilePiece place;
    game.RedealPosition(&place);
    place.present = true;
    clRect rect;
    ASSERT_TRUE(game.tileView->TileRect(place, &rect));
    const clPoint redeal(rect.left + 3, rect.top + 3);
    EXPECT_TRUE(game.IsOnRedealPlace(redeal));
    for (u32 press = 0; press < 3; ++press) {
        game.MouseDown(&redeal);
        game.MouseUp(&redeal);
    }
    EXPECT_EQ(board.redeals, 2u);
    EXPECT_EQ(game.Moves().count, count + 2);
    ExpectTilesAtTheirCells(game);
    game.Terminate();
}

} // namespace
