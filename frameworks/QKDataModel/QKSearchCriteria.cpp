// Search criteria.
#include "frameworks/QKDataModel/QKSearchCriteria.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKPredicate.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QDateTime>

namespace {

// Decides whether a record meets a search. A numeric criterion is turned into property names,
// valuesOf flattens their values to strings, and each string goes through qkTextMatches. The three
// key names below are computed by valuesOf from the person, the attendees or the calendar instead
// of being read as properties. Birthday, start and end criteria leave that path and compare
// calendar days in dateMatches. qkCriteriaMatch joins the answers of several criteria by all or
// any.
constexpr int birthdayCriterion = 16;
constexpr int phoneCriterion = 10;
const QString fullNameKey = QStringLiteral("fullName");
const QString attendeesKey = QStringLiteral("attendees");
const QString calendarKey = QStringLiteral("calendarTitle");

// Recurses into a multi-value, so two phone numbers give two strings and an address entry gives
// one string per part. Labels are not included. An invalid value gives an empty list, not a list
// with an empty string.
QStringList criterionTexts(const QVariant& value)
{
    if (value.typeId() == qMetaTypeId<QKMultiValue>()) {
        const QKMultiValue multi = value.value<QKMultiValue>();
        QStringList result;
        for (int i = 0; i < multi.count(); ++i)
            result.append(criterionTexts(multi.valueAtIndex(i)));
        return result;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QStringList result;
        for (const QVariant& part : value.toMap())
            result.append(part.toString());
        return result;
    }
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    return value.isValid() ? QStringList { value.toString() } : QStringList();
}

QStringList valuesOf(const QKRecord& record, const QString& property)
{
    if (property == fullNameKey) {
        // A record of another class gives no values at all, which the positive and negative
        // operators treat differently.
        const auto* person = dynamic_cast<const QKPerson*>(&record);
        return person ? QStringList { person->fullName() } : QStringList();
    }
    if (property == attendeesKey) {
        QStringList names;
        // Name and e-mail go in as separate strings, so either can match by itself, and “is”
        // compares with one of them, not with both joined.
        for (const QKRecordRef& attendee : record.children()) {
            if (attendee->className() == QLatin1String("QKCalendarAttendee")) {
                names.append(attendee->valueForProperty(QKCalendarAttendeeCommonNameProperty).toString());
                names.append(attendee->valueForProperty(QKCalendarAttendeeEmailProperty).toString());
            }
        }
        return names;
    }
    if (property == calendarKey) {
        const auto* activity = dynamic_cast<const QKCalendarActivity*>(&record);
        const auto calendar = activity ? activity->calendar() : nullptr;
        return calendar ? QStringList { calendar->title() } : QStringList();
    }
    return criterionTexts(record.valueForProperty(property));
}

// An operator without a text meaning, such as QKSearchBefore, falls back to a contains test.
// QKSearchIsEmpty is answered by qkCriterionMatches before it gets here.
QKPredicateOperator textOperator(int operatorType)
{
    switch (operatorType) {
    case QKSearchDoesNotContain:
        return QKPredicateOperator::NotContains;
    case QKSearchIs:
        return QKPredicateOperator::Equals;
    case QKSearchIsNot:
        return QKPredicateOperator::NotEquals;
    case QKSearchEndsWith:
        return QKPredicateOperator::EndsWith;
    case QKSearchBeginsWith:
        return QKPredicateOperator::BeginsWith;
    default:
        return QKPredicateOperator::Contains;
    }
}

bool dateMatches(const QKRecord& record, const QStringList& properties, int operatorType, const QString& item)
{
    // Expects an ISO day such as 2024-03-09. Text that gives no valid date matches nothing, even
    // with QKSearchIsNot.
    QDate wanted = QDate::fromString(item.trimmed(), Qt::ISODate);
    if (!wanted.isValid())
        return false;
    for (const QString& property : properties) {
        const QDate date = record.valueForProperty(property).toDateTime().date();
        // A property without a date is passed over, so a record with none of the dates does not
        // match under QKSearchIsNot either.
        if (!date.isValid())
            continue;
        // The comparisons are strict: with 2024-03-09 wanted, that day itself is neither before
        // nor after. One fitting property is enough, and an operator with no line here gives no
        // match.
        if ((operatorType == QKSearchBefore && date < wanted)
            || (operatorType == QKSearchAfter && date > wanted)
            || (operatorType == QKSearchIs && date == wanted)
            || (operatorType == QKSearchIsNot && date != wanted))
            return true;
    }
    return false;
}

} // namespace

