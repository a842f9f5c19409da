// The layout editor's model: the grids, stacking, which tiles show their backs, the history and
// saving a layout that the board reads back.
#include "games/matching/clEditorModel.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutIndex.h"

#include "support/TestEnvironment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Ten pixels a tile unit, no 3-D offset.
class FakeScreen : public clEditorScreen {
public:
    double ColumnAt(i32 x) const override { return x / 10.0; }
    double RowAt(i32 y) const override { return y / 10.0; }
};

const FakeScreen kScreen;

clPoint At(double column, double row)
{
    return clPoint(i32(column * 10 + 0.5), i32(row * 10 + 0.5));
}

// Places a tile whose corner is at (column, row) on the lowest level where it fits.
bool PlaceCorner(clEditorModel& model, double column, double row, u32* slot = nullptr)
{
    return model.PlaceTile(model.SnapPosition(kScreen, At(column + 0.5, row + 0.5)), slot);
}

std::vector<clLayoutPosition> Present(const clEditorModel& model)
{
    std::vector<clLayoutPosition> out;
    for (u32 slot = 0; slot < clEditorModel::kSlots; ++slot) {
        const clTilePiece& tile = model.Tile(slot);
        if (tile.present)
            out.push_back({ tile.column, tile.row, tile.layer });
    }
    return out;
}

TEST(EditorSnapTest, TheCentreLandsOnTheNearestGridPoint)
{
    const struct {
        u32 grid;
        double pointer;
        double centre;
    } cases[] = {
        { kEditorGridLarge, 3.2, 3.0 },
        { kEditorGridLarge, 3.3, 3.5 },
        { kEditorGridSmall, 3.2, 3.25 },
        { kEditorGridSmall, 3.4, 3.5 },
        { kEditorGridTiny, 3.2, 3.25 },
        { kEditorGridTiny, 3.1, 3.125 },
    };
    clEditorModel model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        model.gridMode = c.grid;
        const clEditorSnap snap = model.SnapPosition(kScreen, At(c.pointer, c.pointer + 1));
        EXPECT_DOUBLE_EQ(snap.column, c.centre);
        EXPECT_DOUBLE_EQ(snap.row, c.centre + 1);
        EXPECT_EQ(snap.level, 0);
    }
    model.gridMode = kEditorGridLarge;
    EXPECT_EQ(
        clEditorModel::SnapText(model.SnapPosition(kScreen, At(3.3, 1.6))), "x: 3.00, y: 1.00, z: 0.00");
}

TEST(EditorPlacingTest, TilesStackOnTheLowestLevelWhereTheyFit)
{
    clEditorModel model;
    ASSERT_TRUE(PlaceCorner(model, 1, 1));
    // Half over the first: level 1, with nothing under its right half.
    ASSERT_TRUE(PlaceCorner(model, 1.5, 1));
    // Over the first: level 0 and level 1 (the half-over tile) are taken.
    ASSERT_TRUE(PlaceCorner(model, 1, 1));
    // Beside it, clear of everything.
    ASSERT_TRUE(PlaceCorner(model, 2.5, 1));
    const std::vector<clLayoutPosition> tiles = Present(model);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[1].level, 1);
    EXPECT_EQ(tiles[1].column, 1.5);
    EXPECT_EQ(tiles[2].level, 2);
    EXPECT_EQ(tiles[3].level, 0);
    EXPECT_EQ(model.Tile(0).face, kBlankFace);
    EXPECT_TRUE(model.modified);
}

TEST(EditorPlacingTest, OutsideTheAreaOrWithEverySlotTakenNothingIsPlaced)
{
    clEditorModel model;
    EXPECT_FALSE(PlaceCorner(model, 20.5, 0));
    EXPECT_FALSE(PlaceCorner(model, 0, 11.5));
    EXPECT_FALSE(PlaceCorner(model, -0.5, 0));
    EXPECT_TRUE(PlaceCorner(model, 20, 11));
    // Seventeen levels fit on one spot, the eighteenth does not.
    for (int level = 0; level <= 16; ++level)
        ASSERT_TRUE(PlaceCorner(model, 0, 0));
    EXPECT_FALSE(PlaceCorner(model, 0, 0));
    EXPECT_EQ(model.moves.count, 18u);

    std::vector<clLayoutPosition> full;
    for (u32 k = 0; k < clEditorModel::kSlots; ++k)
        full.push_back({ double(k % 21), double(k / 21 % 12), double(k / 252) });
    model.RebuildFromRecords(full);
    EXPECT_FALSE(PlaceCorner(model, 10, 5));
}

