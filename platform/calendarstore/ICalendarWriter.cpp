// iCalendar writing.
#include "platform/calendarstore/ICalendarWriter.h"

#include "platform/foundation/ContentLines.h"

namespace platform {

namespace {

// Serialises a component tree depth first: BEGIN, the component's own properties, its children,
// then END, each as a folded content line appended to one buffer. Double quotes are removed from
// parameter values because one inside would end the quoted form; a value with : ; or , is then
// quoted, so A"B:C is written as "AB:C".
QString parameterValue(const QString& value)
{
    const bool quote = value.contains(QLatin1Char(':')) || value.contains(QLatin1Char(';'))
        || value.contains(QLatin1Char(','));
    QString clean = value;
    clean.remove(QLatin1Char('"'));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return quote ? QLatin1Char('"') + clean + QLatin1Char('"') : clean;
}

void write(QByteArray& out, const ICalendarComponent& component)
{
    appendFoldedContentLine(out, (QStringLiteral("BEGIN:") + component.name).toUtf8());
    for (const ICalendarProperty& property : component.properties) {
        QString line = property.name;
        for (const auto& [key, value] : property.parameters)
            line += QLatin1Char(';') + key + QLatin1Char('=') + parameterValue(value);
        // A raw line break would split the property in two, so it becomes a backslash and an n;
        // the value is otherwise written as it stands.
        line += QLatin1Char(':') + QString(property.value).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        appendFoldedContentLine(out, line.toUtf8());
    }
    for (const ICalendarComponent& child : component.components)
        write(out, child);
    appendFoldedContentLine(out, (QStringLiteral("END:") + component.name).toUtf8());
}

} // namespace

QByteArray writeICalendar(const ICalendarComponent& component)
{
    QByteArray out;
    write(out, component);
    return out;
}

} // namespace platform
