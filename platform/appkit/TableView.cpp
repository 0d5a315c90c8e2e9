/*
 * Shows a table that pulls its values from a data source and lets a delegate adjust display,
 * selection, editing and drops. The model keeps only a row count and one cached cell; displayAt()
 * fills that cell from the column, the data source and the delegate, in that order. Columns are
 * stored in logical order, while methods such as editColumn() take visual positions, and the
 * horizontal header translates. Header signals come back through sectionMoved() and
 * sectionResized(), where flags tell fitting and restoring from other changes. reloadData() has to
 * follow each change in the number of rows.
 */
#include "platform/appkit/TableView.h"

#include "platform/appkit/Pasteboard.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QToolTip>

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace platform {

// Hands the data source's values to the view, one visible cell at a time.
class TableViewModel : public QAbstractTableModel {
public:
    explicit TableViewModel(TableView* table)
        : _table(table)
    {
    }

    // The count is the one taken at the last reload(), not a fresh question to the data source.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : _rows; }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(_table->_columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const CellDisplay& cell = displayAt(index.row(), index.column());
        return cell.dataForRole(role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !_table->_dataSource)
            return false;
        _table->_dataSource->setObjectValue(
            _table, value, _table->_columns[size_t(index.column())].get(), index.row());
        // The cache goes before the signal, since the view reads the cell again because of it and
        // would otherwise get the old value.
        forget();
        Q_EMIT dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        if (index.isValid() && _table->_columns[size_t(index.column())]->isEditable())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
            || size_t(section) >= _table->_columns.size())
            return {};
        return _table->_columns[size_t(section)]->title();
    }

    // Qt wants the new count taken between the begin and end calls. A negative count becomes 0.
    // The reset also drops the selection, which reloadData() therefore saves and puts back.
    void reload()
    {
        beginResetModel();
        _rows = _table->_dataSource ? std::max(0, _table->_dataSource->numberOfRowsInTableView(_table)) : 0;
        forget();
        endResetModel();
    }

    void forget() { _cachedRow = -1; }

    void rowChanged(int row)
    {
        forget();
        if (row >= 0 && row < _rows && !_table->_columns.empty())
            Q_EMIT dataChanged(index(row, 0), index(row, int(_table->_columns.size()) - 1));
    }

    // Here and in removeColumnAt(), _columns has to change between the begin and end calls,
    // because columnCount() reads its size. The cache is dropped since column numbers can shift:
    // after column 1 goes, number 2 names another column.
    template <typename Change> void insertColumnAt(int at, Change change)
    {
        beginInsertColumns({}, at, at);
        change();
        forget();
        endInsertColumns();
    }
    template <typename Change> void removeColumnAt(int at, Change change)
    {
        beginRemoveColumns({}, at, at);
        change();
        forget();
        endRemoveColumns();
    }

    // The reference is to the one cached cell, so it holds only until the next call for another
    // cell; copy it to keep it. Being selected is part of the key, as the delegate may style a
    // selected row differently. The delegate comes last, so it sees the value and can replace it.
    const CellDisplay& displayAt(int row, int logicalColumn) const
    {
        const bool highlighted = _table->selectionModel() && _table->selectionModel()->isRowSelected(row, {});
        if (row == _cachedRow && logicalColumn == _cachedColumn && highlighted == _cached.highlighted)
            return _cached;
        TableColumn* column = _table->_columns[size_t(logicalColumn)].get();
        _cached = CellDisplay();
        _cached.font = column->font();
        _cached.highlighted = highlighted;
        if (_table->_dataSource)
            _cached.value = _table->_dataSource->objectValue(_table, column, row);
        if (_table->_delegate)
            _table->_delegate->willDisplayCell(_table, _cached, column, row);
        _cachedRow = row;
        _cachedColumn = logicalColumn;
        return _cached;
    }

    int rows() const { return _rows; }

private:
    TableView* _table;
    int _rows = 0;
    mutable int _cachedRow = -1;
    mutable int _cachedColumn = -1;
    mutable CellDisplay _cached;
};

