// A list of the browser as Qt sees it: rows, values, icons and the check
// boxes of the delete list, all asked of the controller, the one data source
// of every list.
#pragma once

#include "vellumark-gui/YTVellumarkController.h"

#include <QAbstractTableModel>
#include <QStringList>

class YTTableModel : public QAbstractTableModel {
public:
    // One column per identifier.
    YTTableModel(YTVellumarkController* controller, YTTableView table, const QStringList& columns,
        QObject* parent = nullptr);

    YTTableView table() const { return _table; }
    void reloadData();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The titles of the release history's columns; the other lists show none.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    YTVellumarkController* _controller;
    YTTableView _table;
    QStringList _columns;
};