TEST(EditorBlockingTest, TilesThatWouldBeBlockedShowTheirBacks)
{
    clEditorModel model;
    u32 left = 0;
    u32 middle = 0;
    u32 right = 0;
    ASSERT_TRUE(PlaceCorner(model, 0, 0, &left));
    ASSERT_TRUE(PlaceCorner(model, 1, 0, &middle));
    ASSERT_TRUE(PlaceCorner(model, 2, 0, &right));
    model.CollectTiles();
    model.OrderTiles();
    EXPECT_FALSE(model.Tile(left).faceDown);
    EXPECT_TRUE(model.Tile(middle).faceDown);
    EXPECT_FALSE(model.Tile(right).faceDown);
    EXPECT_EQ(model.FreeCount(), 2u);

    ASSERT_TRUE(model.DeleteTile(left));
    model.CollectTiles();
    model.OrderTiles();
    EXPECT_FALSE(model.Tile(middle).faceDown);

    // Anything on a tile blocks it, even half a tile on one edge.
    u32 top = 0;
    ASSERT_TRUE(PlaceCorner(model, 1.5, 0, &top));
    model.CollectTiles();
    model.OrderTiles();
    EXPECT_TRUE(model.Tile(middle).faceDown);
    EXPECT_TRUE(model.Tile(right).faceDown);
    EXPECT_FALSE(model.Tile(top).faceDown);
}

TEST(EditorHistoryTest, UndoRedoAndSnapshotWalkThePlacementsAndDeletions)
{
    clEditorModel model;
    u32 first = 0;
    ASSERT_TRUE(PlaceCorner(model, 0, 0, &first));
    ASSERT_TRUE(PlaceCorner(model, 1, 0));
    model.Snapshot();
    ASSERT_TRUE(model.DeleteTile(first));
    EXPECT_FALSE(model.Tile(first).present);
    ASSERT_TRUE(model.Undo());
    EXPECT_TRUE(model.Tile(first).present);
    EXPECT_EQ(model.Tile(first).column, 0);
    ASSERT_TRUE(model.Redo());
    EXPECT_FALSE(model.Tile(first).present);
    EXPECT_FALSE(model.Redo());

    ASSERT_TRUE(PlaceCorner(model, 5, 5));
    ASSERT_TRUE(model.UndoSnap());
    EXPECT_EQ(Present(model).size(), 2u);
    EXPECT_EQ(model.moves.cursor, 2u);
    EXPECT_TRUE(model.Tile(first).present);
    model.Clear();
    EXPECT_FALSE(model.HasSnapshot());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_TRUE(Present(model).empty());
}

TEST(EditorHistoryTest, UndoAfterALoadTakesTheLastRecordFirst)
{
    const QByteArray text
        = tilvora::test::ReadWholeFile(tilvora::test::FixturePath("editor/garden_crlf.txt"));
    const clLayoutImport layout = ParseKeyValueLayout(text.constData(), size_t(text.size()));
    ASSERT_TRUE(layout.ok) << layout.reason;
    clEditorModel model;
    model.layoutName = "Kept";
    model.TakeImport(layout, "garden.txt");
    EXPECT_FALSE(model.modified);
    EXPECT_EQ(model.layoutName, "Kept");
    EXPECT_EQ(model.layoutPath, "garden.txt");
    const u32 count = u32(layout.positions.size());
    ASSERT_EQ(model.moves.count, count);
    ASSERT_EQ(model.moves.cursor, count);
    for (u32 k = count; k-- > count - 3;) {
        ASSERT_TRUE(model.Undo());
        EXPECT_FALSE(model.Tile(k).present) << k;
        EXPECT_TRUE(model.Tile(k - 1).present) << k;
    }
    EXPECT_TRUE(model.modified);
}

class EditorSaveTest : public ::testing::Test {
protected:
    void TearDown() override { FreeLayoutIndex(); }

    std::string PathOf(const char* name) const { return (fDir.path() + "/" + name).toStdString(); }

    QTemporaryDir fDir;
};

