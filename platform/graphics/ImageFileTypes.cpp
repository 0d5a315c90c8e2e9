/*
 * Gathers the lower-case extensions of Qt's readers and of the formats handled by other means
 * once, on first use, and answers every later question from that list.
 */
#include "platform/graphics/ImageFileTypes.h"

#include <QImageReader>

namespace platform {

QStringList imageFileTypes()
{
    static const QStringList types = [] {
        QStringList list;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            list.append(QString::fromLatin1(format).toLower());
        for (const char* other : { "pdf", "eps", "epsf", "ps", "psd" })
            list.append(QString::fromLatin1(other));
        // Qt's plug-ins may already report some of these.
        list.removeDuplicates();
        return list;
    }();
    return types;
}

bool isImageFileType(const QString& extension)
{
    return !extension.isEmpty() && imageFileTypes().contains(extension.toLower());
}

} // namespace platform
