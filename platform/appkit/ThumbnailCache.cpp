// Decoded thumbnails bounded in bytes.
#include "platform/appkit/ThumbnailCache.h"

#include <algorithm>

namespace platform {

ThumbnailCache::ThumbnailCache(qint64 byteLimit)
    : _byteLimit(byteLimit)
{
}

QImage ThumbnailCache::image(const QString& uid, qint64 version)
{
    const auto found = _index.find(uid);
    if (found == _index.end())
        return QImage();
    if (found.value()->version != version) {
        remove(uid);
        return QImage();
    }
    // Splicing moves the list node without copying it, so the iterator kept in _index stays valid.
    _entries.splice(_entries.begin(), _entries, found.value());
    return _entries.front().image;
}

void ThumbnailCache::insert(const QString& uid, qint64 version, const QImage& image)
{
    // The old entry goes first, so its bytes are not counted twice; it goes even when the new
    // picture is then turned down.
    remove(uid);
    if (image.isNull() || image.sizeInBytes() > _byteLimit)
        return;
    _entries.push_front(Entry { uid, version, image });
    _index.insert(uid, _entries.begin());
    _byteCount += image.sizeInBytes();
    trim();
    _peakByteCount = std::max(_peakByteCount, _byteCount);
}

void ThumbnailCache::remove(const QString& uid)
{
    const auto found = _index.find(uid);
    if (found == _index.end())
        return;
    // trim() passes the uid stored in the entry itself, so uid must not be read once the list node
    // is erased; the index is therefore erased by iterator, not by key.
    _byteCount -= found.value()->image.sizeInBytes();
    _entries.erase(found.value());
    _index.erase(found);
}

void ThumbnailCache::clear()
{
    _entries.clear();
    _index.clear();
    _byteCount = 0;
}

void ThumbnailCache::setByteLimit(qint64 byteLimit)
{
    _byteLimit = byteLimit;
    trim();
}

void ThumbnailCache::trim()
{
    while (_byteCount > _byteLimit && !_entries.empty())
        remove(_entries.back().uid);
}

} // namespace platform
