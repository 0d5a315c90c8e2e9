/*
 * Shows a data source's tree in a QTreeView. A model copies the tree's structure into nodes on a
 * reload, while cell values are fetched from the data source whenever a cell is displayed. Indexes
 * die with their nodes, so expansion and selection are carried across a reload as item pointers
 * and looked up again. Row numbers count the rows on show from the top, so they shift when an item
 * opens or closes. Drawing, editing, selecting by mouse, dragging and dropping consult the
 * delegate if there is one.
 */
#include "platform/appkit/OutlineView.h"

#include "platform/appkit/Pasteboard.h"

#include <QAbstractItemModel>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace platform {

// The tree as the data source gave it at the last reload.
class OutlineViewModel : public QAbstractItemModel {
public:
    // One item at its place in the tree. Model indexes carry the address of a Node, so child nodes
    // live on the heap and keep their address while the vector holding them grows. The root's item
    // is null and stands for the top level.
    struct Node {
        OutlineItem item = nullptr;
        Node* parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<Node>> children;
    };

    explicit OutlineViewModel(OutlineView* outline)
        : _outline(outline)
    {
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        const Node* parentNode = nodeOf(parent);
        if (row < 0 || size_t(row) >= parentNode->children.size() || column < 0 || column >= columnCount({}))
            return {};
        return createIndex(row, column, parentNode->children[size_t(row)].get());
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        const Node* node = static_cast<const Node*>(child.internalPointer());
        // Top-level nodes hang from the root, which has no index of its own, so their parent is
        // the invalid index, as Qt expects.
        if (!node->parent || node->parent == &_root)
            return {};
        return createIndex(node->parent->row, 0, node->parent);
    }

    int rowCount(const QModelIndex& parent) const override
    {
        // By Qt's convention children belong to column 0; cells in other columns have none.
        if (parent.isValid() && parent.column() != 0)
            return 0;
        return int(nodeOf(parent)->children.size());
    }

    // One column is reported even before any is added, so rows can exist for the view; data()
    // answers nothing until then.
    int columnCount(const QModelIndex&) const override { return std::max(1, int(_outline->_columns.size())); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || _outline->_columns.empty())
            return {};
        const CellDisplay cell = display(index);
        return cell.dataForRole(role);
    }

    // Builds the cell anew on each call: font and highlight, then the value from the data source,
    // and last the delegate, which is handed the filled cell. data() then picks the asked role out
    // of it.
    CellDisplay display(const QModelIndex& index) const
    {
        TableColumn* column = _outline->_columns[size_t(index.column())].get();
        const OutlineItem item = itemOf(index);
        CellDisplay cell;
        cell.font = column->font();
        cell.highlighted = _outline->selectionModel()
            && _outline->selectionModel()->isRowSelected(index.row(), index.parent());
        if (_outline->_dataSource)
            cell.value = _outline->_dataSource->objectValue(_outline, column, item);
        if (_outline->_delegate)
            _outline->_delegate->willDisplayCell(_outline, cell, column, item);
        return cell;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !_outline->_dataSource || _outline->_columns.empty())
            return false;
        const quint64 generation = _generation;
        _outline->_dataSource->setObjectValue(
            _outline, value, _outline->_columns[size_t(index.column())].get(), itemOf(index));
        // A data source that reloaded while storing the value took the index's node with it.
        if (generation == _generation)
            Q_EMIT dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The view starts a drag only from rows that say they can be dragged.
        if (index.isValid() && _outline->dragEnabled())
            flags |= Qt::ItemIsDragEnabled;
        if (index.isValid() && !_outline->_columns.empty()
            && _outline->_columns[size_t(index.column())]->isEditable())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
            || size_t(section) >= _outline->_columns.size())
            return {};
        return _outline->_columns[size_t(section)]->title();
    }

    // Frees all child nodes, so indexes and Node pointers taken earlier must not be used
    // afterwards. The lookup is emptied before filling because fill() skips items it already finds
    // there.
    void rebuild()
    {
        beginResetModel();
        ++_generation;
        _nodes.clear();
        _root.children.clear();
        fill(&_root);
        endResetModel();
    }

    // Replaces the children in two announced steps, removal and insertion. Qt must be told the
    // number of new rows before they appear, so the children are first gathered under a scratch
    // node while the model still reports none.
    void refillChildren(Node* node)
    {
        const QModelIndex parent = indexOfNode(node);
        if (!node->children.empty()) {
            beginRemoveRows(parent, 0, int(node->children.size()) - 1);
            ++_generation;
            // The whole subtree leaves the lookup before its nodes are freed. Otherwise the lookup
            // would keep dangling pointers, and fill() would skip the same items as duplicates.
            forgetChildren(node);
            node->children.clear();
            endRemoveRows();
        }
        std::vector<std::unique_ptr<Node>> filled;
        Node scratch;
        scratch.item = node->item;
        fill(&scratch);
        if (scratch.children.empty())
            return;
        beginInsertRows(parent, 0, int(scratch.children.size()) - 1);
        node->children = std::move(scratch.children);
        // The new children still point at the scratch node, which ends with this call. Their own
        // children already point at lasting nodes.
        for (auto& child : node->children)
            child->parent = node;
        endInsertRows();
    }

    // A null item means the root; an item the model does not hold gives null.
    Node* nodeForItem(OutlineItem item) const
    {
        return item ? _nodes.value(item) : const_cast<Node*>(&_root);
    }
    OutlineItem itemOf(const QModelIndex& index) const
    {
        return index.isValid() ? static_cast<const Node*>(index.internalPointer())->item : nullptr;
    }
    QModelIndex indexOfNode(const Node* node, int column = 0) const
    {
        if (!node || node == &_root)
            return {};
        return createIndex(node->row, column, const_cast<Node*>(node));
    }

