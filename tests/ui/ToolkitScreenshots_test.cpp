// A window with a toolbar, a sorted table and a tree, drawn for a person to look at: with
// TILVORA_SCREENSHOT_DIR set (tests/screenshots/toolkit.sh, under Xvfb) it is saved there.
#include "library/ui/clArrayModel.h"
#include "library/ui/clTableView.h"
#include "library/ui/clToolBar.h"
#include "library/ui/clTreeView.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMainWindow>
#include <QPainter>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// A round badge with a letter, standing in for the game windows' pictures.
QString Badge(const QTemporaryDir& dir, const QString& letter, const QColor& colour)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(QPen(colour.darker(140), 3));
    // The 3-pixel pen is centred on the edge, so the circle from 4 to 60 is painted from 2.5 to
    // 61.5 and stays inside the 64-pixel image.
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, letter);
    // Drawing has to be finished before the image is saved, so the painter is ended by hand
    // instead of at the end of the scope.
    painter.end();
    // The letter is the file name, so two badges with the same letter would overwrite each other;
    // N, H, U and R are distinct.
    const QString path = dir.filePath(letter + QStringLiteral(".png"));
    image.save(path);
    return path;
}

// A toolbar of four game commands. It keeps a reference to the picture folder, which must
// therefore outlive the bar; the test declares the folder first.
class GameBar : public clToolBar {
public:
    explicit GameBar(const QTemporaryDir& dir)
        : fDir(dir)
    {
    }
    void AllowedItemIdentifiers(QStringList& identifiers) override
    {
        // The base class adds its own identifiers first; the four commands are appended to them.
        clToolBar::AllowedItemIdentifiers(identifiers);
        identifiers << "New"
                    << "Hint"
                    << "Undo"
                    << "Redo";
    }
    void DefaultItemIdentifiers(QStringList& identifiers) override
    {
        identifiers << "New" << QString::fromLatin1(kToolbarSeparatorItemIdentifier) << "Hint"
                    << QString::fromLatin1(kToolbarFlexibleSpaceItemIdentifier) << "Undo"
                    << "Redo";
    }
    std::unique_ptr<QAction> ItemForItemIdentifier(const QString& identifier) override
    {
        static const QColor colours[]
            = { QColor(46, 125, 50), QColor(21, 101, 192), QColor(239, 108, 0), QColor(106, 27, 154) };
        // The position in this list picks the colour, so both lists must keep the same order:
        // "Undo" is 2 and gets the third colour. An unknown identifier gives -1, which is raised
        // to 0 below.
        const int which
            = static_cast<int>(QStringList({ "New", "Hint", "Undo", "Redo" }).indexOf(identifier));
        std::unique_ptr<QAction> item = CreateItem(identifier, identifier + ":");
        SetItemImage(item.get(), Badge(fDir, identifier.left(1), colours[std::max(which, 0)]));
        SetItemLabel(item.get(), identifier == "New" ? QStringLiteral("New Game") : identifier);
        SetItemToolTip(item.get(), identifier, identifier);
        return item;
    }

private:
    const QTemporaryDir& fDir;
};

TEST(ToolkitScreenshots, WindowWithToolbarTableAndTree)
{
    QTemporaryDir pictures;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tilvora"));
    window.resize(820, 480);
    auto* splitter = new QSplitter(&window);
    auto* outline = new QTreeView(splitter);
    // The columns are described in a property that has to be set before Initialize is given the
    // view. An entry pairs a title with a row key: "Games" shows the value under "games".
    outline->setProperty("columns", QStringLiteral("Name:name,Games:games"));
    auto* results = new QTableView(splitter);
    results->setProperty("arrayController", QStringLiteral("results"));
    results->setProperty("columns",
        QStringLiteral(
            "Game:game,Score:score:NSDecimalTransformer,Time:time,Date:date:NSShortDateTransformer"));
    // The two widths add up to the window's 820 pixels.
    splitter->setSizes({ 280, 540 });
    window.setCentralWidget(splitter);

    GameBar bar(pictures);
    ASSERT_TRUE(bar.Create("screenshot", &window));
    bar.EnableIdentifier("Redo", false);

    clTreeView tree;
    ASSERT_TRUE(tree.Initialize(outline));
    const clRow turtle = MakeRow({ { "name", "Turtle" }, { "games", 14 }, { "leaf", true } });
    const clRow dragon = MakeRow({ { "name", "Dragon" }, { "games", 3 }, { "leaf", true } });
    const clRow fortress = MakeRow({ { "name", "Fortress" }, { "games", 7 }, { "leaf", true } });
    // A group is a row whose "list" value holds its children. The turtle and fortress rows are put
    // under both groups.
    const clRow favourites = MakeRow({ { "name", "Favourites" }, { "leaf", false } });
    (*favourites)["list"] = ChildRowsValue({ turtle, fortress });
    const clRow matching = MakeRow({ { "name", "Matching" }, { "leaf", false } });
    (*matching)["list"] = ChildRowsValue({ turtle, dragon, fortress });
    tree.SetContent({ favourites, matching });
    tree.SetSort("name", true);
    tree.Rearrange();
    tree.ExpandIndex(0, true);
    tree.ExpandIndex(1, true);
    tree.SelectPath({ 1, 1 });
    tree.SetColumnWidth("Name", 180);

    clTableView table;
    ASSERT_TRUE(table.Initialize(results));
    const QDateTime start(QDate(2026, 3, 14), QTime(18, 5));
    clRows rows;
    const int scores[] = { 1840, 2210, 960, 2475, 1500, 3105 };
    const char* games[] = { "Turtle", "Dragon", "Fortress", "Turtle", "Dragon", "Turtle" };
    // For i = 3 this gives Turtle, 2475.4, the time "7:21" and a date nine days before the start,
    // 5 March. Minutes are padded to two digits, so i = 1 reads "5:07".
    for (int i = 0; i < 6; ++i) {
        rows.push_back(MakeRow({ { "game", games[i] }, { "score", scores[i] + 0.4 },
            { "time", QStringLiteral("%1:%2").arg(4 + i).arg(i * 7 % 60, 2, 10, QLatin1Char('0')) },
            { "date", start.addDays(-i * 3) } }));
    }
    // This row has neither score nor date, so the sort and the two transformers also meet missing
    // values.
    rows.push_back(MakeRow({ { "game", "Fortress" }, { "time", "—" } }));
    table.GetArrayController()->SetContent(rows);
    table.SetSortKey("score", false);
    results->setSortingEnabled(true);
    // Section 1 is the Score column; the arrow is set to agree with the descending sort key given
    // above.
    results->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    results->verticalHeader()->hide();
    results->verticalHeader()->setDefaultSectionSize(22);
    results->setSelectionBehavior(QAbstractItemView::SelectRows);
    results->setAlternatingRowColors(true);
    results->horizontalHeader()->setStretchLastSection(true);
    table.SetColumnWidth("Game", 110);

    window.show();
    // Ten turns with pauses give the window at least 200 milliseconds to lay itself out and paint
    // before it is grabbed.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const QPixmap shot = window.grab();
    ASSERT_FALSE(shot.isNull());
    // An unset variable reads as empty; the test then still builds and grabs the window but writes
    // no file.
    const QByteArray folder = qgetenv("TILVORA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("toolkit.png"))));
    }
}

} // namespace
