/*
 * Connects a QTreeView to a control that receives its events and drives it by paths, keys and
 * column identifiers. KWBTreeView is a child object of the view: it sets up drawing, passes
 * signals on to its outline and keeps group rows spanned. clTreeView attaches to it in Initialize
 * and detaches in Detach; several controls can follow one another on the same view, which keeps
 * its model. Paths are resolved by clTreeModel for each call, and calls made without a model do
 * nothing or return an empty result.
 */
#include "library/ui/clTreeView.h"

#include "library/ui/KWBDialog.h"
#include "library/ui/clUiText.h"
#include "platform/WindowResources.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <cmath>

namespace {

// One function shared by all tree views, so setting it affects the selection reports of each of
// them.
std::function<bool()>& Suppressor()
{
    static std::function<bool()> suppressed;
    return suppressed;
}

constexpr double kTextRowHeight = 20.0;

} // namespace

// Draws text cells at the frame FrameOfCell gives and sizes rows to the outline's height.
class KWBTreeView::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(KWBTreeView* owner)
        : QStyledItemDelegate(owner)
        , fOwner(owner)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Cells of groups, and cells without a matching column, are drawn the usual way; the check
        // also keeps the column lookup below in range.
        clTreeModel* model = fOwner->contents();
        if (!model || index.column() >= static_cast<int>(model->Columns().size()) || model->IsGroup(index))
            return QStyledItemDelegate::paint(painter, option, index);
        const QString identifier = model->Columns()[static_cast<std::size_t>(index.column())].identifier;
        const QRect frame = FrameOfCell(identifier, QRectF(option.rect)).toRect();
        if (frame == option.rect)
            return QStyledItemDelegate::paint(painter, option, index);
        // The row's background and selection fill the whole cell; only the content moves.
        QStyleOptionViewItem panel(option);
        initStyleOption(&panel, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
        QStyleOptionViewItem moved(option);
        // Keeps the shifted content inside its cell. In a row 16 high, the shift of 1.5 would
        // otherwise push it over the lower edge.
        moved.rect = frame.intersected(option.rect);
        QStyledItemDelegate::paint(painter, moved, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (fOwner->RowHeight() > 0)
            size.setHeight(fOwner->RowHeight());
        return size;
    }

private:
    KWBTreeView* fOwner;
};

// Becomes a child of the view, which deletes it and is also how Initialize finds it again.
KWBTreeView::KWBTreeView(QTreeView* view)
    : QObject(view)
    , fView(view)
{
    // The view does not own its delegate, so the delegate is made a child of this object. It is
    // set before SetRowHeight, whose new layout asks it for sizes.
    view->setItemDelegate(new CellDelegate(this));
    // Rows are 20 points high, as the text-cell frames expect, unless the program asks for more.
    SetRowHeight(20);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setAnimated(true);
    // The program opens and closes groups itself; Qt's own toggle would undo it at once.
    view->setExpandsOnDoubleClick(false);
    connect(view, &QTreeView::clicked, this, &KWBTreeView::MouseClick);
    connect(view, &QTreeView::doubleClicked, this, &KWBTreeView::DoubleClick);
    connect(view, &QTreeView::expanded, this, &KWBTreeView::ExpandItem);
    connect(view, &QTreeView::collapsed, this, &KWBTreeView::CollapseItem);
    connect(view, &QWidget::customContextMenuRequested, this, &KWBTreeView::ShowMenu);
}

KWBTreeView::~KWBTreeView()
{
    outline_ = nullptr;
}

void KWBTreeView::setContents(clTreeModel* contents)
{
    contents_ = contents;
    if (!fView || !contents)
        return;
    // The header starts without a sort: enabling sorting would otherwise sort by column 0.
    fView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    fView->setModel(contents);
    fView->setSortingEnabled(true);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(
        fView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &KWBTreeView::UpdateSelection);
    // Slots run in the order they were connected. As setModel came first, the view has dealt with
    // the change before the groups are spanned again.
    connect(contents, &QAbstractItemModel::modelReset, this, &KWBTreeView::SpanGroups);
    connect(contents, &QAbstractItemModel::layoutChanged, this, &KWBTreeView::SpanGroups);
}

void KWBTreeView::SetSelectionReportSuppressor(std::function<bool()> suppressed)
{
    Suppressor() = std::move(suppressed);
}

