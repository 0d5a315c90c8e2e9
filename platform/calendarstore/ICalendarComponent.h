// iCalendar text as a tree: components (VCALENDAR, VEVENT, VALARM, ...)
// holding content lines with parameters. Values are kept as written;
// TEXT values are escaped and unescaped with the helpers below.
#pragma once

#include <QList>
#include <QString>

namespace platform {

struct ICalendarProperty {
    QString name;
    QList<std::pair<QString, QString>> parameters;
    QString value;

    // The first parameter of that name (upper case), empty when missing.
    QString parameter(const QString& name) const;
    void setParameter(const QString& name, const QString& value);
};

struct ICalendarComponent {
    QString name;
    QList<ICalendarProperty> properties;
    QList<ICalendarComponent> components;

    const ICalendarProperty* property(const QString& name) const;
    QList<const ICalendarProperty*> propertiesNamed(const QString& name) const;
    // Value of the first property of that name, empty when missing.
    QString value(const QString& name) const;
    void add(
        const QString& name, const QString& value, const QList<std::pair<QString, QString>>& parameters = {});
};

QString icalUnescapeText(const QString& value);
QString icalEscapeText(const QString& text);
// Splits a list value at unescaped commas (CATEGORIES, EXDATE, ...).
QStringList icalSplitList(const QString& value);

} // namespace platform