TEST_F(EditorSaveTest, ASavedLayoutLoadsOnTheBoardInLevelOrder)
{
    clEditorModel model;
    // The top tile is placed before the tiles it lies on can be ordered before it by the writer.
    ASSERT_TRUE(PlaceCorner(model, 2, 0));
    ASSERT_TRUE(PlaceCorner(model, 0, 0));
    ASSERT_TRUE(PlaceCorner(model, 1, 0));
    ASSERT_TRUE(PlaceCorner(model, 0.5, 0));
    ASSERT_TRUE(PlaceCorner(model, 0, 1));
    ASSERT_TRUE(PlaceCorner(model, 4, 0));
    model.layoutName = "Terrace";

    const std::string path = clEditorModel::SavePath(PathOf("terrace"));
    EXPECT_EQ(path, PathOf("terrace.layout"));
    std::string message;
    ASSERT_EQ(model.CheckSave(path, &message), clEditorSaveCheck::Ready) << message;
    ASSERT_TRUE(model.SaveLayout(path));
    EXPECT_FALSE(model.modified);
    ASSERT_EQ(GetLayoutCount(), 1u);
    EXPECT_STREQ(GetLayoutTitle(0), "Terrace");
    EXPECT_EQ(GetLayoutKind(0), kLayoutKindCustom);

    clLayout board;
    ASSERT_TRUE(board.Initialize());
    ASSERT_TRUE(board.LoadFile(path.c_str()));
    // Corners at 0 and whole extents: the board's recentring moves nothing.
    const double expected[6][3]
        = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 4, 0, 0 }, { 0, 1, 0 }, { 0.5, 0, 1 } };
    ASSERT_EQ(board.count, 6u);
    for (u32 i = 0; i < board.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(board.GetTile(i)->column, expected[i][0]);
        EXPECT_EQ(board.GetTile(i)->row, expected[i][1]);
        EXPECT_EQ(board.GetTile(i)->layer, expected[i][2]);
    }
    // The editor's backs are the board's blocked tiles.
    for (u32 i = 0; i < board.count; ++i)
        board.GetTile(i)->present = true;
    EXPECT_TRUE(board.IsBlocked(board.GetTile(0)));
    EXPECT_TRUE(board.IsBlocked(board.GetTile(1)));
    EXPECT_FALSE(board.IsBlocked(board.GetTile(2)));

    // Reloaded into the editor, the same places.
    clEditorModel again;
    std::string reason;
    ASSERT_TRUE(again.LoadLayoutFile(path, &reason)) << reason;
    EXPECT_EQ(again.layoutName, "Terrace");
    again.CollectTiles();
    again.OrderTiles();
    ASSERT_EQ(again.TileCount(), 6u);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(again.Order()[i]->x, i32(expected[i][0] * 96));
}

// Tiles opened from a layout file or imported from a text show blank, as hand-placed ones do.
TEST_F(EditorSaveTest, EveryTileShowsBlankHoweverItCame)
{
    const std::string file = PathOf("pair.layout");
    ASSERT_TRUE(WriteLayoutFile(file.c_str(), "Pair", 0, { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }));
    const QByteArray text
        = tilvora::test::ReadWholeFile(tilvora::test::FixturePath("editor/garden_crlf.txt"));
    const clLayoutImport garden = ParseKeyValueLayout(text.constData(), size_t(text.size()));
    ASSERT_TRUE(garden.ok) << garden.reason;
    const std::pair<const char*, std::function<void(clEditorModel&)>> ways[] = {
        { "opened",
            [&](clEditorModel& model) {
                std::string reason;
                ASSERT_TRUE(model.LoadLayoutFile(file, &reason)) << reason;
            } },
        { "imported", [&](clEditorModel& model) { model.TakeImport(garden, "garden.txt"); } },
    };
    for (const auto& [how, load] : ways) {
        SCOPED_TRACE(how);
        clEditorModel model;
        load(model);
        ASSERT_TRUE(PlaceCorner(model, 12, 6));
        ASSERT_TRUE(model.Undo());
        ASSERT_TRUE(model.Redo());
        u32 present = 0;
        for (u32 slot = 0; slot < clEditorModel::kSlots; ++slot) {
            if (!model.Tile(slot).present)
                continue;
            ++present;
            EXPECT_EQ(model.Tile(slot).face, kBlankFace) << slot;
        }
        EXPECT_GT(present, 2u);
    }
}

