// The layout editor driven as the shell drives it: mouse presses in play-field pixels over the
// shipped tile set, animation off, the shell and dialogs replaced by recorders.
#include "games/matching/clEditor.h"

#include "framework/clDisplay.h"
#include "framework/clDisplayTiles.h"
#include "framework/clSprite.h"
#include "framework/clTileSetList.h"
#include "framework/clTileView.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutIndex.h"
#include "platform/Animation.h"
#include "platform/Folders.h"
#include "support/ShippedDisplay.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

clDisplaySettings WithoutAnimation()
{
    clDisplaySettings settings;
    settings.animation = false;
    return settings;
}

class EditorTest : public ::testing::Test {
protected:
    EditorTest()
        : fDisplay("vozk.tiles", 1000, 700, WithoutAnimation())
    {
        clEditorServices s;
        s.setStatusText = [this](const char* text) { status = text; };
        s.setTilesPane = [this](const char* text) { tilesPane = text; };
        s.setWindowTitle = [this](const char* text) { title = text; };
        s.updateMenus = [this](const clEditorMenuState& state) { menus = state; };
        s.ask = [this](const char* question) {
            asked.push_back(question);
            return answer;
        };
        s.showMessage = [this](const char* text) { messages.push_back(text); };
        s.chooseSavePath = [this](const char* name) {
            ++savePanels;
            proposed = name;
            return savePath;
        };
        s.editOptions = [](std::string* name, bool) {
            *name = "Garden";
            return true;
        };
        // The sheet's own check box put the editor among the favourites.
        s.storedFavorite = [] { return true; };
        s.chooseFile = [this] { return chosenFile; };
        s.setTestPlay = [this](bool on) { testPlay = on; };
        s.storeGridSize = [this](u32 mode) { gridSize = mode; };
        s.layoutsChanged = [this] { ++tableRebuilds; };
        s.requestLaunch
            = [this](const char* name, const char* file) { launched = std::string(name) + "|" + file; };
        editor = std::make_unique<clEditor>(s);
    }

    ~EditorTest() override
    {
        editor.reset();
        FreeLayoutIndex();
    }

    // The pixel over the centre of the tile whose corner is at (column, row) on level 0.
    static clPoint Over(double column, double row)
    {
        return clPoint(gDisplay.TileX(column + 0.5, 0) + 1, gDisplay.TileY(row + 0.5, 0) + 1);
    }

    void Click(double column, double row)
    {
        const clPoint point = Over(column, row);
        editor->MouseDown(&point);
        editor->MouseUp(&point);
    }

    clTilePiece& Tile(u32 slot) { return editor->Model().Tile(slot); }