private:
    const Node* nodeOf(const QModelIndex& index) const
    {
        return index.isValid() ? static_cast<const Node*>(index.internalPointer()) : &_root;
    }

    void forgetChildren(Node* node)
    {
        for (auto& child : node->children) {
            forgetChildren(child.get());
            _nodes.remove(child->item);
        }
    }

    // Copies the subtree below the node, recursing into expandable items whether or not they are
    // open in the view. The root is filled without asking whether it is expandable, and a negative
    // count is taken as zero.
    void fill(Node* node)
    {
        OutlineViewDataSource* source = _outline->_dataSource;
        if (!source || (node != &_root && !source->isItemExpandable(_outline, node->item)))
            return;
        const int count = std::max(0, source->numberOfChildrenOfItem(_outline, node->item));
        for (int i = 0; i < count; ++i) {
            auto child = std::make_unique<Node>();
            child->item = source->child(_outline, i, node->item);
            child->parent = node;
            child->row = i;
            // An item shown twice would make the tree a loop; the later one is left out.
            if (!child->item || _nodes.contains(child->item))
                continue;
            // Rows number the children kept, not the source's positions. If the source answers A,
            // A, B, the second A is skipped and B, at i = 2, gets row 1.
            child->row = int(node->children.size());
            // Listed before its own children are read, so an item found again below itself is
            // skipped and the recursion ends.
            _nodes.insert(child->item, child.get());
            fill(child.get());
            node->children.push_back(std::move(child));
        }
    }

    OutlineView* _outline;
    Node _root;
    quint64 _generation = 0; // advances whenever nodes are freed
    QHash<OutlineItem, Node*> _nodes;
};

// Draws and edits each cell with the cell the delegate picks for its item.
class OutlineCellDelegate : public QStyledItemDelegate {
public:
    explicit OutlineCellDelegate(OutlineView* outline)
        : QStyledItemDelegate(outline)
        , _outline(outline)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (QAbstractItemDelegate* cell = cellFor(index))
            cell->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QAbstractItemDelegate* cell = cellFor(index);
        return cell ? cell->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
    }
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QAbstractItemDelegate* cell = cellFor(index);
        return cell ? cell->createEditor(parent, option, index)
                    : QStyledItemDelegate::createEditor(parent, option, index);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        QAbstractItemDelegate* cell = cellFor(index);
        return cell ? cell->editorEvent(event, model, option, index)
                    : QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    // The delegate's cell for the item wins, then the column's own. Null makes the callers fall
    // back on Qt's standard drawing and editing.
    QAbstractItemDelegate* cellFor(const QModelIndex& index) const
    {
        if (!index.isValid() || size_t(index.column()) >= _outline->_columns.size())
            return nullptr;
        TableColumn* column = _outline->_columns[size_t(index.column())].get();
        if (_outline->_delegate)
            if (QAbstractItemDelegate* cell = _outline->_delegate->dataCellForTableColumn(
                    _outline, column, _outline->_model->itemOf(index)))
                return cell;
        return column->dataCell();
    }

    OutlineView* _outline;
};

