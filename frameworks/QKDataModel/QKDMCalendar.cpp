// Calendars.
#include "frameworks/QKDataModel/QKDMCalendar.h"

#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"

// Reads and writes a calendar's settings as record properties, picks the events and tasks out of
// its children and looks up the group that lists it. The object caches nothing: getters convert
// what valueForProperty returns and setters go through setValue. Apart from title and colour, a
// setting at its default is stored as no value (an invalid QVariant), so its getter must turn a
// missing value back into that default. For the events, tasks and alarms switches the default is
// true; for the others it is false, 0, empty or an invalid date.
QString QKDMCalendar::title() const
{
    return valueForProperty(QKDMCalendarTitleProperty).toString();
}

void QKDMCalendar::setTitle(const QString& title)
{
    setValue(title, QKDMCalendarTitleProperty);
}

QString QKDMCalendar::color() const
{
    return valueForProperty(QKDMCalendarColorProperty).toString();
}

void QKDMCalendar::setColor(const QString& color)
{
    setValue(color, QKDMCalendarColorProperty);
}

bool QKDMCalendar::isReadOnly() const
{
    return valueForProperty(QKDMCalendarIsReadOnlyProperty).toBool();
}

// Only true is stored; false clears the property, and isReadOnly reads the missing value as false
// again.
void QKDMCalendar::setReadOnly(bool readOnly)
{
    setValue(readOnly ? QVariant(true) : QVariant(), QKDMCalendarIsReadOnlyProperty);
}

QString QKDMCalendar::notes() const
{
    return valueForProperty(QKDMCalendarDescriptionProperty).toString();
}

void QKDMCalendar::setNotes(const QString& notes)
{
    setValue(notes.isEmpty() ? QVariant() : QVariant(notes), QKDMCalendarDescriptionProperty);
}

QString QKDMCalendar::calendarURL() const
{
    return valueForProperty(QKDMCalendarURLProperty).toString();
}

// The address is stored as given; supportsSubscribingToURL is a separate check that this setter
// does not run.
void QKDMCalendar::setCalendarURL(const QString& url)
{
    setValue(url.isEmpty() ? QVariant() : QVariant(url), QKDMCalendarURLProperty);
}

QString QKDMCalendar::publishSubscribeURL() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeURLProperty).toString();
}

void QKDMCalendar::setPublishSubscribeURL(const QString& url)
{
    setValue(url.isEmpty() ? QVariant() : QVariant(url), QKDMCalendarPublishSubscribeURLProperty);
}

bool QKDMCalendar::supportsEvents() const
{
    // A missing value would convert to false, so validity is tested first: no value means yes, a
    // stored false means no.
    const QVariant value = valueForProperty(QKDMCalendarSupportsEventsProperty);
    return !value.isValid() || value.toBool();
}

bool QKDMCalendar::supportsTasks() const
{
    const QVariant value = valueForProperty(QKDMCalendarSupportsTasksProperty);
    return !value.isValid() || value.toBool();
}

bool QKDMCalendar::alarmsEnabled() const
{
    const QVariant value = valueForProperty(QKDMCalendarAlarmsEnabledProperty);
    return !value.isValid() || value.toBool();
}

// The reverse of setReadOnly: on is the default and clears the property, while off is stored as an
// explicit false that alarmsEnabled can tell from a missing value.
void QKDMCalendar::setAlarmsEnabled(bool enabled)
{
    setValue(enabled ? QVariant() : QVariant(false), QKDMCalendarAlarmsEnabledProperty);
}

QString QKDMCalendar::NSCalendar() const
{
    return valueForProperty(QKDMCalendarCalendarIdentifierProperty).toString();
}

bool QKDMCalendar::setNSCalendar(const QString& identifier)
{
    // Empty is let through because it clears the choice, although isWellFormedCalendarIdentifier
    // refuses it. A malformed identifier returns before setValue, so the earlier one stays.
    if (!identifier.isEmpty() && !isWellFormedCalendarIdentifier(identifier))
        return false;
    setValue(
        identifier.isEmpty() ? QVariant() : QVariant(identifier), QKDMCalendarCalendarIdentifierProperty);
    return true;
}

