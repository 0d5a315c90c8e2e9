// The sort of the calendar list: criteria of a column and a direction, most
// significant first, then the unique id; header clicks that invert, replace,
// append (Shift, five at most) or remove criteria; the header indicators.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QList>
#include <QString>
#include <QVariantList>

struct LWListSortCriterion {
    QString columnName;
    bool up = true;
    bool operator==(const LWListSortCriterion&) const = default;
};

class LWCalendarListSorting {
public:
    static constexpr int maximumCriteria = 5;

    // End or due date ascending, then title ascending.
    static QList<LWListSortCriterion> defaultCriteria();
    // "endDate" of older versions names the end-or-due column.
    static QString normalizedColumnIdentifier(const QString& identifier);

    // The stored form: dictionaries of "SortColumnName" and "SortUp".
    static QVariantList propertyList(const QList<LWListSortCriterion>& criteria);
    // Entries without a column name are skipped; "endDate" is read as the
    // end-or-due column.
    static QList<LWListSortCriterion> criteriaFromPropertyList(const QVariantList& list);

    // The criteria after a click on the column's header.
    static QList<LWListSortCriterion> criteriaAfterHeaderClick(
        const QList<LWListSortCriterion>& criteria, const QString& column, bool shift);
    // "Up1" … "Down5" for a column among the first five criteria, else empty.
    static QString indicatorImageName(const QList<LWListSortCriterion>& criteria, const QString& column);

    // One column of two activities: missing values first, text without case;
    // by completion date tasks come before events.
    static int compareListFieldValues(const QKRecord& a, const QKRecord& b, const QString& key);
    // Sorts the rows by the criteria and then the unique id.
    static void sortRows(QKRecordList& rows, const QList<LWListSortCriterion>& criteria);
};
