// Reading a work order, the property list by which the organizer hands over
// contacts, or events and tasks, to be merged into a new design. Contact data
// never goes to the log; messages name keys and types only.
#include "labelora/model/RBWorkOrder.h"

#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBValueForms.h"

#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QFileInfo>
#include <QHash>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <vector>

using platform::Error;

namespace {

const QString OrderTypeKey = QStringLiteral("OrderType");
const QString ContactsKey = QStringLiteral("Contacts");
const QString EventsKey = QStringLiteral("Events");
const QString TasksKey = QStringLiteral("Tasks");
const QString CalendarStartDateKey = QStringLiteral("CalendarStartDate");
// readWorkOrder writes these two settings together, so that the selected design belongs to the
// selected project type.
const QString SelectedProjectTypeSetting = QStringLiteral("Layout Sheet Selected Project Type String");
const QString DesignFilePathSetting = QStringLiteral("Layout Sheet Design File Path String");

// The table is filled on the first call, so it does not depend on the order in which source files
// set up their globals.
const QHash<QString, QString>& labelTable()
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("*$*Home*$*"), platform::kABHomeLabel },
        { QStringLiteral("*$*Work*$*"), platform::kABWorkLabel },
        { QStringLiteral("*$*Other*$*"), platform::kABOtherLabel },
        { QStringLiteral("*$*HomePage*$*"), platform::kABHomePageLabel },
        { QStringLiteral("*$*Mobile*$*"), platform::kABPhoneMobileLabel },
        { QStringLiteral("*$*Main*$*"), platform::kABPhoneMainLabel },
        { QStringLiteral("*$*HomeFAX*$*"), platform::kABPhoneHomeFAXLabel },
        { QStringLiteral("*$*WorkFAX*$*"), platform::kABPhoneWorkFAXLabel },
        { QStringLiteral("*$*Pager*$*"), platform::kABPhonePagerLabel },
    };
    return labels;
}

// The organizer's label as the address book names it; other labels stay.
QString addressBookLabelForWorkOrderLabel(const QString& label)
{
    return labelTable().value(label, label);
}

// An address with the components the address book knows; others are skipped.
QVariantMap addressFromWorkOrderAddress(const QVariantMap& address)
{
    static const QHash<QString, QString> components {
        { QStringLiteral("street"), platform::kABAddressStreetKey },
        { QStringLiteral("city"), platform::kABAddressCityKey },
        { QStringLiteral("stateOrProvince"), platform::kABAddressStateKey },
        { QStringLiteral("postalCode"), platform::kABAddressZIPKey },
        { QStringLiteral("country"), platform::kABAddressCountryKey },
        { QStringLiteral("countryCode"), platform::kABAddressCountryCodeKey },
        { QStringLiteral("region"), QStringLiteral("Region") },
    };
    QVariantMap result;
    // Only the keys are translated; the values are passed on as they are, without a look at their
    // types. An address with no known component gives an empty dictionary.
    for (auto it = address.begin(); it != address.end(); ++it) {
        const auto component = components.constFind(it.key());
        if (component != components.constEnd())
            result.insert(*component, it.value());
    }
    return result;
}

// A date, or the text form the old-style property list gives dates
// ("2001-01-01 00:00:00 +0000"); invalid for anything else.
QDateTime workOrderDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString().trimmed();
    // The form has fixed positions: the date in the first 10 characters, the time from 11, a blank
    // at 19, the sign at 20 and four offset digits from 21. The length is tested first, which
    // keeps the indexes in range.
    if (text.size() != 25 || text[19] != QLatin1Char(' ')
        || (text[20] != QLatin1Char('+') && text[20] != QLatin1Char('-')))
        return {};
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = text.mid(21, 2).toInt(&hoursOk);
    const int minutes = text.mid(23, 2).toInt(&minutesOk);
    if (!hoursOk || !minutesOk || minutes >= 60)
        return {};
    // The offset is in seconds east of UTC: "+0200" gives 7200 and "-0130" gives -5400.
    const int offset = (text[20] == QLatin1Char('-') ? -1 : 1) * (hours * 3600 + minutes * 60);
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return {};
    // The time is first taken as UTC and then moved back by the offset, so "2001-01-01 02:00:00
    // +0200" becomes midnight UTC of that day.
    return QDateTime(day, time, QTimeZone::utc()).addSecs(-offset);
}

