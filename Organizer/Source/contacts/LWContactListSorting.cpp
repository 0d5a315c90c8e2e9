/*
 * Keeps the list's sort order as a list of column entries and compares people by it. Header clicks
 * produce a changed copy of that list, and the indicator names are derived from an entry's
 * position in it. For sorting, sortPeople hands each pair to compareListViewPeople, which fetches
 * values through LWContactListColumns and stops at the first column that differs. The order of the
 * entries is therefore the order of significance.
 */
#include "Organizer/Source/contacts/LWContactListSorting.h"

#include "Organizer/Source/contacts/LWContactListColumns.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>

const QString LWContactListSorting::sortColumnNameKey = QStringLiteral("SortColumnName");
const QString LWContactListSorting::sortUpKey = QStringLiteral("SortUp");

QVariantMap LWContactListSorting::sortEntry(const QString& identifier, bool ascending)
{
    return { { sortColumnNameKey, identifier }, { sortUpKey, ascending } };
}

QVariantList LWContactListSorting::defaultSortColumns()
{
    return { sortEntry(QKLastNameProperty, true), sortEntry(QKFirstNameProperty, true) };
}

QVariantList LWContactListSorting::withUniqueIDLast(const QVariantList& sortColumns)
{
    QVariantList all = sortColumns;
    // Goes last so that it decides only between people equal in all other columns, such as two
    // with the same name. It is added to a copy, so it takes none of the five places and shows no
    // indicator.
    all.append(sortEntry(QKUniqueIDProperty, true));
    return all;
}

int LWContactListSorting::indexOfEntry(const QVariantList& sortColumns, const QString& identifier)
{
    for (int i = 0; i < sortColumns.size(); ++i)
        if (sortColumns[i].toMap().value(sortColumnNameKey).toString() == identifier)
            return i;
    return -1;
}

QVariantList LWContactListSorting::sortColumnsAfterHeaderClick(
    const QVariantList& sortColumns, const QString& identifier, bool shift)
{
    QVariantList changed = sortColumns;
    const int existing = indexOfEntry(changed, identifier);
    if (shift) {
        // Shift on a sorted column removes it unless it is the only one, so the sort never becomes
        // empty this way. A new column is added at the end while there are at most four; with five
        // the click changes nothing.
        if (existing >= 0 && changed.size() >= 2)
            changed.removeAt(existing);
        else if (existing < 0 && changed.size() <= maximumSortColumns - 1)
            changed.append(sortEntry(identifier, true));
        return changed;
    }
    // A plain click on an unsorted column discards the whole previous sort.
    if (existing < 0)
        return { sortEntry(identifier, true) };
    const bool ascending = changed[existing].toMap().value(sortUpKey).toBool();
    // The entry is flipped in place, so its rank and the other columns stay.
    changed[existing] = sortEntry(identifier, !ascending);
    return changed;
}

QString LWContactListSorting::indicatorImageName(const QVariantList& sortColumns, const QString& identifier)
{
    const int index = indexOfEntry(sortColumns, identifier);
    if (index < 0 || index >= maximumSortColumns)
        return {};
    const bool ascending = sortColumns[index].toMap().value(sortUpKey).toBool();
    // Places count from 1: an ascending entry at index 0 gives "Up1", a descending one at index 2
    // gives "Down3".
    return (ascending ? QStringLiteral("Up%1") : QStringLiteral("Down%1")).arg(index + 1);
}

int LWContactListSorting::compareSortValues(const QVariant& x, const QVariant& y)
{
    if (x.typeId() == QMetaType::QString) {
        // Made on first use and shared by all later comparisons, since this runs many times in one
        // sort.
        static const QCollator collator = [] {
            QCollator made;
            made.setCaseSensitivity(Qt::CaseInsensitive);
            return made;
        }();
        return collator.compare(x.toString(), y.toString());
    }
    const auto isNumber = [](const QVariant& value) {
        return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
            || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Bool
            || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong;
    };
    // Differing types are compared only when both are numeric, for example a bool with an int.
    if (x.typeId() != y.typeId() && !(isNumber(x) && isNumber(y)))
        return 0;
    const QPartialOrdering order = QVariant::compare(x, y);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    // Equal, or values of kinds that do not compare.
    return 0;
}

int LWContactListSorting::compareListViewPeople(
    const QKPerson& a, const QKPerson& b, const QVariantList& sortColumns)
{
    for (const QVariant& entryValue : sortColumns) {
        const QVariantMap entry = entryValue.toMap();
        QString column = entry.value(sortColumnNameKey).toString();
        // The icon column sorts by the company property.
        if (column == QLatin1String("Icon"))
            column = QKIsCompanyProperty;
        const bool ascending = entry.value(sortUpKey).toBool();
        // Descending order swaps the two people instead of negating the result. With "Adams" as a
        // and "Brown" as b, a descending entry compares "Brown" with "Adams" and returns a
        // positive number, placing b first.
        const QKPerson& first = ascending ? a : b;
        const QKPerson& second = ascending ? b : a;
        QVariant x = column == QKUniqueIDProperty ? QVariant(first.uniqueId())
                                                  : LWContactListColumns::valueForColumn(first, column);
        QVariant y = column == QKUniqueIDProperty ? QVariant(second.uniqueId())
                                                  : LWContactListColumns::valueForColumn(second, column);
        // Missing values become empty strings, so a person without a last name comes before
        // "Adams" when ascending, and two missing values are equal and leave the decision to the
        // next column.
        if (!x.isValid() || x.isNull())
            x = QString();
        if (!y.isValid() || y.isNull())
            y = QString();
        if (const int result = compareSortValues(x, y); result != 0)
            return result;
    }
    return 0;
}

void LWContactListSorting::sortPeople(QKRecordList& people, const QVariantList& sortColumns)
{
    // Being stable, the sort leaves people who compare equal in their previous order.
    std::stable_sort(people.begin(), people.end(), [&](const QKRecordRef& a, const QKRecordRef& b) {
        const auto* first = dynamic_cast<const QKPerson*>(a.get());
        const auto* second = dynamic_cast<const QKPerson*>(b.get());
        if (!first || !second)
            return false;
        return compareListViewPeople(*first, *second, sortColumns) < 0;
    });
}