TEST_F(EditorSaveTest, RefusesLayoutsThatCannotBePlayedOrMayNotBeOverwritten)
{
    clEditorModel model;
    std::string message;
    const std::string path = PathOf("new.layout");
    ASSERT_TRUE(PlaceCorner(model, 0, 0));
    EXPECT_EQ(model.CheckSave(path, &message), clEditorSaveCheck::TooFewTiles);
    EXPECT_NE(message.find("at least two tiles"), std::string::npos);
    // Two tiles, one on the other: only the top one is free.
    ASSERT_TRUE(PlaceCorner(model, 0, 0));
    EXPECT_EQ(model.CheckSave(path, &message), clEditorSaveCheck::TooFewFree);
    // The game deals pairs: an odd tile would stay a hole in every deal.
    ASSERT_TRUE(PlaceCorner(model, 3, 0));
    EXPECT_EQ(model.CheckSave(path, &message), clEditorSaveCheck::OddCount);
    EXPECT_NE(message.find("This layout has 3 tiles."), std::string::npos) << message;
    ASSERT_TRUE(PlaceCorner(model, 5, 0));
    EXPECT_EQ(model.CheckSave(path, &message), clEditorSaveCheck::Ready);
    // A typed "a/b" names a folder a that is not there.
    EXPECT_EQ(model.CheckSave(PathOf("no such folder/new.layout"), &message), clEditorSaveCheck::NoFolder);
    EXPECT_NE(message.find("there is no folder"), std::string::npos) << message;
    EXPECT_NE(message.find("a file name cannot hold one"), std::string::npos) << message;

    const std::string builtIn = PathOf("own.layout");
    ASSERT_TRUE(WriteLayoutFile(builtIn.c_str(), "Own", kLayoutBuiltIn, { { 0, 0, 0 }, { 1, 0, 0 } }));
    EXPECT_EQ(model.CheckSave(builtIn, &message), clEditorSaveCheck::WriteProtected);
    EXPECT_EQ(message,
        "This layout is write protected and should not be overwritten.  Please try saving again with a "
        "different file name.");
    ASSERT_TRUE(model.SaveLayout(path));
    EXPECT_EQ(model.CheckSave(path, &message), clEditorSaveCheck::Overwrite);
}

// A layout file with tiles that overlap, made by another program: the editor opens it no more than
// it would place such a tile by hand, and a layout saved from the editor never holds such a pair.
TEST_F(EditorSaveTest, OverlappingTilesAreNeitherOpenedNorSaved)
{
    const struct {
        const char* name;
        std::vector<clLayoutPosition> tiles;
    } cases[] = {
        { "on one spot", { { 1, 0, 0 }, { 0, 0, 0 }, { 3, 0, 0 }, { 0, 0, 0 } } },
        { "half a tile aside", { { 1, 0, 0 }, { 3, 0, 0 }, { 3.5, 0, 0 }, { 5, 0, 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = PathOf("piled.layout");
        ASSERT_TRUE(WriteLayoutFile(file.c_str(), "Piled", 0, c.tiles));
        clEditorModel model;
        std::string reason;
        EXPECT_FALSE(model.LoadLayoutFile(file, &reason));
        EXPECT_NE(reason.find("overlap"), std::string::npos) << reason;
        EXPECT_EQ(model.moves.count, 0u);
        // Taken in by another road, the save refuses it all the same.
        clLayoutImport layout;
        layout.ok = true;
        layout.positions = c.tiles;
        model.TakeImport(layout, file);
        std::string message;
        EXPECT_EQ(model.CheckSave(PathOf("mended.layout"), &message), clEditorSaveCheck::Overlap);
        EXPECT_NE(message.find("Two tiles overlap"), std::string::npos) << message;
    }
}

TEST(EditorSavePathTest, OnlyANameEndingInTheExtensionKeepsIt)
{
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        { "garden", "garden.layout" },
        { "garden.layout", "garden.layout" },
        // The index lists only names ending in ".layout", in that case.
        { "garden.layout.bak", "garden.layout.bak.layout" },
        { "garden.LAYOUT", "garden.LAYOUT.layout" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(clEditorModel::SavePath(c.chosen), c.saved);
}

} // namespace
