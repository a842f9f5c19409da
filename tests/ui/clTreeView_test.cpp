// The outline over a tree controller: one row in two groups, expansion, selection reports and
// their suppression, sorting, clicks, the context menu and the text-cell frames.
#include "library/ui/clTreeView.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string NameOf(const clRow& row)
{
    // An empty row reads as "-", so a report without a row still gives a readable entry.
    return row ? row->value("name").toString().toStdString() : "-";
}

// Joins the steps with dots, so { 0, 1 } becomes "0.1"; an empty path gives an empty string.
std::string PathText(const clIndexPath& path)
{
    std::string text;
    for (const u32 step : path) {
        if (!text.empty())
            text += '.';
        text += std::to_string(step);
    }
    return text;
}

// Turns the callbacks into strings, in the order they arrive. The tests compare whole vectors, so
// a change to this wording, or an extra or reordered report, makes them fail.
class RecordingTree : public clTreeView {
public:
    void OnClick(const clRow& row, const clIndexPath& path) override
    {
        calls.push_back("click " + NameOf(row) + " " + PathText(path));
    }
    void OnExpand(const clRow& row, const clIndexPath& path) override
    {
        calls.push_back("expand " + NameOf(row) + " " + PathText(path));
    }
    void OnCollapse(const clRow& row, const clIndexPath& path) override
    {
        calls.push_back("collapse " + NameOf(row) + " " + PathText(path));
    }
    // As the game list does: a double click on a group opens or closes it.
    void OnDoubleClick(const clRow& row, const clIndexPath& path) override
    {
        // Asks for the present state and requests its opposite. A null row or a leaf is left
        // alone, and the double click itself adds nothing to calls.
        if (row && !row->value("leaf").toBool())
            ExpandPath(path, !IsPathExpanded(path));
    }
    void OnSelectionChanged(const clRows& selected) override
    {
        // Names are joined without a separator: Alpha and Bravo together would read "selection
        // AlphaBravo", and an emptied selection "selection ".
        std::string names;
        for (const clRow& row : selected)
            names += NameOf(row);
        calls.push_back("selection " + names);
    }
    std::vector<std::string> calls;
};

class TreeViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both properties are set before Initialize. "games" later turns up as the model's object
        // name, and the column titles before the colons are what GetColumnIndex looks up, with
        // Games third at index 2.
        fView.setProperty("treeController", QStringLiteral("games"));
        fView.setProperty("columns", QStringLiteral("Icon:icon,Name:name,Games:games"));
        fView.resize(400, 300);
        fView.show();
        ASSERT_TRUE(fTree.Initialize(&fView));
        fView.setAnimated(false); // clicks land on rows, not on an expansion in flight
        fAlpha = MakeRow({ { "name", "Alpha" }, { "games", 3 }, { "leaf", true } });
        fBravo = MakeRow({ { "name", "Bravo" }, { "games", 12 }, { "leaf", true } });
        // The same Alpha object goes into both groups. The starting paths are 0.0 Bravo, 0.1 Alpha
        // and 1.0 Alpha, and the tests below rely on that order until they sort.
        const clRow favourites = fFavourites = MakeRow({ { "name", "Favourites" }, { "leaf", false } });
        (*favourites)["list"] = ChildRowsValue({ fBravo, fAlpha });
        const clRow matching = MakeRow({ { "name", "Matching" }, { "leaf", false } });
        (*matching)["list"] = ChildRowsValue({ fAlpha });
        fTree.SetContent({ favourites, matching });
    }
    // The suppressor is static and so outlives the fixture. One test installs a lambda that refers
    // to its own local variable, which must be gone before another test selects anything.
    void TearDown() override { KWBTreeView::SetSelectionReportSuppressor({}); }

    // Gives a point in viewport coordinates. The row's group must be open, since a row inside a
    // closed group has no valid rectangle to click on.
    QPoint CentreOf(const clIndexPath& path)
    {
        // Forces the pending layout, so that visualRect accounts for a group opened just before.
        fView.doItemsLayout();
        // The model is read from the view, which also serves the call made after fTree.Detach().
        auto* model = static_cast<clTreeModel*>(fView.model());
        return fView.visualRect(model->IndexOf(path)).center();
    }
    void Click(const QPoint& at)
    {
        // Qt's buttons argument is the state after the event: the left button is held at the
        // press, and no button is held at the release.
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, at, fView.viewport()->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // sendEvent returns after delivery, so calls already holds the results when Click
            // ends. The viewport is the receiver because item views take their mouse input there.
            QCoreApplication::sendEvent(fView.viewport(), &event);
        }
    }

    // Follows Qt's order for a double click: press, release, double click, release. The second
    // press arrives as the double-click event, so a plain click always comes before it.
    void DoubleClick(const QPoint& at)
    {
        Click(at);
        for (const QEvent::Type type : { QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, at, fView.viewport()->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonDblClick ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(fView.viewport(), &event);
        }
    }
    std::vector<std::string> Names(const clIndexPath& group)
    {
        clTreeModel* model = fTree.GetContents();
        const QModelIndex parent = model->IndexOf(group);
        std::vector<std::string> names;
        // Walks the model's current order, whether or not the group is open, so sorted results can
        // be read without expanding anything.
        for (int row = 0; row < model->rowCount(parent); ++row)
            names.push_back(NameOf(model->RowOf(model->index(row, 0, parent))));
        return names;
    }
    std::string Selected()
    {
        // Gives the path of the first selected row, or "-" for none. A path tells Alpha at 0.1
        // from Alpha at 1.0, which its name could not.
        const QModelIndexList rows = fView.selectionModel()->selectedRows();
        return rows.isEmpty() ? "-" : PathText(fTree.GetContents()->PathOf(rows.front()));
    }

    QTreeView fView;
    RecordingTree fTree;
    clRow fAlpha;
    clRow fBravo;
    clRow fFavourites;
};