// A value in the form the property's base type asks for; invalid when it has another.
QVariant valueOfType(const QVariant& value, platform::ABPropertyType type)
{
    // Dates are the one type that is converted, because a text property list can only give them as
    // text. Any other value must already have the asked type: a number is not turned into text for
    // a string property.
    if (type == platform::kABDateProperty) {
        const QDateTime date = workOrderDate(value);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    return platform::propertyTypeOfValue(value) == type ? value : QVariant();
}

QString typeName(const QVariant& value)
{
    return value.isValid() ? QString::fromLatin1(value.typeName()) : QStringLiteral("missing value");
}

// A list of the organizer's multi-value entries ({"Label", "Value",
// "IsPrimaryIdentifier"}) as a multi-value of the property.
platform::ABMultiValue multiValueFromWorkOrderEntries(
    const QVariantList& entries, const QString& key, const QString& property)
{
    // The type of a multi-value property is its element type with the mask bit set. Clearing the
    // bit leaves the type that each single entry has to match.
    const auto baseType = platform::ABPropertyType(
        platform::ABPerson::typeOfProperty(property) & ~platform::kABMultiValueMask);
    platform::ABMultiValue multiValue;
    for (const QVariant& element : entries) {
        // An element that is no dictionary becomes an empty map here. It then has no "Value" and
        // is dropped with a warning by the type test below.
        const QVariantMap entry = element.toMap();
        QVariant value = entry.value(QStringLiteral("Value"));
        // A dictionary makes sense only as a postal address, whose component keys are translated
        // before the type test. For other properties the entry is skipped and the loop goes on.
        if (value.typeId() == QMetaType::QVariantMap) {
            if (property != platform::kABAddressProperty) {
                platform::logWarning(
                    QStringLiteral("Found unknown dictionary value in property of type %1. Ignoring.")
                        .arg(key));
                continue;
            }
            value = addressFromWorkOrderAddress(value.toMap());
        }
        const QVariant typed = valueOfType(value, baseType);
        // An unfit entry is dropped by itself; the others keep their order.
        if (!typed.isValid()) {
            platform::logWarning(
                QStringLiteral("Ignoring an entry of %1 that holds a %2.").arg(key, typeName(value)));
            continue;
        }
        // The identifier of the new entry is kept because the primary entry is marked by
        // identifier, not by position.
        const QString identifier = multiValue.addValue(
            typed, addressBookLabelForWorkOrderLabel(entry.value(QStringLiteral("Label")).toString()));
        // boolValue is used because a text property list gives the flag as text, such as "1" or
        // "YES".
        if (rbvalues::boolValue(entry.value(QStringLiteral("IsPrimaryIdentifier"))))
            multiValue.setPrimaryIdentifier(identifier);
    }
    return multiValue;
}

void setWorkOrderValue(
    platform::ABPerson& person, const QString& key, const QString& property, const QVariant& value)
{
    // A list is turned into a multi-value; anything else is passed on unchanged. Whether it fits
    // is left to setValue, and on refusal the contact merely goes without that property.
    const QVariant stored = value.typeId() == QMetaType::QVariantList
        ? QVariant::fromValue(multiValueFromWorkOrderEntries(value.toList(), key, property))
        : value;
    if (!person.setValue(stored, property))
        platform::logWarning(
            QStringLiteral("Ignoring %1: a %2 does not fit that property.").arg(key, typeName(value)));
}

qint64 personFlags(const platform::ABPerson& person)
{
    // A person without stored flags gives an invalid variant, which reads as 0, so the setters
    // below start from no bits set.
    return person.valueForProperty(platform::kABPersonFlags).toLongLong();
}

// Name ordering: 1 first name first, 2 last name first, anything else the default.
void setNameOrdering(platform::ABPerson& person, qint64 ordering)
{
    // Name ordering and the company mark share one integer. The mask keeps the company bits and
    // drops the old ordering, so a contact already shown as a company stays one when its ordering
    // is set to 2.
    const qint64 bits = ordering == 1 ? platform::kABFirstNameFirst
        : ordering == 2               ? platform::kABLastNameFirst
                                      : platform::kABDefaultNameOrdering;
    person.setValue(
        QVariant((personFlags(person) & platform::kABShowAsMask) | bits), platform::kABPersonFlags);
}

void setShowsAsCompany(platform::ABPerson& person, bool company)
{
    // The mirror of setNameOrdering: the ordering bits are kept and the company bits replaced. The
    // two can therefore be called in either order with the same result.
    const qint64 bits = company ? platform::kABShowAsCompany : platform::kABShowAsPerson;
    person.setValue(
        QVariant((personFlags(person) & platform::kABNameOrderingMask) | bits), platform::kABPersonFlags);
}

QStringList stringsOf(const QVariant& value)
{
    QStringList strings;
    // A value that is no list gives an empty result, and elements other than strings are left out
    // without a message.
    for (const QVariant& element : value.toList()) {
        if (element.typeId() == QMetaType::QString)
            strings.append(element.toString());
    }
    return strings;
}

platform::CalPriority priorityValue(const QVariant& value)
{
    // The value is limited while it is still 64 bits wide, since a cast of a larger or negative
    // number could wrap to a wrong priority. A priority of -5 becomes 0, as does a missing one.
    return platform::CalPriority(std::clamp<qint64>(
        rbvalues::integerValue(value), 0, std::numeric_limits<platform::CalPriority>::max()));
}

// The dictionaries of one of the order's lists; other elements are skipped.
QList<QVariantMap> entriesOfList(const QVariantMap& order, const QString& key)
{
    QList<QVariantMap> entries;
    qsizetype skipped = 0;
    // A missing list counts as an empty one and causes no warning. Skipped elements are counted
    // and reported in one message, however many there are.
    for (const QVariant& element : order.value(key).toList()) {
        if (element.typeId() == QMetaType::QVariantMap)
            entries.append(element.toMap());
        else
            ++skipped;
    }
    if (skipped > 0)
        platform::logWarning(
            QStringLiteral("Skipped %1 entries of %2 that are no dictionaries.").arg(skipped).arg(key));
    return entries;
}

// What the records of the lists would cost, in values: every value of each
// entry (a binary list may share one entry among any number of references)
// and a fixed share for the record made of it. Counting stops past the limit,
// or at an entry of more than the values one record may hold (recordTooLarge).
qint64 expandedValues(const QVariantMap& order, const QStringList& keys, qint64 limit, bool* recordTooLarge)
{
    qint64 total = 0;
    // The values still to be visited are kept on this explicit stack, so deep nesting in a file
    // does not use up the call stack.
    std::vector<const QVariant*> pending;
    for (const QString& key : keys) {
        const QVariant list = order.value(key);
        if (list.typeId() != QMetaType::QVariantList)
            continue;
        // The loop runs over the variant's own list without copying it. The type test above makes
        // the cast valid, and the local list keeps the elements alive while pointers to them are
        // pending.
        for (const QVariant& entry : *static_cast<const QVariantList*>(list.constData())) {
            // The fixed share is added for each element, even one that entriesOfList would later
            // skip. An entry with two plain strings then costs three values more: the dictionary
            // and its two strings.
            total += RBWorkOrder::RecordWeight;
            pending.push_back(&entry);
            qint64 recordValues = 0;
            while (!pending.empty() && total <= limit) {
                const QVariant* value = pending.back();
                pending.pop_back();
                ++total;
                // The total returned here may still be within the limit, so the caller has to test
                // the flag as well as the total.
                if (++recordValues > RBWorkOrder::MaximumRecordValues) {
                    *recordTooLarge = true;
                    return total;
                }
                if (value->typeId() == QMetaType::QVariantMap) {
                    // The pointers pushed here are used after this loop has ended, so they must
                    // point into the order itself. A map returned by toMap() would be a temporary
                    // and could leave them dangling.
                    for (const QVariant& item : *static_cast<const QVariantMap*>(value->constData()))
                        pending.push_back(&item);
                } else if (value->typeId() == QMetaType::QVariantList) {
                    for (const QVariant& item : *static_cast<const QVariantList*>(value->constData()))
                        pending.push_back(&item);
                }
            }
            pending.clear();
            // Going past the limit ends the count at once, so the result then says only that the
            // order is too large, not by how much.
            if (total > limit)
                return total;
        }
    }
    return total;
}

} // namespace

