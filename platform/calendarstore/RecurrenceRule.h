// A recurrence rule kept as its RRULE text (RFC 5545 §3.3.10), with every
// part readable and writable: FREQ, INTERVAL, COUNT, UNTIL, the BY parts
// (BYHOUR, BYMINUTE, BYSECOND included) and WKST.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class RecurrenceRule {
public:
    RecurrenceRule() = default;
    // Nullopt-like invalid rule when libical cannot read the text.
    static RecurrenceRule fromText(const QString& text);

    bool isValid() const { return !_parts.isEmpty(); }
    // The canonical text: parts in a fixed order, upper case.
    QString text() const;

    QString frequency() const { return part(QStringLiteral("FREQ")); }
    void setFrequency(const QString& frequency) { setPart(QStringLiteral("FREQ"), frequency); }
    int interval() const;
    void setInterval(int interval);
    int count() const { return part(QStringLiteral("COUNT")).toInt(); }
    void setCount(int count);
    // UTC, or a floating wall time (LocalTime) or a date at midnight.
    QDateTime until() const;
    bool untilIsDate() const;
    void setUntil(const QDateTime& until, bool isDate = false);
    QString weekStart() const { return part(QStringLiteral("WKST")); }
    void setWeekStart(const QString& day) { setPart(QStringLiteral("WKST"), day); }

    // A BY part as its comma-separated items ("BYDAY" -> {"1MO", "-1FR"}).
    QStringList byPart(const QString& name) const;
    void setByPart(const QString& name, const QStringList& items);
    QList<int> byNumbers(const QString& name) const;

    // Whether every NAME=VALUE item of the text is named by one of these.
    bool hasOnlyParts(const QStringList& names) const;

    QString part(const QString& name) const;
    void setPart(const QString& name, const QString& value);

    bool operator==(const RecurrenceRule& other) const { return text() == other.text(); }

private:
    static RecurrenceRule parse(const QString& text);

    QList<std::pair<QString, QString>> _parts;
};

} // namespace platform
