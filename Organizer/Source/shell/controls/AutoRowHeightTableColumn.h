// A table column that measures the wrapped text of each row's value at its
// width and keeps the heights until it is reset.
#pragma once

#include "platform/appkit/TableView.h"

#include <QHash>
#include <QVariantList>

#include <functional>
#include <optional>

class AutoRowHeightTableColumn : public platform::TableColumn {
public:
    using ValueTransformer = std::function<QVariant(const QVariant&)>;

    explicit AutoRowHeightTableColumn(const QString& identifier);

    // Binding "value" keeps the list of row values (and its transformer) for
    // tables without a data source.
    void bind(const QString& binding, const QVariantList& values, ValueTransformer transformer = {});
    void unbind(const QString& binding);

    // The row's text height at the column's width, measured once.
    double heightOfRow(int row);
    void resetRowHeights() { _mRowHeights.clear(); }
    // How many rows were measured since the column was made.
    int measuredRowCount() const { return _measured; }

private:
    QVariant valueOfRow(int row) const;

    std::optional<QVariantList> _mBoundObject;
    ValueTransformer _mBoundTransformer;
    QHash<int, double> _mRowHeights;
    int _measured = 0;
};
