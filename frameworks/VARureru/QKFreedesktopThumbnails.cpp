/*
 * Finds a file's thumbnail in the shared cache by hashing the file's address into a name, then
 * trusts it only if the text recorded inside the PNG matches the file. Both public functions go
 * through freshThumbnail: one keeps the path it found, the other the bytes, falling back to the
 * file itself. Nothing is remembered between calls, so each call reads the disk again.
 */
#include "frameworks/VARureru/QKFreedesktopThumbnails.h"

#include "platform/foundation/FileOperations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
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

// The tEXt chunks before the picture data of a PNG file, read by hand:
// Qt's readers fold keys holding a colon, as "Thumb::MTime" does.
QHash<QByteArray, QByteArray> pngTextChunks(const QByteArray& png)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    QHash<QByteArray, QByteArray> texts;
    if (!png.startsWith(signature))
        return texts;
    qsizetype at = signature.size();
    while (at + 8 <= png.size()) {
        const auto* bytes = reinterpret_cast<const uchar*>(png.constData() + at);
        const quint32 length
            = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
        const QByteArray type = png.mid(at + 4, 4);
        // Text chunks after the first picture data are not looked at.
        if (type == "IDAT" || length > quint32(png.size() - at - 12))
            break;
        if (type == "tEXt") {
            const QByteArray body = png.mid(at + 8, length);
            const qsizetype separator = body.indexOf('\0');
            // A key must be non-empty and end in a zero byte; a chunk without that is skipped. A
            // repeated key keeps its last value.
            if (separator > 0)
                texts.insert(body.left(separator), body.mid(separator + 1));
        }
        // Length, type and checksum take 4 bytes each besides the body: a 13-byte chunk at offset
        // 8 puts the next one at 33.
        at += 12 + qsizetype(length);
    }
    return texts;
}

bool isFresh(const QByteArray& thumbnail, const QByteArray& uri, qint64 mtime)
{
    const QHash<QByteArray, QByteArray> texts = pngTextChunks(thumbnail);
    // A missing entry reads as empty and so counts as stale. The time is compared as text, in
    // whole seconds.
    return texts.value("Thumb::URI") == uri && texts.value("Thumb::MTime") == QByteArray::number(mtime);
}

std::optional<QByteArray> freshThumbnail(const QString& file, QString* thumbnailPath)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return std::nullopt;
    // The encoded address is both what is hashed for the name and what the thumbnail must record,
    // so its spelling has to match to the byte.
    const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
    const qint64 mtime = info.lastModified().toSecsSinceEpoch();
    // A stale "normal" thumbnail does not end the search; "large" is still tried.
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
    // The path is written only on a hit, so it stays empty otherwise.
    freshThumbnail(file, &path);
    return path;
}

QByteArray thumbnailSourceBytes(const QString& file, qint64 byteLimit)
{
    if (std::optional<QByteArray> cached = freshThumbnail(file, nullptr))
        return *cached;
    // The caller's limit applies to the file only; a cached thumbnail has its own.
    return platform::readRegularFile(file, byteLimit).value_or(QByteArray());
}

} // namespace QKFreedesktopThumbnails
