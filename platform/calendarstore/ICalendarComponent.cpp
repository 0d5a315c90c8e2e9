// iCalendar component trees.
#include "platform/calendarstore/ICalendarComponent.h"

#include "platform/foundation/ContentLines.h"

#include <QStringList>

namespace platform {

// Names match without regard to case. A missing parameter and one with an empty value look alike
// to the caller.
QString ICalendarProperty::parameter(const QString& wanted) const
{
    for (const auto& [key, value] : parameters) {
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Replaces the value of the first match, keeping its place and the spelling of its name; later
// duplicates stay as they are. Without a match the parameter goes last.
void ICalendarProperty::setParameter(const QString& key, const QString& value)
{
    for (auto& parameter : parameters) {
        if (parameter.first.compare(key, Qt::CaseInsensitive) == 0) {
            parameter.second = value;
            return;
        }
    }
    parameters.append({ key, value });
}

// The pointer leads into `properties`, so it holds only while the component lives and that list is
// not changed; add() may move the elements.
const ICalendarProperty* ICalendarComponent::property(const QString& wanted) const
{
    for (const ICalendarProperty& property : properties) {
        if (property.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &property;
    }
    return nullptr;
}

QList<const ICalendarProperty*> ICalendarComponent::propertiesNamed(const QString& wanted) const
{
    QList<const ICalendarProperty*> found;
    for (const ICalendarProperty& property : properties) {
        if (property.name.compare(wanted, Qt::CaseInsensitive) == 0)
            found.append(&property);
    }
    return found;
}

// Use property() where a missing property must be told from an empty one.
QString ICalendarComponent::value(const QString& wanted) const
{
    const ICalendarProperty* found = property(wanted);
    return found ? found->value : QString();
}

// Appends without looking for the same name, so a property can occur several times; property() and
// value() go on finding the earliest.
void ICalendarComponent::add(
    const QString& key, const QString& value, const QList<std::pair<QString, QString>>& parameters)
{
    properties.append({ key, parameters, value });
}

QString icalUnescapeText(const QString& value)
{
    return unescapeContentText(value);
}

QString icalEscapeText(const QString& text)
{
    return escapeContentText(text);
}

QStringList icalSplitList(const QString& value)
{
    return splitContentValue(value, QLatin1Char(','));
}

} // namespace platform
