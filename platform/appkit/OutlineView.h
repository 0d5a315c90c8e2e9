// A table whose rows form a tree: items come from a data source by parent
// and index, may be group rows, expand and collapse, and may each get their
// own cell in a column (a spinner, a button). Items are the data source's
// pointers and must stay valid until the next reload; null is the root.
#pragma once

#include "platform/appkit/DropHighlight.h"
#include "platform/appkit/TableView.h"

#include <QHash>
#include <QTreeView>

namespace platform {

class OutlineView;
class OutlineViewModel;

using OutlineItem = const void*;

// How editing of a cell ended, as the field editor reports it.
enum TextMovement : int {
    TextMovementOther = 0,
    TextMovementTab = 17,
    TextMovementBacktab = 18,
    TextMovementReturn = 16,
    TextMovementCancel = 23,
};

class OutlineViewDataSource {
public:
    virtual ~OutlineViewDataSource() = default;
    virtual int numberOfChildrenOfItem(OutlineView* outlineView, OutlineItem item) = 0;
    virtual OutlineItem child(OutlineView* outlineView, int index, OutlineItem item) = 0;
    virtual bool isItemExpandable(OutlineView* outlineView, OutlineItem item) = 0;
    virtual QVariant objectValue(OutlineView* outlineView, TableColumn* column, OutlineItem item) = 0;
    virtual void setObjectValue(
        OutlineView* outlineView, const QVariant& value, TableColumn* column, OutlineItem item)
    {
    }
};

class OutlineViewDelegate {
public:
    virtual ~OutlineViewDelegate() = default;
    virtual void willDisplayCell(
        OutlineView* outlineView, CellDisplay& cell, TableColumn* column, OutlineItem item)
    {
    }
    virtual bool shouldSelectItem(OutlineView* outlineView, OutlineItem item) { return true; }
    virtual bool shouldEditTableColumn(OutlineView* outlineView, TableColumn* column, OutlineItem item)
    {
        return true;
    }
    virtual bool isGroupItem(OutlineView* outlineView, OutlineItem item) { return false; }
    // None: the delegate does not say; the triangle shows for expandable items.
    virtual std::optional<bool> shouldShowOutlineCellForItem(OutlineView* outlineView, OutlineItem item)
    {
        return std::nullopt;
    }
    // The cell for one item in a column; null takes the column's.
    virtual QAbstractItemDelegate* dataCellForTableColumn(
        OutlineView* outlineView, TableColumn* column, OutlineItem item)
    {
        return nullptr;
    }
    virtual void outlineViewSelectionDidChange(OutlineView* outlineView) { }
    virtual void outlineViewItemDidExpand(OutlineView* outlineView, OutlineItem item) { }
    virtual void outlineViewItemDidCollapse(OutlineView* outlineView, OutlineItem item) { }
    // Drops on a row's item (null: below the rows), once drops are enabled:
    // the operation offered (0 refuses, 1 copy, 16 move), then carrying it out.
    virtual int outlineViewValidateDropOnItem(
        OutlineView* outlineView, const QMimeData& data, OutlineItem item)
    {
        return 0;
    }
    virtual bool outlineViewAcceptDropOnItem(
        OutlineView* outlineView, const QMimeData& data, OutlineItem item)
    {
        return false;
    }
    // With drops between rows: the proposed parent (null: the root) and the
    // index among its children the drop would take, or -1 for a drop on the
    // item itself; below the last row is the root's end.
    virtual int outlineViewValidateDrop(
        OutlineView* outlineView, const QMimeData& data, OutlineItem item, int childIndex)
    {
        return 0;
    }
    virtual bool outlineViewAcceptDrop(
        OutlineView* outlineView, const QMimeData& data, OutlineItem item, int childIndex)
    {
        return false;
    }
    // Writes the dragged items; false starts no drag.
    virtual bool outlineViewWriteItemsToPasteboard(
        OutlineView* outlineView, const QList<OutlineItem>& items, Pasteboard& pasteboard)
    {
        return false;
    }
};

class OutlineView : public QTreeView {
    Q_OBJECT
public:
    explicit OutlineView(QWidget* parent = nullptr);
    ~OutlineView() override;