    // With TILVORA_SCREENSHOT_DIR set, the play field as it stands goes there as a PNG.
    static void SaveFrame(const char* name)
    {
        const QString folder = qEnvironmentVariable("TILVORA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const clSize size = gDisplay.LayerSize();
        platform::RenderScene(gDisplay.Scene(), QRectF(0, 0, size.width, size.height))
            .save(QDir(folder).filePath(QString::fromUtf8(name)));
    }

    std::string status;
    std::string tilesPane;
    std::string title;
    clEditorMenuState menus;
    std::vector<std::string> asked;
    bool answer = false;
    std::vector<std::string> messages;
    int savePanels = 0;
    std::string proposed;
    std::string savePath;
    std::string chosenFile;
    u32 gridSize = 99;
    bool testPlay = false;
    std::string launched;
    int tableRebuilds = 0;
    QTemporaryDir dir;
    std::unique_ptr<clEditor> editor;

private:
    tilvora::test::ShippedDisplay fDisplay;
};

TEST_F(EditorTest, TheMousePlacesStacksAndDeletesTiles)
{
    ASSERT_TRUE(editor->Initialize());
    EXPECT_EQ(clTileView::MarkerCount(), 5u);
    EXPECT_EQ(title, "VOZK Layout Editor");

    const clPoint point = Over(3, 2);
    const clPoint empty0 = Over(8, 6);
    editor->MouseDown(&point);
    EXPECT_TRUE(editor->IsPlacing());
    EXPECT_TRUE(clTileView::IsDragRunning());
    EXPECT_EQ(status, "x: 3.00, y: 2.00, z: 0.00");
    editor->MouseUp(&point);
    EXPECT_FALSE(editor->IsPlacing());
    ASSERT_TRUE(Tile(0).present);
    EXPECT_TRUE(Tile(0).shown);
    EXPECT_EQ(Tile(0).column, 3);
    EXPECT_EQ(tilesPane, " tiles: 1");
    EXPECT_TRUE(menus.canUndo);

    // A second press on the same spot stacks, and the tile under it turns to its back.
    Click(3, 2);
    ASSERT_TRUE(Tile(1).present);
    EXPECT_EQ(Tile(1).layer, 1);
    EXPECT_TRUE(Tile(0).faceDown);
    EXPECT_FALSE(Tile(1).faceDown);

    // Half over the stack and beside it, for the picture: backs under covered tiles.
    Click(4, 2);
    Click(3.5, 2);
    // The ghost follows the drag from grid point to grid point; the release places the tile there.
    editor->MouseDown(&empty0);
    const i32 ghostX = editor->TileView()->DragSprite().x;
    const clPoint dragged = Over(9, 6);
    editor->MouseDragged(&dragged);
    EXPECT_EQ(status, "x: 9.00, y: 6.00, z: 0.00");
    EXPECT_GT(editor->TileView()->DragSprite().x, ghostX);
    SaveFrame("editor-stacks.png");
    editor->MouseUp(&dragged);
    EXPECT_EQ(Tile(4).column, 9);
    for (int k = 0; k < 3; ++k)
        editor->Undo();

    // The right button takes the top tile.
    editor->RightMouseDown(&point);
    EXPECT_FALSE(Tile(1).present);
    EXPECT_FALSE(Tile(1).shown);
    EXPECT_FALSE(Tile(0).faceDown);
    EXPECT_EQ(tilesPane, " tiles: 1");
    // Nothing under the pointer: nothing happens.
    const clPoint empty = Over(15, 9);
    editor->RightMouseDown(&empty);
    EXPECT_TRUE(Tile(0).present);
    EXPECT_EQ(editor->Model().moves.count, 3u);

    editor->Undo();
    EXPECT_TRUE(Tile(1).present);
    EXPECT_TRUE(Tile(1).shown);
    EXPECT_TRUE(menus.canRedo);

    // Outside the editing area nothing is placed.
    Click(21, 0);
    EXPECT_EQ(editor->Model().moves.count, 3u);
}

TEST_F(EditorTest, SavesNamesAndTestPlaysALayout)
{
    ASSERT_TRUE(editor->Initialize());
    editor->Accept();
    EXPECT_TRUE(launched.empty());

    Click(0, 0);
    // One tile is no layout: refused before any panel opens.
    editor->Save();
    EXPECT_EQ(savePanels, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("at least two tiles"), std::string::npos);

    Click(1, 0);
    Click(3, 0);
    // Three tiles: one would stay a hole in every deal. Refused before the panel too.
    editor->Save();
    EXPECT_EQ(savePanels, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("This layout has 3 tiles."), std::string::npos) << messages[1];
    Click(5, 0);
    // Not saved yet: no test play of an older file or of "Standard".
    editor->Accept();
    EXPECT_TRUE(launched.empty());
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[2].find("Please save the layout before playing it"), std::string::npos);

    // A name typed with a slash: the panel answers a file in a folder that is not there.
    savePath = (dir.path() + "/my/garden").toStdString();
    editor->Save();
    EXPECT_EQ(savePanels, 1);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_NE(messages[3].find("cannot be saved as \"garden.layout\": there is no folder"), std::string::npos)
        << messages[3];
    EXPECT_TRUE(editor->Model().modified);

    // Another layout already listed under the same title.
    const std::string other = (dir.path() + "/other.layout").toStdString();
    ASSERT_TRUE(WriteLayoutFile(other.c_str(), "Garden", 0, { { 0, 0, 0 }, { 1, 0, 0 } }));
    AddLayout("Garden", other.c_str(), kLayoutKindCustom);