std::optional<RBWorkOrder::Type> RBWorkOrder::typeForOrderType(qint64 orderType)
{
    // Types 101 and 102 share their project type and design setting and differ only in number. A
    // missing order type is read as 0, which has no row and is therefore refused.
    static const QList<Type> types {
        { 1, QStringLiteral("Address Labels"), QStringLiteral("Layout Sheet Label Design File Path") },
        { 2, QStringLiteral("Envelopes"), QStringLiteral("Layout Sheet Envelope Design File Path") },
        { 3, QStringLiteral("Letterhead"), QStringLiteral("Layout Sheet Letterhead Design File Path") },
        { 4, QStringLiteral("Fax Covers"), QStringLiteral("Layout Sheet Fax Design File Path") },
        { 5, QStringLiteral("Invoices"), QStringLiteral("Layout Sheet Invoice Design File Path") },
        { 6, QStringLiteral("Contact Lists"), QStringLiteral("Layout Sheet Contact List Design File Path") },
        { 101, QStringLiteral("Activity Reports"),
            QStringLiteral("Layout Sheet Activity Report Design File Path") },
        { 102, QStringLiteral("Activity Reports"),
            QStringLiteral("Layout Sheet Activity Report Design File Path") },
    };
    for (const Type& type : types) {
        if (type.orderType == orderType)
            return type;
    }
    return std::nullopt;
}