// First removes the span from rows that are no longer groups, then spans the present ones.
// fSpanned holds persistent indexes, so its entries follow their rows through Rearrange; entries
// whose node is gone have become invalid and are skipped.
void KWBTreeView::SpanGroups()
{
    if (!fView || !contents_)
        return;
    // Only the groups are visited: asking the view about every game row of a long list cost
    // more than the rest of a search keystroke.
    for (const QPersistentModelIndex& spanned : std::as_const(fSpanned)) {
        if (spanned.isValid() && !contents_->IsGroup(spanned))
            fView->setFirstColumnSpanned(spanned.row(), spanned.parent(), false);
    }
    fSpanned.clear();
    for (const QModelIndex& group : contents_->GroupIndexes()) {
        fView->setFirstColumnSpanned(group.row(), group.parent(), true);
        fSpanned.append(group);
    }
}

void KWBTreeView::UnspanGroups()
{
    if (!fView)
        return;
    for (const QPersistentModelIndex& spanned : std::as_const(fSpanned)) {
        if (spanned.isValid())
            fView->setFirstColumnSpanned(spanned.row(), spanned.parent(), false);
    }
    fSpanned.clear();
}

void KWBTreeView::MouseClick(const QModelIndex& index)
{
    if (outline_ && contents_ && index.isValid())
        outline_->OnClick(contents_->RowOf(index), contents_->PathOf(index));
}

void KWBTreeView::DoubleClick(const QModelIndex& index)
{
    if (outline_ && contents_ && index.isValid())
        outline_->OnDoubleClick(contents_->RowOf(index), contents_->PathOf(index));
}

// The view emits expanded for setExpanded as well, so a group opened through ExpandPath is
// reported just like one opened by the user.
void KWBTreeView::ExpandItem(const QModelIndex& index)
{
    if (outline_ && contents_ && contents_->RowOf(index))
        outline_->OnExpand(contents_->RowOf(index), contents_->PathOf(index));
}

void KWBTreeView::CollapseItem(const QModelIndex& index)
{
    if (outline_ && contents_ && contents_->RowOf(index))
        outline_->OnCollapse(contents_->RowOf(index), contents_->PathOf(index));
}

void KWBTreeView::UpdateSelection()
{
    if (!outline_ || !contents_ || !fView)
        return;
    // The first test asks whether a function was set, since calling an empty std::function throws.
    // A suppressed change is dropped, not reported later.
    if (Suppressor() && Suppressor()())
        return;
    clRows selected;
    // selectedRows gives one index per selected row, so a row with several columns is passed on
    // once. An emptied selection is reported too, as an empty list.
    for (const QModelIndex& index : fView->selectionModel()->selectedRows())
        selected.push_back(contents_->RowOf(index));
    outline_->OnSelectionChanged(selected);
}

// Selects the row under the pointer before the menu opens, so the selection already matches the
// row that was clicked. A click below the last row keeps the selection and still returns the menu.
QMenu* KWBTreeView::MenuForPosition(const QPoint& position)
{
    if (!fView)
        return nullptr;
    const QModelIndex index = fView->indexAt(position);
    if (index.isValid())
        fView->selectionModel()->select(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return fMenu;
}

void KWBTreeView::ShowMenu(const QPoint& position)
{
    // The position is in viewport coordinates, hence the mapping through the viewport and not the
    // view.
    if (QMenu* menu = MenuForPosition(position))
        menu->popup(fView->viewport()->mapToGlobal(position));
}

// Shifts text down by 1.5 and centres a text area 20 high in taller rows. A cell at y 0 with
// height 30 gives y 1.5 + (30 - 20) / 2 = 6.5 and height 20. Cells exactly 20 high and the Icon
// and Name columns keep their frame.
QRectF KWBTreeView::FrameOfCell(const QString& columnIdentifier, const QRectF& frame)
{
    if (std::abs(frame.height() - kTextRowHeight) < 0.001 || columnIdentifier == QLatin1String("Icon")
        || columnIdentifier == QLatin1String("Name"))
        return frame;
    QRectF moved = frame.translated(0, 1.5);
    if (moved.height() > kTextRowHeight) {
        moved.translate(0, (moved.height() - kTextRowHeight) / 2);
        moved.setHeight(kTextRowHeight);
    }
    return moved;
}

// Zero and negative heights are ignored. With uniform heights the view measures one row and uses
// the result for all, which keeps long lists quick; the new layout makes it measure again.
void KWBTreeView::SetRowHeight(int height)
{
    if (height <= 0 || !fView)
        return;
    fRowHeight = height;
    fView->setUniformRowHeights(true);
    fView->doItemsLayout();
}

// Detaching keeps the view's KWBTreeView, which may live longer, from calling a control that is
// gone.
clTreeView::~clTreeView()
{
    Detach();
}

// A QTreeWidget is a QTreeView as well, but it comes with its own model and does not allow another
// to be set.
bool clTreeView::Accepts(QWidget* view) const
{
    return qobject_cast<QTreeView*>(view) && !qobject_cast<QTreeWidget*>(view);
}

// Can be called again, for the same or another view, because the old tree is released first. A
// KWBTreeView already on the view is reused together with its model and rows, and this control
// takes the place of the outline set before.
bool clTreeView::Initialize(QWidget* view, KWBDialog* controller)
{
    if (!view || !clControl::Initialize(view))
        return false;
    Detach();
    auto* outlineView = qobject_cast<QTreeView*>(view);
    KWBTreeView* tree = outlineView->findChild<KWBTreeView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tree)
        tree = new KWBTreeView(outlineView);
    fTree = tree;
    fController = controller;
    tree->setOutline(this);
    if (!tree->contents()) {
        auto* model = new clTreeModel(outlineView);
        const QString name = platform::ResourceText(view, platform::ResourceProperty::TreeController);
        model->setObjectName(name.isEmpty() ? QStringLiteral("contents") : name);
        // The columns are set before the model reaches the view, so the header has its sections
        // from the start.
        model->SetColumns(
            clArrayModel::ParseColumns(platform::ResourceText(view, platform::ResourceProperty::Columns)));
        tree->setContents(model);
    }
    if (fController)
        fController->WatchSelection(outlineView);
    return true;
}

