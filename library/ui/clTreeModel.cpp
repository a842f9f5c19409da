/*
 * Turns rows that refer to each other through their dictionaries into a tree of nodes which Qt
 * views can index. Build makes the nodes from fContent, SortChildren orders each level, and model
 * indexes carry a pointer to their node. SetContent and Rearrange both replace all nodes, so a
 * plain index or node pointer must not be kept across them; SetContent resets the views, while
 * Rearrange carries their persistent indexes over. Changes inside a row's child list show up after
 * the next rebuild.
 */
#include "library/ui/clTreeModel.h"

#include <QFont>

#include <algorithm>
#include <functional>

namespace {

// Deeper content is damaged (a row that holds itself, say): the levels below are left out.
constexpr int kMaximumDepth = 32;

} // namespace

// One place in the tree. The root node has neither row nor parent and stands for the invalid
// index; the nodes below it have both. A node owns its children, while the row is shared with the
// content and with other nodes.
struct clTreeModel::Node {
    clRow row;
    Node* parent = nullptr;
    // Read once from the row's "leaf" when the node is made: the views ask it for every cell.
    bool group = false;
    std::vector<std::unique_ptr<Node>> children;

    // Searches the siblings, so the cost grows with their number. The position is not stored,
    // which lets SortChildren reorder the children without updating them.
    int RowInParent() const
    {
        if (!parent)
            return 0;
        for (std::size_t i = 0; i < parent->children.size(); ++i) {
            if (parent->children[i].get() == this)
                return static_cast<int>(i);
        }
        return 0;
    }
};

namespace {

// The keys made once: a tree of 10,000 rows is built again on every search keystroke.
const QString& LeafKey()
{
    static const QString key = QString::fromLatin1(kTreeLeafKey);
    return key;
}

const QString& ChildrenKey()
{
    static const QString key = QString::fromLatin1(kTreeChildrenKey);
    return key;
}

// A row's "leaf": true, false, or none given.
enum class LeafMark { Leaf, Group, None };

// A missing or invalid value is kept apart from false: Build still looks for children of such a
// row, but does not mark it as a group.
LeafMark LeafMarkOf(const QVariantMap& row)
{
    const auto leaf = row.constFind(LeafKey());
    if (leaf == row.constEnd() || !leaf->isValid())
        return LeafMark::None;
    return leaf->toBool() ? LeafMark::Leaf : LeafMark::Group;
}

// What LeafRowsValue stores: the rows once, shared by every copy of the value.
struct LeafRows {
    clRows rows;
};
using LeafRowsList = std::shared_ptr<const LeafRows>;

// The rows of a "list", and whether they were given as leaves.
bool AppendChildRows(const QVariantMap& row, clRows& children)
{
    const auto list = row.constFind(ChildrenKey());
    if (list == row.constEnd())
        return false;
    // The stored type tells the two forms of a child list apart: LeafRowsValue stores a
    // LeafRowsList, ChildRowsValue an ordinary variant list.
    if (list->typeId() == qMetaTypeId<LeafRowsList>()) {
        if (const LeafRowsList leaves = list->value<LeafRowsList>())
            children.insert(children.end(), leaves->rows.begin(), leaves->rows.end());
        return true;
    }
    for (const QVariant& value : list->toList()) {
        // Values of another type and null rows are skipped, since Build dereferences the rows it
        // is given.
        if (value.typeId() == qMetaTypeId<clRow>()) {
            if (clRow child = value.value<clRow>())
                children.push_back(std::move(child));
        }
    }
    return false;
}

} // namespace

QVariant ChildRowsValue(const clRows& children)
{
    QVariantList list;
    for (const clRow& child : children)
        list.append(QVariant::fromValue(child));
    return list;
}

// Null rows are removed here because AppendChildRows copies this form without checking it. Build
// then treats the rows as leaves whatever their own "leaf" says, so a group passed in here would
// show no children.
QVariant LeafRowsValue(clRows children)
{
    children.erase(std::remove(children.begin(), children.end(), nullptr), children.end());
    return QVariant::fromValue(LeafRowsList(std::make_shared<const LeafRows>(LeafRows { std::move(children) })));
}

clRows ChildRowsOf(const QVariantMap& row)
{
    clRows children;
    AppendChildRows(row, children);
    return children;
}


clTreeModel::clTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , fRoot(std::make_unique<Node>())
{
}

// Defined here because destroying fRoot needs the complete Node type.
clTreeModel::~clTreeModel() = default;