// “+1 (555) 01-00” gives “15550100”, so the plus sign does not count in a comparison.
// QChar::isDigit also accepts decimal digits of other scripts, which are kept as they are.
QString qkPhoneDigits(const QString& number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

QStringList qkContactCriterionProperties(int criteria)
{
    switch (criteria) {
    case 1:
    case 19:
        return { fullNameKey };
    case 2:
    case 23:
        return { QKFirstNameProperty };
    case 3:
    case 22:
        return { QKLastNameProperty };
    case 4:
    case 24:
        return { QKOrganizationProperty };
    case 5:
        return { QKJobTitleProperty };
    case 6:
        return { QKDepartmentProperty };
    case 7:
        return { QKNicknameProperty };
    case 8:
        return { QKAddressesProperty };
    case 9:
        return { QKNotesProperty };
    case phoneCriterion:
        return { QKPhoneNumbersProperty };
    case 11:
        return { QKEmailAddressesProperty };
    case 12:
        return { QKURLsProperty };
    case 13:
        return { QKIMAIMProperty, QKIMICQProperty, QKIMJabberProperty, QKIMMSNProperty, QKIMYahooProperty };
    case 14:
        return { QKRelatedNamesProperty };
    case 15:
        return { QKCustomFieldProperty };
    case birthdayCriterion:
        return { QKBirthdayProperty };
    default:
        // Code 0 and every unlisted code. Messaging names, related names, custom fields and the
        // birthday are left out here and are reached only by their own codes.
        return { fullNameKey, QKNicknameProperty, QKOrganizationProperty, QKDepartmentProperty,
            QKJobTitleProperty, QKNotesProperty, QKPhoneNumbersProperty, QKEmailAddressesProperty,
            QKAddressesProperty, QKURLsProperty };
    }
}

QStringList qkCalendarCriterionProperties(int criteria)
{
    switch (criteria) {
    case 1:
        return { QKCalendarSummaryProperty };
    case 2:
        // Events and tasks keep their notes under different properties; naming both lets one
        // criterion serve either kind.
        return { QKCalendarEventDescriptionProperty, QKCalendarTaskDescriptionProperty };
    case 3:
        return { QKCalendarLocationProperty };
    case 4:
        return { QKCalendarURLProperty };
    case 5:
        return { QKCalendarStartDateProperty };
    case 6:
        return { QKCalendarEndDateProperty, QKCalendarDueDateProperty };
    case 7:
        return { attendeesKey };
    case 8:
        return { calendarKey };
    default:
        // The calendar title is not part of the any-text search and needs code 8.
        return { QKCalendarSummaryProperty, QKCalendarEventDescriptionProperty,
            QKCalendarTaskDescriptionProperty, QKCalendarLocationProperty, QKCalendarURLProperty,
            attendeesKey };
    }
}

bool qkCriterionMatches(const QKSearchCriterion& criterion, const QKRecord& record, bool isContact)
{
    const QStringList properties = isContact ? qkContactCriterionProperties(criterion.criteria)
                                             : qkCalendarCriterionProperties(criterion.criteria);
    // The kind has to be asked first: codes 5 and 6 are dates for events and tasks, but job title
    // and department for contacts.
    const bool isDate = isContact ? criterion.criteria == birthdayCriterion
                                  : (criterion.criteria == 5 || criterion.criteria == 6);
    if (isDate)
        return dateMatches(record, properties, criterion.operatorType, criterion.item);
    QStringList values;
    for (const QString& property : properties)
        values.append(valuesOf(record, property));
    // Holds as well when there are no values, since all_of over nothing is true; a single filled
    // e-mail address is enough to make it false.
    if (criterion.operatorType == QKSearchIsEmpty)
        return std::all_of(
            values.begin(), values.end(), [](const QString& value) { return value.isEmpty(); });
    QString item = criterion.item;
    // Comparing digits lets “555-0100” find “(555) 0100”. An item without any digit stays as typed
    // and is compared with the numbers as written. Only the phone criterion does this; the
    // any-text search compares phones as plain text.
    if (isContact && criterion.criteria == phoneCriterion && !qkPhoneDigits(item).isEmpty()) {
        item = qkPhoneDigits(item);
        for (QString& value : values)
            value = qkPhoneDigits(value);
    }
    const QKPredicateOperator op = textOperator(criterion.operatorType);
    const bool negative = op == QKPredicateOperator::NotContains || op == QKPredicateOperator::NotEquals;
    auto matches = [&](const QString& value) { return qkTextMatches(value, op, item); };
    // A negative operator has to hold for every value: “does not contain” fails when just one of
    // three addresses contains the item. With no values it holds, whereas the positive test below
    // fails.
    if (negative)
        return std::all_of(values.begin(), values.end(), matches);
    return std::any_of(values.begin(), values.end(), matches);
}

bool qkCriteriaMatch(
    const QList<QKSearchCriterion>& criteria, int logic, const QKRecord& record, bool isContact)
{
    // An empty search matches every record under both logics; any_of alone would match none.
    if (criteria.isEmpty())
        return true;
    auto matches = [&](const QKSearchCriterion& criterion) {
        return qkCriterionMatches(criterion, record, isContact);
    };
    // Every logic value other than QKSearchLogicAny counts as all.
    if (logic == QKSearchLogicAny)
        return std::any_of(criteria.begin(), criteria.end(), matches);
    return std::all_of(criteria.begin(), criteria.end(), matches);
}