OutlineView::OutlineView(QWidget* parent)
    : QTreeView(parent)
    , _model(std::make_unique<OutlineViewModel>(this))
{
    setModel(_model.get());
    setItemDelegate(new OutlineCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key makes Qt open an editor by itself; editing starts through editColumn(),
    // which asks the delegate first.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    header()->hide();
    connect(this, &QTreeView::expanded, this, &OutlineView::itemExpanded);
    connect(this, &QTreeView::collapsed, this, &OutlineView::itemCollapsed);
}

OutlineView::~OutlineView()
{
    // Members, the model among them, are destroyed before the QTreeView base, so the view lets go
    // of the model first.
    setModel(nullptr);
}

void OutlineView::setDataSource(OutlineViewDataSource* dataSource)
{
    _dataSource = dataSource;
    reloadData();
}

void OutlineView::setDelegate(OutlineViewDelegate* delegate)
{
    _delegate = delegate;
    viewport()->update();
}

void OutlineView::addTableColumn(std::unique_ptr<TableColumn> column)
{
    if (column->dataCell())
        column->dataCell()->setParent(this);
    _columns.push_back(std::move(column));
    reloadData();
    // A further column has no header section until the reload has announced the new column count,
    // so the width is set last.
    header()->resizeSection(int(_columns.size()) - 1, int(std::lround(_columns.back()->width())));
}

QList<TableColumn*> OutlineView::tableColumns() const
{
    QList<TableColumn*> columns;
    for (const auto& column : _columns)
        columns.append(column.get());
    return columns;
}

TableColumn* OutlineView::tableColumnWithIdentifier(const QString& identifier) const
{
    for (const auto& column : _columns)
        if (column->identifier() == identifier)
            return column.get();
    return nullptr;
}

void OutlineView::setTableColumnHidden(TableColumn* column, bool hidden)
{
    for (size_t i = 0; i < _columns.size(); ++i)
        if (_columns[i].get() == column)
            setColumnHidden(int(i), hidden);
    // Whether group titles span their row depends on how many columns show, so the spans are
    // worked out again.
    applyGroupRowSpans();
}

bool OutlineView::isTableColumnHidden(TableColumn* column) const
{
    for (size_t i = 0; i < _columns.size(); ++i)
        if (_columns[i].get() == column)
            return isColumnHidden(int(i));
    return false;
}

TableColumn* OutlineView::outlineTableColumn() const
{
    return _columns.empty() ? nullptr : _columns.front().get();
}

// Keeps open and selected items across a rebuild by remembering the items themselves. Those the
// data source no longer gives are left out when the state is put back.
void OutlineView::reloadData()
{
    QList<OutlineItem> expandedItems;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < _model->rowCount(parent); ++row) {
            const QModelIndex index = _model->index(row, 0, parent);
            // Descends into open items only, so parents precede their children in the list. An
            // item left open inside a closed one is not remembered.
            if (isExpanded(index)) {
                expandedItems.append(_model->itemOf(index));
                walk(index);
            }
        }
    };
    walk({});
    QList<OutlineItem> selectedItems;
    for (int row : selectedRowIndexes())
        selectedItems.append(itemAtRow(row));

    // Mutes selectionChanged() while the selection is cleared and put back. A single notice
    // follows below if items were lost, for example when three were selected and two are found
    // again.
    _applyingSelection = true;
    _model->rebuild();
    for (OutlineItem item : expandedItems)
        if (const QModelIndex index = indexForItem(item); index.isValid())
            QTreeView::expand(index);
    // Rows are looked up after the reopening, since each item opened shifts the rows below it and
    // a row inside a closed item has no number.
    QList<int> rows;
    for (OutlineItem item : selectedItems)
        if (const int row = rowForItem(item); row >= 0)
            rows.append(row);
    selectRowIndexes(rows);
    _applyingSelection = false;
    if (rows.size() != selectedItems.size()) {
        Q_EMIT selectionDidChange();
        if (_delegate)
            _delegate->outlineViewSelectionDidChange(this);
    }
    // Resetting the model drops the spans Qt kept, so they are set again for the new rows.
    applyGroupRowSpans();
}

