// The Wall game classes without a window, animation off: the wall at its cells, a group selected
// and removed by clicks, a lone tile refused with the error sound, undo and redo, the refused
// shuffle, the autosave resumed through its verification, and the picture every tile shows as
// groups are marked, the game paused and the tints switched off.
#include "games/puzzle/clPuzzleFactory.h"
#include "games/puzzle/wall/clWall.h"

#include "PuzzleGameTest.h"

#include "framework/clDisplay.h"
#include "framework/clTileView.h"
#include "library/core/clImage.h"

#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace {

using namespace puzzletest;

class clWallTest : public PuzzleGameTest {
protected:
    void SetUp() override
    {
        PuzzleGameTest::SetUp();
        for (const clWallVariant& variant : kWallVariants)
            DeleteAutosave(variant.key);
    }

    std::unique_ptr<clWall> Create(u32 variant)
    {
        clGame* game = nullptr;
        EXPECT_TRUE(CreateWallGame(variant, &game));
        return std::unique_ptr<clWall>(static_cast<clWall*>(game));
    }
};

clPoint CentreOf(clWall& game, u32 column, u32 row)
{
    const u16 id = game.board.TileAt(column, row);
    EXPECT_NE(id, kWallNoTile);
    clRect rect;
    EXPECT_TRUE(game.tileView->TileRect(game.tiles[id], &rect));
    return clPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Every tile of the wall is shown at its cell with its face; removed tiles are off the field.
void ExpectWallAtItsCells(clWall& game)
{
    const clWallBoard& board = game.board;
    u32 shown = 0;
    for (u32 column = 0; column < board.columns; ++column) {
        for (u32 row = 0; row < board.rows; ++row) {
            const u16 id = board.TileAt(column, row);
            if (id == kWallNoTile)
                continue;
            ++shown;
            const clTilePiece& tile = game.tiles[id];
            EXPECT_TRUE(tile.shown) << id;
            EXPECT_EQ(tile.face, board.tileFaces[id]);
            EXPECT_DOUBLE_EQ(tile.column, double(column));
            EXPECT_DOUBLE_EQ(tile.row, double(row));
            clWallCell hit = { 99, 99, 99 };
            EXPECT_TRUE(game.HitTest(CentreOf(game, column, row), &hit));
            EXPECT_EQ(hit.column, column);
            EXPECT_EQ(hit.row, row);
        }
    }
    EXPECT_EQ(shown, board.TilesLeft());
    u32 onField = 0;
    for (u32 id = 0; id < board.tileCount; ++id)
        onField += game.tiles[id].shown;
    EXPECT_EQ(onField, shown);
}

// A cell whose group has two tiles or more, and one whose tile stands alone.
void FindGroupAndLoneTile(clWall& game, clWallCell* group, clWallCell* lone)
{
    bool haveGroup = false, haveLone = false;
    for (u32 column = 0; column < game.board.columns; ++column) {
        for (u32 row = 0; row < game.board.rows; ++row) {
            const u32 size = game.board.GroupSize(column, row);
            if (size >= 2 && !haveGroup) {
                *group = { column, row, 0 };
                haveGroup = true;
            } else if (size == 1 && !haveLone) {
                *lone = { column, row, 0 };
                haveLone = true;
            }
        }
    }
    game.board.ClearMarks();
    ASSERT_TRUE(haveGroup && haveLone);
}

TEST_F(clWallTest, EveryVariantShowsItsWall)
{
    const char* names[] = { "Great Wall", "Hard Wall", "Easy Wall" };
    const u32 counts[] = { 96, 192, 48 };
    for (u32 variant = 0; variant < kWallVariantCount; ++variant) {
        SCOPED_TRACE(names[variant]);
        auto game = Create(variant);
        ASSERT_TRUE(game);
        EXPECT_STREQ(game->name, names[variant]);
        EXPECT_EQ(game->tileCount, counts[variant]);
        ExpectWallAtItsCells(*game);
        game->Terminate();
    }
    clGame* none = nullptr;
    EXPECT_FALSE(CreateWallGame(6, &none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(clWallTest, ClicksSelectAndRemoveAGroupAndRefuseALoneTile)
{
    auto game = Create(0);
    ASSERT_TRUE(game);
    clWallCell group, lone;
    FindGroupAndLoneTile(*game, &group, &lone);
    const u32 size = game->board.GroupSize(group.column, group.row);
    game->board.ClearMarks();

    sounds.clear();
    const clPoint alone = CentreOf(*game, lone.column, lone.row);
    game->MouseDown(&alone);
    EXPECT_TRUE(Played("error"));
    EXPECT_FALSE(game->CanAccept());
    EXPECT_EQ(game->moves->count, 0u);

    const clPoint at = CentreOf(*game, group.column, group.row);
    game->MouseDown(&at);
    ASSERT_TRUE(game->CanAccept());
    EXPECT_TRUE(game->tiles[game->board.TileAt(group.column, group.row)].inverted);
    game->MouseDown(&at);
    EXPECT_EQ(game->moves->count, 1u);
    EXPECT_EQ(game->board.score, i32(size));
    EXPECT_FALSE(game->CanAccept());
    ExpectWallAtItsCells(*game);

    game->Undo();
    EXPECT_EQ(game->board.TilesLeft(), 96u);
    ExpectWallAtItsCells(*game);
    game->Redo();
    EXPECT_EQ(game->board.TilesLeft(), 96u - size);
    ExpectWallAtItsCells(*game);
    game->Terminate();
}

// One tile of a face left alone can never go: the shuffle is refused.
TEST_F(clWallTest, ShuffleIsRefusedWithALoneFace)
{
    auto game = Create(2);
    ASSERT_TRUE(game);
    clWallBoard& board = game->board;
    for (auto& column : board.grid[0])
        std::fill(std::begin(column), std::end(column), kWallNoTile);
    board.grid[0][0][5] = 0;
    board.grid[0][1][5] = 1;
    board.tileFaces[0] = board.faces[0];
    board.tileFaces[1] = board.faces[1];
    ASSERT_FALSE(board.CanShuffle());
    sounds.clear();
    game->Shuffle();
    EXPECT_TRUE(Played("error"));
    EXPECT_EQ(game->moves->count, 0u);
    game->Terminate();
}

TEST_F(clWallTest, TheAutosaveResumesThroughItsVerifiedSteps)
{
    u32 left = 0;
    {
        auto game = Create(2);
        ASSERT_TRUE(game);
        game->Hint();
        game->Accept();
        game->Shuffle();
        game->Hint();
        game->Accept();
        ASSERT_EQ(game->moves->count, 3u);
        left = game->board.TilesLeft();
        game->Terminate();
    }
    auto game = Create(2);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->moves->count, 3u);
    EXPECT_EQ(game->board.TilesLeft(), left);
    EXPECT_EQ(game->board.shuffles, 1u);
    ExpectWallAtItsCells(*game);
    game->Terminate();
}

// The identity of the picture the tile's layer shows.
i64 ShownKey(const clTilePiece& tile)
{
    return tile.sprite.layer ? tile.sprite.layer->Contents().cacheKey() : 0;
}

// Tiles of one look (face, tint, mark) show one picture, composed once; tiles of different looks
// show different ones.
void ExpectOnePicturePerLook(clWall& game)
{
    std::map<std::tuple<u32, u32, bool>, i64> byLook;
    std::set<i64> keys;
    for (u32 id = 0; id < game.board.tileCount; ++id) {
        const clTilePiece& tile = game.tiles[id];
        if (!tile.present)
            continue;
        const i64 key = ShownKey(tile);
        const auto [at, fresh] = byLook.emplace(std::make_tuple(tile.face, tile.highlight, tile.inverted), key);
        EXPECT_EQ(at->second, key) << id;
        if (fresh) {
            EXPECT_TRUE(keys.insert(key).second) << id;
        }
    }
    EXPECT_EQ(game.play.pictures.Count(), byLook.size());
}

// A move draws again only the tiles whose picture changes; a pause, the tints switched off or an
// undo leave none showing a picture it no longer has.
TEST_F(clWallTest, EveryTileShowsItsPictureAndOnlyChangedOnesAreDrawnAgain)
{
    clImage face, blank;
    face.CreateImage(44, 54);
    face.Fill(0xFF3060A0);
    blank.CreateImage(44, 54);
    blank.Fill(0xFFE0E0E0);
    pictureOf = [&](clTilePicture kind, u32) {
        return kind == clTilePicture::Blank || kind == clTilePicture::RotatedBlank ? &blank : &face;
    };
    gSettings.gameShading = true;
    auto game = Create(0);
    ASSERT_TRUE(game);
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    ExpectOnePicturePerLook(*game);
    clWallCell group, lone;
    FindGroupAndLoneTile(*game, &group, &lone);

    std::vector<i64> before;
    for (const clTilePiece& tile : game->tiles)
        before.push_back(ShownKey(tile));
    const u32 looks = game->play.pictures.Count();
    const clPoint at = CentreOf(*game, group.column, group.row);
    game->MouseDown(&at);
    ASSERT_TRUE(game->CanAccept());
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    u32 marked = 0;
    for (u32 id = 0; id < game->board.tileCount; ++id) {
        const bool redrawn = ShownKey(game->tiles[id]) != before[id];
        EXPECT_EQ(redrawn, game->board.marked[id]) << id;
        marked += game->board.marked[id];
    }
    EXPECT_GE(marked, 2u);
    // A group is of one face: its mark is one more picture.
    EXPECT_EQ(game->play.pictures.Count(), looks + 1);
    ExpectOnePicturePerLook(*game);

    game->Pause();
    for (u32 id = 0; id < game->board.tileCount; ++id)
        EXPECT_TRUE(game->tiles[id].sprite.layer->Contents() == *blank.GetCGImage()) << id;
    game->Pause();
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);

    gSettings.gameShading = false;
    game->Refresh();
    EXPECT_EQ(game->tiles[game->board.TileAt(lone.column, lone.row)].highlight, 0u);
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    gSettings.gameShading = true;
    game->Refresh();
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);

    // Another tile set: the face pictures made anew, then one drawn again where it stands; the
    // refresh that follows either shows the new pictures, never the ones composed before.
    face.CreateImage(44, 54);
    face.Fill(0xFF20A040);
    game->Refresh();
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    face.Fill(0xFFA02040);
    game->Refresh();
    ExpectComposedPictures(*game->tileView, game->tiles, game->tileCount);
    ExpectOnePicturePerLook(*game);
    // A new tint without a refresh: the group taken and brought back shows it, not the picture
    // composed with the old one.
    const clTilePiece& first = game->tiles[game->board.TileAt(group.column, group.row)];
    gDisplay.SetHighlightColor(first.highlight, 0x00FFFF, 64);
    const clPoint again = CentreOf(*game, group.column, group.row);
    game->MouseDown(&again);
    game->MouseDown(&again);
    ASSERT_EQ(game->moves->count, 1u);
    game->Undo();
    const clTilePiece& back = game->tiles[game->board.TileAt(group.column, group.row)];
    EXPECT_TRUE(back.sprite.layer->Contents() == ComposedPicture(*game->tileView, back));
    clWallPlay::SetTints();
    game->Terminate();
}

} // namespace
