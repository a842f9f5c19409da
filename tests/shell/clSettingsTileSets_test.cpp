// The settings' tile-set operations over a small catalogue: lookups by file and description,
// the normal and abstract choices, the pop-up and the "Tile Set" and "Tile Size" menus.
#include "shell/clSettings.h"

#include "../framework/TileSetFixture.h"
#include "library/core/clFolder.h"
#include "library/ui/clMenu.h"
#include "library/ui/clPopupList.h"
#include "platform/MainMenu.h"

#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using tilvora::test::TileChunk;
using tilvora::test::TileSetFile;

namespace {

// Resources holding "vozk.tiles" (Porcelain), "b.tiles" (Blocks, abstract) and "c.tiles"
// (Contrast), read in name order.
class SettingsTileSetsTest : public ::testing::Test {
protected:
    // The scan is handed no folder, so the files must be written and the folder initialised before
    // it runs. Name order gives b.tiles index 0, c.tiles 1 and vozk.tiles 2, the indices the tests
    // rely on.
    void SetUp() override
    {
        Write("vozk.tiles", "Porcelain", 1);
        Write("b.tiles", "Blocks", 2);
        Write("c.tiles", "Contrast", 0);
        ASSERT_TRUE(folder.Initialize(dir.path().toUtf8().constData()));
        settings = std::make_unique<clSettings>();
        settings->ScanTileSets();
    }
    void Write(const char* name, const char* description, u32 type)
    {
        TileSetFile file;
        file.withType = true;
        file.type = type;
        file.description = description;
        file.tiles.push_back(TileChunk {}.Bytes());
        ASSERT_TRUE(file.Write((dir.path() + "/" + name).toStdString()));
    }

