// Content lines of the text directory formats (vCard, iCalendar).
#pragma once

#include <QByteArray>

namespace platform {

// Appends one content line and its CRLF, folded at 75 octets with a leading
// space on each continuation, never inside a UTF-8 sequence.
void appendFoldedContentLine(QByteArray& out, const QByteArray& utf8);

} // namespace platform
