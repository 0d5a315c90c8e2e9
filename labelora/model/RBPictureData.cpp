// Reading pictures of a design.
#include "labelora/model/RBPictureData.h"

#include "labelora/model/RBDesignPackage.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"

#include <QFileInfo>

#include <optional>

namespace rbpictures {

platform::ImageRef imageFromData(const QByteArray& data, const QString& name)
{
    platform::Error error;
    // The decoder's reason for failing goes only into the warning; callers just see the null
    // image.
    platform::ImageRef image = platform::Image::imageWithData(data, &error);
    if (!image) {
        platform::logWarning(
            QStringLiteral("The picture %1 could not be read: %2").arg(name, error.localizedDescription()));
    }
    return image;
}

QImage pictureFromData(const QByteArray& data, const QString& name)
{
    const platform::ImageRef image = imageFromData(data, name);
    const QImage bitmap = image ? image->bitmap() : QImage();
    // An image can exist and still give no bitmap. Testing image first keeps a failed decode to
    // the one warning imageFromData has already logged.
    if (image && bitmap.isNull())
        platform::logWarning(QStringLiteral("The picture %1 is too large to be shown.").arg(name));
    return bitmap;
}

namespace {

// Shared by both file readers. An empty optional means the read failed and the warning is already
// logged, so callers return a null picture without logging again. The size limit goes to the read
// itself, before any decoding.
std::optional<QByteArray> pictureFileData(const QString& path)
{
    platform::Error error;
    std::optional<QByteArray> data = platform::readRegularFile(path, RBDesignPackage::MaxPictureSize, &error);
    if (!data) {
        platform::logWarning(
            QStringLiteral("The picture %1 could not be read: %2").arg(path, error.localizedDescription()));
    }
    return data;
}

} // namespace

QImage pictureFromFile(const QString& path)
{
    const std::optional<QByteArray> data = pictureFileData(path);
    return data ? pictureFromData(*data, path) : QImage();
}

platform::ImageRef imageFromFile(const QString& path)
{
    const std::optional<QByteArray> data = pictureFileData(path);
    return data ? imageFromData(*data, path) : nullptr;
}

bool isPictureData(const QByteArray& data)
{
    return platform::imageFormatOfData(data) != platform::ImageFormat::Unknown;
}

bool needsConversion(const QString& fileName)
{
    // suffix() is the text after the last dot, so "label.v2.eps" gives "eps" and matches. The
    // comparison is exact, which is why each accepted spelling has its own entry.
    const QString extension = QFileInfo(fileName).suffix();
    for (const char* converted : { "eps", "EPS", "psd", "PSD" }) {
        if (extension == QLatin1String(converted))
            return true;
    }
    return false;
}

} // namespace rbpictures
