// iCalendar reading.
#include "platform/calendarstore/ICalendarReader.h"

namespace platform {

// Turns iCalendar text into a list of component trees. The text is first joined into logical lines
// that remember where they began, then each line is split into a name, parameters and a value.
// BEGIN and END lines push and pop a stack of open components, and a finished component moves into
// its parent or, when none is open, into the result. Lines that cannot be split, or that lie
// outside a component, cost only a warning, while broken nesting or a passed line, depth or
// component cap ends the read with an error.
const QString ICalendarErrorDomain = QStringLiteral("ICalendarErrorDomain");

QString icalendarPlace(const QString& fileName, int line)
{
    return fileName.isEmpty() ? QStringLiteral("Line %1").arg(line)
                              : QStringLiteral("“%1”, line %2").arg(fileName).arg(line);
}

namespace {

struct Line {
    // Counted from 1 in the text as given: the physical line on which the logical line begins, not
    // its place in the list.
    int number;
    QString text;
};

// Unfolds continuation lines (a leading space or tab) into logical lines.
QList<Line> unfold(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    QList<Line> lines;
    int number = 0;
    for (QString raw : text.split(QLatin1Char('\n'))) {
        // Blank and continuation lines are counted too, so that messages point at the right place
        // in the file.
        ++number;
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // Only the first space or tab is the fold mark and the rest is content: "SUMMARY:Team"
        // followed by "  lunch" with two spaces gives "SUMMARY:Team lunch". With no line before
        // it, an indented line stands as a line of its own.
        if (!lines.isEmpty() && !raw.isEmpty() && (raw[0] == QLatin1Char(' ') || raw[0] == QLatin1Char('\t')))
            lines.last().text.append(QStringView(raw).mid(1));
        else if (!raw.trimmed().isEmpty())
            lines.append({ number, raw });
    }
    return lines;
}

// NAME *(;PARAM=VALUE[,VALUE]) : VALUE, with quoted parameter values.
std::optional<ICalendarProperty> parseLine(const QString& line)
{
    ICalendarProperty property;
    qsizetype i = 0;
    auto isNameChar
        = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.'); };
    while (i < line.size() && isNameChar(line[i]))
        ++i;
    if (i == 0)
        return std::nullopt;
    // Upper case makes the BEGIN and END comparisons in readICalendar independent of the file's
    // spelling.
    property.name = line.left(i).toUpper();
    while (i < line.size() && line[i] == QLatin1Char(';')) {
        if (property.parameters.size() >= maximumICalendarParameters)
            return std::nullopt;
        const qsizetype start = ++i;
        while (i < line.size() && isNameChar(line[i]))
            ++i;
        if (i == start || i >= line.size() || line[i] != QLatin1Char('='))
            return std::nullopt;
        const QString key = line.mid(start, i - start).toUpper();
        ++i;
        QString value;
        while (i < line.size() && line[i] != QLatin1Char(';') && line[i] != QLatin1Char(':')) {
            if (line[i] == QLatin1Char('"')) {
                // Quotes are dropped and what they enclose is taken whole, so a ; or : inside does
                // not end the value: TZID="A:B":X gives the parameter A:B and the value X.
                const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
                if (close < 0)
                    return std::nullopt;
                value.append(line.mid(i + 1, close - i - 1));
                i = close + 1;
            } else {
                value.append(line[i++]);
            }
        }
        property.parameters.append({ key, value });
    }
    if (i >= line.size() || line[i] != QLatin1Char(':'))
        return std::nullopt;
    // Everything after the first unquoted colon is kept as written, further colons and backslash
    // escapes included.
    property.value = line.mid(i + 1);
    return property;
}

Error lineError(const QString& fileName, int line, const QString& what)
{
    return Error::withDescription(
        ICalendarErrorDomain, 1, QStringLiteral("%1: %2").arg(icalendarPlace(fileName, line), what));
}

} // namespace

std::optional<QList<ICalendarComponent>> readICalendar(
    const QByteArray& text, QStringList* warnings, Error* error, const QString& fileName)
{
    QList<ICalendarComponent> roots;
    QList<ICalendarComponent> stack;
    QList<int> openedAt;
    const QList<Line> lines = unfold(text);
    if (lines.size() > maximumICalendarLines) {
        setError(error,
            lineError(fileName, lines[maximumICalendarLines].number,
                QStringLiteral("more than %1 lines; the file is refused.").arg(maximumICalendarLines)));
        return std::nullopt;
    }
    qsizetype components = 0;
    for (const Line& line : lines) {
        const std::optional<ICalendarProperty> property = parseLine(line.text);
        if (!property) {
            if (warnings)
                warnings->append(QStringLiteral("%1 cannot be read and is skipped.")
                                     .arg(icalendarPlace(fileName, line.number)));
            continue;
        }
        if (property->name == QLatin1String("BEGIN")) {
            const QString name = property->value.trimmed().toUpper();
            // The stack's size is the current depth, so 16 components may be open at once and a
            // 17th is refused.
            if (name.isEmpty() || stack.size() >= maximumICalendarDepth) {
                setError(error,
                    lineError(fileName, line.number, QStringLiteral("a component cannot begin here.")));
                return std::nullopt;
            }
            if (++components > maximumICalendarComponents) {
                setError(error,
                    lineError(fileName, line.number,
                        QStringLiteral("more than %1 components; the file is refused.")
                            .arg(maximumICalendarComponents)));
                return std::nullopt;
            }
            // stack and openedAt grow and shrink together, so the last entry of one belongs to the
            // last of the other.
            stack.append({ name, {}, {} });
            openedAt.append(line.number);
        } else if (property->name == QLatin1String("END")) {
            const QString name = property->value.trimmed().toUpper();
            if (stack.isEmpty() || stack.last().name != name) {
                setError(error,
                    lineError(fileName, line.number,
                        stack.isEmpty()
                            ? QStringLiteral("END:%1 without its BEGIN.").arg(name)
                            : QStringLiteral("END:%1 where %2 is open.").arg(name, stack.last().name)));
                return std::nullopt;
            }
            // A component is attached only once it is complete, which is why the stack can hold
            // plain values and no links to parents.
            ICalendarComponent done = stack.takeLast();
            openedAt.removeLast();
            if (stack.isEmpty())
                roots.append(std::move(done));
            else
                stack.last().components.append(std::move(done));
        } else if (stack.isEmpty()) {
            if (warnings)
                warnings->append(QStringLiteral("%1 lies outside any component and is skipped.")
                                     .arg(icalendarPlace(fileName, line.number)));
        } else {
            stack.last().properties.append(*property);
        }
    }
    if (!stack.isEmpty()) {
        setError(error,
            lineError(fileName, openedAt.last(),
                QStringLiteral("BEGIN:%1 is never ended.").arg(stack.last().name)));
        return std::nullopt;
    }
    // Text with no components gives an empty list, which differs from the nullopt of a failure.
    return roots;
}

} // namespace platform
