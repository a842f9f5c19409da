// Tables: the bound model's sorting and transformers, the data-source wrapper's forwarding and
// the list boxes' selection.
#include "library/core/clException.h"
#include "library/ui/clArrayModel.h"
#include "library/ui/clDialog.h"
#include "library/ui/clListBox.h"
#include "library/ui/clTableView.h"
#include "library/ui/clTreeView.h"
#include "library/ui/clValueTransformer.h"

#include "support/TestEnvironment.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMouseEvent>
#include <QTableView>
#include <QTimeZone>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

#include <ctime>

#include <memory>
#include <string>
#include <vector>

namespace {

// A cell that sorts by its rank alone; shows the rank as text.
class RankCell : public clOrderedCell {
public:
    // Ranks run from 1 to 3 here; the first column of the sorted table shows which row holds
    // which.
    explicit RankCell(int rank)
        : fRank(rank)
    {
    }
    int Compare(const clOrderedCell& other) const override
    {
        // The difference gives the sign the order needs: rank 1 against rank 3 is -2, so 1 comes
        // first. The cast is unchecked, so a column must hold cells of this one kind.
        return fRank - static_cast<const RankCell&>(other).fRank;
    }
    QString Text() const override { return QString::number(fRank); }

private:
    int fRank;
};

// Builds an unattached view whose dynamic properties describe the table. They must be set before
// Initialize, which takes the model's name and the columns from them. Each column entry is title,
// key and an optional transformer, so "Score:score:NSDecimalTransformer" is found by "Score" and
// sorted by "score".
std::unique_ptr<QTableView> BoundTable()
{
    auto view = std::make_unique<QTableView>();
    view->setProperty("arrayController", QStringLiteral("contents"));
    view->setProperty(
        "columns", QStringLiteral("Name:name,Score:score:NSDecimalTransformer,Rank:rank,When:when"));
    return view;
}

// Reads a column in the model's own row order, so a sort shows directly in the result. A missing
// value gives an invalid QVariant, whose text is "".
std::vector<std::string> Column(const clArrayModel& model, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.push_back(model.data(model.index(row, column)).toString().toStdString());
    return texts;
}

TEST(TableView, BoundTableSortsEachKindBothWaysWithMissingValuesFirst)
{
    auto view = BoundTable();
    clTableView table;
    ASSERT_TRUE(table.Initialize(view.get()));
    clArrayModel* model = table.GetArrayController();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->objectName(), QStringLiteral("contents"));

    const QDateTime day(QDate(2024, 5, 1), QTime(10, 0));
    // Alpha has neither rank nor date, and the last row has no name, so three of the four columns
    // have a gap to sort. In the expected lists "" stands for that nameless row, the one scored
    // -3.
    model->SetContent({
        MakeRow({ { "name", "bravo" }, { "score", 10 },
            { "rank", OrderedCellValue(std::make_shared<RankCell>(2)) }, { "when", day.addDays(2) } }),
        MakeRow({ { "name", "Alpha" }, { "score", 9.5 } }),
        MakeRow({ { "name", "charlie" }, { "score", 100 },
            { "rank", OrderedCellValue(std::make_shared<RankCell>(1)) }, { "when", day } }),
        MakeRow({ { "score", -3 }, { "rank", OrderedCellValue(std::make_shared<RankCell>(3)) },
            { "when", day.addDays(1) } }),
    });

