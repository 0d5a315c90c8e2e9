// The order of the attachments block: rows compared by one column's values,
// up or down; rows without a value go last going up and first going down;
// values of different kinds (text and a date) count as the same.
#pragma once

#include "Organizer/Source/contacts/LWHistoryItem.h"

#include <QList>

struct LWHistorySortContext {
    QString criteria;
    bool descending = false;
};

// Negative when a comes before b, 0 for the same, positive after.
int compareHistoryItems(const LWHistoryItem& a, const LWHistoryItem& b, const LWHistorySortContext& context);
// Where the item goes to keep the list ordered (after equal rows), by binary search.
qsizetype historyInsertIndex(
    const QList<LWHistoryItem>& list, const LWHistoryItem& item, const LWHistorySortContext& context);
void insertHistoryItemSorted(
    QList<LWHistoryItem>& list, LWHistoryItem item, const LWHistorySortContext& context);
void sortHistoryItems(QList<LWHistoryItem>& list, const LWHistorySortContext& context);
