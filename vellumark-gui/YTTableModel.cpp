// The browser's lists over the controller's data source.
#include "vellumark-gui/YTTableModel.h"

#include "vellumark-gui/YTBundle.h"

// The controller is only pointed to and is asked again at each query, so it must outlive the
// model.
YTTableModel::YTTableModel(
    YTVellumarkController* controller, YTTableView table, const QStringList& columns, QObject* parent)
    : QAbstractTableModel(parent)
    , _controller(controller)
    , _table(table)
    , _columns(columns)
{
}

// The model keeps no rows of its own, so a reset is enough to make the views ask again. It has to
// follow a change of the controller's lists, since the row count is read from there.
void YTTableModel::reloadData()
{
    beginResetModel();
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children. Answering 0 keeps Qt from
// treating the list as a tree.
int YTTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_controller->numberOfRowsInTableView(_table));
}

int YTTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_columns.size());
}

QVariant YTTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QString& column = _columns.at(index.column());
    const bool checkbox = column == QStringLiteral("checkbox");
    if (checkbox && role == Qt::CheckStateRole)
        return _controller->tableViewObjectValue(_table, column, index.row()).toBool() ? Qt::Checked
                                                                                       : Qt::Unchecked;
    // The check box column answers the check state only, so no text or icon appears beside the
    // box.
    if (checkbox)
        return QVariant();
    if (role == Qt::DisplayRole)
        return _controller->tableViewObjectValue(_table, column, index.row());
    // Icons belong to the first column. The controller gives an image name, and an empty one means
    // a row without an icon.
    if (role == Qt::DecorationRole && index.column() == 0) {
        const QString name = _controller->tableViewImageName(_table, index.row());
        return name.isEmpty() ? QVariant() : QVariant(YTBundle::image(name));
    }
    return QVariant();
}

QVariant YTTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= _columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString& column = _columns.at(section);
    if (column == QStringLiteral("date"))
        return YTBundle::viewString(QStringLiteral("Date"));
    if (column == QStringLiteral("version"))
        return YTBundle::viewString(QStringLiteral("Version"));
    if (column == QStringLiteral("summary"))
        return YTBundle::viewString(QStringLiteral("What's New"));
    // The base class would answer with the column's number here, so the empty text keeps "1" or
    // "2" out of the header.
    return QString();
}

// The new value itself is not used: the controller is told only the table and the row. dataChanged
// then makes the views fetch the check state again.
bool YTTableModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    _controller->tableViewSetObjectValue(_table, index.row());
    emit dataChanged(index, index, { Qt::CheckStateRole });
    return true;
}

Qt::ItemFlags YTTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    // The controller decides row by row whether a row can be selected, while each valid cell stays
    // enabled. Only the check boxes of the delete list can be clicked.
    if (_controller->tableViewShouldSelectRow(_table, index.row()))
        flags |= Qt::ItemIsSelectable;
    if (_table == YTTableView::Delete && _columns.at(index.column()) == QStringLiteral("checkbox"))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
