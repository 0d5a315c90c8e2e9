// A table of rows and identified columns whose values come from a data source
// and whose look, selection and editing a delegate may change. Rows are asked
// for only while they are on screen, so long lists scroll without loading.
#pragma once

#include "platform/appkit/DropHighlight.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTableView>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemDelegate;
class QPainter;

namespace platform {

class Pasteboard;
class TableView;
class TableViewModel;

// What one cell shows; the delegate may change it before the cell is drawn.
struct CellDisplay {
    QVariant value;
    QFont font;
    QColor textColor; // invalid: the palette's
    QImage image;
    bool highlighted = false; // the row is selected
    bool drawsBackground = false;
    QColor backgroundColor;
    // For cells that draw more than the above (Qt::UserRole).
    QVariant userData;

    // The item model's value of the role.
    QVariant dataForRole(int role) const;
};

// The header of a column; a subclass draws it its own way.
class TableHeaderCell {
public:
    virtual ~TableHeaderCell() = default;
    // Draws the title in the frame; highlighted when its column is the highlighted one.
    virtual void drawWithFrame(
        QPainter& painter, const QRectF& frame, const QString& title, bool highlighted);
};

// How a column sorts when its header is clicked: an empty key sorts nothing.
struct SortDescriptor {
    QString key;
    bool ascending = true;
    bool isValid() const { return !key.isEmpty(); }
    bool operator==(const SortDescriptor&) const = default;
};

class TableColumn {
public:
    explicit TableColumn(const QString& identifier);
    virtual ~TableColumn();

    const QString& identifier() const { return _identifier; }
    void setIdentifier(const QString& identifier) { _identifier = identifier; }
    TableView* tableView() const { return _tableView; }

    QString title() const { return _title; }
    void setTitle(const QString& title);
    double width() const { return _width; }
    void setWidth(double width);
    double minWidth() const { return _minWidth; }
    void setMinWidth(double width) { _minWidth = width; }
    double maxWidth() const { return _maxWidth; }
    void setMaxWidth(double width) { _maxWidth = width; }
    bool isEditable() const { return _editable; }
    void setEditable(bool editable) { _editable = editable; }
    SortDescriptor sortDescriptorPrototype() const { return _sortPrototype; }
    void setSortDescriptorPrototype(const SortDescriptor& prototype) { _sortPrototype = prototype; }

    // The cell that draws and edits the column's values; null is the table's plain one.
    QAbstractItemDelegate* dataCell() const { return _dataCell; }
    // Owned by the table while the column is in one, else by the column.
    void setDataCell(QAbstractItemDelegate* cell);
    // Null is the plain header.
    TableHeaderCell* headerCell() const { return _headerCell.get(); }
    void setHeaderCell(std::unique_ptr<TableHeaderCell> cell);
    // The font the plain cell uses, also for measuring.
    QFont font() const;
    void setFont(const QFont& font) { _font = font; }

private:
    friend class TableView;
    QString _identifier;
    QString _title;
    double _width = 100;
    double _minWidth = 10;
    double _maxWidth = 100000;
    bool _editable = true;
    SortDescriptor _sortPrototype;
    QAbstractItemDelegate* _dataCell = nullptr;
    std::unique_ptr<TableHeaderCell> _headerCell;
    std::optional<QFont> _font;
    TableView* _tableView = nullptr;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfRowsInTableView(TableView* tableView) = 0;
    virtual QVariant objectValue(TableView* tableView, TableColumn* column, int row) = 0;
    // An edit of a cell ended with this value.
    virtual void setObjectValue(TableView* tableView, const QVariant& value, TableColumn* column, int row) { }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void willDisplayCell(TableView* tableView, CellDisplay& cell, TableColumn* column, int row) { }
    virtual bool shouldSelectRow(TableView* tableView, int row) { return true; }
    virtual bool shouldEditTableColumn(TableView* tableView, TableColumn* column, int row) { return true; }
    // A click on a header, after the mouse went up in it.
    virtual void didClickTableColumn(TableView* tableView, TableColumn* column) { }
    virtual void mouseDownInHeaderOfTableColumn(TableView* tableView, TableColumn* column) { }
    virtual void tableViewColumnDidMove(TableView* tableView, int oldColumn, int newColumn) { }
    virtual void tableViewColumnDidResize(TableView* tableView, TableColumn* column) { }
    virtual void tableViewSelectionDidChange(TableView* tableView) { }
    // None: the delegate does not size rows; the table's row height holds.
    virtual std::optional<double> heightOfRow(TableView* tableView, int row) { return std::nullopt; }
    // The tool tip of a cell; empty shows none.
    virtual QString toolTipForCell(TableView* tableView, TableColumn* column, int row) { return {}; }
    // The cell that draws and edits the row's cell of the column, so rows may
    // differ; null takes the column's own. The delegate keeps what it returns.
    virtual QAbstractItemDelegate* dataCellForRow(TableView* tableView, TableColumn* column, int row)
    {
        return nullptr;
    }
    // Drags and drops: the operation a drop on the row (-1: below the rows)
    // would get, 0 refusing it (1 copy, 16 move); carrying it out; writing
    // dragged rows. A table takes drops once drops are enabled on it.
    virtual int tableViewValidateDrop(TableView* tableView, const QMimeData& data, int row) { return 0; }
    virtual bool tableViewAcceptDrop(TableView* tableView, const QMimeData& data, int row) { return false; }
    virtual bool tableViewWriteRows(TableView* tableView, const QList<int>& rows, Pasteboard& pasteboard)
    {
        return false;
    }
};

class TableView : public QTableView {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    TableViewDataSource* dataSource() const { return _dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return _delegate; }
    virtual void setDelegate(TableViewDelegate* delegate);

