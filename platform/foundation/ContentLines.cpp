// Content lines of the text directory formats.
#include "platform/foundation/ContentLines.h"

namespace platform {

void appendFoldedContentLine(QByteArray& out, const QByteArray& utf8)
{
    constexpr int lineOctets = 75;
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

} // namespace platform
