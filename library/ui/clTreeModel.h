// clTreeModel: the tree controller of an outline, an item model over rows of shared
// dictionaries. A row's "list" holds its child rows and "leaf" = false marks a group; a row
// with "leaf" = true has no children. The model makes one node per place a row stands in, so
// one row can sit in several groups.
#pragma once

#include "library/core/clTypes.h"
#include "library/ui/clArrayModel.h"
#include "library/ui/clTableRow.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

using clIndexPath = std::vector<u32>;

inline constexpr char kTreeChildrenKey[] = "list";
inline constexpr char kTreeLeafKey[] = "leaf";
inline constexpr char kTreeNameKey[] = "name";
inline constexpr char kTreeIconKey[] = "icon";

// The children value a row stores under "list".
QVariant ChildRowsValue(const clRows& children);
// The same for children that are all leaves ("leaf" = true): the model takes them as leaves
// without reading each one, as a list of 10,000 games rebuilt on every keystroke needs.
QVariant LeafRowsValue(clRows children);
clRows ChildRowsOf(const QVariantMap& row);

class clTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using Column = clArrayModel::Column;

    explicit clTreeModel(QObject* parent = nullptr);
    ~clTreeModel() override;

    void SetColumns(std::vector<Column> columns);
    const std::vector<Column>& Columns() const { return fColumns; }
    int ColumnIndex(const QString& identifier) const;

    // The top-level rows; none empties the tree. Arranged at once.
    void SetContent(clRows rows);
    void ClearContent() { SetContent({}); }

    void SetSortDescriptors(clSortDescriptors descriptors);
    const clSortDescriptors& SortDescriptors() const { return fSort; }
    // Builds the tree again from the rows' current lists (a group's list of games may have
    // been replaced) and sorts every level by the descriptors. A node that still stands under
    // the same rows keeps its selection and expansion; the others leave them.
    void Rearrange();

    // The row a node stands for, or nullptr.
    clRow RowOf(const QModelIndex& index) const;
    clIndexPath PathOf(const QModelIndex& index) const;
    // The node at the path of the arranged tree, or an invalid index.
    QModelIndex IndexOf(const clIndexPath& path) const;
    // A group row: its "leaf" is false.
    bool IsGroup(const QModelIndex& index) const;
    // Every group node of the arranged tree, in tree order.
    QModelIndexList GroupIndexes() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Node;

    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(const Node* node, int column = 0) const;
    // Rows given as leaves are taken as such without reading them.
    void Build(Node& node, clRows rows, int depth, bool leaves = false);
    void SortChildren(Node& node);
    // The rows from the top level down to the node, and the node they lead to now.
    static clRows TrailOf(const Node* node);
    Node* NodeOfTrail(const clRows& trail) const;

    std::vector<Column> fColumns;
    clRows fContent;
    std::unique_ptr<Node> fRoot;
    clSortDescriptors fSort;
};
