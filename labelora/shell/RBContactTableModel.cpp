/*
 * Presents a contact table as a one-column list without storing rows: each question goes on to the
 * contact server, and only the font is kept here. Server and table are held by reference and must
 * outlive the model.
 */
#include "labelora/shell/RBContactTableModel.h"

#include "labelora/output/RBContactRows.h"
#include "labelora/output/RBContactServer.h"

#include "platform/graphics/ImageResources.h"

#include <QIcon>
#include <QPixmap>

RBContactTableModel::RBContactTableModel(RBContactServer& server, RBContactTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , _server(server)
    , _table(table)
{
    setTableFontSize(0);
}

int RBContactTableModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(_server.numberOfRowsInTableView(_table));
}

int RBContactTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant RBContactTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return _server.titleForRow(_table, index.row());
    case Qt::FontRole: return _font;
    case Qt::DecorationRole: {
        const QImage image = platform::imageNamed(_server.imageNameForRow(_table, index.row()));
        return image.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(image)));
    }
    default: return {};
    }
}

void RBContactTableModel::reload()
{
    // There is nothing to reload in the model itself; the reset makes the views ask again.
    beginResetModel();
    endResetModel();
}

int RBContactTableModel::setTableFontSize(qint64 size)
{
    const rb_contact_rows::FontSize metrics = rb_contact_rows::fontSizeForTableFontSize(size);
    _font = QFont();
    _font.setPointSizeF(metrics.pointSize);
    // An empty table has no last row to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), { Qt::FontRole });
    // The model cannot set row heights, so the caller has to apply this one.
    return metrics.rowHeight;
}
