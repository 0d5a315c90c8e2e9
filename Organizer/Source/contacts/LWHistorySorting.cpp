// Attachments block order.
#include "Organizer/Source/contacts/LWHistorySorting.h"

#include <algorithm>

namespace {

bool historyValueIsText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

int historyCompareValues(const QVariant& a, const QVariant& b)
{
    // Text against anything else counts as equal; two texts are compared without regard to case.
    if (historyValueIsText(a) || historyValueIsText(b)) {
        if (!historyValueIsText(a) || !historyValueIsText(b))
            return 0;
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // Dates are excluded by type, so a date beside a number counts as equal, as does a value that
    // does not convert to a number.
    if (!aNumber || !bNumber || a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)
        return 0;
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

int compareHistoryItems(const LWHistoryItem& a, const LWHistoryItem& b, const LWHistorySortContext& context)
{
    // Without a column all rows are equal, so sorting keeps their order and an inserted row goes
    // to the end.
    if (context.criteria.isEmpty())
        return 0;
    const QVariant x = a.sortValueForKey(context.criteria);
    const QVariant y = b.sortValueForKey(context.criteria);
    if (!x.isValid() && !y.isValid())
        return 0;
    if (!context.descending) {
        if (!x.isValid())
            return 1;
        if (!y.isValid())
            return -1;
        return historyCompareValues(x, y);
    }
    // Descending mirrors the whole order, the rows without a value included, and the swapped
    // arguments below reverse the values.
    if (!y.isValid())
        return 1;
    if (!x.isValid())
        return -1;
    return historyCompareValues(y, x);
}

// The list must already be ordered by the same context, or the halving can discard the part where
// the item belongs.
qsizetype historyInsertIndex(
    const QList<LWHistoryItem>& list, const LWHistoryItem& item, const LWHistorySortContext& context)
{
    qsizetype low = 0;
    qsizetype high = list.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        // Equal rows send the search to the right. Putting 2 into 1, 2, 2, 3 tries index 2, then
        // index 3, and answers 3, after both equal values.
        if (compareHistoryItems(item, list[middle], context) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void insertHistoryItemSorted(
    QList<LWHistoryItem>& list, LWHistoryItem item, const LWHistorySortContext& context)
{
    // The index is computed first because the item is moved from in the next step.
    const qsizetype index = historyInsertIndex(list, item, context);
    list.insert(index, std::move(item));
}

void sortHistoryItems(QList<LWHistoryItem>& list, const LWHistorySortContext& context)
{
    // A stable sort keeps equal rows in their earlier order, which agrees with insertion after
    // equal rows.
    std::stable_sort(list.begin(), list.end(), [&](const LWHistoryItem& a, const LWHistoryItem& b) {
        return compareHistoryItems(a, b, context) < 0;
    });
}