void OutlineView::applyGroupRowSpans()
{
    if (!_delegate)
        return;
    // A group row's title runs across the row only while no other column
    // shows: a shown column keeps its own cell in group rows too.
    int shown = 0;
    for (size_t i = 0; i < _columns.size(); ++i)
        if (!isColumnHidden(int(i)))
            ++shown;
    // Writes false as well as true, so a group row that spanned before gets its separate cells
    // back once a second column shows.
    for (int row = 0; row < numberOfRows(); ++row)
        if (const QModelIndex index = indexForItem(itemAtRow(row)); index.isValid())
            setFirstColumnSpanned(
                index.row(), index.parent(), shown <= 1 && _delegate->isGroupItem(this, itemAtRow(row)));
}

// An item the model does not hold is ignored. The item's own node survives, so its index is still
// good after its children were replaced.
void OutlineView::reloadItem(OutlineItem item, bool reloadChildren)
{
    OutlineViewModel::Node* node = _model->nodeForItem(item);
    if (!node)
        return;
    if (reloadChildren) {
        // Read before the children go. Only the item itself is opened again, not items that were
        // open below it.
        const bool wasExpanded = item && isItemExpanded(item);
        _model->refillChildren(node);
        if (wasExpanded)
            QTreeView::expand(indexForItem(item));
    }
    if (item) {
        const QModelIndex first = indexForItem(item, 0);
        const QModelIndex last = indexForItem(item, std::max(0, int(_columns.size()) - 1));
        Q_EMIT _model->dataChanged(first, last);
    }
}

// Null and unknown items both give an invalid index, which callers treat as "not there".
QModelIndex OutlineView::indexForItem(OutlineItem item, int column) const
{
    if (!item)
        return {};
    return _model->indexOfNode(_model->nodeForItem(item), column);
}

void OutlineView::expandItem(OutlineItem item, bool expandChildren)
{
    const QModelIndex index = indexForItem(item);
    if (!index.isValid())
        return;
    if (expandChildren)
        expandRecursively(index);
    else
        QTreeView::expand(index);
}

void OutlineView::collapseItem(OutlineItem item)
{
    if (const QModelIndex index = indexForItem(item); index.isValid())
        QTreeView::collapse(index);
}

bool OutlineView::isItemExpanded(OutlineItem item) const
{
    const QModelIndex index = indexForItem(item);
    return index.isValid() && isExpanded(index);
}

// Walks the rows on show, so the cost grows with their number. Two top-level items, the first open
// with three children, make 5 rows; closing it leaves 2.
int OutlineView::numberOfRows() const
{
    int rows = 0;
    for (QModelIndex index = _model->index(0, 0, {}); index.isValid(); index = indexBelow(index))
        ++rows;
    return rows;
}

// A row past the end runs the walk into an invalid index, which gives a null item just as a
// negative row does.
OutlineItem OutlineView::itemAtRow(int row) const
{
    if (row < 0)
        return nullptr;
    QModelIndex index = _model->index(0, 0, {});
    for (int at = 0; index.isValid() && at < row; ++at)
        index = indexBelow(index);
    return _model->itemOf(index);
}

// Answers -1 for an unknown item and also for one hidden inside a closed parent, since the walk
// does not pass it.
int OutlineView::rowForItem(OutlineItem item) const
{
    const QModelIndex wanted = indexForItem(item);
    if (!wanted.isValid())
        return -1;
    int row = 0;
    for (QModelIndex index = _model->index(0, 0, {}); index.isValid(); index = indexBelow(index), ++row)
        if (index == wanted)
            return row;
    return -1;
}

// Null for a top-level item, whose parent is the root, as well as for an unknown one.
OutlineItem OutlineView::parentForItem(OutlineItem item) const
{
    OutlineViewModel::Node* node = item ? _model->nodeForItem(item) : nullptr;
    return node && node->parent ? node->parent->item : nullptr;
}

