/*
 * Manages the sort criteria of the calendar list and sorts its rows by them. Criteria come from
 * the defaults, the stored form or header clicks, and sortRows() applies them in list order. The
 * ordering rules exist twice: compareListFieldValues() works on values read at each call, while
 * sortRows() works on values converted beforehand. A change to the rules in one path has to be
 * made in the other, or the two will order rows differently.
 */
#include "Organizer/Source/calendar/LWCalendarListSorting.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <QVariantMap>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The first two are keys of the stored form. If the column key changed, entries stored under the
// old one would be skipped on reading.
const QString listSortColumnKey = QStringLiteral("SortColumnName");
const QString listSortUpKey = QStringLiteral("SortUp");
const QString listCompletionDateKey = QStringLiteral("completionDate");
const QString listUniqueIdKey = QStringLiteral("uniqueId");

bool listRowIsTask(const QKRecord& record)
{
    return record.className() == QLatin1String("QKDMCalendarTask");
}

// Activities answer for all keys through valueForKey(). For other records the unique id is read
// separately from the properties, which the final sort key relies on.
QVariant listFieldValue(const QKRecord& record, const QString& key)
{
    if (const auto* activity = dynamic_cast<const QKCalendarActivity*>(&record))
        return activity->valueForKey(key);
    return key == listUniqueIdKey ? QVariant(record.uniqueId()) : record.valueForProperty(key);
}

int compareListValues(const QVariant& a, const QVariant& b)
{
    const bool aMissing = a.isNull() || !a.isValid();
    const bool bMissing = b.isNull() || !b.isValid();
    // Two missing values are equal; a single missing one comes before any present value.
    if (aMissing || bMissing)
        return aMissing == bMissing ? 0 : (aMissing ? -1 : 1);
    // Text is handled separately because QVariant::compare() would take case into account.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        const int order = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    // Values that cannot be ordered against each other count as equal, which leaves the decision
    // to the next criterion.
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

// Events have no completion date: tasks come first, events are equal.
int compareCompletion(bool aIsTask, bool bIsTask, const QVariant& a, const QVariant& b)
{
    // The class decides before the date, so a task without a completion date still comes before an
    // event.
    if (!aIsTask)
        return bIsTask ? 1 : 0;
    if (!bIsTask)
        return -1;
    return compareListValues(a, b);
}

} // namespace

QList<LWListSortCriterion> LWCalendarListSorting::defaultCriteria()
{
    return { { QStringLiteral("endDateForRecurrence"), true }, { QStringLiteral("summary"), true } };
}

QString LWCalendarListSorting::normalizedColumnIdentifier(const QString& identifier)
{
    return identifier == QLatin1String("endDate") ? QStringLiteral("endDateForRecurrence") : identifier;
}

QVariantList LWCalendarListSorting::propertyList(const QList<LWListSortCriterion>& criteria)
{
    QVariantList list;
    for (const LWListSortCriterion& criterion : criteria)
        list.append(
            QVariantMap { { listSortColumnKey, criterion.columnName }, { listSortUpKey, criterion.up } });
    return list;
}

QList<LWListSortCriterion> LWCalendarListSorting::criteriaFromPropertyList(const QVariantList& list)
{
    QList<LWListSortCriterion> criteria;
    for (const QVariant& item : list) {
        const QVariantMap entry = item.toMap();
        const QString column = entry.value(listSortColumnKey).toString();
        // An entry without a direction is read as ascending.
        if (!column.isEmpty())
            criteria.append(
                { normalizedColumnIdentifier(column), entry.value(listSortUpKey, true).toBool() });
    }
    return criteria;
}

// Take end date and summary, both ascending. A plain click on summary turns it to descending and
// keeps both; a plain click on status leaves status alone. With Shift, status is appended as the
// third, and summary is removed.
QList<LWListSortCriterion> LWCalendarListSorting::criteriaAfterHeaderClick(
    const QList<LWListSortCriterion>& criteria, const QString& column, bool shift)
{
    QList<LWListSortCriterion> result = criteria;
    const auto found = std::find_if(result.begin(), result.end(),
        [&](const LWListSortCriterion& criterion) { return criterion.columnName == column; });
    if (shift) {
        // The last remaining criterion cannot be removed with Shift, so the click changes nothing.
        // A sixth column is likewise ignored.
        if (found != result.end() && result.size() >= 2)
            result.erase(found);
        else if (found == result.end() && result.size() < maximumCriteria)
            result.append({ column, true });
    } else if (found != result.end()) {
        found->up = !found->up;
    } else {
        result = { { column, true } };
    }
    return result;
}

QString LWCalendarListSorting::indicatorImageName(
    const QList<LWListSortCriterion>& criteria, const QString& column)
{
    for (qsizetype k = 0; k < criteria.size() && k < maximumCriteria; ++k) {
        // The number is the place counted from one: a descending second criterion gives "Down2".
        if (criteria[k].columnName == column)
            return (criteria[k].up ? QStringLiteral("Up%1") : QStringLiteral("Down%1")).arg(k + 1);
    }
    return {};
}

// The result is for ascending order; the direction of a criterion is not applied here.
int LWCalendarListSorting::compareListFieldValues(const QKRecord& a, const QKRecord& b, const QString& key)
{
    if (key == listCompletionDateKey)
        return compareCompletion(
            listRowIsTask(a), listRowIsTask(b), listFieldValue(a, key), listFieldValue(b, key));
    return compareListValues(listFieldValue(a, key), listFieldValue(b, key));
}

