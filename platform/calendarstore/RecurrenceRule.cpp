// Recurrence rules as RRULE text.
#include "platform/calendarstore/RecurrenceRule.h"

#include <QHash>
#include <QMutex>
#include <QTimeZone>

#include <libical/ical.h>

namespace platform {

namespace {

// Sort order for text(). FREQ comes first and WKST last, whatever order the parts were read or set
// in.
const QStringList& partOrder()
{
    static const QStringList order { "FREQ", "UNTIL", "COUNT", "INTERVAL", "BYSECOND", "BYMINUTE", "BYHOUR",
        "BYDAY", "BYMONTHDAY", "BYYEARDAY", "BYWEEKNO", "BYMONTH", "BYSETPOS", "WKST" };
    return order;
}

// A name outside the order ranks 14, one past WKST at 13, so unknown parts go to the end instead
// of being lost.
int rank(const QString& name)
{
    const qsizetype index = partOrder().indexOf(name);
    return index < 0 ? int(partOrder().size()) : int(index);
}

} // namespace

// The lock is not held while parse() runs, so two threads may read the same new text at once; both
// get equal rules and the second insert replaces the first. Unreadable texts are cached too, as
// invalid rules.
RecurrenceRule RecurrenceRule::fromText(const QString& text)
{
    // The series of a range mostly share a few rules: each text is read once.
    static QMutex mutex;
    static QHash<QString, RecurrenceRule> read;
    {
        const QMutexLocker lock(&mutex);
        const auto found = read.constFind(text);
        if (found != read.constEnd()) {
            // parse() leaves libical's error number cleared on every path, so a hit clears it too
            // and the caller finds the same state either way.
            icalerror_clear_errno();
            return found.value();
        }
    }
    const RecurrenceRule rule = parse(text);
    const QMutexLocker lock(&mutex);
    // At 1000 texts the whole cache is dropped, which bounds its memory without tracking use.
    // Callers hold copies, so their rules stay intact.
    if (read.size() >= 1000)
        read.clear();
    read.insert(text, rule);
    return rule;
}

RecurrenceRule RecurrenceRule::parse(const QString& text)
{
    QString body = text.trimmed();
    if (body.startsWith(QLatin1String("RRULE:"), Qt::CaseInsensitive))
        body = body.mid(6);
    icalerror_clear_errno();
    const icalrecurrencetype parsed = icalrecurrencetype_from_string(body.toUtf8().constData());
    // libical only decides whether the text is a rule; its parsed struct is then dropped and the
    // parts are taken from the text itself.
    if (parsed.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR) {
        icalerror_clear_errno();
        return {};
    }
    RecurrenceRule rule;
    // Each item splits at its first '=', and one without a name is passed over. Going through
    // setPart() means a repeated name keeps its last value and an empty value leaves no part.
    for (const QString& item : body.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals > 0)
            rule.setPart(item.left(equals).trimmed().toUpper(), item.mid(equals + 1).trimmed().toUpper());
    }
    return rule;
}