    // Members are destroyed in reverse order: the settings go first and the directory with its
    // files last.
    QTemporaryDir dir;
    clFolder folder;
    std::unique_ptr<clSettings> settings;
};

TEST_F(SettingsTileSetsTest, LooksEntriesUpByFileAndDescription)
{
    // Nothing has been chosen yet, so the description read here belongs to the default file,
    // vozk.tiles. Index 3 is one past the end and gives null.
    ASSERT_EQ(settings->GetTileSetCount(), 3u);
    EXPECT_STREQ(settings->GetTileSet(0)->path.get(), "b.tiles");
    EXPECT_EQ(settings->GetTileSet(3), nullptr);
    EXPECT_STREQ(settings->GetTilesDescription(), "Porcelain");

    // Both lookups ignore case, but they treat an unknown name differently: SetTilesFile stores it
    // and the current set becomes null, while SetTilesByDescription leaves the chosen file as it
    // was.
    settings->SetTilesFile("C.TILES");
    EXPECT_STREQ(settings->GetCurrentTileSet()->description.get(), "Contrast");
    settings->SetTilesFile("gone.tiles");
    EXPECT_EQ(settings->GetCurrentTileSet(), nullptr);
    EXPECT_EQ(settings->GetTilesDescription(), nullptr);

    settings->SetTilesByDescription("blocks");
    EXPECT_STREQ(settings->GetTilesFile(), "b.tiles");
    settings->SetTilesByDescription("Nothing");
    EXPECT_STREQ(settings->GetTilesFile(), "b.tiles");
}

TEST_F(SettingsTileSetsTest, NormalAndAbstractChoicesFollowTheirFiles)
{
    // Until an abstract set is stored, both choices stand at Porcelain. StoreAbstractTileSet takes
    // the current file, so b.tiles has to be chosen before it is called.
    EXPECT_EQ(settings->normalIndex, 2u);
    EXPECT_EQ(settings->abstractIndex, 2u);
    settings->SetTilesFile("b.tiles");
    settings->StoreAbstractTileSet();
    EXPECT_STREQ(settings->abstract, "b.tiles");
    EXPECT_EQ(settings->abstractIndex, 0u);

    // 99 is no index of the catalogue, so a selector that was not called would show.
    u32 selected = 99;
    settings->SetTileSetSelector([&](u32 index) { selected = index; });
    settings->UseNormalTileSet();
    EXPECT_STREQ(settings->GetTilesFile(), "vozk.tiles");
    EXPECT_EQ(selected, 2u);
    settings->UseAbstractTileSet();
    EXPECT_STREQ(settings->GetTilesFile(), "b.tiles");
    EXPECT_EQ(selected, 0u);
    EXPECT_EQ(settings->GetAbstractTileSet(), settings->GetTileSet(0));
}

TEST_F(SettingsTileSetsTest, ThePopupOffersAbstractSetsOnlyForTheAbstractChoice)
{
    QComboBox box;
    clPopupList popup(&box);
    settings->FillTileSetPopup(&popup, false);
    ASSERT_EQ(popup.GetCount(), 2);
    EXPECT_EQ(popup.GetItemTitle(0), "Contrast");
    EXPECT_EQ(popup.GetSelectedTitle(), "Porcelain");
    // Filling again replaces the items: the count is 3, not 2 + 3.
    settings->FillTileSetPopup(&popup, true);
    EXPECT_EQ(popup.GetCount(), 3);
    EXPECT_EQ(popup.GetItemTitle(0), "Blocks");
}

TEST_F(SettingsTileSetsTest, TheTileSetMenuIsFilledOnceAndTheSizeIsMarked)
{
    QMenu root;
    QMenu* preferences = root.addMenu("Preferences");
    QMenu* tileSet = preferences->addMenu("Tile Set");
    tileSet->addSeparator();
    tileSet->addAction("Install...");
    QMenu* tileSize = preferences->addMenu("Tile Size");
    // Qt checks only checkable actions, so without this the size mark could not be set.
    for (const char* title : { "Automatic", "Huge", "Large", "Medium", "Small", "Tiny" })
        tileSize->addAction(title)->setCheckable(true);
    // The menus are looked up by title from here on, so the main menu has to be in place before
    // the update and before either clMenu is made.
    platform::SetMainMenu(&root);

    // An equal minimum and maximum fix one size. 45 x 60 marks Medium, item 3, and leaves
    // Automatic unmarked.
    settings->minTileWidth = settings->maxTileWidth = 45;
    settings->minTileHeight = settings->maxTileHeight = 60;
    settings->UpdateTileMenus(true);
    clMenu menu("Preferences", "Tile Set");
    // Three sets, the separator and install item already there, and one more entry make 6. Blocks
    // stands at 3, apart from the two sets that are not abstract.
    ASSERT_EQ(menu.GetCount(), 6);
    EXPECT_EQ(menu.GetTitle(0), "Contrast");
    EXPECT_EQ(menu.GetTitle(1), "Porcelain");
    EXPECT_EQ(menu.GetState(1), 1);
    EXPECT_EQ(menu.GetTitle(3), "Blocks");
    clMenu sizes("Preferences", "Tile Size");
    EXPECT_EQ(sizes.GetState(3), 1);
    EXPECT_EQ(sizes.GetState(0), 0);

    settings->UpdateTileMenus(true);
    EXPECT_EQ(menu.GetCount(), 6);

    // A set installed later gets its item after the last item of its kind met before it in the
    // catalogue, checked; the others lose their marks.
    Write("d.tiles", "Deep", 1);
    // No separate scan is needed for the new file. The catalogue order is now b, c, d, vozk, so
    // Deep follows Contrast, the last set of its kind before it, and Porcelain moves from 1 to 2.
    settings->BuildTileSetMenu();
    ASSERT_EQ(menu.GetCount(), 7);
    EXPECT_EQ(menu.GetTitle(1), "Deep");
    EXPECT_EQ(menu.GetState(1), 1);
    EXPECT_EQ(menu.GetTitle(2), "Porcelain");
    EXPECT_EQ(menu.GetState(2), 0);
    // The root menu is a local, so the pointer to it is cleared before it goes.
    platform::SetMainMenu(nullptr);
}

} // namespace
