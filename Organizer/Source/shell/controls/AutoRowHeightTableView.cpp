/*
 * Sits between the base table and the delegate a caller sets: the base calls this object, which
 * answers the height question itself and hands the other calls on to the kept delegate. Heights
 * live in the columns, so a change that affects them takes two steps here: reset the columns
 * concerned, then tell the base that the row heights changed. Calls are passed on with this table
 * as the sender. Without a kept delegate each call has a fixed fallback answer.
 */
#include "Organizer/Source/shell/controls/AutoRowHeightTableView.h"

#include "Organizer/Source/shell/controls/AutoRowHeightTableColumn.h"

#include <algorithm>
#include <stdexcept>

AutoRowHeightTableView::AutoRowHeightTableView(QWidget* parent)
    : platform::TableView(parent)
{
    platform::TableView::setDelegate(this);
}

void AutoRowHeightTableView::setDelegate(platform::TableViewDelegate* delegate)
{
    // Being handed itself counts as having no delegate; if the table kept itself, every call
    // passed on would come back to it without end.
    _mDelegate = delegate == this ? nullptr : delegate;
    // The base's delegate is this table before and after, so going through null makes the swap a
    // change of pointer for the base as well.
    platform::TableView::setDelegate(nullptr);
    platform::TableView::setDelegate(this);
}

void AutoRowHeightTableView::addAutoRowHeightColumn(std::unique_ptr<AutoRowHeightTableColumn> column)
{
    addTableColumn(std::move(column));
}

AutoRowHeightTableColumn* AutoRowHeightTableView::autoColumn(platform::TableColumn* column) const
{
    // A null column comes back as null, while a column of another type throws, so a caller needs a
    // null check only where the column itself may be null.
    auto* measured = dynamic_cast<AutoRowHeightTableColumn*>(column);
    if (column && !measured)
        throw std::logic_error("every column of an automatic row-height table measures its rows");
    return measured;
}

void AutoRowHeightTableView::resetAllColumns()
{
    for (platform::TableColumn* column : tableColumns())
        autoColumn(column)->resetRowHeights();
}

void AutoRowHeightTableView::reloadData()
{
    // The old heights go first, so that any height the base asks for while reloading is measured
    // from the new data.
    resetAllColumns();
    platform::TableView::reloadData();
}

void AutoRowHeightTableView::awakeFromNib()
{
    resetAllColumns();
    noteHeightOfAllRowsChanged();
}

std::optional<double> AutoRowHeightTableView::heightOfRow(platform::TableView*, int row)
{
    // Exactly 1000 rows are still measured; from 1001 on the kept delegate is asked, and the fixed
    // row height serves if it is missing or gives no height.
    if (numberOfRows() > measuredRowLimit) {
        if (_mDelegate)
            if (const std::optional<double> height = _mDelegate->heightOfRow(this, row))
                return height;
        return rowHeight();
    }
    // The fixed row height is the least a row can get: with 17, columns measuring 12 and 30 give
    // 30, and columns measuring 12 and 14 give 17.
    double height = rowHeight();
    for (platform::TableColumn* column : tableColumns())
        height = std::max(height, autoColumn(column)->heightOfRow(row));
    return height;
}

void AutoRowHeightTableView::didClickTableColumn(platform::TableView*, platform::TableColumn* column)
{
    // Only a column with a valid sort descriptor prototype has its heights dropped, but the click
    // reaches the kept delegate in either case.
    if (column->sortDescriptorPrototype().isValid()) {
        autoColumn(column)->resetRowHeights();
        noteHeightOfAllRowsChanged();
    }
    if (_mDelegate)
        _mDelegate->didClickTableColumn(this, column);
}

void AutoRowHeightTableView::tableViewColumnDidResize(platform::TableView*, platform::TableColumn* column)
{
    // Text wraps at its own column's width, so the other columns keep their heights and only this
    // one is measured again when the rows are next sized.
    if (AutoRowHeightTableColumn* measured = autoColumn(column)) {
        measured->resetRowHeights();
        noteHeightOfAllRowsChanged();
    }
    if (_mDelegate)
        _mDelegate->tableViewColumnDidResize(this, column);
}

void AutoRowHeightTableView::willDisplayCell(
    platform::TableView*, platform::CellDisplay& cell, platform::TableColumn* column, int row)
{
    if (_mDelegate)
        _mDelegate->willDisplayCell(this, cell, column, row);
}

bool AutoRowHeightTableView::shouldSelectRow(platform::TableView*, int row)
{
    // With no kept delegate, rows can be selected and cells edited freely, whereas the drag and
    // drop calls further down answer 0 or false.
    return !_mDelegate || _mDelegate->shouldSelectRow(this, row);
}

bool AutoRowHeightTableView::shouldEditTableColumn(
    platform::TableView*, platform::TableColumn* column, int row)
{
    return !_mDelegate || _mDelegate->shouldEditTableColumn(this, column, row);
}

void AutoRowHeightTableView::mouseDownInHeaderOfTableColumn(
    platform::TableView*, platform::TableColumn* column)
{
    if (_mDelegate)
        _mDelegate->mouseDownInHeaderOfTableColumn(this, column);
}

void AutoRowHeightTableView::tableViewColumnDidMove(platform::TableView*, int oldColumn, int newColumn)
{
    if (_mDelegate)
        _mDelegate->tableViewColumnDidMove(this, oldColumn, newColumn);
}

void AutoRowHeightTableView::tableViewSelectionDidChange(platform::TableView*)
{
    if (_mDelegate)
        _mDelegate->tableViewSelectionDidChange(this);
}

QString AutoRowHeightTableView::toolTipForCell(platform::TableView*, platform::TableColumn* column, int row)
{
    return _mDelegate ? _mDelegate->toolTipForCell(this, column, row) : QString();
}

QAbstractItemDelegate* AutoRowHeightTableView::dataCellForRow(
    platform::TableView*, platform::TableColumn* column, int row)
{
    return _mDelegate ? _mDelegate->dataCellForRow(this, column, row) : nullptr;
}

int AutoRowHeightTableView::tableViewValidateDrop(platform::TableView*, const QMimeData& data, int row)
{
    return _mDelegate ? _mDelegate->tableViewValidateDrop(this, data, row) : 0;
}

bool AutoRowHeightTableView::tableViewAcceptDrop(platform::TableView*, const QMimeData& data, int row)
{
    return _mDelegate && _mDelegate->tableViewAcceptDrop(this, data, row);
}

bool AutoRowHeightTableView::tableViewWriteRows(
    platform::TableView*, const QList<int>& rows, platform::Pasteboard& pasteboard)
{
    return _mDelegate && _mDelegate->tableViewWriteRows(this, rows, pasteboard);
}