namespace {

// A value read once for sorting: missing, text (case-folded), a number
// (dates as milliseconds) or anything else, kept as it is.
struct ListSortValue {
    // The kind tells which of the fields below is filled; the others keep their defaults.
    enum Kind : char { Missing, Text, Number, Other } kind = Missing;
    QString text;
    double number = 0;
    QVariant other;
};

ListSortValue listSortValue(const QVariant& value)
{
    ListSortValue result;
    if (value.isNull() || !value.isValid())
        return result;
    switch (value.typeId()) {
    case QMetaType::QString:
        result.kind = ListSortValue::Text;
        // Folding once here lets the sort compare texts directly and still ignore case.
        result.text = value.toString().toCaseFolded();
        break;
    case QMetaType::QDateTime:
        result.kind = ListSortValue::Number;
        // As milliseconds, dates in different time zones compare by the moment they stand for.
        result.number = double(value.toDateTime().toMSecsSinceEpoch());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        result.kind = ListSortValue::Number;
        result.number = value.toDouble();
        break;
    default:
        result.kind = ListSortValue::Other;
        result.other = value;
        break;
    }
    return result;
}

int compareListSortValues(const ListSortValue& a, const ListSortValue& b)
{
    if (a.kind == ListSortValue::Missing || b.kind == ListSortValue::Missing)
        return a.kind == b.kind ? 0 : (a.kind == ListSortValue::Missing ? -1 : 1);
    if (a.kind == ListSortValue::Text && b.kind == ListSortValue::Text) {
        const int order = a.text.compare(b.text);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    if (a.kind == ListSortValue::Number && b.kind == ListSortValue::Number)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    // Only mixed kinds and Other get here. They go back into variants, with text already folded
    // and dates as plain numbers, and follow the general comparison.
    const QVariant left = a.kind == ListSortValue::Other ? a.other
        : a.kind == ListSortValue::Text                  ? QVariant(a.text)
                                                         : QVariant(a.number);
    const QVariant right = b.kind == ListSortValue::Other ? b.other
        : b.kind == ListSortValue::Text                   ? QVariant(b.text)
                                                          : QVariant(b.number);
    return compareListValues(left, right);
}

// The same class rule as compareCompletion(), applied to values that were converted beforehand.
int compareListSortCompletion(bool aIsTask, bool bIsTask, const ListSortValue& a, const ListSortValue& b)
{
    if (!aIsTask)
        return bIsTask ? 1 : 0;
    if (!bIsTask)
        return -1;
    return compareListSortValues(a, b);
}

} // namespace

void LWCalendarListSorting::sortRows(QKRecordList& rows, const QList<LWListSortCriterion>& criteria)
{
    QList<LWListSortCriterion> keys = criteria;
    // The unique id as last key gives rows that tie on every criterion a fixed order, independent
    // of how they came in, as long as their ids differ.
    keys.append({ listUniqueIdKey, true });
    // Each row's values are read once, not at every comparison.
    const qsizetype count = rows.size();
    const qsizetype width = keys.size();
    // One flat table holds the values row by row. With two criteria the width is 3, so key 1 of
    // row 2 is at 2 * 3 + 1 = 7.
    std::vector<ListSortValue> values(static_cast<size_t>(count * width));
    std::vector<char> isTask(static_cast<size_t>(count));
    std::vector<char> completion(static_cast<size_t>(width));
    for (qsizetype k = 0; k < width; ++k)
        completion[size_t(k)] = keys[k].columnName == listCompletionDateKey;
    for (qsizetype r = 0; r < count; ++r) {
        isTask[size_t(r)] = listRowIsTask(*rows[r]);
        for (qsizetype k = 0; k < width; ++k)
            values[size_t(r * width + k)] = listSortValue(listFieldValue(*rows[r], keys[k].columnName));
    }
    std::vector<qsizetype> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    const auto compareRows = [&](qsizetype a, qsizetype b) {
        for (qsizetype k = 0; k < width; ++k) {
            // Descending order swaps the two rows instead of using another comparison. Missing
            // values therefore come last in a descending column, and events come before tasks by
            // completion date.
            const qsizetype first = keys[k].up ? a : b;
            const qsizetype second = keys[k].up ? b : a;
            const ListSortValue& v1 = values[size_t(first * width + k)];
            const ListSortValue& v2 = values[size_t(second * width + k)];
            const int result = completion[size_t(k)]
                ? compareListSortCompletion(isTask[size_t(first)], isTask[size_t(second)], v1, v2)
                : compareListSortValues(v1, v2);
            // The first key that differs decides. Full equality has to return false, since
            // std::stable_sort requires a strict ordering.
            if (result != 0)
                return result < 0;
        }
        return false;
    };
    // Only row numbers are moved, so the table stays as it was filled and the row numbers keep
    // pointing at the right values.
    std::stable_sort(order.begin(), order.end(), compareRows);
    QKRecordList sorted;
    sorted.reserve(count);
    // The old list is still read here and may be replaced only after the loop.
    for (const qsizetype index : order)
        sorted.append(rows[index]);
    rows = std::move(sorted);
}