// Checks the form only, not whether such a calendar system exists. "islamic-civil" passes,
// "Gregorian" fails on its capital and "-julian" on its leading hyphen; 40 characters are
// accepted, 41 are not.
bool QKDMCalendar::isWellFormedCalendarIdentifier(const QString& identifier)
{
    if (identifier.isEmpty() || identifier.size() > 40 || identifier.startsWith(u'-')
        || identifier.endsWith(u'-'))
        return false;
    // The ranges are plain ASCII, so accented letters and the digits of other scripts are refused,
    // which QChar's own letter and digit tests would accept.
    for (const QChar c : identifier)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
            return false;
    return true;
}

int QKDMCalendar::publishSubscribeStatus() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeStatusProperty).toInt();
}

void QKDMCalendar::setPublishSubscribeStatus(int status)
{
    setValue(status ? QVariant(status) : QVariant(), QKDMCalendarPublishSubscribeStatusProperty);
}

double QKDMCalendar::publishSubscribeRefreshInterval() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeRefreshIntervalProperty).toDouble();
}

// Exactly 0 clears the property and still reads back as 0, so a published calendar that does not
// publish automatically keeps no value here.
void QKDMCalendar::setPublishSubscribeRefreshInterval(double seconds)
{
    setValue(
        seconds != 0 ? QVariant(seconds) : QVariant(), QKDMCalendarPublishSubscribeRefreshIntervalProperty);
}

QDateTime QKDMCalendar::publishSubscribeLastRefreshDate() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeLastRefreshDateProperty).toDateTime();
}

void QKDMCalendar::setPublishSubscribeLastRefreshDate(const QDateTime& date)
{
    setValue(
        date.isValid() ? QVariant(date) : QVariant(), QKDMCalendarPublishSubscribeLastRefreshDateProperty);
}

int QKDMCalendar::publishSubscribeEncoding() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeEncodingProperty).toInt();
}

void QKDMCalendar::setPublishSubscribeEncoding(int encoding)
{
    setValue(encoding ? QVariant(encoding) : QVariant(), QKDMCalendarPublishSubscribeEncodingProperty);
}

int QKDMCalendar::publishSubscribeExcludeMask() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeExcludeMaskProperty).toInt();
}

void QKDMCalendar::setPublishSubscribeExcludeMask(int mask)
{
    setValue(mask ? QVariant(mask) : QVariant(), QKDMCalendarPublishSubscribeExcludeMaskProperty);
}

QString QKDMCalendar::publishSubscribeTitle() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeTitleProperty).toString();
}

void QKDMCalendar::setPublishSubscribeTitle(const QString& title)
{
    setValue(title.isEmpty() ? QVariant() : QVariant(title), QKDMCalendarPublishSubscribeTitleProperty);
}

bool QKDMCalendar::lastPublishSubscribeOperationWorked() const
{
    return valueForProperty(QKDMCalendarLastPublishSubscribeOperationWorkedProperty).toBool();
}

// False is stored as no value, so a failed operation and one that was never recorded read the
// same.
void QKDMCalendar::setLastPublishSubscribeOperationWorked(bool worked)
{
    setValue(worked ? QVariant(true) : QVariant(), QKDMCalendarLastPublishSubscribeOperationWorkedProperty);
}

QString QKDMCalendar::publishSubscribeETag() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeETagProperty).toString();
}

void QKDMCalendar::setPublishSubscribeETag(const QString& tag)
{
    setValue(tag.isEmpty() ? QVariant() : QVariant(tag), QKDMCalendarPublishSubscribeETagProperty);
}

QString QKDMCalendar::publishSubscribeLastModified() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeLastModifiedProperty).toString();
}

// Kept as the text passed in, not parsed into a date as the last refresh date is. An empty string
// drops the stored validator.
void QKDMCalendar::setPublishSubscribeLastModified(const QString& date)
{
    setValue(date.isEmpty() ? QVariant() : QVariant(date), QKDMCalendarPublishSubscribeLastModifiedProperty);
}

