/*
 * Wraps one Qt call per function; percent-escaped text is plain ASCII, so fromLatin1 loses
 * nothing.
 */
#include "frameworks/RUDazizodazi/StringExtras.h"

#include <QUrl>

QString stringForUseInHTTPGetArguments(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool containsString(const QString& text, const QString& other)
{
    return text.contains(other);
}