// Draws each column's header through its header cell, with the sort indicator.
class TableHeaderView : public QHeaderView {
public:
    explicit TableHeaderView(TableView* table)
        : QHeaderView(Qt::Horizontal, table)
        , _table(table)
    {
        // Movable sections are why visual and logical column numbers can differ; clickable ones
        // are needed for the header to emit sectionClicked and sectionPressed.
        setSectionsClickable(true);
        setSectionsMovable(true);
        setHighlightSections(false);
        setStretchLastSection(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        TableColumn* column = _table->columnAtLogical(logicalIndex);
        if (!column) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        painter->save();
        const bool highlighted = _table->_highlightedColumn == column;
        if (column->headerCell()) {
            column->headerCell()->drawWithFrame(*painter, rect, column->title(), highlighted);
        } else {
            TableHeaderCell plain;
            plain.drawWithFrame(*painter, rect, column->title(), highlighted);
        }
        const QString indicator = _table->indicatorImage(column);
        if (!indicator.isEmpty()) {
            const QImage image = imageNamed(indicator);
            if (!image.isNull()) {
                // In a section 100 wide and 20 high at the origin, a 10 by 10 image lands at x 99
                // - 10 - 4 = 85 and y 5, as QRect::right() is left + width - 1.
                const QPointF at(
                    rect.right() - image.width() - 4, rect.top() + (rect.height() - image.height()) / 2.0);
                painter->drawImage(at, image);
            }
        }
        painter->restore();
    }

private:
    TableView* _table;
};

// An invalid QVariant leaves the choice to the view's defaults, so an unset colour or image
// changes nothing.
QVariant CellDisplay::dataForRole(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value;
    case Qt::FontRole:
        return font;
    case Qt::ForegroundRole:
        return textColor.isValid() ? QVariant(textColor) : QVariant();
    case Qt::BackgroundRole:
        return drawsBackground ? QVariant(backgroundColor) : QVariant();
    case Qt::DecorationRole:
        return image.isNull() ? QVariant() : QVariant(image);
    case Qt::UserRole:
        return userData;
    default:
        return {};
    }
}

void TableHeaderCell::drawWithFrame(
    QPainter& painter, const QRectF& frame, const QString& title, bool highlighted)
{
    painter.fillRect(frame, highlighted ? QColor(210, 220, 235) : QColor(240, 240, 240));
    painter.setPen(QColor(190, 190, 190));
    painter.drawLine(frame.topRight(), frame.bottomRight());
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    painter.drawText(frame.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
}

TableColumn::TableColumn(const QString& identifier)
    : _identifier(identifier)
{
}

// While the column is in a table its cell has the view as parent, and the view deletes it with its
// other children.
TableColumn::~TableColumn()
{
    // A removed column's cell is the column's own.
    if (_dataCell && !_dataCell->parent())
        delete _dataCell;
}

void TableColumn::setTitle(const QString& title)
{
    _title = title;
    if (_tableView)
        _tableView->horizontalHeader()->viewport()->update();
}

// The inner max keeps the bounds in order, which std::clamp requires: with a minimum of 50 and a
// maximum of 30 the width is 50. Resizing the section comes back through sectionResized(), which
// stores the rounded size, so 80.6 ends as 81 when the section had another size.
void TableColumn::setWidth(double width)
{
    _width = std::clamp(width, _minWidth, std::max(_minWidth, _maxWidth));
    if (!_tableView)
        return;
    const int logical = _tableView->columnWithIdentifier(_identifier) >= 0
        ? _tableView->horizontalHeader()->logicalIndex(_tableView->columnWithIdentifier(_identifier))
        : -1;
    if (logical >= 0 && _tableView->horizontalHeader()->sectionSize(logical) != int(std::lround(_width)))
        _tableView->horizontalHeader()->resizeSection(logical, int(std::lround(_width)));
}

void TableColumn::setDataCell(QAbstractItemDelegate* cell)
{
    _dataCell = cell;
    if (_tableView)
        _tableView->dataCellChanged(this);
}

void TableColumn::setHeaderCell(std::unique_ptr<TableHeaderCell> cell)
{
    _headerCell = std::move(cell);
}

QFont TableColumn::font() const
{
    if (_font)
        return *_font;
    return _tableView ? _tableView->font() : QApplication::font();
}

TableView::TableView(QWidget* parent)
    : QTableView(parent)
    , _model(std::make_unique<TableViewModel>(this))
{
    // This replaces the header QTableView made, so it has to precede the connections below, which
    // attach to the header in place at that moment.
    setHorizontalHeader(new TableHeaderView(this));
    setModel(_model.get());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt starts no editor on its own; editColumn() is the way in, so the delegate gets its say
    // first.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(int(std::lround(_rowHeight)));
    horizontalHeader()->setMinimumSectionSize(1);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TableView::headerClicked);
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, &TableView::headerPressed);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TableView::sectionMoved);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TableView::sectionResized);
}

