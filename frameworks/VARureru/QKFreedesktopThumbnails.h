// The thumbnails other programs keep for the user's files in the shared
// freedesktop cache ($XDG_CACHE_HOME/thumbnails): one is used only while its
// recorded address and modification time still match the file.
#pragma once

#include <QByteArray>
#include <QString>

namespace QKFreedesktopThumbnails {

// The cached thumbnail of the file in the cache's "normal" then "large"
// size, or the empty string when none is there or it is stale.
QString cachedThumbnailPath(const QString& file);
// The bytes to decode a thumbnail from: the cached one when it is fresh, else
// the file itself; empty when neither reads within the limit.
QByteArray thumbnailSourceBytes(const QString& file, qint64 byteLimit);

} // namespace QKFreedesktopThumbnails
