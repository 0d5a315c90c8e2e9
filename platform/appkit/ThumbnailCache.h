// Decoded thumbnails of an image browser view, bounded in bytes: the least
// recently used go first. A picture is kept with the version it was read for.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <list>

namespace platform {

class ThumbnailCache {
public:
    explicit ThumbnailCache(qint64 byteLimit);

    // The picture of the item at that version, or a null image. A picture of
    // another version is stale and goes.
    QImage image(const QString& uid, qint64 version);
    // Keeps the picture, dropping old ones until the bytes fit; a picture
    // larger than the whole limit is not kept.
    void insert(const QString& uid, qint64 version, const QImage& image);
    void remove(const QString& uid);
    void clear();

    void setByteLimit(qint64 byteLimit);
    qint64 byteLimit() const { return _byteLimit; }
    qint64 byteCount() const { return _byteCount; }
    qint64 peakByteCount() const { return _peakByteCount; }

private:
    struct Entry {
        QString uid;
        qint64 version;
        QImage image;
    };
    void trim();

    std::list<Entry> _entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> _index;
    qint64 _byteLimit;
    qint64 _byteCount = 0;
    qint64 _peakByteCount = 0;
};

} // namespace platform