int OutlineView::levelForItem(OutlineItem item) const
{
    OutlineViewModel::Node* node = item ? _model->nodeForItem(item) : nullptr;
    if (!node)
        return -1;
    // Counts the steps up to the root, which has no parent. A top-level item takes one step from
    // -1 to 0, and its child two steps to 1.
    int level = -1;
    for (; node->parent; node = node->parent)
        ++level;
    return level;
}

// Prefers the current row if it is selected, and otherwise the lowest one on screen. With rows 2
// and 5 selected, current row 2 answers 2, while current row 3 answers 5.
int OutlineView::selectedRow() const
{
    const QList<int> rows = selectedRowIndexes();
    if (rows.isEmpty())
        return -1;
    const int current = rowForItem(_model->itemOf(selectionModel()->currentIndex()));
    return rows.contains(current) ? current : rows.last();
}

QList<int> OutlineView::selectedRowIndexes() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    int row = 0;
    for (QModelIndex index = _model->index(0, 0, {}); index.isValid(); index = indexBelow(index), ++row)
        if (selectionModel()->isRowSelected(index.row(), index.parent()))
            rows.append(row);
    return rows;
}

// Rows that do not exist are skipped. Without extend the old selection is replaced, so an empty
// list clears it.
void OutlineView::selectRowIndexes(const QList<int>& rows, bool extend)
{
    QItemSelection selection;
    QModelIndex last;
    for (int row : rows) {
        const QModelIndex index = indexForItem(itemAtRow(row));
        if (!index.isValid())
            continue;
        selection.select(index, index.siblingAtColumn(_model->columnCount({}) - 1));
        last = index;
    }
    selectionModel()->select(
        selection, extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    // The last valid row of the list becomes current. NoUpdate keeps this from changing the
    // selection just made.
    if (last.isValid())
        selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
}

void OutlineView::deselectAll()
{
    selectionModel()->clearSelection();
}

void OutlineView::setAllowsMultipleSelection(bool allows)
{
    setSelectionMode(allows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Refuses a column that is not this view's before touching it, so a null or foreign pointer is not
// dereferenced. The delegate can still forbid the edit for the item.
void OutlineView::editColumn(TableColumn* column, int row)
{
    const auto found = std::find_if(
        _columns.begin(), _columns.end(), [column](const auto& own) { return own.get() == column; });
    if (found == _columns.end() || !column->isEditable())
        return;
    const OutlineItem item = itemAtRow(row);
    if (!item || (_delegate && !_delegate->shouldEditTableColumn(this, column, item)))
        return;
    const QModelIndex index = indexForItem(item, int(found - _columns.begin()));
    // Remembered for textDidEndEditing(), since an index's own row counts among its siblings and
    // not down the view.
    _editedRow = row;
    setCurrentIndex(index);
    // AllEditTriggers forces the editor open although the view's edit triggers are switched off.
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

// An empty rectangle means the row has no triangle; drawBranches() and mousePressEvent() rely on
// that. With a cell starting at x = 40 and an indentation of 20, the triangle's area covers x = 20
// to 39.
QRect OutlineView::frameOfOutlineCellAtRow(int row) const
{
    const OutlineItem item = itemAtRow(row);
    if (!item || !_dataSource || !_dataSource->isItemExpandable(const_cast<OutlineView*>(this), item))
        return {};
    // The triangle sits in the indentation just left of the item's cell.
    const QRect cell = visualRect(indexForItem(item));
    return QRect(cell.left() - indentation(), cell.top(), indentation(), cell.height());
}

// After Return or Tab, editing moves down one row in the same column; other endings leave it
// there. With 5 rows, ending in row 3 opens row 4, and ending in row 4 opens nothing. editColumn()
// may still refuse the next row.
void OutlineView::textDidEndEditing(int textMovement)
{
    if (textMovement != TextMovementReturn && textMovement != TextMovementTab)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || size_t(current.column()) >= _columns.size())
        return;
    const int next = _editedRow + 1;
    if (next < numberOfRows()) {
        selectRowIndexes({ next });
        editColumn(_columns[size_t(current.column())].get(), next);
    }
}

QColor OutlineView::backgroundColor() const
{
    return palette().color(QPalette::Base);
}

void OutlineView::setBackgroundColor(const QColor& color)
{
    QPalette shade = palette();
    shade.setColor(QPalette::Base, color);
    setPalette(shade);
}

void OutlineView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // Rows without a triangle get no branch drawing at all, so no connecting lines appear beside
    // them.
    const int row = rowForItem(_model->itemOf(index));
    if (frameOfOutlineCellAtRow(row).isEmpty())
        return;
    QTreeView::drawBranches(painter, rect, index);
}

void OutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
    // A refused entry would end the drag's visit: the platform sends no moves
    // after it. Rows further on may take it, so the view follows it anyway.
    if (!event->isAccepted() && _delegate && event->mimeData()) {
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
}

// The cell gives the vertical extent only; the rectangle is widened to the whole viewport, so a
// drop frame surrounds the full row.
QRect OutlineView::rectOfRow(int row) const
{
    const QModelIndex index = indexForItem(itemAtRow(row));
    if (row < 0 || !index.isValid())
        return {};
    const QRect frame = visualRect(index);
    return { 0, frame.top(), viewport()->width(), frame.height() };
}

// Finds the item and child index a drop at this point means. Child index -1 is a drop on the item
// itself, and a null item is the top level. A valid frame asks for a frame as highlight; an empty
// one asks for a line at the given height.
OutlineView::DropTarget OutlineView::dropTargetAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        const int rows = numberOfRows();
        if (!_dropsBetweenRows)
            return { nullptr, -1, viewport()->rect(), 0 };
        // Below the last row the drop appends at the top level. If that row's bottom is 59, the
        // line is drawn at 60; with no rows it is drawn at 1.
        return { nullptr, _model->rowCount(QModelIndex()), {},
            rows > 0 ? rectOfRow(rows - 1).bottom() + 1 : 1 };
    }
    const OutlineItem item = _model->itemOf(index);
    const QRect row = rectOfRow(rowForItem(item));
    if (_dropsBetweenRows) {
        // For a row with top 100 and height 20 the bottom is 119 and the edge 5: y up to 104 means
        // before the row, 115 and more after it, and 105 to 114 on it.
        const int edge = std::max(2, row.height() / 4);
        if (point.y() < row.top() + edge)
            return { parentForItem(item), index.row(), {}, row.top() };
        // Under an open item with children comes its first child, not its next sibling, so the
        // lower edge there counts as a drop on the item.
        if (point.y() > row.bottom() - edge
            && !(isExpanded(index) && _model->rowCount(index.siblingAtColumn(0)) > 0))
            return { parentForItem(item), index.row() + 1, {}, row.bottom() + 1 };
    }
    return { item, -1, row, 0 };
}

