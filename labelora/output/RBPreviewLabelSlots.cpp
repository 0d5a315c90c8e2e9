/*
 * Works out where each label of one sheet sits, from a dictionary of margins, gaps and label
 * sizes, and converts between a start label and its row and column. The constructor fills the list
 * of corners once.
 */
#include "labelora/output/RBPreviewLabelSlots.h"

#include <algorithm>
#include <cmath>

namespace {

double number(const QVariantMap& info, const char* key)
{
    const double value = info.value(QLatin1String(key)).toDouble();
    // A missing key reads as 0, and so does an infinite or NaN value, which would otherwise spread
    // into every corner.
    return std::isfinite(value) ? value : 0;
}

} // namespace

RBPreviewLabelSlots::RBPreviewLabelSlots(const QVariantMap& dimensionInfo)
    : _rows(std::max<qint64>(0, dimensionInfo.value(QStringLiteral("numRows")).toLongLong()))
    , _columns(std::max<qint64>(0, dimensionInfo.value(QStringLiteral("numColumns")).toLongLong()))
    , _labelSize(number(dimensionInfo, "labelWidth"), number(dimensionInfo, "labelHeight"))
{
    const double left = number(dimensionInfo, "leftMargin");
    const double top = number(dimensionInfo, "topMargin");
    const double stepX = _labelSize.width() + number(dimensionInfo, "hLabelSpace");
    const double stepY = _labelSize.height() + number(dimensionInfo, "vLabelSpace");
    const bool downColumns = dimensionInfo.value(QStringLiteral("labelDirection")).toLongLong() == 2;
    // A sheet of more than a million labels is no label sheet.
    if (count() > 1000000)
        _rows = _columns = 0;
    _origins.reserve(count());
    for (qint64 i = 0; i < count(); ++i) {
        // Slot 4 on 3 rows and 2 columns is row 2, column 0 along rows, but row 1, column 1 down
        // columns. The divisors cannot be 0, since a zero count never enters the loop.
        const qint64 row = downColumns ? i % _rows : i / _columns;
        const qint64 column = downColumns ? i / _rows : i % _columns;
        _origins.append(QPointF(left + double(column) * stepX, top + double(row) * stepY));
    }
}

qint64 RBPreviewLabelSlots::startLabelForRowColumn(qint64 row, qint64 column, qint64 rows, qint64 columns)
{
    row = std::clamp<qint64>(row, 1, std::max<qint64>(1, rows));
    column = std::clamp<qint64>(column, 1, std::max<qint64>(1, columns));
    // Row 2, column 3 of 5 columns gives 3 + 5 * 1 = 8, which rowColumnForStartLabel turns back
    // into 2 and 3.
    return column + std::max<qint64>(1, columns) * (row - 1);
}

QPair<qint64, qint64> RBPreviewLabelSlots::rowColumnForStartLabel(qint64 startLabel, qint64 columns)
{
    columns = std::max<qint64>(1, columns);
    startLabel = std::max<qint64>(1, startLabel);
    return { (startLabel - 1) / columns + 1, (startLabel - 1) % columns + 1 };
}