    // The names list is the first column from top to bottom after sorting by the given column.
    struct Case {
        const char* key;
        int column;
        bool ascending;
        std::vector<std::string> names;
    };
    // Ranks are bravo 2, charlie 1, nameless 3 and Alpha none, so upwards the order is Alpha,
    // charlie, bravo, "". Downwards is the exact reverse, which puts missing values last.
    const Case cases[] = {
        // Text ignores case; numbers sort by value, not by text ("100" after "9").
        { "name", 0, true, { "", "Alpha", "bravo", "charlie" } },
        { "name", 0, false, { "charlie", "bravo", "Alpha", "" } },
        { "score", 1, true, { "", "Alpha", "bravo", "charlie" } },
        { "score", 1, false, { "charlie", "bravo", "Alpha", "" } },
        { "rank", 2, true, { "Alpha", "charlie", "bravo", "" } },
        { "rank", 2, false, { "", "bravo", "charlie", "Alpha" } },
        { "when", 3, true, { "Alpha", "charlie", "", "bravo" } },
        { "when", 3, false, { "bravo", "", "charlie", "Alpha" } },
    };
    for (const Case& c : cases) {
        view->sortByColumn(c.column, c.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        EXPECT_EQ(Column(*model, 0), c.names) << c.key << (c.ascending ? " up" : " down");
        // Starts as the opposite of the expected answer, so a GetSortKey that left the flag alone
        // would fail the check.
        bool ascending = !c.ascending;
        EXPECT_EQ(table.GetSortKey(&ascending), QString::fromLatin1(c.key));
        EXPECT_EQ(ascending, c.ascending);
    }

    // The score column shows through the decimal transformer.
    table.SetSortKey("score", true);
    // 9.5 shows as "9", cut rather than rounded. Only the shown text is cut; the rows stand in the
    // order of -3, 9.5, 10 and 100.
    EXPECT_EQ(Column(*model, 1), (std::vector<std::string> { "-3", "9", "10", "100" }));
}

TEST(TableView, SortKeyAndColumnsOfATable)
{
    auto view = BoundTable();
    clTableView table;
    // Filled beforehand, so the empty string expected below must have been written by the call.
    char buffer[8] = "garbage";
    bool ascending = false;
    EXPECT_FALSE(table.GetSortKey(buffer, sizeof buffer, &ascending)) << "unattached";
    ASSERT_TRUE(table.Initialize(view.get()));
    // An attached table that has not been sorted also answers false, but it ends the buffer as an
    // empty string; the other overload returns a null QString.
    EXPECT_FALSE(table.GetSortKey(buffer, sizeof buffer, &ascending));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(table.GetSortKey().isNull());

    table.SetSortKey("score", false);
    // The size counts the terminator: four bytes hold "sco" and the zero. A cut key still counts
    // as success.
    ASSERT_TRUE(table.GetSortKey(buffer, 4, &ascending));
    EXPECT_STREQ(buffer, "sco") << "cut and terminated";
    EXPECT_FALSE(ascending);

    // Columns are looked up by title, not by key: "When" here, where the sort key is "when". An
    // unknown title gives -1 for the index and the width alike.
    EXPECT_EQ(table.GetColumnIndex("When"), 3);
    EXPECT_EQ(table.GetColumnIndex("Missing"), -1);
    EXPECT_EQ(table.GetColumnWidth("Missing"), -1);
    table.SetColumnWidth("Rank", 77);
    EXPECT_EQ(table.GetColumnWidth("Rank"), 77);
    // The index is the present position, so moving When from 3 to 0 pushes Name from 0 to 1.
    table.MoveColumn("When", 0);
    EXPECT_EQ(table.GetColumnIndex("When"), 0);
    EXPECT_EQ(table.GetColumnIndex("Name"), 1);

    // The first call takes the column out of the model too, leaving three of four; the second
    // finds nothing to remove.
    EXPECT_TRUE(table.RemoveColumn("When"));
    EXPECT_FALSE(table.RemoveColumn("When"));
    EXPECT_EQ(table.GetColumnIndex("When"), -1);
    EXPECT_EQ(table.GetArrayController()->columnCount(), 3);
}

TEST(TableView, ValueTransformers)
{
    // Decimals are cut towards zero: -12.7 gives -12, where rounding or taking the floor would
    // give -13. A missing value gives empty text.
    EXPECT_EQ(DecimalText(QVariant(12.7)), QStringLiteral("12"));
    EXPECT_EQ(DecimalText(QVariant(-12.7)), QStringLiteral("-12"));
    EXPECT_EQ(DecimalText(QVariant(42)), QStringLiteral("42"));
    EXPECT_EQ(DecimalText(QVariant()), QString());
    EXPECT_EQ(ShortDateText(QVariant()), QString());
    // The 45 seconds are chosen because no other part of this date and time contains those digits,
    // so finding "45" would mean the seconds are shown.
    const QString date = ShortDateText(QDateTime(QDate(2024, 5, 1), QTime(10, 30, 45)));
    EXPECT_TRUE(date.contains(QStringLiteral("2024"))) << date.toStdString();
    EXPECT_FALSE(date.contains(QStringLiteral("45"))) << "the short time style has no seconds";
    // An unknown name gives no value at all, which a caller can tell from a transformer that
    // returned empty text.
    EXPECT_FALSE(TransformValue(QStringLiteral("NoSuchTransformer"), 1).has_value());
}

TEST(TableView, MediumDatesKeepTheLocalesOrder)
{
    // Day 25 cannot be taken for a month, so a swapped order would show.
    const QDate christmas(2026, 12, 25);
    const struct {
        QLocale locale;
        const char* text;
    } cases[] = {
        { QLocale(QLocale::English, QLocale::UnitedStates), "Dec 25, 2026" },
        { QLocale(QLocale::German, QLocale::Germany), "25. Dez. 2026" },
        { QLocale(QLocale::English, QLocale::UnitedKingdom), "25 Dec 2026" },
        { QLocale(QLocale::Japanese, QLocale::Japan), "2026\u5E7412\u670825\u65E5" },
        { QLocale(QLocale::Hungarian, QLocale::Hungary), "2026. dec. 25." },
    };
    // The format is derived from a locale and applied by that same locale, as month names come
    // from the locale and not from the pattern.
    for (const auto& c : cases)
        EXPECT_EQ(c.locale.toString(christmas, MediumDateFormat(c.locale)), QString::fromUtf8(c.text))
            << c.locale.name().toStdString() << ": " << MediumDateFormat(c.locale).toStdString();
}

TEST(TableView, ShortDatesShowTheLocalZone)
{
    // Near midnight UTC the date on the wall clock east or west of Greenwich is another day.
    const QByteArray saved = qgetenv("TZ");
    // In a POSIX TZ string the number is what is added to local time to get UTC, so "JST-9" is
    // nine hours ahead. 23:30 UTC on 1 May is 08:30 on 2 May there, and 01:30 UTC is 20:30 on 30
    // April in "EST5".
    const struct {
        const char* zone;
        int utcHour;
        QDate date;
    } cases[] = { { "UTC0", 23, QDate(2024, 5, 1) }, { "JST-9", 23, QDate(2024, 5, 2) },
        { "EST5", 1, QDate(2024, 4, 30) } };
    const QLocale locale;
    for (const auto& c : cases) {
        // The variable must be set before tzset, which reads it into the C library's zone data.
        qputenv("TZ", c.zone);
        ::tzset();
        // The time is given in UTC, so the expected date appears only if ShortDateText converts it
        // to the local zone.
        const QString text = ShortDateText(QDateTime(QDate(2024, 5, 1), QTime(c.utcHour, 30), QTimeZone::utc()));
        EXPECT_TRUE(text.startsWith(locale.toString(c.date, MediumDateFormat(locale))))
            << c.zone << ": " << text.toStdString();
        // All three offsets are whole hours, so the minutes stay 30 in every zone. The hour is not
        // checked, since its form depends on the locale.
        EXPECT_TRUE(text.contains(QLatin1String(":30"))) << c.zone << ": " << text.toStdString();
    }
    // qgetenv returns a null array for an unset variable, which differs from one set to nothing.
    // Both states are put back, or later tests in this process would run in the last zone.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    ::tzset();
}

TEST(TableView, CellsTakeTextPicturesAndDates)
{
    clTableCell cell;
    clTableView::SetCellText(&cell, "\xff");
    EXPECT_TRUE(cell.text.isEmpty()) << "not UTF-8";
    // Neither a name with a path in it nor an unknown name gives the cell a picture.
    clTableView::SetCellImage(&cell, "../ui/Basic");
    clTableView::SetCellImage(&cell, "no-such-picture");
    EXPECT_TRUE(cell.image.isNull());
    clTableView::SetCellImage(&cell, "victory");
    EXPECT_FALSE(cell.image.isNull()) << "the application's picture of that name";

    // 200 days after the reference date: the middle of July 2001.
    clTableView::SetCellDate(&cell, 200.0 * 86400.0);
    // "01" ends the year whether the locale writes it with two digits or four.
    EXPECT_TRUE(cell.text.contains(QStringLiteral("01"))) << cell.text.toStdString();
    const QString before = cell.text;
    clTableView::SetCellDate(&cell, 1.0e300);
    EXPECT_EQ(cell.text, before) << "a date beyond any calendar changes nothing";
}

// A data source of three rows that records what the view tells it.
class RecordingTable : public clTableView {
public:
    u32 GetRowCount() override { return 3; }
    bool FillCell(u32 row, const QString& column, clTableCell& cell) override
    {
        // The text names its column and row, so "B:1" shows that both reached the data source
        // unchanged.
        SetCellText(&cell, QStringLiteral("%1:%2").arg(column).arg(row));
        return true;
    }
    // Row 2 is refused; the model passes this on by leaving the selectable flag off that row's
    // index.
    bool CanSelectRow(u32 row) override { return row != 2; }
    void OnRowSelected(u32 row) override { calls.push_back("selected " + std::to_string(row)); }
    void OnSelectionCleared() override { calls.push_back("cleared"); }
    void OnRowDoubleClicked(u32 row) override { calls.push_back("double " + std::to_string(row)); }

