// The list view's sort columns: a list of {"SortColumnName", "SortUp"}
// dictionaries, most significant first, changed by header clicks (Shift adds
// or removes up to five), shown as numbered indicators, and the comparison
// of two people by them.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

#include <QString>
#include <QVariantList>

class LWContactListSorting {
public:
    static const QString sortColumnNameKey; // "SortColumnName"
    static const QString sortUpKey; // "SortUp"
    static constexpr int maximumSortColumns = 5;

    static QVariantMap sortEntry(const QString& identifier, bool ascending);
    // Last name, then first name, both ascending.
    static QVariantList defaultSortColumns();
    // The sort as the list sorts by it: the columns, then the unique identifier ascending.
    static QVariantList withUniqueIDLast(const QVariantList& sortColumns);

    // The sort after a click on the header of the column.
    static QVariantList sortColumnsAfterHeaderClick(
        const QVariantList& sortColumns, const QString& identifier, bool shift);
    // "Up<n>" or "Down<n>" for the column's place among the first five, else "".
    static QString indicatorImageName(const QVariantList& sortColumns, const QString& identifier);

    // Negative, 0 or positive; values that cannot be compared count as equal.
    static int compareListViewPeople(const QKPerson& a, const QKPerson& b, const QVariantList& sortColumns);
    // Sorts a list of people in place, stably.
    static void sortPeople(QKRecordList& people, const QVariantList& sortColumns);

private:
    static int indexOfEntry(const QVariantList& sortColumns, const QString& identifier);
    static int compareSortValues(const QVariant& x, const QVariant& y);
};
