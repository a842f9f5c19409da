// Pictures by name: "<name>.icns" and bare names are the PNGs of the images folder wherever
// the program names a picture (toolbars, touch bars, table cells, bound rows).
#include "library/ui/clArrayModel.h"
#include "library/ui/clPicture.h"
#include "library/ui/clTableView.h"
#include "library/ui/clToolBar.h"
#include "library/ui/clTouchBar.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

namespace {

TEST(Picture, NamesResolveToTheImagesFolderAndPathsStayAsTheyAre)
{
    const QString images = platform::ResourcesFolder() + QStringLiteral("/images/");
    const std::pair<QString, QString> cases[] = {
        { "quit.icns", images + "quit.png" },
        { "Quit.ICNS", images + "Quit.png" },
        { "victory", images + "victory.png" },
        { "/anywhere/else/victory.icns", images + "victory.png" }, // a folder never leads out
        { "../../victory.icns", images + "victory.png" },
        { "two words.icns", QString() },
        { ".icns", QString() },
        { QString(), QString() },
        { "/tmp/own picture.png", "/tmp/own picture.png" },
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(PictureFile(name), file) << name.toStdString();
    EXPECT_FALSE(LoadPicture(QStringLiteral("victory.icns")).isNull());
    EXPECT_TRUE(LoadPicture(QStringLiteral("missing.icns")).isNull());
}

TEST(Picture, EveryPlaceThatNamesAPictureFindsIt)
{
    QAction item;
    clToolBar::SetItemImage(&item, "victory.icns");
    EXPECT_FALSE(item.icon().isNull()) << "toolbar item";

    const auto button = clTouchBar::CreateButtonItem(QStringLiteral("undo"), QStringLiteral("victory.icns"),
        QStringLiteral("Undo"), QStringLiteral("Undo:"), true);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->image.isNull()) << "touch-bar button";

    clTableCell cell;
    clTableView::SetCellImage(&cell, "victory.icns");
    EXPECT_FALSE(cell.image.isNull()) << "table cell";

    // A bound row names its icon; the column shows the picture, not the name.
    clArrayModel model;
    model.SetColumns(clArrayModel::ParseColumns(QStringLiteral("Icon:icon")));
    model.SetContent({ MakeRow({ { "icon", QStringLiteral("victory.icns") } }) });
    const QModelIndex icon = model.index(0, 0);
    EXPECT_EQ(model.data(icon, Qt::DecorationRole).typeId(), QMetaType::QImage);
    EXPECT_FALSE(model.data(icon, Qt::DisplayRole).isValid());
}

} // namespace
