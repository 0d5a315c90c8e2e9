// Content lines of the text directory formats (vCard, iCalendar).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Appends one content line and its CRLF, folded at 75 octets with a leading
// space on each continuation, never inside a UTF-8 sequence.
void appendFoldedContentLine(QByteArray& out, const QByteArray& utf8);

// Text values: backslash, ';' and ',' escaped, a line end as "\n"; carriage
// returns are dropped.
QString escapeContentText(const QString& text);
QString unescapeContentText(const QString& value);
// The parts of a value between unescaped separators, still escaped.
QStringList splitContentValue(const QString& value, QChar separator);

} // namespace platform