    savePath = (dir.path() + "/garden").toStdString();
    editor->Save();
    EXPECT_EQ(savePanels, 2);
    EXPECT_EQ(title, "VOZK Layout Editor [Garden]");
    EXPECT_FALSE(editor->Model().modified);
    EXPECT_EQ(tableRebuilds, 1);
    EXPECT_TRUE(menus.favorite) << "the menu follows the name sheet's Favorite box";
    const std::string saved = savePath + ".layout";
    clLayout board;
    ASSERT_TRUE(board.Initialize());
    ASSERT_TRUE(board.LoadFile(saved.c_str()));
    EXPECT_EQ(board.count, 4u);

    // The game is started by the saved file's row; the way back names it by that row's title.
    editor->Accept();
    EXPECT_EQ(asked.size(), 1u) << "only the unsaved layout is offered for saving";
    EXPECT_TRUE(testPlay);
    const u32 row = GetLayoutCount() - 1;
    ASSERT_STREQ(GetLayoutPath(row), saved.c_str());
    const std::string listed = GetLayoutTitle(row);
    EXPECT_NE(listed, "Garden") << "the index keeps titles distinct";
    EXPECT_EQ(launched, saved + "|" + listed);

    // Back from the test play, a fresh editor reopens this layout, not the other "Garden".
    clEditorServices services;
    services.setTestPlay = [this](bool on) { testPlay = on; };
    clEditor again(services);
    ASSERT_TRUE(again.Initialize());
    again.OpenFile(listed.c_str());
    EXPECT_FALSE(testPlay);
    EXPECT_EQ(again.Model().moves.count, 4u);
    EXPECT_EQ(again.Model().layoutName, "Garden");
    EXPECT_EQ(again.Model().layoutPath, saved);
    EXPECT_FALSE(again.Model().modified);
}

TEST_F(EditorTest, ImportsOpensAndSetsTheGrid)
{
    ASSERT_TRUE(editor->Initialize());
    chosenFile = tilvora::test::FixturePath("editor/garden_crlf.lay").toStdString();
    editor->Select();
    EXPECT_EQ(editor->Model().moves.count, 28u);
    EXPECT_FALSE(editor->Model().modified);
    EXPECT_EQ(title, "VOZK Layout Editor [Garden]");
    EXPECT_EQ(tilesPane, " tiles: 28");
    SaveFrame("editor-garden.png");
    // Saving an import proposes the layout's name, not the imported file.
    editor->Save();
    EXPECT_EQ(proposed, "Garden");

    // A file that no reader takes leaves the editor empty and says why.
    chosenFile = (dir.path() + "/far.txt").toStdString();
    QFile far(QString::fromStdString(chosenFile));
    ASSERT_TRUE(far.open(QIODevice::WriteOnly));
    far.write("NumTiles=1\r\n00=00FF0000\r\n");
    far.close();
    editor->Select();
    EXPECT_EQ(editor->Model().moves.count, 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Line 2: tile 00 at column 127.5"), std::string::npos) << messages[0];
    EXPECT_EQ(title, "VOZK Layout Editor");

    chosenFile = (dir.path() + "/pond.layout").toStdString();
    ASSERT_TRUE(WriteLayoutFile(chosenFile.c_str(), "Pond", 0, { { 0, 0, 0 }, { 1, 0, 0 } }));
    editor->Open();
    EXPECT_EQ(editor->Model().layoutName, "Pond");
    EXPECT_EQ(editor->Model().moves.count, 2u);
    EXPECT_STREQ(GetLayoutTitle(FindLayout("Pond")), "Pond");

    editor->SetView(kEditorGridTiny);
    EXPECT_EQ(menus.gridMode, kEditorGridTiny);
    EXPECT_EQ(gridSize, kEditorGridTiny);
    editor->SetView(3);
    EXPECT_EQ(editor->Model().gridMode, kEditorGridTiny);
}

TEST_F(EditorTest, NewOffersToSaveAChangedLayout)
{
    ASSERT_TRUE(editor->Initialize());
    Click(0, 0);
    answer = false;
    editor->New();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Do you want to save the current layout?");
    EXPECT_FALSE(Tile(0).present);
    EXPECT_FALSE(menus.canUndo);
    editor->New();
    EXPECT_EQ(asked.size(), 1u);
}

} // namespace