void clTreeModel::SetColumns(std::vector<Column> columns)
{
    beginResetModel();
    fColumns = std::move(columns);
    endResetModel();
}

int clTreeModel::ColumnIndex(const QString& identifier) const
{
    for (std::size_t i = 0; i < fColumns.size(); ++i) {
        if (fColumns[i].identifier == identifier)
            return static_cast<int>(i);
    }
    return -1;
}

// Takes the rows by value and moves them into nodes, so the caller's fContent survives for the
// next rebuild. Rows must not be null. Top-level rows have depth 0; a row at depth 32 still gets a
// node, but its list is no longer read.
void clTreeModel::Build(Node& node, clRows rows, int depth, bool leaves)
{
    node.children.reserve(node.children.size() + rows.size());
    for (clRow& row : rows) {
        // A row that is its own ancestor would never end.
        bool cycle = false;
        // Compares the row with those of its ancestors, not of its siblings. If A lists itself, A
        // gets a node at the top, and the A found in its list is skipped. The same row under two
        // separate groups is kept in both.
        for (const Node* up = &node; up; up = up->parent)
            cycle = cycle || up->row == row;
        if (cycle)
            continue;
        auto child = std::make_unique<Node>();
        child->row = std::move(row);
        child->parent = &node;
        const LeafMark mark = leaves ? LeafMark::Leaf : LeafMarkOf(*child->row);
        child->group = mark == LeafMark::Group;
        // A leaf has no children to look for: most rows of a long list are leaves.
        if (mark != LeafMark::Leaf && depth < kMaximumDepth) {
            clRows children;
            const bool childLeaves = AppendChildRows(*child->row, children);
            if (!children.empty())
                Build(*child, std::move(children), depth + 1, childLeaves);
        }
        node.children.push_back(std::move(child));
    }
}

// A full reset, after which views forget selection and expansion. Where those should survive,
// Rearrange is the one to call.
void clTreeModel::SetContent(clRows rows)
{
    beginResetModel();
    rows.erase(std::remove(rows.begin(), rows.end(), nullptr), rows.end());
    fContent = std::move(rows);
    fRoot = std::make_unique<Node>();
    Build(*fRoot, fContent, 0);
    SortChildren(*fRoot);
    endResetModel();
}

// Only stores the descriptors. The order of the tree changes at the next SetContent or Rearrange.
void clTreeModel::SetSortDescriptors(clSortDescriptors descriptors)
{
    fSort = std::move(descriptors);
}

void clTreeModel::SortChildren(Node& node)
{
    if (!fSort.empty()) {
        // The sort is stable and starts from freshly built nodes, so rows that compare equal keep
        // their content order, not that of an earlier sort. With no descriptors the content order
        // stays as it is.
        std::stable_sort(node.children.begin(), node.children.end(),
            [this](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                return CompareRows(*a->row, *b->row, fSort) < 0;
            });
    }
    for (std::unique_ptr<Node>& child : node.children)
        SortChildren(*child);
}

// For a game G in group A the trail is {A, G}. The root is left out, as it has no row, and a null
// node gives an empty trail.
clRows clTreeModel::TrailOf(const Node* node)
{
    clRows trail;
    for (; node && node->parent; node = node->parent)
        trail.insert(trail.begin(), node->row);
    return trail;
}

// Matches rows by identity at each level. If a row stands twice under one parent, the first is
// taken. An empty trail gives nullptr, not the root, so an index that was invalid stays invalid.
clTreeModel::Node* clTreeModel::NodeOfTrail(const clRows& trail) const
{
    Node* node = fRoot.get();
    for (const clRow& row : trail) {
        const auto found = std::find_if(node->children.begin(), node->children.end(),
            [&row](const std::unique_ptr<Node>& child) { return child->row == row; });
        if (found == node->children.end())
            return nullptr;
        node = found->get();
    }
    return trail.empty() ? nullptr : node;
}

