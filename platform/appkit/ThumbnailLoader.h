// Reads and decodes the pictures of image browser items on worker threads,
// at the pixel size asked for, most urgent first. Results come back on the
// main thread; a request no longer wanted is cancelled before it runs.
#pragma once

#include "platform/appkit/ImageBrowserItem.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QThreadPool>

#include <functional>
#include <map>
#include <mutex>

namespace platform {

class ThumbnailLoader : public QObject {
public:
    // Called on the main thread with the picture and the size it was asked
    // for, or a null image when the item's file or bytes gave none.
    using Delivery = std::function<void(
        const QString& uid, qint64 version, const QSize& pixelSize, const QImage& image)>;

    explicit ThumbnailLoader(Delivery delivery, int threadCount = 0);
    // Cancels what is queued and waits for the pictures being read.
    ~ThumbnailLoader() override;

    // Queues the item's picture, fitted inside pixelSize and never enlarged;
    // a lower priority runs earlier. A request for an item still queued
    // replaces it; one being read is not asked again.
    void request(const ImageBrowserItem& item, const QSize& pixelSize, qint64 priority);
    // Drops every queued request of an item not in wanted.
    void cancelAllExcept(const QSet<QString>& wanted);
    bool isPending(const QString& uid) const;
    qsizetype pendingCount() const;
    // Pictures decoded so far.
    qint64 decodedCount() const;

    // The largest file read, in bytes; a larger one gives no picture.
    static constexpr qint64 maximumFileSize = 256 * 1024 * 1024;
    // Reads and decodes on the calling thread.
    static QImage decode(const ImageBrowserItem& item, const QSize& pixelSize);

private:
    struct Job {
        ImageBrowserItem item;
        QSize pixelSize;
    };
    using Key = std::pair<qint64, qint64>; // priority, then order of asking

    void work();
    void deliver(const QString& uid, qint64 version, const QSize& pixelSize, const QImage& image);

    Delivery _delivery;
    int _threadCount;
    QThreadPool _pool;
    mutable std::mutex _mutex;
    std::map<Key, Job> _queue;
    QHash<QString, Key> _queued;
    QSet<QString> _running;
    qint64 _nextOrder = 0;
    int _workers = 0;
    qint64 _decoded = 0;
    bool _closing = false;
};

} // namespace platform
