#include "platform/appkit/TextTruncation.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace platform {

QString truncatedString(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    // Cut only between graphemes, so no surrogate pair or accent is split.
    std::vector<qsizetype> cuts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary())
        cuts.push_back(at);
    // The advance grows with the length: the longest start that fits, by halving.
    qsizetype low = 0;
    qsizetype high = qsizetype(cuts.size());
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(cuts[middle - 1]) + ellipsis) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low == 0 ? ellipsis : text.left(cuts[low - 1]) + ellipsis;
}

} // namespace platform
