// Content lines of the text directory formats.
#include "platform/foundation/ContentLines.h"

namespace platform {

// Cuts the bytes into pieces that fill a line. A line of exactly 75 octets stays whole; with 76,
// the last one moves to a continuation.
void appendFoldedContentLine(QByteArray& out, const QByteArray& utf8)
{
    constexpr int lineOctets = 75;
    qsizetype start = 0;
    int limit = lineOctets;
    while (utf8.size() - start > limit) {
        qsizetype end = start + limit;
        // If the first octet left out continues a UTF-8 sequence, the cut moves back to where the
        // sequence starts. A two-byte character at indexes 74 and 75 thus goes whole to the next
        // line.
        while (end > start && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        out.append(utf8.mid(start, end - start)).append("\r\n ");
        start = end;
        // The leading space counts towards the 75 octets, so continuations carry 74.
        limit = lineOctets - 1;
    }
    out.append(utf8.mid(start)).append("\r\n");
}

QString escapeContentText(const QString& text)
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

QString unescapeContentText(const QString& value)
{
    // Most values hold no escape and are shared as they are.
    qsizetype i = value.indexOf(QLatin1Char('\\'));
    if (i < 0)
        return value;
    QString text;
    text.reserve(value.size());
    text.append(QStringView(value).first(i));
    for (; i < value.size(); ++i) {
        const QChar c = value[i];
        // A lone backslash at the end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text.append(c);
            continue;
        }
        const QChar next = value[++i];
        text.append(next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next);
    }
    return text;
}

QStringList splitContentValue(const QString& value, QChar separator)
{
    QStringList parts;
    parts.reserve(value.count(separator) + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Skipping the escaped character keeps its separator from splitting: "a\;b;c" gives "a\;b"
        // and "c".
        if (value[i] == QLatin1Char('\\'))
            ++i;
        else if (value[i] == separator) {
            parts.append(value.mid(start, i - start));
            start = i + 1;
        }
    }
    // Added even when empty, so an empty value gives one empty part.
    parts.append(value.mid(start));
    return parts;
}

} // namespace platform