void clTreeView::Detach()
{
    // Another control may have taken over the tree since; its registration must then stay.
    if (fTree && fTree->outline() == this)
        fTree->setOutline(nullptr);
    fTree = nullptr;
}

QTreeView* clTreeView::GetOutline() const
{
    return fTree ? fTree->view() : nullptr;
}

clTreeModel* clTreeView::GetContents() const
{
    return fTree ? fTree->contents() : nullptr;
}

void clTreeView::SetContent(clRows rows)
{
    if (clTreeModel* model = GetContents())
        model->SetContent(std::move(rows));
}

void clTreeView::ClearContent()
{
    if (clTreeModel* model = GetContents())
        model->ClearContent();
}

void clTreeView::Rearrange()
{
    if (clTreeModel* model = GetContents())
        model->Rearrange();
}

// A path that leads nowhere, or an empty one, is ignored.
void clTreeView::ExpandPath(const clIndexPath& path, bool expand)
{
    clTreeModel* model = GetContents();
    const QModelIndex index = model ? model->IndexOf(path) : QModelIndex();
    if (index.isValid())
        GetOutline()->setExpanded(index, expand);
}

// A plain index means a top-level row: 3 becomes the path {3}. Negative values are ignored before
// the cast, which would turn them into huge positions.
void clTreeView::ExpandIndex(i32 index, bool expand)
{
    if (index >= 0)
        ExpandPath({ static_cast<u32>(index) }, expand);
}

void clTreeView::SelectPath(const clIndexPath& path)
{
    clTreeModel* model = GetContents();
    const QModelIndex index = model ? model->IndexOf(path) : QModelIndex();
    if (!index.isValid())
        return;
    QTreeView* view = GetOutline();
    // Selects the row without making it the current one. The selection change goes through
    // UpdateSelection, so the outline hears of it as it does of a click.
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Scrolling to a row inside a closed group would open the group: such a row is not
    // shown, so there is nothing to scroll to.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) {
        if (!view->isExpanded(up))
            return;
    }
    // The neighbours come into view too, so the player sees where the row stands.
    for (const QModelIndex& near : { view->indexAbove(index), view->indexBelow(index) }) {
        if (near.isValid())
            view->scrollTo(near);
    }
    view->scrollTo(index);
}

void clTreeView::SelectIndex(i32 index)
{
    if (index >= 0)
        SelectPath({ static_cast<u32>(index) });
}

bool clTreeView::IsPathExpanded(const clIndexPath& path) const
{
    clTreeModel* model = GetContents();
    const QModelIndex index = model ? model->IndexOf(path) : QModelIndex();
    return index.isValid() && GetOutline()->isExpanded(index);
}

bool clTreeView::IsIndexExpanded(i32 index) const
{
    return index >= 0 && IsPathExpanded({ static_cast<u32>(index) });
}

// Leaves the arranged rows and the header's indicator as they are; the content order returns with
// the next Rearrange or SetContent.
void clTreeView::ClearSort()
{
    if (clTreeModel* model = GetContents())
        model->SetSortDescriptors({});
}

