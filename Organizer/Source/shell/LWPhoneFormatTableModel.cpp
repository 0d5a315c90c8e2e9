// The formats table of the phone pane.
#include "Organizer/Source/shell/LWPhoneFormatTableModel.h"

#include "Organizer/Source/shell/LWPhonePreferencePane.h"

#include <QMimeData>

// Presents the pane's phone formats as a flat three-column table and keeps no copy of them: reads,
// edits, drags and drops are passed to the pane, which works on the stored preferences. Columns
// travel as the names from columnIdentifier(), so the pane never sees a column number. Whoever
// changes the list must call reload() afterwards, as the model can't notice it. The pane is also
// the QObject parent, so the model is deleted with it.
LWPhoneFormatTableModel::LWPhoneFormatTableModel(LWPhonePreferencePane* pane)
    : QAbstractTableModel(pane)
    , _pane(pane)
{
}

QString LWPhoneFormatTableModel::columnIdentifier(int column)
{
    static const QStringList identifiers { QStringLiteral("index"), QStringLiteral("format"),
        QStringLiteral("sample") };
    // value() gives a null string for a column outside 0 to 2, which matches none of the pane's
    // column names.
    return identifiers.value(column);
}

void LWPhoneFormatTableModel::reload()
{
    // The empty reset is enough because rows are read live from the pane. It also clears the
    // view's selection, so select rows after it.
    beginResetModel();
    endResetModel();
}

int LWPhoneFormatTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : _pane->numberOfRows();
}

int LWPhoneFormatTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant LWPhoneFormatTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return _pane->objectValue(columnIdentifier(index.column()), index.row());
}

QVariant LWPhoneFormatTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 1 ? QStringLiteral("Format") : section == 2 ? QStringLiteral("Sample") : QString();
}

bool LWPhoneFormatTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole
        || columnIdentifier(index.column()) != QLatin1String("format"))
        return false;
    _pane->setObjectValue(value.toString(), columnIdentifier(index.column()), index.row());
    return true;
}

Qt::ItemFlags LWPhoneFormatTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Rows themselves don't accept drops; only the invalid root index does, which steers drops
    // between rows.
    if (columnIdentifier(index.column()) == QLatin1String("format"))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList LWPhoneFormatTableModel::mimeTypes() const
{
    return { QStringLiteral("text/plain") };
}

QMimeData* LWPhoneFormatTableModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    // Whole rows are selected, so dragging row 1 yields 1, 1, 1; the pane uses just the first.
    for (const QModelIndex& index : indexes)
        rows.append(index.row());
    auto* data = new QMimeData;
    data->setText(_pane->formatForDraggedRows(rows));
    return data;
}

bool LWPhoneFormatTableModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const
{
    // A drop onto a row comes with an invalid row and the row as parent.
    return LWPhonePreferencePane::validateDrop(row < 0 && parent.isValid(), data && data->hasText());
}

bool LWPhoneFormatTableModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // A negative row here means the empty area below the rows, so the text goes to the end.
    _pane->acceptDrop(data->text(), row < 0 ? rowCount() : row);
    return false; // the pane moved the row itself; nothing is removed after the drag
}