TEST_F(TreeViewTest, OneRowStandsUnderBothGroups)
{
    clTreeModel* model = fTree.GetContents();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->objectName(), QStringLiteral("games"));
    EXPECT_TRUE(model->IsGroup(model->IndexOf({ 0 })));
    EXPECT_FALSE(model->IsGroup(model->IndexOf({ 0, 0 })));
    // Compares the row handles, not names: both paths must lead to the very object put in by
    // SetUp.
    EXPECT_EQ(model->RowOf(model->IndexOf({ 0, 1 })), fAlpha);
    EXPECT_EQ(model->RowOf(model->IndexOf({ 1, 0 })), fAlpha);
    EXPECT_FALSE(model->IndexOf({ 1, 1 }).isValid());
    EXPECT_TRUE(fView.isFirstColumnSpanned(0, QModelIndex())) << "group rows span the outline";
    // Column 0 is the Icon column, yet a group answers with its name there, because that cell is
    // the one spanned across the outline.
    EXPECT_EQ(model->data(model->IndexOf({ 0 })).toString(), QStringLiteral("Favourites"));
}

TEST_F(TreeViewTest, ExpandCollapseAndClicks)
{
    fTree.ExpandIndex(0, true);
    // Neither -1 nor path 7 names a row; both calls must pass without an entry in calls.
    fTree.ExpandIndex(-1, true);
    fTree.ExpandPath({ 7 }, true);
    EXPECT_TRUE(fTree.IsIndexExpanded(0));
    EXPECT_FALSE(fTree.IsIndexExpanded(1));
    // One click on an unselected row gives two reports, the selection first and then the click.
    Click(CentreOf({ 0, 1 }));
    // A click on empty space adds neither a click nor an empty selection report, as the expected
    // list shows.
    Click(QPoint(10, 290)); // below the last row
    fTree.ExpandIndex(0, false);
    EXPECT_EQ(fTree.calls,
        (std::vector<std::string> {
            "expand Favourites 0", "selection Alpha", "click Alpha 0.1", "collapse Favourites 0" }));

    fTree.Detach();
    // Cleared after Detach, so whatever appears from here on was forwarded by a detached tree.
    fTree.calls.clear();
    fTree.ExpandIndex(1, true);
    Click(CentreOf({ 1 }));
    EXPECT_TRUE(fTree.calls.empty()) << "a detached outline forwards nothing";
}

TEST_F(TreeViewTest, ProgrammaticSelectionReportsOnceUnlessSuppressed)
{
    fTree.SelectPath({ 1, 0 });
    EXPECT_EQ(fTree.calls, (std::vector<std::string> { "selection Alpha" }));
    EXPECT_FALSE(fTree.IsIndexExpanded(1)) << "selecting a row leaves its group as it was";

    bool finished = true;
    // While the function returns true, selection reports are dropped. It holds finished by
    // reference, so the later assignment takes effect without installing it again.
    KWBTreeView::SetSelectionReportSuppressor([&finished] { return finished; });
    fTree.SelectPath({ 0, 0 });
    fTree.ExpandIndex(0, true);
    Click(CentreOf({ 0, 1 }));
    // The three are the first "selection Alpha", the expansion and the click. The selection
    // changes to 0.0 and then 0.1 left no entry.
    EXPECT_EQ(fTree.calls.size(), 3u) << "only the expansion and the click came through";
    EXPECT_EQ(fTree.calls[1], "expand Favourites 0");

    finished = false;
    fTree.SelectIndex(1);
    EXPECT_EQ(fTree.calls.back(), "selection Matching");
}