TableView::~TableView()
{
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    _dataSource = dataSource;
    reloadData();
}

// The cached cell went through the old delegate, so it is dropped. Row heights are not asked for
// here; noteHeightOfAllRowsChanged() or reloadData() does that.
void TableView::setDelegate(TableViewDelegate* delegate)
{
    _delegate = delegate;
    _model->forget();
    viewport()->update();
}

// setItemDelegateForColumn() does not take ownership, hence the parent. Delegates are registered
// by logical index, and a null cell brings the view's default delegate back.
void TableView::dataCellChanged(TableColumn* column)
{
    if (column->dataCell())
        column->dataCell()->setParent(this);
    for (size_t i = 0; i < _columns.size(); ++i)
        if (_columns[i].get() == column)
            setItemDelegateForColumn(int(i), column->dataCell());
}

TableColumn* TableView::columnAtLogical(int logicalIndex) const
{
    if (logicalIndex < 0 || size_t(logicalIndex) >= _columns.size())
        return nullptr;
    return _columns[size_t(logicalIndex)].get();
}

void TableView::addTableColumn(std::unique_ptr<TableColumn> column)
{
    TableColumn* added = column.get();
    added->_tableView = this;
    // selectedRows() counts a row only when all its columns are selected. The new column is not,
    // so the rows would stop counting as selected; they are selected again below over the full
    // width.
    const int selected = selectedRow();
    const QList<int> rows = selectedRowIndexes();
    _model->insertColumnAt(int(_columns.size()), [&] { _columns.push_back(std::move(column)); });
    const int logical = int(_columns.size()) - 1;
    // If the size differs from the section's present one, sectionResized() runs and ends a pending
    // sizeToFit(), so that call belongs after the last column is added.
    horizontalHeader()->resizeSection(logical, int(std::lround(added->width())));
    if (added->dataCell()) {
        added->dataCell()->setParent(this);
        setItemDelegateForColumn(logical, added->dataCell());
    }
    if (selected >= 0)
        selectRowIndexes(rows);
}

std::unique_ptr<TableColumn> TableView::removeTableColumn(TableColumn* column)
{
    const auto found = std::find_if(
        _columns.begin(), _columns.end(), [column](const auto& own) { return own.get() == column; });
    if (found == _columns.end())
        return nullptr;
    // Delegates are kept by column number and do not move with the columns. When column 1 of four
    // goes, number 1 gets the cell of 2, number 2 that of 3, and number 3 none. This reads
    // _columns and so comes before the erase.
    const int logical = int(found - _columns.begin());
    // Cells of the later columns move down one place.
    for (size_t i = size_t(logical); i + 1 < _columns.size(); ++i)
        setItemDelegateForColumn(int(i), _columns[i + 1]->dataCell());
    setItemDelegateForColumn(int(_columns.size()) - 1, nullptr);
    std::unique_ptr<TableColumn> removed;
    _model->removeColumnAt(logical, [&] {
        // Moved out, not destroyed, so the column is still alive while the header and view handle
        // the removal, and ownership goes to the caller.
        removed = std::move(*found);
        _columns.erase(found);
    });
    if (_highlightedColumn == removed.get())
        _highlightedColumn = nullptr;
    _indicators.remove(removed.get());
    // Without a parent the cell belongs to the column again, whose destructor deletes it.
    if (removed->dataCell())
        removed->dataCell()->setParent(nullptr);
    removed->_tableView = nullptr;
    return removed;
}

QList<TableColumn*> TableView::tableColumns() const
{
    QList<TableColumn*> shown;
    for (int visual = 0; visual < int(_columns.size()); ++visual)
        shown.append(_columns[size_t(horizontalHeader()->logicalIndex(visual))].get());
    return shown;
}

// The answer is a visual position: a column stored at index 0 and dragged to third place gives 2.
// Use it with moveColumn() and editColumn(), not as an index into _columns.
int TableView::columnWithIdentifier(const QString& identifier) const
{
    for (size_t i = 0; i < _columns.size(); ++i)
        if (_columns[i]->identifier() == identifier)
            return horizontalHeader()->visualIndex(int(i));
    return -1;
}

TableColumn* TableView::tableColumnWithIdentifier(const QString& identifier) const
{
    for (const auto& column : _columns)
        if (column->identifier() == identifier)
            return column.get();
    return nullptr;
}

