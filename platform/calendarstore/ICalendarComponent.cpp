// iCalendar component trees.
#include "platform/calendarstore/ICalendarComponent.h"

#include <QStringList>

namespace platform {

QString ICalendarProperty::parameter(const QString& wanted) const
{
    for (const auto& [key, value] : parameters) {
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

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

QString ICalendarComponent::value(const QString& wanted) const
{
    const ICalendarProperty* found = property(wanted);
    return found ? found->value : QString();
}

void ICalendarComponent::add(
    const QString& key, const QString& value, const QList<std::pair<QString, QString>>& parameters)
{
    properties.append({ key, parameters, value });
}

QString icalUnescapeText(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text.append(c);
            continue;
        }
        const QChar next = value[++i];
        text.append(next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next);
    }
    return text;
}

QString icalEscapeText(const QString& text)
{
    QString value;
    value.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            value.append(QLatin1Char('\\')).append(c);
        else if (c == QLatin1Char('\n'))
            value.append(QLatin1String("\\n"));
        else if (c != QLatin1Char('\r'))
            value.append(c);
    }
    return value;
}

QStringList icalSplitList(const QString& value)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            current.append(value[i]).append(value[i + 1]);
            ++i;
        } else if (value[i] == QLatin1Char(',')) {
            items.append(current);
            current.clear();
        } else {
            current.append(value[i]);
        }
    }
    items.append(current);
    return items;
}

} // namespace platform
