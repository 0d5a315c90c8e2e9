// The label positions of one sheet in the order labels fill them (along rows,
// or down columns for direction 2), and the start label's row and column.
// Lengths are points of the unzoomed page, measured from its top-left corner.
#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QVariantMap>

class RBPreviewLabelSlots {
public:
    explicit RBPreviewLabelSlots(const QVariantMap& dimensionInfo);

    qint64 rows() const { return _rows; }
    qint64 columns() const { return _columns; }
    qint64 count() const { return _rows * _columns; }
    QSizeF labelSize() const { return _labelSize; }
    // The top-left corner of each slot of a sheet, in fill order.
    const QList<QPointF>& origins() const { return _origins; }

    // The start label of a row and column counted from 1; values below 1
    // count as 1 and values past the sheet as its last row or column.
    static qint64 startLabelForRowColumn(qint64 row, qint64 column, qint64 rows, qint64 columns);
    // The row and column (from 1) that show the start label.
    static QPair<qint64, qint64> rowColumnForStartLabel(qint64 startLabel, qint64 columns);

private:
    qint64 _rows = 0;
    qint64 _columns = 0;
    QSizeF _labelSize;
    QList<QPointF> _origins;
};