    // Columns in their shown order.
    void addTableColumn(std::unique_ptr<TableColumn> column);
    std::unique_ptr<TableColumn> removeTableColumn(TableColumn* column);
    QList<TableColumn*> tableColumns() const;
    int numberOfColumns() const { return int(_columns.size()); }
    // The shown position of the column with that identifier, or -1.
    int columnWithIdentifier(const QString& identifier) const;
    TableColumn* tableColumnWithIdentifier(const QString& identifier) const;
    // Moves a column from one shown position to another.
    void moveColumn(int from, int to);

    // Asks the data source for the row count again and forgets every shown value.
    virtual void reloadData();
    // Asks the data source again for the values of one row.
    void reloadDataForRow(int row);
    int numberOfRows() const;

    double rowHeight() const { return _rowHeight; }
    void setRowHeight(double height);
    // The height of the row, from the delegate when it answers, else the row height.
    virtual double heightForRow(int row);
    // Row heights are asked again.
    void noteHeightOfAllRowsChanged();

    int selectedRow() const; // -1 when none; the last selected
    QList<int> selectedRowIndexes() const; // ascending
    void selectRowIndexes(const QList<int>& rows, bool extend = false);
    void deselectAll();
    void setAllowsMultipleSelection(bool allows);
    // The row and column of the last click, -1 for none.
    int clickedRow() const { return _clickedRow; }
    int clickedColumn() const { return _clickedColumn; }

    // Sort indicators are images by name, drawn at the header's right end.
    void setIndicatorImage(const QString& imageName, TableColumn* column);
    QString indicatorImage(TableColumn* column) const;
    TableColumn* highlightedTableColumn() const { return _highlightedColumn; }
    void setHighlightedTableColumn(TableColumn* column);

    void setDoubleAction(std::function<void(TableView&)> action) { _doubleAction = std::move(action); }
    void setAction(std::function<void(TableView&)> action) { _action = std::move(action); }

    // Starts editing the cell (shown column, row) when the delegate allows.
    void editColumn(int column, int row);

    // Widens or narrows the columns, each by its share of its width and within
    // its minimum and maximum, so that together they fill the table's width.
    // A table not laid out yet fits once it has its size, unless a saved
    // layout or the user sized its columns first.
    void sizeToFit();

    // With a name, column order and widths are kept in the user's defaults
    // under "NSTableView Columns <name>" and restored when set.
    void setAutosaveName(const QString& name);
    QString autosaveName() const { return _autosaveName; }

    // The shown column under x (view coordinates), or -1.
    int columnAtX(int x) const;

    // The delegate's cell for the row, else the column's.
    QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& index) const override;

    // A fresh look at one cell, as it would be drawn now.
    CellDisplay displayForCell(int column, int row);

    // The rows written by the delegate for a drag; false when it writes none.
    bool writeRowsToPasteboard(const QList<int>& rows, Pasteboard& pasteboard);
    // Where the drag in progress would land, while the delegate takes it.
    const DropHighlight& dropHighlight() const { return _dropHighlight; }

Q_SIGNALS:
    void selectionDidChange();

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void fitColumnsToWidth();
    void settleSizeToFit();
    void saveColumnLayout();
    void restoreColumnLayout();
    void headerClicked(int logicalIndex);
    void headerPressed(int logicalIndex);
    void sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void sectionResized(int logicalIndex, int oldSize, int newSize);
    void applyRowHeights();
    TableColumn* columnAtLogical(int logicalIndex) const;
    void dataCellChanged(TableColumn* column);

    void answerDrag(QDragMoveEvent* event);

    friend class TableColumn;
    friend class TableViewModel;
    friend class TableHeaderView;
    std::unique_ptr<TableViewModel> _model;
    std::vector<std::unique_ptr<TableColumn>> _columns; // logical order
    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _delegate = nullptr;
    double _rowHeight = 17;
    int _clickedRow = -1;
    int _clickedColumn = -1;
    TableColumn* _highlightedColumn = nullptr;
    QHash<TableColumn*, QString> _indicators;
    std::function<void(TableView&)> _doubleAction;
    std::function<void(TableView&)> _action;
    QString _autosaveName;
    DropHighlight _dropHighlight;
    bool _restoringLayout = false;
    bool _sizeToFitPending = false;
    bool _fittingColumns = false;
    bool _applyingSelection = false;
};

} // namespace platform
