// iCalendar writing.
#include "platform/calendarstore/ICalendarWriter.h"

namespace platform {

namespace {

constexpr int lineOctets = 75;

void appendFolded(QByteArray& out, const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    qsizetype start = 0;
    int limit = lineOctets;
    while (utf8.size() - start > limit) {
        qsizetype end = start + limit;
        while (end > start && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        out.append(utf8.mid(start, end - start)).append("\r\n ");
        start = end;
        limit = lineOctets - 1;
    }
    out.append(utf8.mid(start)).append("\r\n");
}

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
    appendFolded(out, QStringLiteral("BEGIN:") + component.name);
    for (const ICalendarProperty& property : component.properties) {
        QString line = property.name;
        for (const auto& [key, value] : property.parameters)
            line += QLatin1Char(';') + key + QLatin1Char('=') + parameterValue(value);
        line += QLatin1Char(':') + QString(property.value).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        appendFolded(out, line);
    }
    for (const ICalendarComponent& child : component.components)
        write(out, child);
    appendFolded(out, QStringLiteral("END:") + component.name);
}

} // namespace

QByteArray writeICalendar(const ICalendarComponent& component)
{
    QByteArray out;
    write(out, component);
    return out;
}

} // namespace platform