    std::vector<std::string> calls;
};

// Sends only the double click, straight to the viewport. With no press before it the view selects
// nothing by itself, so the selection stays as the test set it.
void DoubleClick(QAbstractItemView* view)
{
    const QPoint at(5, 5);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &event);
}

TEST(TableView, DataSourceForwardsUntilDetached)
{
    QTableView view;
    view.setProperty("columns", QStringLiteral("A,B"));
    RecordingTable table;
    ASSERT_TRUE(table.Initialize(&view));
    table.SetDelegates();
    // A new QTableView has no model, so it is fetched only after the table has been attached.
    QAbstractItemModel* model = view.model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("B:1"));
    EXPECT_FALSE(model->flags(model->index(2, 0)) & Qt::ItemIsSelectable);

    DoubleClick(&view);
    EXPECT_TRUE(table.calls.empty()) << "a double click without a selected row does nothing";

    view.selectRow(1);
    // The selection decides and not the point clicked: the same click did nothing before, and now
    // reports the selected row 1.
    DoubleClick(&view);
    view.clearSelection();
    EXPECT_EQ(table.calls, (std::vector<std::string> { "selected 1", "double 1", "cleared" }));

    // The model outlives Detach but answers with no rows, so the view has nothing to select and no
    // call reaches the table.
    table.Detach();
    table.calls.clear();
    view.selectRow(0);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(table.calls.empty());
}