// Both are visual positions, and _columns keeps its order; only the header's mapping changes.
// sectionMoved() then tells the delegate and saves the layout.
void TableView::moveColumn(int from, int to)
{
    horizontalHeader()->moveSection(from, to);
}

void TableView::reloadDataForRow(int row)
{
    _model->rowChanged(row);
}

void TableView::reloadData()
{
    const QList<int> rows = selectedRowIndexes();
    // Keeps selectionChanged() quiet while the rows are dropped and put back; a real change is
    // reported once at the end.
    _applyingSelection = true;
    _model->reload();
    _applyingSelection = false;
    applyRowHeights();
    // The selection stays on the same row numbers, as far as they still exist.
    QList<int> kept;
    for (int row : rows)
        if (row < _model->rows())
            kept.append(row);
    _applyingSelection = true;
    selectRowIndexes(kept);
    _applyingSelection = false;
    // With rows 2 and 5 selected and 4 rows left, only 2 is kept, so the change is reported. If
    // all survive nothing is reported, even when their data differs.
    if (kept != rows) {
        Q_EMIT selectionDidChange();
        if (_delegate)
            _delegate->tableViewSelectionDidChange(this);
    }
}

int TableView::numberOfRows() const
{
    return _model->rows();
}

void TableView::setRowHeight(double height)
{
    _rowHeight = std::max(1.0, height);
    verticalHeader()->setDefaultSectionSize(int(std::lround(_rowHeight)));
    applyRowHeights();
}

double TableView::heightForRow(int row)
{
    if (_delegate)
        if (const std::optional<double> height = _delegate->heightOfRow(this, row))
            return *height;
    return _rowHeight;
}

void TableView::noteHeightOfAllRowsChanged()
{
    applyRowHeights();
}

void TableView::applyRowHeights()
{
    const int fixed = int(std::lround(_rowHeight));
    for (int row = 0; row < _model->rows(); ++row) {
        // Rounded and at least 1: 17.5 becomes 18 and 0.2 becomes 1.
        const int height = std::max(1, int(std::lround(heightForRow(row))));
        if (verticalHeader()->sectionSize(row) != height || height != fixed)
            verticalHeader()->resizeSection(row, height);
    }
}

// The current row wins if it is selected. It may not be, as when a modified click has just
// deselected it; then the highest selected row counts, so current 3 with rows 1 and 5 selected
// gives 5. -1 means none.
int TableView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    const QList<int> rows = selectedRowIndexes();
    return rows.isEmpty() ? -1 : rows.last();
}

