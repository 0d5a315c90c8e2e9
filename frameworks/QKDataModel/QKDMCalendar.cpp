// Calendars.
#include "frameworks/QKDataModel/QKDMCalendar.h"

#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"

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

void QKDMCalendar::setAlarmsEnabled(bool enabled)
{
    setValue(enabled ? QVariant() : QVariant(false), QKDMCalendarAlarmsEnabledProperty);
}

int QKDMCalendar::publishSubscribeStatus() const
{
    return valueForProperty(QKDMCalendarPublishSubscribeStatusProperty).toInt();
}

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

std::shared_ptr<QKDMCalendar> QKDMCalendar::withSupportedCalendarComponentsMask(int mask)
{
    if (mask < 1 || mask > 3)
        return nullptr;
    auto calendar = std::make_shared<QKDMCalendar>();
    calendar->setSupportedCalendarComponentsMask(mask);
    return calendar;
}

int QKDMCalendar::supportedCalendarComponentsMask() const
{
    return (supportsEvents() ? 1 : 0) | (supportsTasks() ? 2 : 0);
}

void QKDMCalendar::setSupportedCalendarComponentsMask(int mask)
{
    // Both is the default and is kept as no value.
    setValue((mask & 1) ? QVariant() : QVariant(false), QKDMCalendarSupportsEventsProperty);
    setValue((mask & 2) ? QVariant() : QVariant(false), QKDMCalendarSupportsTasksProperty);
}

std::shared_ptr<QKDMCalendarGroup> QKDMCalendar::group() const
{
    if (!library())
        return nullptr;
    for (const QKRecordRef& record : library()->calendarGroups()) {
        const auto group = qkRecordCast<QKDMCalendarGroup>(record);
        if (group
            && group->memberIds(QKDMCalendarGroup::calendarsRelation())
                   .contains(uniqueId(), Qt::CaseInsensitive))
            return group;
    }
    return nullptr;
}