QString RBWorkOrder::addressBookPropertyForKey(const QString& key)
{
    static const QHash<QString, QString> properties {
        { QStringLiteral("firstName"), platform::kABFirstNameProperty },
        { QStringLiteral("firstNamePhonetic"), platform::kABFirstNamePhoneticProperty },
        { QStringLiteral("middleName"), platform::kABMiddleNameProperty },
        { QStringLiteral("middleNamePhonetic"), platform::kABMiddleNamePhoneticProperty },
        { QStringLiteral("lastName"), platform::kABLastNameProperty },
        { QStringLiteral("lastNamePhonetic"), platform::kABLastNamePhoneticProperty },
        { QStringLiteral("jobTitle"), platform::kABJobTitleProperty },
        { QStringLiteral("department"), platform::kABDepartmentProperty },
        { QStringLiteral("organization"), platform::kABOrganizationProperty },
        { QStringLiteral("title"), platform::kABTitleProperty },
        { QStringLiteral("suffix"), platform::kABSuffixProperty },
        { QStringLiteral("nickname"), platform::kABNicknameProperty },
        { QStringLiteral("maidenName"), platform::kABMaidenNameProperty },
        { QStringLiteral("notesString"), platform::kABNoteProperty },
        { QStringLiteral("mvAddresses"), platform::kABAddressProperty },
        { QStringLiteral("mvPhoneNumbers"), platform::kABPhoneProperty },
        { QStringLiteral("mvEmailAddresses"), platform::kABEmailProperty },
        { QStringLiteral("mvURLs"), platform::kABURLsProperty },
        { QStringLiteral("mvAIM"), platform::kABAIMInstantProperty },
        { QStringLiteral("mvICQ"), platform::kABICQInstantProperty },
        { QStringLiteral("mvJabber"), platform::kABJabberInstantProperty },
        { QStringLiteral("mvMSN"), platform::kABMSNInstantProperty },
        { QStringLiteral("mvYahoo"), platform::kABYahooInstantProperty },
        { QStringLiteral("mvOtherDates"), platform::kABOtherDatesProperty },
        { QStringLiteral("mvRelatedNames"), platform::kABRelatedNamesProperty },
    };
    // A key without a property gives an empty string, which personFromContact takes as the sign to
    // try its special keys.
    return properties.value(key);
}

