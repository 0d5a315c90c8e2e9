// One safe file name from a calendar title or a server's suggested name:
// "/" becomes "-", leading dots go, an empty name, "." or ".." becomes
// "Untitled", and the name with its extension fits in 255 bytes of UTF-8.
#pragma once

#include <QString>

class LWCalendarFileName {
public:
    static QString fileNameForTitle(const QString& title, const QString& extension = QStringLiteral("ics"));
    // The name without its last extension ("cal" for "cal.ics").
    static QString baseName(const QString& fileName);
};