TEST_F(TreeViewTest, SortingEveryLevelKeepsTheSelection)
{
    bool ascending = true;
    EXPECT_TRUE(fTree.GetSort(&ascending).isNull());
    // Starts non-empty to show that the buffer is cleared when no sort is set.
    char key[8] = "x";
    EXPECT_FALSE(fTree.GetSort(key, sizeof key, &ascending));
    EXPECT_STREQ(key, "");

    fTree.SelectPath({ 0, 0 });
    // Descending by games puts Bravo (12) before Alpha (3).
    fTree.SetSort("games", false);
    fTree.Rearrange();
    clTreeModel* model = fTree.GetContents();
    EXPECT_EQ(model->RowOf(model->IndexOf({ 0, 0 })), fBravo);
    fTree.SetSort("name", true);
    fTree.Rearrange();
    EXPECT_EQ(model->RowOf(model->IndexOf({ 0, 0 })), fAlpha);
    // Selection follows the row, not the position: Bravo moves from 0.0 to 0.1 and stays selected.
    EXPECT_EQ(model->RowOf(fView.selectionModel()->selectedRows().value(0)), fBravo);
    EXPECT_EQ(fTree.GetSort(&ascending), QStringLiteral("name"));
    EXPECT_TRUE(ascending);

    // Sorting through the view's column 2 must reach the tree as the key "games". Ascending order
    // puts 3 before 12, so Alpha stays first, this time without Rearrange.
    fView.sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(model->RowOf(model->IndexOf({ 0, 0 })), fAlpha);
    EXPECT_EQ(fTree.GetSort(&ascending), QStringLiteral("games"));
}

TEST_F(TreeViewTest, RearrangeTakesAGroupsNewListAndKeepsWhatIsOpenAndSelected)
{
    fTree.SetSort("name", true);
    fTree.ExpandIndex(1, true); // Matching
    fTree.SelectPath({ 1, 0 }); // Alpha under Matching
    const clRow charlie = MakeRow({ { "name", "Charlie" }, { "leaf", true } });
    (*fFavourites)["list"] = ChildRowsValue({ charlie, fAlpha, fBravo });
    // The list was replaced inside the shared row, and Rearrange takes it up. The current sort
    // applies as well: Charlie, Alpha, Bravo comes out as Alpha, Bravo, Charlie.
    fTree.Rearrange();
    EXPECT_EQ(Names({ 0 }), (std::vector<std::string> { "Alpha", "Bravo", "Charlie" }));
    EXPECT_FALSE(fTree.IsIndexExpanded(0));
    EXPECT_TRUE(fTree.IsIndexExpanded(1));
    // Alpha also stands at 0.0 now, but the selection must stay on the occurrence under Matching.
    EXPECT_EQ(Selected(), "1.0");

    // The selected game leaves its group: nothing stays selected, the group stays open.
    fTree.ExpandIndex(0, true);
    fTree.SelectPath({ 0, 1 }); // Bravo
    (*fFavourites)["list"] = ChildRowsValue({ charlie });
    fTree.Rearrange();
    EXPECT_EQ(Names({ 0 }), (std::vector<std::string> { "Charlie" }));
    EXPECT_TRUE(fTree.IsIndexExpanded(0));
    EXPECT_EQ(Selected(), "-");
    EXPECT_EQ(Names({ 1 }), (std::vector<std::string> { "Alpha" }));
}

