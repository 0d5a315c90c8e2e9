/*
 * The value of a row comes from the table's data source or, without one, from the bound list. Its
 * text is measured wrapped at the column's width, and the height is kept under the row number
 * alone. Apart from bind and unbind nothing here notices new data, width, font or row order, so
 * whoever changes one of these must reset the heights.
 */
#include "Organizer/Source/shell/controls/AutoRowHeightTableColumn.h"

#include "frameworks/RUDazizodazi/StringDrawing.h"

AutoRowHeightTableColumn::AutoRowHeightTableColumn(const QString& identifier)
    : platform::TableColumn(identifier)
{
}

void AutoRowHeightTableColumn::bind(
    const QString& binding, const QVariantList& values, ValueTransformer transformer)
{
    if (binding != QLatin1String("value"))
        return;
    _mBoundObject = values;
    _mBoundTransformer = std::move(transformer);
    resetRowHeights();
}

void AutoRowHeightTableColumn::unbind(const QString& binding)
{
    if (binding != QLatin1String("value"))
        return;
    _mBoundObject.reset();
    _mBoundTransformer = {};
    resetRowHeights();
}

QVariant AutoRowHeightTableColumn::valueOfRow(int row) const
{
    platform::TableView* table = tableView();
    if (table && table->dataSource())
        return table->dataSource()->objectValue(table, const_cast<AutoRowHeightTableColumn*>(this), row);
    // Without a bound list, or for a row outside it, the value is invalid and is measured as empty
    // text.
    if (!_mBoundObject || row < 0 || row >= _mBoundObject->size())
        return {};
    const QVariant value = _mBoundObject->at(row);
    return _mBoundTransformer ? _mBoundTransformer(value) : value;
}

double AutoRowHeightTableColumn::heightOfRow(int row)
{
    if (const auto cached = _mRowHeights.constFind(row); cached != _mRowHeights.constEnd())
        return *cached;
    ++_measured;
    const double height = heightForStringDrawingWithWidth(valueOfRow(row).toString(), font(), width());
    _mRowHeights.insert(row, height);
    return height;
}
