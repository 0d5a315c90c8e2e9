// Web addresses of the card.
#include "frameworks/QKDataModelGUI/LWURLFormatter.h"

#include <QRegularExpression>

QString LWURLFormatter::objectValueForString(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return text;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // An address that names its scheme, such as "mailto:" or "https:", is kept as typed.
    if (scheme.match(text).hasMatch())
        return text;
    // "www.example.com" or "example.com/page": a host name without scheme.
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+(/.*)?$"));
    return host.match(text).hasMatch() ? QStringLiteral("http://") + text : text;
}

QUrl LWURLFormatter::openableURL(const QString& stored)
{
    // Stored text is formatted again, so a bare host name can be opened too.
    const QUrl url(objectValueForString(stored), QUrl::StrictMode);
    static const QStringList schemes = { QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("ftp"), QStringLiteral("mailto") };
    if (!url.isValid() || !schemes.contains(url.scheme().toLower()))
        return {};
    return url;
}