std::optional<QVariantMap> RBWorkOrder::dictionaryFromData(
    const QByteArray& data, const QString& fileName, Error* error)
{
    Error parseError;
    const QVariant order = platform::propertyListFromData(data, nullptr, &parseError);
    // Only a dictionary is accepted. A list that parses correctly is refused with its own reason,
    // while data that does not parse is reported with the parser's description.
    if (order.typeId() == QMetaType::QVariantMap)
        return order.toMap();
    const QString reason
        = order.isValid() ? QStringLiteral("it holds no dictionary") : parseError.localizedDescription();
    platform::setError(error,
        Error::withDescription(platform::DocumentErrorDomain, platform::DocumentReadCorruptFileError,
            QStringLiteral("The work order “%1” could not be read: %2").arg(fileName, reason)));
    return std::nullopt;
}

platform::ABPersonRef RBWorkOrder::personFromContact(const QVariantMap& contact)
{
    platform::ABPersonRef person = platform::ABPerson::person();
    const QVariant image = contact.value(QStringLiteral("PersonImage"));
    // The picture is taken only when it is binary data. Its key is not in the property table, so
    // the loop below passes over it.
    if (image.typeId() == QMetaType::QByteArray)
        person->setImageData(image.toByteArray());
    // The map yields its keys in sorted order, not in file order. That does no harm, because each
    // of the two flag setters preserves the bits of the other. Keys that match nothing are
    // ignored.
    for (auto it = contact.begin(); it != contact.end(); ++it) {
        const QString property = addressBookPropertyForKey(it.key());
        if (!property.isEmpty())
            setWorkOrderValue(*person, it.key(), property, it.value());
        else if (it.key() == QLatin1String("LWFieldNameOrdering"))
            setNameOrdering(*person, rbvalues::integerValue(it.value()));
        else if (it.key() == QLatin1String("LWFieldIsCompany"))
            setShowsAsCompany(*person, rbvalues::boolValue(it.value()));
    }
    return person;
}

// Every entry gives an event. A missing key leaves an empty text, an invalid date or a false flag,
// and nothing here refuses an incomplete entry.
RBCalEventRef RBWorkOrder::eventFromEntry(const QVariantMap& entry)
{
    RBCalEventRef event = RBCalEvent::event();
    event->setCalendarTitle(entry.value(QStringLiteral("RecordsCalendarTitle")).toString());
    event->setCalendarColor(
        colorWithVarimelStringRepresentation(entry.value(QStringLiteral("RecordsCalendarColor")).toString()));
    event->setNextAlarmDate(workOrderDate(entry.value(QStringLiteral("NextAlarmDate"))));
    event->setTitle(entry.value(QStringLiteral("summary")).toString());
    event->setUrl(QUrl(entry.value(QStringLiteral("url")).toString()));
    event->setNotes(entry.value(QStringLiteral("eventDescription")).toString());
    // Both dates go through workOrderDate, so text with an offset arrives as UTC and unreadable
    // text as an invalid date.
    event->setStartDate(workOrderDate(entry.value(QStringLiteral("startDate"))));
    event->setEndDate(workOrderDate(entry.value(QStringLiteral("endDate"))));
    event->setIsAllDay(rbvalues::boolValue(entry.value(QStringLiteral("isAllDay"))));
    event->setLocation(entry.value(QStringLiteral("location")).toString());
    event->setAttendees(stringsOf(entry.value(QStringLiteral("AttendeeNames"))));
    return event;
}