// The order matters: views save their state on the first signal, the trails are read while the old
// nodes still exist, and the persistent indexes are changed before layoutChanged lets the views
// read them.
void clTreeModel::Rearrange()
{
    emit layoutAboutToBeChanged();
    // The views keep selection and expansion as persistent indexes: each follows the rows
    // that led to its node (held here, so no row is freed and its address reused meanwhile).
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<clRows, int>> trails;
    trails.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        trails.emplace_back(TrailOf(NodeOf(index)), index.column());
    fRoot = std::make_unique<Node>();
    Build(*fRoot, fContent, 0);
    SortChildren(*fRoot);
    QModelIndexList after;
    for (const auto& [trail, column] : trails) {
        const Node* node = NodeOfTrail(trail);
        // Adds an entry even for a node that is gone, because before and after are matched by
        // position.
        after.append(node ? IndexOfNode(node, column) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

clTreeModel::Node* clTreeModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex clTreeModel::IndexOfNode(const Node* node, int column) const
{
    if (!node || node == fRoot.get())
        return QModelIndex();
    return createIndex(node->RowInParent(), column, const_cast<Node*>(node));
}

clRow clTreeModel::RowOf(const QModelIndex& index) const
{
    const Node* node = NodeOf(index);
    return node ? node->row : nullptr;
}

// The third child of the first top-level row has the path {0, 2}. Positions are those of the
// sorted tree, so a path can mean another row after a rebuild.
clIndexPath clTreeModel::PathOf(const QModelIndex& index) const
{
    clIndexPath path;
    for (const Node* node = NodeOf(index); node && node != fRoot.get(); node = node->parent)
        path.insert(path.begin(), static_cast<u32>(node->RowInParent()));
    return path;
}

QModelIndex clTreeModel::IndexOf(const clIndexPath& path) const
{
    const Node* node = fRoot.get();
    for (const u32 step : path) {
        if (step >= node->children.size())
            return QModelIndex();
        node = node->children[step].get();
    }
    // An empty path ends at the root, which IndexOfNode turns into an invalid index.
    return IndexOfNode(node);
}

bool clTreeModel::IsGroup(const QModelIndex& index) const
{
    const Node* node = NodeOf(index);
    return node && node->row && node->group;
}

QModelIndexList clTreeModel::GroupIndexes() const
{
    QModelIndexList groups;
    std::function<void(const Node&)> walk = [&](const Node& node) {
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            const Node& child = *node.children[i];
            // The loop already knows the position, so the index is made from it without the
            // sibling search of RowInParent.
            if (child.group)
                groups.append(createIndex(static_cast<int>(i), 0, const_cast<Node*>(&child)));
            // A leaf's children are rows too (a damaged list may give it some).
            if (!child.children.empty())
                walk(child);
        }
    };
    walk(*fRoot);
    return groups;
}

QModelIndex clTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = parent.isValid() ? NodeOf(parent) : fRoot.get();
    if (!node || row < 0 || column < 0 || column >= columnCount()
        || row >= static_cast<int>(node->children.size()))
        return QModelIndex();
    return createIndex(row, column, node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex clTreeModel::parent(const QModelIndex& child) const
{
    const Node* node = NodeOf(child);
    return node ? IndexOfNode(node->parent) : QModelIndex();
}

int clTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only cells of column 0 have children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Node* node = parent.isValid() ? NodeOf(parent) : fRoot.get();
    return node ? static_cast<int>(node->children.size()) : 0;
}

int clTreeModel::columnCount(const QModelIndex&) const
{
    // At least one column, so that a model without columns can still show the names of its rows.
    return std::max<int>(1, static_cast<int>(fColumns.size()));
}

QVariant clTreeModel::data(const QModelIndex& index, int role) const
{
    const clRow row = RowOf(index);
    if (!row)
        return QVariant();
    // A group row spans the outline: its first cell shows the group's icon and name.
    if (IsGroup(index) && index.column() == 0) {
        if (role == Qt::DisplayRole)
            return row->value(QString::fromLatin1(kTreeNameKey));
        if (role == Qt::DecorationRole)
            return DecorationOf(row->value(QString::fromLatin1(kTreeIconKey)));
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    }
    if (fColumns.empty())
        return role == Qt::DisplayRole ? row->value(QString::fromLatin1(kTreeNameKey)) : QVariant();
    const Column& column = fColumns[static_cast<std::size_t>(index.column())];
    return BoundCellData(row->value(column.key), column.transformer, role);
}

QVariant clTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return BoundHeaderData(fColumns, section, orientation, role);
}

void clTreeModel::sort(int column, Qt::SortOrder order)
{
    // Column -1 means no sort column. It leaves the descriptors alone, which lets a view enable
    // sorting without disturbing the order.
    if (column < 0 || column >= static_cast<int>(fColumns.size()))
        return;
    SetSortDescriptors({ { fColumns[static_cast<std::size_t>(column)].key, order == Qt::AscendingOrder } });
    Rearrange();
}
