/*
 * Measures the text with the metrics of its font and leaves the cutting to the platform.
 */
#include "frameworks/RUDazizodazi/AttributedStringTruncation.h"

#include "platform/appkit/TextTruncation.h"

#include <QFontMetricsF>

QString truncateWithEllipsisToWidth(const QString& text, const QFont& font, double width)
{
    return platform::truncatedString(text, QFontMetricsF(font), width);
}