    OutlineViewDataSource* dataSource() const { return _dataSource; }
    void setDataSource(OutlineViewDataSource* dataSource);
    OutlineViewDelegate* delegate() const { return _delegate; }
    void setDelegate(OutlineViewDelegate* delegate);

    void addTableColumn(std::unique_ptr<TableColumn> column);
    QList<TableColumn*> tableColumns() const;
    TableColumn* tableColumnWithIdentifier(const QString& identifier) const;
    void setTableColumnHidden(TableColumn* column, bool hidden);
    bool isTableColumnHidden(TableColumn* column) const;
    // The column that shows the tree's indentation and triangles: the first.
    TableColumn* outlineTableColumn() const;

    // Asks the data source for every item again; expanded items stay expanded.
    virtual void reloadData();
    // Asks again for the item's value and, with children, for its children.
    void reloadItem(OutlineItem item, bool reloadChildren = false);

    void expandItem(OutlineItem item, bool expandChildren = false);
    void collapseItem(OutlineItem item);
    bool isItemExpanded(OutlineItem item) const;

    int numberOfRows() const;
    OutlineItem itemAtRow(int row) const;
    int rowForItem(OutlineItem item) const; // -1 when not shown
    // The row's frame across the view, in viewport coordinates; empty when not shown.
    QRect rectOfRow(int row) const;
    OutlineItem parentForItem(OutlineItem item) const;
    int levelForItem(OutlineItem item) const; // -1 when unknown

    int selectedRow() const;
    QList<int> selectedRowIndexes() const;
    void selectRowIndexes(const QList<int>& rows, bool extend = false);
    void deselectAll();
    void setAllowsMultipleSelection(bool allows);

    void setDoubleAction(std::function<void(OutlineView&)> action) { _doubleAction = std::move(action); }
    // Asked first on a mouse press in a cell, as a button cell would track it:
    // true takes the click, which then neither selects nor expands.
    using CellClickHandler = std::function<bool(TableColumn* column, OutlineItem item)>;
    void setCellClickHandler(CellClickHandler handler) { _cellClick = std::move(handler); }
    // Starts editing the item's cell in the column when the delegate allows.
    void editColumn(TableColumn* column, int row);

    // The disclosure triangle's frame in the row; empty when none is shown.
    virtual QRect frameOfOutlineCellAtRow(int row) const;
    // Editing of a cell ended with the movement: Return and Tab go on to edit the next row.
    virtual void textDidEndEditing(int textMovement);

    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Off: drops go to the item under the pointer (the delegate's on-item
    // hooks). On: near a row's top or bottom edge they go between rows.
    void setDropsBetweenRows(bool between) { _dropsBetweenRows = between; }
    // Where a drop at the point goes: the parent and child index, or the item
    // and -1 for a drop on it.
    std::pair<OutlineItem, int> proposedDropAt(const QPoint& point) const;
    // Where the drag in progress would land, while the delegate takes it.
    const DropHighlight& dropHighlight() const { return _dropHighlight; }

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);

Q_SIGNALS:
    void selectionDidChange();

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    friend class OutlineViewModel;
    friend class OutlineCellDelegate;
    QModelIndex indexForItem(OutlineItem item, int column = 0) const;
    // The proposed drop at the point, and where its highlight goes.
    struct DropTarget {
        OutlineItem item;
        int childIndex;
        QRect frame; // a drop on a row or on the whole view
        int line; // a drop between rows, when there is no frame
    };
    DropTarget dropTargetAt(const QPoint& point) const;
    void applyGroupRowSpans();
    void itemExpanded(const QModelIndex& index);
    void itemCollapsed(const QModelIndex& index);

    std::unique_ptr<OutlineViewModel> _model;
    std::vector<std::unique_ptr<TableColumn>> _columns;
    OutlineViewDataSource* _dataSource = nullptr;
    OutlineViewDelegate* _delegate = nullptr;
    std::function<void(OutlineView&)> _doubleAction;
    CellClickHandler _cellClick;
    bool _applyingSelection = false;
    int _editedRow = -1;
    bool _dropsBetweenRows = false;
    DropHighlight _dropHighlight;
};

} // namespace platform