std::pair<OutlineItem, int> OutlineView::proposedDropAt(const QPoint& point) const
{
    const DropTarget target = dropTargetAt(point);
    return { target.item, target.childIndex };
}

void OutlineView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (_dropHighlight.isShown()) {
        QPainter painter(viewport());
        _dropHighlight.paint(painter, *viewport());
    }
}

// Asks the delegate anew at each move, since the answer can differ from row to row. Operation 0
// refuses and removes the highlight; without a delegate everything is refused.
void OutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData* data = event->mimeData();
    const DropTarget target = dropTargetAt(event->position().toPoint());
    int operation = 0;
    if (_delegate && data) {
        operation = _dropsBetweenRows
            ? _delegate->outlineViewValidateDrop(this, *data, target.item, target.childIndex)
            : _delegate->outlineViewValidateDropOnItem(this, *data, target.item);
    }
    if (operation == 0) {
        _dropHighlight.clear(viewport());
        event->ignore();
        return;
    }
    if (target.frame.isValid())
        _dropHighlight.showFrame(viewport(), target.frame);
    else
        _dropHighlight.showLine(viewport(), target.line);
    // Operation 16 becomes a move, other non-zero values a copy; dropEvent() uses the same
    // mapping.
    event->setDropAction(operation == 16 ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void OutlineView::dragLeaveEvent(QDragLeaveEvent* event)
{
    _dropHighlight.clear(viewport());
    event->accept();
}

// Works out target and operation again from the drop point instead of relying on the last move.
// The delegate is asked to accept only after its validation gave a non-zero operation.
void OutlineView::dropEvent(QDropEvent* event)
{
    _dropHighlight.clear(viewport());
    const QMimeData* data = event->mimeData();
    const DropTarget target = dropTargetAt(event->position().toPoint());
    bool accepted = false;
    int operation = 0;
    if (_delegate && data) {
        if (_dropsBetweenRows) {
            operation = _delegate->outlineViewValidateDrop(this, *data, target.item, target.childIndex);
            accepted = operation != 0
                && _delegate->outlineViewAcceptDrop(this, *data, target.item, target.childIndex);
        } else {
            operation = _delegate->outlineViewValidateDropOnItem(this, *data, target.item);
            accepted = operation != 0 && _delegate->outlineViewAcceptDropOnItem(this, *data, target.item);
        }
    }
    if (accepted) {
        event->setDropAction(operation == 16 ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Drags the selected items in row order. No drag starts when the selection is empty, there is no
// delegate, or the delegate declines to write the items.
void OutlineView::startDrag(Qt::DropActions supportedActions)
{
    QList<OutlineItem> items;
    for (int row : selectedRowIndexes())
        items.append(itemAtRow(row));
    Pasteboard pasteboard;
    if (!_delegate || items.isEmpty()
        || !_delegate->outlineViewWriteItemsToPasteboard(this, items, pasteboard))
        return;
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the mime data, hence the release().
    drag->setMimeData(pasteboard.copyMimeData().release());
    // Moving is offered even if the model does not list it. The result is not used, so this view
    // removes no rows after a move.
    drag->exec(supportedActions | Qt::MoveAction);
}

// Offers a press first to the cell click handler, then to the delegate's say on selection, and
// last to Qt. A handler that answers true ends it there, so the click neither selects nor opens
// anything.
void OutlineView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const OutlineItem item = _model->itemOf(index);
    if (item && _cellClick && event->button() == Qt::LeftButton && size_t(index.column()) < _columns.size()
        && _cellClick(_columns[size_t(index.column())].get(), item)) {
        event->accept();
        return;
    }
    if (item && _delegate && !_delegate->shouldSelectItem(this, item)) {
        // Still lets the triangle open and close the item.
        const QRect triangle = frameOfOutlineCellAtRow(rowForItem(item));
        if (!triangle.isEmpty() && event->position().x() < visualRect(index).left())
            setExpanded(index, !isExpanded(index));
        event->accept();
        return;
    }
    if (item && event->position().x() < visualRect(index).left()
        && frameOfOutlineCellAtRow(rowForItem(item)).isEmpty()) {
        // No triangle there: the click selects and nothing opens.
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    QTreeView::mousePressEvent(event);
}

// A double action takes over completely, even for clicks outside the rows. Without one the cell
// under the pointer is edited, within the limits editColumn() sets.
void OutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (_doubleAction) {
        _doubleAction(*this);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && size_t(index.column()) < _columns.size())
        editColumn(_columns[size_t(index.column())].get(), rowForItem(_model->itemOf(index)));
}

void OutlineView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // reloadData() sets this flag while it restores the selection and sends its own notice if one
    // is due.
    if (_applyingSelection)
        return;
    Q_EMIT selectionDidChange();
    if (_delegate)
        _delegate->outlineViewSelectionDidChange(this);
}

// Turns Qt's hint for how an editor closed into a text movement, which decides whether the next
// row is edited.
void OutlineView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // NoHint keeps Qt from moving to another cell by itself. The old editor is closed first
    // because textDidEndEditing() may open a new one.
    QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    switch (hint) {
    case QAbstractItemDelegate::EditNextItem:
        textDidEndEditing(TextMovementTab);
        break;
    case QAbstractItemDelegate::EditPreviousItem:
        textDidEndEditing(TextMovementBacktab);
        break;
    case QAbstractItemDelegate::SubmitModelCache:
        textDidEndEditing(TextMovementReturn);
        break;
    case QAbstractItemDelegate::RevertModelCache:
        textDidEndEditing(TextMovementCancel);
        break;
    default:
        textDidEndEditing(TextMovementOther);
        break;
    }
}

void OutlineView::itemExpanded(const QModelIndex& index)
{
    if (_delegate)
        _delegate->outlineViewItemDidExpand(this, _model->itemOf(index));
}

void OutlineView::itemCollapsed(const QModelIndex& index)
{
    if (_delegate)
        _delegate->outlineViewItemDidCollapse(this, _model->itemOf(index));
}

} // namespace platform