QList<int> TableView::selectedRowIndexes() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Selects for the program, so shouldSelectRow() is not asked. An empty list without extend clears
// the selection, and row numbers out of range are passed over.
void TableView::selectRowIndexes(const QList<int>& rows, bool extend)
{
    if (numberOfColumns() == 0)
        return;
    QItemSelection selection;
    int last = -1;
    for (int row : rows) {
        if (row < 0 || row >= _model->rows())
            continue;
        selection.select(_model->index(row, 0), _model->index(row, numberOfColumns() - 1));
        last = row;
    }
    const QItemSelectionModel::SelectionFlags flags
        = (extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    selectionModel()->select(selection, flags);
    // NoUpdate moves the current cell without touching the rows just selected. selectedRow() then
    // gives the last valid row in the list, and the arrow keys go on from there.
    if (last >= 0)
        selectionModel()->setCurrentIndex(_model->index(last, 0), QItemSelectionModel::NoUpdate);
}

void TableView::deselectAll()
{
    selectionModel()->clearSelection();
}

void TableView::setAllowsMultipleSelection(bool allows)
{
    setSelectionMode(allows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TableView::setIndicatorImage(const QString& imageName, TableColumn* column)
{
    if (imageName.isEmpty())
        _indicators.remove(column);
    else
        _indicators.insert(column, imageName);
    horizontalHeader()->viewport()->update();
}

QString TableView::indicatorImage(TableColumn* column) const
{
    return _indicators.value(column);
}

void TableView::setHighlightedTableColumn(TableColumn* column)
{
    _highlightedColumn = column;
    horizontalHeader()->viewport()->update();
}

void TableView::editColumn(int column, int row)
{
    if (column < 0 || column >= numberOfColumns() || row < 0 || row >= numberOfRows())
        return;
    const int logical = horizontalHeader()->logicalIndex(column);
    TableColumn* tableColumn = _columns[size_t(logical)].get();
    if (!tableColumn->isEditable())
        return;
    if (_delegate && !_delegate->shouldEditTableColumn(this, tableColumn, row))
        return;
    const QModelIndex index = _model->index(row, logical);
    setCurrentIndex(index);
    // AllEditTriggers makes Qt open the editor although the view's own triggers are switched off.
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

void TableView::sizeToFit()
{
    fitColumnsToWidth();
    // Until the table is shown at its size, the width it has is not its own.
    _sizeToFitPending = true;
    // Runs once the events already waiting are done, by when a layout may have given the table its
    // size. With this as context, the timer dies with the table.
    QTimer::singleShot(0, this, [this] { settleSizeToFit(); });
}

void TableView::settleSizeToFit()
{
    // A hidden table stays pending, and showEvent() tries again.
    if (!_sizeToFitPending || !isVisible())
        return;
    fitColumnsToWidth();
    _sizeToFitPending = false;
}

void TableView::fitColumnsToWidth()
{
    const int available = viewport()->width();
    if (available <= 0 || _columns.empty())
        return;
    std::vector<double> widths;
    for (const auto& column : _columns)
        widths.push_back(column->width());
    double left = available;
    for (const double width : widths)
        left -= width;
    // Shares by width, again among the columns still free after some reach a bound.
    for (int round = 0; round < int(_columns.size()) && std::abs(left) >= 0.5; ++round) {
        // In each round the columns not yet at their bound share what is left by width. Take
        // widths 100 and 200, a maximum of 110 on the first, and 400 available: 100 is left, the
        // first stops at 110 instead of 133.3, the second goes to 266.7. The next round gives the
        // second the remaining 23.3, making 290.
        double free = 0;
        for (size_t i = 0; i < _columns.size(); ++i) {
            const TableColumn& column = *_columns[i];
            if (left > 0 ? widths[i] < column.maxWidth() : widths[i] > column.minWidth())
                free += widths[i];
        }
        if (free <= 0)
            break;
        const double share = left / free;
        for (size_t i = 0; i < _columns.size(); ++i) {
            const TableColumn& column = *_columns[i];
            if (!(left > 0 ? widths[i] < column.maxWidth() : widths[i] > column.minWidth()))
                continue;
            const double wanted = widths[i] + widths[i] * share;
            const double bounded
                = std::clamp(wanted, column.minWidth(), std::max(column.minWidth(), column.maxWidth()));
            left -= bounded - widths[i];
            widths[i] = bounded;
        }
    }
    // Whole points: the last column that can take it gets what rounding left.
    double sum = 0;
    // Three columns of 33.3 in 100 become 33 each with a sum of 99, and the loop below gives the
    // last one 34.
    for (double& width : widths) {
        width = std::floor(width);
        sum += width;
    }
    for (size_t i = _columns.size(); i-- > 0;) {
        const TableColumn& column = *_columns[i];
        const double bounded = std::clamp(
            widths[i] + (available - sum), column.minWidth(), std::max(column.minWidth(), column.maxWidth()));
        if (bounded != widths[i]) {
            sum += bounded - widths[i];
            widths[i] = bounded;
            break;
        }
    }
    // setWidth() reaches sectionResized() at once, which would take this for a resize by hand and
    // end the pending fit.
    _fittingColumns = true;
    for (size_t i = 0; i < _columns.size(); ++i)
        _columns[i]->setWidth(widths[i]);
    _fittingColumns = false;
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // While the fit is pending, a new size is fitted again; afterwards the widths stay put when
    // the table is resized.
    if (_sizeToFitPending && isVisible())
        fitColumnsToWidth();
}

void TableView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (_sizeToFitPending)
        QTimer::singleShot(0, this, [this] { settleSizeToFit(); });
}

// Restores at once, so the columns have to be in the table by now; one added later does not get
// its saved width or place. An empty name switches saving off.
void TableView::setAutosaveName(const QString& name)
{
    _autosaveName = name;
    restoreColumnLayout();
}

int TableView::columnAtX(int x) const
{
    const int logical = horizontalHeader()->logicalIndexAt(x);
    return logical < 0 ? -1 : horizontalHeader()->visualIndex(logical);
}

QAbstractItemDelegate* TableView::itemDelegateForIndex(const QModelIndex& index) const
{
    // A cell for this very row goes before the column's own; null falls through to the column's
    // cell or the view's default.
    if (_delegate && index.isValid())
        if (QAbstractItemDelegate* cell = _delegate->dataCellForRow(
                const_cast<TableView*>(this), columnAtLogical(index.column()), index.row()))
            return cell;
    return QTableView::itemDelegateForIndex(index);
}

CellDisplay TableView::displayForCell(int column, int row)
{
    // Forgetting first makes the data source and delegate answer afresh. The column is a visual
    // position, and both numbers must be in range.
    _model->forget();
    return _model->displayAt(row, horizontalHeader()->logicalIndex(column));
}

void TableView::saveColumnLayout()
{
    // While restoring, each move and resize would otherwise store a half-restored layout over the
    // saved one.
    if (_autosaveName.isEmpty() || _restoringLayout)
        return;
    QVariantList layout;
    for (TableColumn* column : tableColumns())
        layout.append(QVariantMap { { QStringLiteral("Identifier"), column->identifier() },
            { QStringLiteral("Width"), column->width() } });
    UserDefaults::standardUserDefaults().setObject(
        layout, QStringLiteral("NSTableView Columns ") + _autosaveName);
}

void TableView::restoreColumnLayout()
{
    if (_autosaveName.isEmpty())
        return;
    const QVariantList layout = UserDefaults::standardUserDefaults()
                                    .objectForKey(QStringLiteral("NSTableView Columns ") + _autosaveName)
                                    .toList();
    _restoringLayout = true;
    // Counts the visual places filled so far. With columns A, B, C and C, A saved, C moves from 2
    // to 0, A is then at 1 already, and B ends up last. A saved identifier without a column takes
    // no place.
    int at = 0;
    for (const QVariant& entry : layout) {
        const QVariantMap saved = entry.toMap();
        TableColumn* column = tableColumnWithIdentifier(saved.value(QStringLiteral("Identifier")).toString());
        if (!column)
            continue;
        const int from = columnWithIdentifier(column->identifier());
        if (from != at)
            moveColumn(from, at);
        bool ok = false;
        const double width = saved.value(QStringLiteral("Width")).toDouble(&ok);
        if (ok && width > 0) {
            column->setWidth(width);
            // The saved widths are the user's: they are not fitted over.
            _sizeToFitPending = false;
        }
        ++at;
    }
    _restoringLayout = false;
}

void TableView::headerClicked(int logicalIndex)
{
    if (TableColumn* column = columnAtLogical(logicalIndex); column && _delegate)
        _delegate->didClickTableColumn(this, column);
}

void TableView::headerPressed(int logicalIndex)
{
    if (TableColumn* column = columnAtLogical(logicalIndex); column && _delegate)
        _delegate->mouseDownInHeaderOfTableColumn(this, column);
}

void TableView::sectionMoved(int, int oldVisualIndex, int newVisualIndex)
{
    if (_delegate && !_restoringLayout)
        _delegate->tableViewColumnDidMove(this, oldVisualIndex, newVisualIndex);
    saveColumnLayout();
}

void TableView::sectionResized(int logicalIndex, int, int newSize)
{
    TableColumn* column = columnAtLogical(logicalIndex);
    if (!column)
        return;
    // Follows the section for drags and for setWidth() alike, so the next fit starts from the real
    // size.
    column->_width = newSize;
    // A column sized by hand is not fitted over later.
    if (!_fittingColumns && !_restoringLayout)
        _sizeToFitPending = false;
    if (_delegate && !_restoringLayout)
        _delegate->tableViewColumnDidResize(this, column);
    saveColumnLayout();
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Recorded before the delegate and the actions run, so they can ask where the click was; -1
    // stands for empty space.
    _clickedRow = index.isValid() ? index.row() : -1;
    _clickedColumn = index.isValid() ? horizontalHeader()->visualIndex(index.column()) : -1;
    if (index.isValid() && _delegate && !_delegate->shouldSelectRow(this, index.row())) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // After the base class, so the action sees the new selection. It also runs for a click on
    // empty space.
    if (_action)
        _action(*this);
}

void TableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    _clickedRow = index.isValid() ? index.row() : -1;
    _clickedColumn = index.isValid() ? horizontalHeader()->visualIndex(index.column()) : -1;
    if (_doubleAction) {
        _doubleAction(*this);
        return;
    }
    if (index.isValid())
        editColumn(_clickedColumn, _clickedRow);
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        const int from = selectedRow();
        // With nothing selected both keys go to row 0. Up from row 0 gives -1 and Down from the
        // last row gives the row count; such keys are swallowed, so the event does not go on to
        // the parent.
        int to = from < 0 ? 0 : from + (event->key() == Qt::Key_Up ? -1 : 1);
        if (to < 0 || to >= numberOfRows()) {
            event->accept();
            return;
        }
        if (_delegate && !_delegate->shouldSelectRow(this, to)) {
            event->accept();
            return;
        }
        const bool extend = (event->modifiers() & Qt::ShiftModifier) && selectionMode() != SingleSelection;
        selectRowIndexes({ to }, extend);
        scrollTo(_model->index(to, 0));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // The cache key only covers whether the cell's own row is selected, while the delegate may
    // look at the whole selection.
    _model->forget();
    if (_applyingSelection)
        return;
    Q_EMIT selectionDidChange();
    if (_delegate)
        _delegate->tableViewSelectionDidChange(this);
}

bool TableView::writeRowsToPasteboard(const QList<int>& rows, Pasteboard& pasteboard)
{
    return _delegate && !rows.isEmpty() && _delegate->tableViewWriteRows(this, rows, pasteboard);
}

namespace {

Qt::DropAction tableDropAction(int operation)
{
    // Both callers have sorted out 0, a refusal, before they ask.
    return operation == 16 ? Qt::MoveAction : Qt::CopyAction;
}

} // namespace

bool TableView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && _delegate) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString tip = index.isValid()
            ? _delegate->toolTipForCell(this, columnAtLogical(index.column()), index.row())
            : QString();
        // An empty tip hides the one of the cell left before. Returning true keeps QTableView from
        // asking the model for a tip of its own.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QTableView::viewportEvent(event);
}

void TableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (_dropHighlight.isShown()) {
        QPainter painter(viewport());
        _dropHighlight.paint(painter, *viewport());
    }
}

// A drop on a row frames the row; one below the rows frames the table.
void TableView::answerDrag(QDragMoveEvent* event)
{
    // rowAt() gives -1 below the last row, and the delegate gets that number too.
    const int row = rowAt(event->position().toPoint().y());
    const int operation = _delegate && event->mimeData()
        ? _delegate->tableViewValidateDrop(this, *event->mimeData(), row)
        : 0;
    if (operation == 0) {
        _dropHighlight.clear(viewport());
        event->ignore();
        return;
    }
    _dropHighlight.showFrame(viewport(),
        row < 0 ? viewport()->rect()
                : QRect(0, rowViewportPosition(row), viewport()->width(), QTableView::rowHeight(row)));
    event->setDropAction(tableDropAction(operation));
    event->accept();
}

void TableView::dragEnterEvent(QDragEnterEvent* event)
{
    answerDrag(event);
    // As in the outline: a refused entry would get no further moves.
    if (!event->isAccepted() && _delegate && event->mimeData()) {
        // Accepted with IgnoreAction: the drag stays with the table and dragMoveEvent() asks again
        // as it moves, but no drop is offered yet.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
}

void TableView::dragMoveEvent(QDragMoveEvent* event)
{
    answerDrag(event);
}

void TableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    _dropHighlight.clear(viewport());
    event->accept();
}

void TableView::dropEvent(QDropEvent* event)
{
    _dropHighlight.clear(viewport());
    const int row = rowAt(event->position().toPoint().y());
    const QMimeData* data = event->mimeData();
    // Asked once more, because the answer to the last move need not fit the place of the drop. A
    // result other than 0 implies a delegate and data, so the next line uses both unchecked.
    const int operation = _delegate && data ? _delegate->tableViewValidateDrop(this, *data, row) : 0;
    if (operation != 0 && _delegate->tableViewAcceptDrop(this, *data, row)) {
        event->setDropAction(tableDropAction(operation));
        event->accept();
    } else {
        event->ignore();
    }
}

void TableView::startDrag(Qt::DropActions supportedActions)
{
    Pasteboard pasteboard;
    // The delegate decides what is dragged; no rows, no delegate or a refusal means no drag.
    if (!writeRowsToPasteboard(selectedRowIndexes(), pasteboard))
        return;
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, hence the release().
    drag->setMimeData(pasteboard.copyMimeData().release());
    drag->exec(supportedActions | Qt::CopyAction);
}

} // namespace platform