// Works like eventFromEntry and likewise accepts incomplete entries. The mark for later-day copies
// is not set here, because it depends on the entry before, which only records() knows.
RBCalTaskRef RBWorkOrder::taskFromEntry(const QVariantMap& entry)
{
    RBCalTaskRef task = RBCalTask::task();
    task->setCalendarTitle(entry.value(QStringLiteral("RecordsCalendarTitle")).toString());
    task->setCalendarColor(
        colorWithVarimelStringRepresentation(entry.value(QStringLiteral("RecordsCalendarColor")).toString()));
    task->setNextAlarmDate(workOrderDate(entry.value(QStringLiteral("NextAlarmDate"))));
    task->setStartDate(workOrderDate(entry.value(QStringLiteral("startDate"))));
    // This is the day this entry stands for, separate from the task's own start date. records()
    // needs it to recognise the copies.
    task->setCalendarStartDate(workOrderDate(entry.value(CalendarStartDateKey)));
    task->setTitle(entry.value(QStringLiteral("summary")).toString());
    task->setUrl(QUrl(entry.value(QStringLiteral("url")).toString()));
    task->setNotes(entry.value(QStringLiteral("taskDescription")).toString());
    task->setDueDate(workOrderDate(entry.value(QStringLiteral("dueDate"))));
    task->setPriority(priorityValue(entry.value(QStringLiteral("priority"))));
    task->setCompletedDate(workOrderDate(entry.value(QStringLiteral("completionDate"))));
    return task;
}

RBWorkOrder::Records RBWorkOrder::records(const QVariantMap& order, const Type& type)
{
    Records records;
    if (type.holdsActivities()) {
        // The list is created even when the order has no events, so an activity order without
        // entries can be told from a contact order, which leaves this member untouched.
        records.events = EventList();
        for (const QVariantMap& entry : entriesOfList(order, EventsKey))
            records.events->append(eventFromEntry(entry));
        records.tasks = TaskList();
        // The organizer writes one entry per day a task covers, one after the
        // other, alike but for the day.
        QVariantMap previousTask;
        for (const QVariantMap& entry : entriesOfList(order, TasksKey)) {
            RBCalTaskRef task = taskFromEntry(entry);
            // The day is removed from a copy for the comparison; the task above has been made from
            // the full entry.
            QVariantMap withoutDay = entry;
            withoutDay.remove(CalendarStartDateKey);
            // For entries that differ only in the days 1, 2 and 3 May, the first is not marked and
            // the next two are. A repeated entry without a valid day counts as a task of its own.
            // The test for an empty list matters when the first entry holds nothing but a day:
            // without it, the entry would equal the still empty previousTask and be marked.
            task->setIsLaterDayCopy(task->calendarStartDate().isValid() && !records.tasks->isEmpty()
                && withoutDay == previousTask);
            // This is updated for copies too, so a whole run is compared link by link, and any
            // differing task in between starts a new run.
            previousTask = std::move(withoutDay);
            // The task is appended only after the comparison, since the test for the first task
            // relies on the list still being empty then.
            records.tasks->append(std::move(task));
        }
    } else {
        records.persons = PersonList();
        for (const QVariantMap& contact : entriesOfList(order, ContactsKey))
            records.persons->append(personFromContact(contact));
    }
    return records;
}