// Stores the sort without arranging the rows, so Rearrange or SetContent has to follow for it to
// show. An empty key changes nothing.
void clTreeView::SetSort(const QString& key, bool ascending)
{
    clTreeModel* model = GetContents();
    if (!model || key.isEmpty())
        return;
    model->SetSortDescriptors({ { key, ascending } });
    // The header shows the controller's sort when a column sorts by that key.
    for (std::size_t i = 0; i < model->Columns().size(); ++i) {
        if (model->Columns()[i].key == key) {
            // Without the blocker the header's signal would make the view sort the model, and with
            // it rebuild the tree, at once.
            const QSignalBlocker blocker(GetOutline()->header());
            GetOutline()->header()->setSortIndicator(
                static_cast<int>(i), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
    }
}

void clTreeView::SetSort(const char* key, bool ascending)
{
    if (std::optional<QString> text = UiTextFromUtf8(key))
        SetSort(*text, ascending);
}

// Reads the header's indicator, not the model's descriptors, so a sort by a key that no column has
// is not reported. On an empty result ascending is not written; the caller should give it a value
// beforehand.
QString clTreeView::GetSort(bool* ascending) const
{
    clTreeModel* model = GetContents();
    if (!model)
        return QString();
    const QHeaderView* header = GetOutline()->header();
    const int section = header->sortIndicatorSection();
    if (section < 0 || section >= static_cast<int>(model->Columns().size()))
        return QString();
    if (ascending)
        *ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    return model->Columns()[static_cast<std::size_t>(section)].key;
}

bool clTreeView::GetSort(char* buffer, u32 size, bool* ascending) const
{
    const QString key = GetSort(ascending);
    UiCopyText(key, buffer, size);
    return !key.isNull();
}

void clTreeView::SetColumnWidth(const QString& identifier, i32 width)
{
    // ColumnIndex gives the column's place in the model, which is what resizeSection expects, so
    // the width reaches the right column even after the user has moved columns.
    const i32 column = GetContents() ? GetContents()->ColumnIndex(identifier) : -1;
    if (column >= 0 && width >= 0)
        GetOutline()->header()->resizeSection(column, width);
}

void clTreeView::SetColumnWidth(const char* identifier, i32 width)
{
    if (std::optional<QString> text = UiTextFromUtf8(identifier))
        SetColumnWidth(*text, width);
}

// Returns -1 for an unknown identifier or when there is no model, which keeps it apart from a
// width of 0.
i32 clTreeView::GetColumnWidth(const QString& identifier) const
{
    const i32 column = GetContents() ? GetContents()->ColumnIndex(identifier) : -1;
    return column >= 0 ? GetOutline()->header()->sectionSize(column) : -1;
}

i32 clTreeView::GetColumnWidth(const char* identifier) const
{
    std::optional<QString> text = UiTextFromUtf8(identifier);
    return text ? GetColumnWidth(*text) : -1;
}

// The index is a place on screen, while the identifier leads to a model column, so visualIndex
// translates. With columns A, B, C, moving C to 0 calls moveSection(2, 0) and shows C, A, B; the
// model's own order stays.
void clTreeView::MoveColumn(const QString& identifier, i32 index)
{
    const i32 column = GetContents() ? GetContents()->ColumnIndex(identifier) : -1;
    QHeaderView* header = column >= 0 ? GetOutline()->header() : nullptr;
    if (header && index >= 0 && index < header->count())
        header->moveSection(header->visualIndex(column), index);
}

void clTreeView::MoveColumn(const char* identifier, i32 index)
{
    if (std::optional<QString> text = UiTextFromUtf8(identifier))
        MoveColumn(*text, index);
}

// Gives the place on screen, counted as in MoveColumn: after C has moved to the front it is 0,
// though its model column is still 2.
i32 clTreeView::GetColumnIndex(const QString& identifier) const
{
    const i32 column = GetContents() ? GetContents()->ColumnIndex(identifier) : -1;
    return column >= 0 ? GetOutline()->header()->visualIndex(column) : -1;
}

i32 clTreeView::GetColumnIndex(const char* identifier) const
{
    std::optional<QString> text = UiTextFromUtf8(identifier);
    return text ? GetColumnIndex(*text) : -1;
}

// Heights of 0 or above 4096 are ignored and leave the present height, so the cast to int cannot
// overflow.
void clTreeView::SetRowHeight(u32 height)
{
    if (fTree && height > 0 && height <= 4096)
        fTree->SetRowHeight(static_cast<int>(height));
}
