// Web addresses as the card keeps them: trimmed, a bare host name given
// "http://"; and which of them may be opened (web and mail addresses only).
#pragma once

#include <QString>
#include <QUrl>

class LWURLFormatter {
public:
    static QString objectValueForString(const QString& typed);
    // The address to open, or an invalid one for anything but http, https, ftp and mailto.
    static QUrl openableURL(const QString& stored);
};
