#include "frameworks/VARureru/QKFreedesktopThumbnails.h"

#include "platform/foundation/FileOperations.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>

namespace QKFreedesktopThumbnails {

namespace {

// A cached thumbnail is small; anything larger is not one.
constexpr qint64 maximumThumbnailSize = 4 * 1024 * 1024;

QString cacheRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/thumbnails");
}

bool isFresh(const QByteArray& thumbnail, const QByteArray& uri, qint64 mtime)
{
    QByteArray bytes = thumbnail;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.text(QStringLiteral("Thumb::URI")).toUtf8() == uri
        && reader.text(QStringLiteral("Thumb::MTime")) == QString::number(mtime);
}

std::optional<QByteArray> freshThumbnail(const QString& file, QString* thumbnailPath)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return std::nullopt;
    const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
    const qint64 mtime = info.lastModified().toSecsSinceEpoch();
    for (const QString& size : { QStringLiteral("normal"), QStringLiteral("large") }) {
        const QString path = cacheRoot() + QLatin1Char('/') + size + QLatin1Char('/') + name;
        std::optional<QByteArray> bytes = platform::readRegularFile(path, maximumThumbnailSize);
        if (bytes && isFresh(*bytes, uri, mtime)) {
            if (thumbnailPath)
                *thumbnailPath = path;
            return bytes;
        }
    }
    return std::nullopt;
}

} // namespace

QString cachedThumbnailPath(const QString& file)
{
    QString path;
    freshThumbnail(file, &path);
    return path;
}

QByteArray thumbnailSourceBytes(const QString& file, qint64 byteLimit)
{
    if (std::optional<QByteArray> cached = freshThumbnail(file, nullptr))
        return *cached;
    return platform::readRegularFile(file, byteLimit).value_or(QByteArray());
}

} // namespace QKFreedesktopThumbnails