// Children given as leaves show as any list does; a leaf's own list is not looked into; only
// group rows span, and a row that stops being a group stops spanning.
TEST_F(TreeViewTest, LeafListsShowAsListsAndOnlyGroupRowsSpan)
{
    clTreeModel* model = fTree.GetContents();
    (*fAlpha)["list"] = ChildRowsValue({ MakeRow({ { "name", "inside" } }) });
    (*fFavourites)["list"] = LeafRowsValue({ fBravo, nullptr, fAlpha });
    // No sort is set here, so the list order stays, and the null entry between Bravo and Alpha is
    // dropped.
    fTree.Rearrange();
    EXPECT_EQ(Names({ 0 }), (std::vector<std::string> { "Bravo", "Alpha" }));
    EXPECT_EQ(ChildRowsOf(*fFavourites), (clRows { fBravo, fAlpha }));
    EXPECT_FALSE(model->IsGroup(model->IndexOf({ 0, 1 })));
    EXPECT_EQ(model->rowCount(model->IndexOf({ 0, 1 })), 0) << "a leaf has no children";
    EXPECT_EQ(model->rowCount(model->IndexOf({ 1, 0 })), 0);

    // Gives one letter each for paths 0, 0.0 and 1. The indexes are looked up anew at every call,
    // since Rearrange may change what stands at a path.
    const auto spans = [this, model] {
        std::string text;
        for (const QModelIndex& at : { model->IndexOf({ 0 }), model->IndexOf({ 0, 0 }), model->IndexOf({ 1 }) })
            text += fView.isFirstColumnSpanned(at.row(), at.parent()) ? 'S' : '-';
        return text;
    };
    EXPECT_EQ(spans(), "S-S");
    fTree.GetTreeView()->UnspanGroups();
    EXPECT_EQ(spans(), "---");
    fTree.GetTreeView()->SpanGroups();
    EXPECT_EQ(spans(), "S-S");
    (*fFavourites)["leaf"] = true;
    // The leaf flag decides, not the list: Favourites still has its children stored but no longer
    // counts as a group.
    fTree.Rearrange();
    // Takes just the letter for Matching. Favourites is checked below, and path 0.0 has no row
    // once its parent is a leaf.
    EXPECT_EQ(spans().substr(2), "S");
    EXPECT_FALSE(fView.isFirstColumnSpanned(0, QModelIndex())) << "Favourites is no group now";
}

TEST_F(TreeViewTest, ADoubleClickOnAGroupTogglesItOnce)
{
    // Two toggles for one double click, say one by the view and one by OnDoubleClick, would cancel
    // out and leave the group closed.
    DoubleClick(CentreOf({ 1 }));
    EXPECT_TRUE(fTree.IsIndexExpanded(1));
    DoubleClick(CentreOf({ 1 }));
    EXPECT_FALSE(fTree.IsIndexExpanded(1));
}

TEST_F(TreeViewTest, ContextMenuSelectsTheRowUnderTheMouse)
{
    QMenu menu;
    fTree.GetTreeView()->SetMenu(&menu);
    // Asking for the menu selects the row as a side effect, and the log shows a selection but no
    // click.
    EXPECT_EQ(fTree.GetTreeView()->MenuForPosition(CentreOf({ 1 })), &menu);
    EXPECT_EQ(fTree.calls, (std::vector<std::string> { "selection Matching" }));
    EXPECT_EQ(fTree.GetTreeView()->MenuForPosition(QPoint(10, 290)), &menu);
    EXPECT_EQ(fTree.calls.size(), 1u) << "no row there: the selection stays";
}

TEST_F(TreeViewTest, ColumnsRowHeightAndTextCellFrames)
{
    EXPECT_EQ(fTree.GetColumnIndex("Games"), 2);
    EXPECT_EQ(fTree.GetColumnWidth("Missing"), -1);
    fTree.SetColumnWidth("Name", 90);
    // A negative width is ignored, so 90 stands.
    fTree.SetColumnWidth("Name", -5);
    EXPECT_EQ(fTree.GetColumnWidth("Name"), 90);
    fTree.MoveColumn("Games", -1);
    // Position -1 was ignored; position 1 gives Icon, Games, Name.
    fTree.MoveColumn("Games", 1);
    EXPECT_EQ(fTree.GetColumnIndex("Games"), 1);

    fTree.SetRowHeight(33);
    fTree.SetRowHeight(0);
    EXPECT_EQ(fTree.GetTreeView()->RowHeight(), 33);

    const QRectF tall(0, 100, 50, 33);
    // The 33-high cell keeps a frame of 20 that starts 8 down, 100 + 8 = 108, with 5 left below.
    // The Name cell keeps its full height.
    EXPECT_EQ(KWBTreeView::FrameOfCell("Games", tall), QRectF(0, 108, 50, 20));
    EXPECT_EQ(KWBTreeView::FrameOfCell("Name", tall), tall);
    EXPECT_EQ(KWBTreeView::FrameOfCell("Games", QRectF(0, 0, 50, 20)), QRectF(0, 0, 50, 20));
    // A cell lower than 20 keeps its height but moves down by 1.5.
    EXPECT_EQ(KWBTreeView::FrameOfCell("Games", QRectF(0, 0, 50, 18)), QRectF(0, 1.5, 50, 18));
}

TEST(TreeModel, ARowThatHoldsItselfEnds)
{
    const clRow loop = MakeRow({ { "name", "loop" }, { "leaf", false } });
    (*loop)["list"] = ChildRowsValue({ loop, MakeRow({ { "name", "child" } }) });
    clTreeModel model;
    model.SetContent({ loop, nullptr });
    // The null top-level row is dropped. Inside loop its own second appearance is dropped too,
    // which leaves "child" as the one child and ends the descent.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.rowCount(model.IndexOf({ 0 })), 1);
}

} // namespace