class CountingList : public clMultiSelectListBox {
public:
    void OnRowSelected(u32 row) override { selections.push_back(row); }
    std::vector<u32> selections;
};

TEST(ListBox, ItemsSelectionAndBoundedCopies)
{
    QTableView view;
    CountingList list;
    ASSERT_TRUE(list.Initialize(&view));
    u32 count = 0;
    for (const char* text : { "Ann", "Bob", "Ann", "Cy" })
        ASSERT_TRUE(list.Add(text, &count));
    EXPECT_EQ(count, 4u);
    // Refused texts add no row: index 4 is still out of range further down.
    EXPECT_FALSE(list.Add(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(list.Add("\xff"));

    ASSERT_TRUE(list.Select("Ann"));
    EXPECT_EQ(list.selections, (std::vector<u32> { 0 })) << "the first of two equal items, one report";
    EXPECT_FALSE(list.Select("Dee"));
    // An index of -1 leaves the selection as it was. The 99 below makes sure that the 0 really
    // comes from GetSelectedIndex.
    list.Select(-1);
    u32 selected = 99;
    ASSERT_TRUE(list.GetSelectedIndex(&selected));
    EXPECT_EQ(selected, 0u);

    // Room for two characters and the terminator, so "Bob" is cut to "Bo".
    char small[3];
    ASSERT_TRUE(list.GetItem(1, small, sizeof small));
    EXPECT_STREQ(small, "Bo");
    EXPECT_FALSE(list.GetItem(4, small, sizeof small));

    // Row 0 is selected already, so the first range makes it 0, 2 and 3. The second, with its ends
    // reversed, leaves those three.
    list.AddRangeToSelection(2, 3);
    list.AddRangeToSelection(3, 2);
    EXPECT_EQ(list.GetSelectedCount(), 3u);
    u32 rows[4] = {};
    // The first argument limits how many rows are written, and the result is the number written:
    // two of the three, in ascending order.
    EXPECT_EQ(list.GetSelected(2, rows), 2u);
    EXPECT_EQ(rows[0], 0u);
    EXPECT_EQ(rows[1], 2u);
    EXPECT_EQ(list.GetSelected(0, rows), 0u);
    // Both ends are included: of 0, 2 and 3 only row 3 stays selected.
    list.DeselectRange(0, 2);
    EXPECT_EQ(list.GetSelectedCount(), 1u);

    // Index 9 is past the end and removes nothing; only the second call shortens the list from
    // four to three.
    list.RemoveAt(9);
    list.RemoveAt(0);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(view.model()->rowCount(), 3);
    list.Clear();
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_FALSE(list.GetSelectedIndex(&selected));
}

// Records every selection report, as the dialogs that own lists act on them.
class ReportingList : public clMultiSelectListBox {
public:
    void OnRowSelected(u32 row) override { reports.push_back("selected " + std::to_string(row)); }
    void OnSelectionCleared() override { reports.push_back("cleared"); }
    std::vector<std::string> reports;
};

// Gives the selected items' texts instead of row numbers, because removing a row shifts those
// after it. Eight rows are enough for the five items used at most.
std::vector<std::string> SelectedItems(const ReportingList& list)
{
    u32 rows[8] = {};
    std::vector<std::string> items;
    for (u32 i = 0, n = list.GetSelected(8, rows); i < n; ++i)
        items.push_back(list.GetItem(rows[i]).toStdString());
    return items;
}

TEST(ListBox, SelectionStaysOnItsItemsAndIsReportedWhenItGoes)
{
    QTableView view;
    ReportingList list;
    ASSERT_TRUE(list.Initialize(&view));
    for (const char* text : { "Ann", "Bob", "Cy", "Dee" })
        list.Add(text);
    list.Select(1);
    list.AddToSelection(3);
    // Drops the reports from setting up, so that only what adding and removing cause is checked.
    list.reports.clear();

    list.Add("Eve");
    // Without Ann, Bob moves from row 1 to 0 and Dee from 3 to 2. The row numbers change but the
    // selected items do not, so nothing is reported.
    list.RemoveAt(0);
    EXPECT_EQ(SelectedItems(list), (std::vector<std::string> { "Bob", "Dee" }));
    EXPECT_EQ(list.GetSelectedText(), QStringLiteral("Bob"));
    EXPECT_TRUE(list.reports.empty()) << "the selection did not change";

    list.RemoveAt(0); // Bob
    EXPECT_EQ(SelectedItems(list), (std::vector<std::string> { "Dee" }));
    // The row is counted after the removal: Cy, Dee and Eve remain, which puts Dee at 1.
    EXPECT_EQ(list.reports, (std::vector<std::string> { "selected 1" }));

    list.reports.clear();
    list.Clear();
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_EQ(list.reports, (std::vector<std::string> { "cleared" }));
    list.Clear();
    EXPECT_EQ(list.reports.size(), 1u) << "nothing was selected";
}

TEST(TableView, AViewDestroyedWhileShownIsNotFilteredOnItsWayOut)
{
    QWidget window;
    // Allocated on its own because the test deletes it while its window and the wrapper live on.
    auto* view = new QTableView(&window);
    RecordingTable table;
    ASSERT_TRUE(table.Initialize(view));
    table.SetDelegates();
    window.show();
    view->selectRow(1);
    delete view; // its viewport is hidden on the way, while the view is half destroyed
    EXPECT_EQ(table.GetItemView(), nullptr);
    // The selection goes away with the view, but no "cleared" is reported for it.
    EXPECT_EQ(table.calls, (std::vector<std::string> { "selected 1" }));
}

TEST(ListBox, ThrowsFromItsConstructorForAWidgetThatIsNoTable)
{
    QWidget notATable;
    // The object needs a name: without one the statement would declare a reference called
    // notATable instead of constructing a list box.
    EXPECT_THROW(clListBox box(&notATable), clException);
}

// A dialog that counts the table selection reports its controller sends.
class TablesDialog : public clDialog {
public:
    void TableSelectionChanged(QObject* sender) override
    {
        reports.push_back(sender->objectName().toStdString());
    }
    std::vector<std::string> reports;
};

// In Qt a view that is given a model gets a new selection model, so whatever listened to the old
// one hears nothing more. The controller must still report each selection, and only once.
TEST(TableView, ControllerKeepsHearingTheSelectionOfATableGivenAModel)
{
    const QString saved = QDir::currentPath();
    // The current directory belongs to the whole process, so it is changed for loading the dialog
    // and then put back.
    QDir::setCurrent(tilvora::test::FixturePath(QString()));
    TablesDialog dialog;
    auto controller = std::make_shared<KWBDialog>();
    ASSERT_TRUE(dialog.Load(controller, "Tables"));
    QDir::setCurrent(saved);

    clListBox players;
    ASSERT_TRUE(players.Initialize(controller->Outlet<QTableView>("players"), controller.get()));
    players.Add("Ann");
    players.Add("Bob");
    ASSERT_TRUE(players.Select("Bob"));

    clTreeView games;
    ASSERT_TRUE(games.Initialize(controller->Outlet<QTreeView>("games"), controller.get()));
    EXPECT_EQ(games.GetContents()->objectName(), QStringLiteral("gameTree"));
    games.SetContent({ MakeRow({ { "name", "Turtle" } }) });
    games.SelectIndex(0);
    EXPECT_EQ(dialog.reports, (std::vector<std::string> { "players", "games" })) << "one report each";
    // Both wrappers let go of the dialog's views before it is closed.
    players.Detach();
    games.Detach();
    dialog.Close();
}

} // namespace
