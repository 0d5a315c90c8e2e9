// File note addresses.
#include "frameworks/QKDataModel/QKNoteFileAddress.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString copiedFileScheme = QStringLiteral("x-varimelfile://");

} // namespace

QString QKNoteFileAddress::URLForFilename(const QString& path, bool linked)
{
    if (path.isEmpty())
        return {};
    // Made absolute first, so the address does not depend on the current directory.
    if (linked)
        return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString name = QFileInfo(path).fileName();
    return copiedFileScheme + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString QKNoteFileAddress::filenameFromURL(const QString& url)
{
    if (isCopiedFileURL(url)) {
        const QString name = QUrl::fromPercentEncoding(url.mid(copiedFileScheme.size()).toUtf8());
        // Tested after unescaping, so "a%2Fb" is seen as "a/b" and refused.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
            || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
            return {};
        return name;
    }
    const QUrl address(url, QUrl::StrictMode);
    if (address.isValid() && address.isLocalFile())
        return address.toLocalFile();
    return {};
}

bool QKNoteFileAddress::isCopiedFileURL(const QString& url)
{
    // Ignores case, as URL schemes do.
    return url.startsWith(copiedFileScheme, Qt::CaseInsensitive);
}