std::optional<RBWorkOrder::Records> RBWorkOrder::readWorkOrder(const QString& path, Error* error)
{
    const QString fileName = QFileInfo(path).fileName();
    // 1. A file that holds no property list opens nothing: a blank design
    //    would hide that the records were lost.
    const std::optional<QByteArray> data = platform::readRegularFile(path, RBDesignPackage::MaxContentsSize);
    if (!data) {
        platform::setError(error,
            Error(platform::DocumentErrorDomain, platform::DocumentReadError,
                { { platform::LocalizedDescriptionKey,
                      QStringLiteral("The work order “%1” could not be opened.").arg(fileName) },
                    { platform::FilePathErrorKey, path } }));
        return std::nullopt;
    }
    std::optional<QVariantMap> order = dictionaryFromData(*data, fileName, error);
    if (!order) {
        // dictionaryFromData knows only the file name, so the full path is added to its error
        // here. The caller may pass no error object, hence the test.
        if (error)
            error->userInfo().insert(platform::FilePathErrorKey, path);
        return std::nullopt;
    }

    // 2. The row of the order type.
    const qint64 orderType = rbvalues::integerValue(order->value(OrderTypeKey));
    const std::optional<Type> type = typeForOrderType(orderType);
    if (!type) {
        refuseOrderType(orderType, path, error);
        return std::nullopt;
    }

    // Records that would not fit the memory are refused before any setting changes.
    const QStringList lists
        = type->holdsActivities() ? QStringList { EventsKey, TasksKey } : QStringList { ContactsKey };
    bool recordTooLarge = false;
    // Both tests are needed: a single oversized record stops the count while the total may still
    // be within the limit. The flag is read after the call, as the order of || guarantees.
    if (expandedValues(*order, lists, MaximumExpandedValues, &recordTooLarge) > MaximumExpandedValues
        || recordTooLarge) {
        const QString message = recordTooLarge
            ? QStringLiteral("The work order “%1” holds a record with more values than can be merged.")
                  .arg(fileName)
            : QStringLiteral("The work order “%1” holds more records than can be merged at once.")
                  .arg(fileName);
        platform::logError(message);
        platform::setError(error,
            Error(platform::DocumentErrorDomain, platform::DocumentReadCorruptFileError,
                { { platform::LocalizedDescriptionKey, message }, { platform::FilePathErrorKey, path } }));
        return std::nullopt;
    }

    // 3. The project type and the design last used for it.
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    const QString projectType
        = platform::localizedString(type->projectTypeName, QStringLiteral("Layout Sheet"));
    // Each row of the type table names its own setting, so each project type remembers its design
    // apart from the others, except 101 and 102, which share one.
    const QString designPath = defaults.stringForKey(type->designPathSetting);
    // Either of the two is enough to go on; the order is refused only when there is neither a
    // project type name nor a remembered design.
    if (projectType.isEmpty() && designPath.isEmpty()) {
        refuseOrderType(orderType, path, error);
        return std::nullopt;
    }

    // 4. The layout sheet starts on them.
    defaults.setObject(projectType, SelectedProjectTypeSetting);
    // Without a remembered design the old entry is removed. Otherwise the layout sheet would pair
    // the new project type with a design chosen for another one.
    if (designPath.isEmpty())
        defaults.removeObjectForKey(DesignFilePathSetting);
    else
        defaults.setObject(designPath, DesignFilePathSetting);

    // 5.-6. The events and tasks, or the contacts, in file order.
    return records(*order, *type);
}

// This serves both an order number without a row and a row that yields neither name nor design.
// The log and the caller get the same message, which holds only the number; the path goes into the
// error alone.
void RBWorkOrder::refuseOrderType(qint64 orderType, const QString& path, Error* error)
{
    const QString message = QStringLiteral("Unknown work order type %1.").arg(orderType);
    platform::logError(message);
    platform::setError(error,
        Error(platform::DocumentErrorDomain, platform::DocumentReadCorruptFileError,
            { { platform::LocalizedDescriptionKey, message }, { platform::FilePathErrorKey, path } }));
}
