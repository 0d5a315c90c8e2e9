// Kit files, read only where they stay inside their kit.
#include "vellumark-gui/YTKitFiles.h"

#include "vellumark-gui/YTLibraryPath.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/graphics/Image.h"

namespace YTKitFiles {

// The resolved folder serves only as a check; the returned path is built from YTLibraryPath, which
// must be set before this is called.
std::optional<QString> kitFolder(const QString& kitFilename, platform::Error* error)
{
    const QString kits = YTLibraryPath + QStringLiteral("/Kits");
    if (!platform::resolveNameInFolder(kits, kitFilename, error))
        return std::nullopt;
    return kits + QLatin1Char('/') + kitFilename;
}

std::optional<QString> kitItemPath(
    const QString& kitFilename, const QString& subfolder, const QString& name, platform::Error* error)
{
    // Each step is resolved inside the canonical folder of the one before.
    const QString kits = YTLibraryPath + QStringLiteral("/Kits");
    // Two paths advance together: folder is the resolved one, against which the next name is
    // checked, and path is the plain one that is returned. Checking each name against the resolved
    // folder keeps a link in an earlier step from shifting what a later step is compared with.
    std::optional<QString> folder = platform::resolveNameInFolder(kits, kitFilename, error);
    if (!folder)
        return std::nullopt;
    QString path = kits + QLatin1Char('/') + kitFilename;
    if (!subfolder.isEmpty()) {
        folder = platform::resolveNameInFolder(*folder, subfolder, error);
        if (!folder)
            return std::nullopt;
        path += QLatin1Char('/') + subfolder;
    }
    if (!platform::resolveNameInFolder(*folder, name, error))
        return std::nullopt;
    return path + QLatin1Char('/') + name;
}

// The order of names is the order of preference. A name that fails the path check or cannot be
// read is skipped without an error, and the next is tried.
QByteArray firstReadableFile(const QString& kitFilename, const QString& subfolder, const QStringList& names)
{
    for (const QString& name : names) {
        const std::optional<QString> path = kitItemPath(kitFilename, subfolder, name);
        if (!path)
            continue;
        if (std::optional<QByteArray> bytes = platform::readRegularFile(*path, maximumImageFileSize))
            return *bytes;
    }
    return QByteArray();
}

QImage firstReadableImage(const QString& kitFilename, const QString& subfolder, const QStringList& names)
{
    for (const QString& name : names) {
        const std::optional<QString> path = kitItemPath(kitFilename, subfolder, name);
        if (!path)
            continue;
        const std::optional<QByteArray> bytes = platform::readRegularFile(*path, maximumImageFileSize);
        if (!bytes)
            continue;
        // Goes further than firstReadableFile: bytes that read well but do not decode as an image
        // also lead on to the next name.
        QImage image = QImage::fromData(*bytes);
        if (!image.isNull())
            return image;
    }
    return QImage();
}

QSizeF imageSizeInPoints(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QSizeF(0, 0);
    const std::shared_ptr<platform::Image> image = platform::Image::imageWithData(bytes);
    // Data that gives no image has the same zero size as empty data, so callers cannot tell the
    // two apart.
    return image ? image->size() : QSizeF(0, 0);
}

QString imageSizeString(const QString& path)
{
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, maximumImageFileSize);
    // The size limit applies here too, so a file that is refused for its length is reported with a
    // zero size.
    return platform::stringFromSize(bytes ? imageSizeInPoints(*bytes) : QSizeF(0, 0));
}

} // namespace YTKitFiles
