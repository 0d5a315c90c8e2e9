/*
 * Makes a file name from a title by replacing, trimming and then shortening it, and takes the last
 * extension off a name.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarFileName.h"

QString LWCalendarFileName::fileNameForTitle(const QString& title, const QString& extension)
{
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.remove(QChar(0));
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    // Control characters are spaces by now, so those at the ends go too.
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    // For "ics" the suffix takes 4 bytes, leaving 251.
    const qsizetype room = 255 - suffix.toUtf8().size();
    // Cut whole characters (never half a surrogate pair) until the bytes fit.
    while (name.toUtf8().size() > room) {
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    }
    return name + suffix;
}

QString LWCalendarFileName::baseName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts no extension: ".ics" stays whole.
    return dot > 0 ? fileName.left(dot) : fileName;
}