namespace {

bool calendarSupportsWebURL(const QUrl& url, const QString& what, platform::Error* why)
{
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty())
        return true;
    platform::setError(why,
        platform::Error::withDescription(QStringLiteral("QKDataModelErrorDomain"), 1,
            QStringLiteral(
                "Calendars can only be %1 addresses that start with http:// or https:// and name a server.")
                .arg(what)));
    return false;
}

} // namespace

// Applies the same rule as supportsPublishingToURL; the two differ only in the words put into the
// error.
bool QKDMCalendar::supportsSubscribingToURL(const QUrl& url, platform::Error* why)
{
    return calendarSupportsWebURL(url, QStringLiteral("subscribed to at"), why);
}

bool QKDMCalendar::supportsPublishingToURL(const QUrl& url, platform::Error* why)
{
    return calendarSupportsWebURL(url, QStringLiteral("published to"), why);
}

// Scans all children on each call and compares class names exactly, keeping the order of
// children(). The result is a separate list, so appending to it does not change the calendar.
QKRecordList QKDMCalendar::childrenOfClass(const QString& className) const
{
    QKRecordList result;
    for (const QKRecordRef& child : children()) {
        if (child->className() == className)
            result.append(child);
    }
    return result;
}

QKRecordList QKDMCalendar::events() const
{
    return childrenOfClass(QStringLiteral("QKDMCalendarEvent"));
}

QKRecordList QKDMCalendar::tasks() const
{
    return childrenOfClass(QStringLiteral("QKDMCalendarTask"));
}

// A null record or one of another class is ignored without a report, so a caller that needs to
// know has to check events() afterwards.
void QKDMCalendar::addEvent(const QKRecordRef& event)
{
    if (event && event->className() == QLatin1String("QKDMCalendarEvent"))
        addChild(event);
}

void QKDMCalendar::addTask(const QKRecordRef& task)
{
    if (task && task->className() == QLatin1String("QKDMCalendarTask"))
        addChild(task);
}

// Only null is filtered out; the class test of addEvent is not repeated, and removeTask works the
// same way.
void QKDMCalendar::removeEvent(const QKRecordRef& event)
{
    if (event)
        removeChild(event);
}

void QKDMCalendar::removeTask(const QKRecordRef& task)
{
    if (task)
        removeChild(task);
}

// The range test lets through exactly the masks that name at least one known component: 0 and 4
// give null. The new calendar is not put into a library here; that is left to the caller.
std::shared_ptr<QKDMCalendar> QKDMCalendar::withSupportedCalendarComponentsMask(int mask)
{
    if (mask < 1 || mask > 3)
        return nullptr;
    auto calendar = std::make_shared<QKDMCalendar>();
    calendar->setSupportedCalendarComponentsMask(mask);
    return calendar;
}

// Built from the two switches with their defaults, so a calendar with neither value stored reads
// as 1 | 2 = 3.
int QKDMCalendar::supportedCalendarComponentsMask() const
{
    return (supportsEvents() ? 1 : 0) | (supportsTasks() ? 2 : 0);
}

// Mask 2 stores false for events and clears tasks, which reads back as 2. Unlike
// withSupportedCalendarComponentsMask this takes any number: 0 switches both off, and bits above
// the lowest two are ignored.
void QKDMCalendar::setSupportedCalendarComponentsMask(int mask)
{
    // Both is the default and is kept as no value.
    setValue((mask & 1) ? QVariant() : QVariant(false), QKDMCalendarSupportsEventsProperty);
    setValue((mask & 2) ? QVariant() : QVariant(false), QKDMCalendarSupportsTasksProperty);
}

// The calendar holds no link to its group, so every group of the library is searched for its id
// and the first match wins. Without a library there is nothing to search and the result is null,
// as it is for a calendar outside all groups.
std::shared_ptr<QKDMCalendarGroup> QKDMCalendar::group() const
{
    if (!library())
        return nullptr;
    for (const QKRecordRef& record : library()->calendarGroups()) {
        const auto group = qkRecordCast<QKDMCalendarGroup>(record);
        // Ids are compared without regard to case, as in QKDMCalendarGroup::containsCalendar, so
        // both give the same answer.
        if (group
            && group->memberIds(QKDMCalendarGroup::calendarsRelation())
                   .contains(uniqueId(), Qt::CaseInsensitive))
            return group;
    }
    return nullptr;
}