QString RecurrenceRule::text() const
{
    QList<std::pair<QString, QString>> parts = _parts;
    // Sorts a copy, so _parts keeps its insertion order. operator== compares this text, which
    // makes rules equal even if their parts were set in a different order.
    std::stable_sort(parts.begin(), parts.end(),
        [](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
    QStringList items;
    for (const auto& [name, value] : parts)
        items.append(name + QLatin1Char('=') + value);
    return items.join(QLatin1Char(';'));
}

// An invalid rule has the empty text, which counts as one item with an empty name, so it passes
// only if the list holds an empty string.
bool RecurrenceRule::hasOnlyParts(const QStringList& names) const
{
    // The items of the text, without making it: a ';' inside a part makes more of them.
    if (_parts.isEmpty())
        return names.contains(QString());
    for (const auto& [name, value] : _parts) {
        const QString item = name + QLatin1Char('=') + value;
        for (const QStringView piece : QStringView(item).split(QLatin1Char(';'))) {
            if (!names.contains(piece.left(piece.indexOf(QLatin1Char('=')))))
                return false;
        }
    }
    return true;
}

// toInt() gives 0 for a missing or unreadable value, so those, zero and negatives all become the
// default of 1.
int RecurrenceRule::interval() const
{
    const int value = part(QStringLiteral("INTERVAL")).toInt();
    return value > 0 ? value : 1;
}

// An interval of 1 or less removes the part. A rule read with a written INTERVAL=1 keeps it, and
// so differs in text from one without.
void RecurrenceRule::setInterval(int interval)
{
    setPart(QStringLiteral("INTERVAL"), interval > 1 ? QString::number(interval) : QString());
}

// A rule ends by COUNT or by UNTIL, not both, so a positive count removes UNTIL. Zero or less
// removes only COUNT.
void RecurrenceRule::setCount(int count)
{
    setPart(QStringLiteral("COUNT"), count > 0 ? QString::number(count) : QString());
    if (count > 0)
        setPart(QStringLiteral("UNTIL"), QString());
}

QDateTime RecurrenceRule::until() const
{
    const QString value = part(QStringLiteral("UNTIL"));
    if (value.isEmpty())
        return {};
    if (value.size() == 8)
        return QDateTime(QDate::fromString(value, QStringLiteral("yyyyMMdd")), QTime(0, 0), Qt::LocalTime);
    const bool utc = value.endsWith(QLatin1Char('Z'));
    // The first 15 characters are the wall clock: 20260101T000000Z gives 20260101T000000, and the
    // Z only selects UTC.
    const QDateTime wall = QDateTime::fromString(value.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
    return utc ? QDateTime(wall.date(), wall.time(), QTimeZone::utc())
               : QDateTime(wall.date(), wall.time(), Qt::LocalTime);
}

bool RecurrenceRule::untilIsDate() const
{
    return part(QStringLiteral("UNTIL")).size() == 8;
}

// An invalid time removes UNTIL and leaves COUNT alone; a valid one replaces COUNT. A date is
// taken in the time's own zone, without conversion to UTC.
void RecurrenceRule::setUntil(const QDateTime& until, bool isDate)
{
    if (!until.isValid()) {
        setPart(QStringLiteral("UNTIL"), QString());
        return;
    }
    QString value;
    if (isDate)
        value = until.date().toString(QStringLiteral("yyyyMMdd"));
    else if (until.timeSpec() == Qt::LocalTime)
        value = until.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    else
        value = until.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    setPart(QStringLiteral("UNTIL"), value);
    setPart(QStringLiteral("COUNT"), QString());
}

QStringList RecurrenceRule::byPart(const QString& name) const
{
    return part(name).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void RecurrenceRule::setByPart(const QString& name, const QStringList& items)
{
    setPart(name, items.join(QLatin1Char(',')));
}

// Items that are not whole numbers are dropped: "1MO,-1" gives only -1.
QList<int> RecurrenceRule::byNumbers(const QString& name) const
{
    QList<int> numbers;
    for (const QString& item : byPart(name)) {
        bool ok = false;
        const int number = item.toInt(&ok);
        if (ok)
            numbers.append(number);
    }
    return numbers;
}

QString RecurrenceRule::part(const QString& name) const
{
    for (const auto& [key, value] : _parts) {
        if (key == name)
            return value;
    }
    return {};
}

// Keeps at most one entry per name, in place when it exists; an empty value removes it. Names
// match exactly, so callers pass them in upper case.
void RecurrenceRule::setPart(const QString& name, const QString& value)
{
    for (qsizetype i = 0; i < _parts.size(); ++i) {
        if (_parts[i].first == name) {
            if (value.isEmpty())
                _parts.removeAt(i);
            else
                _parts[i].second = value;
            return;
        }
    }
    if (!value.isEmpty())
        _parts.append({ name, value });
}

} // namespace platform
