// The item model of one of the document window's contact tables: rows,
// texts and images from the window's contact server, in the font of the
// setting "Table Font Size".
#pragma once

#include "labelora/output/RBContactTable.h"

#include <QAbstractTableModel>
#include <QFont>

class RBContactServer;

class RBContactTableModel : public QAbstractTableModel {
public:
    RBContactTableModel(RBContactServer& server, RBContactTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void reload();
    // Size 0, 1 or 2 (any other as 2); answers the row height.
    int setTableFontSize(qint64 size);

private:
    RBContactServer& _server;
    RBContactTable& _table;
    QFont _font;
};
