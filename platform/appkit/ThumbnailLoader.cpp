// Pictures of image browser items read on worker threads.
#include "platform/appkit/ThumbnailLoader.h"

#include "platform/foundation/FileOperations.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace platform {

// Without a positive threadCount one core is left free, within 1 to 4 threads: 8 cores give 4, 2
// cores give 1.
ThumbnailLoader::ThumbnailLoader(Delivery delivery, int threadCount)
    : _delivery(std::move(delivery))
    , _threadCount(threadCount > 0 ? threadCount : std::clamp(QThread::idealThreadCount() - 1, 1, 4))
{
    _pool.setMaxThreadCount(_threadCount);
}

ThumbnailLoader::~ThumbnailLoader()
{
    {
        const std::lock_guard lock(_mutex);
        _closing = true;
        _queue.clear();
        _queued.clear();
    }
    // Waits with the mutex released, because a worker needs it once more to see the empty queue
    // and return.
    _pool.waitForDone();
}

void ThumbnailLoader::request(const ImageBrowserItem& item, const QSize& pixelSize, qint64 priority)
{
    const std::lock_guard lock(_mutex);
    // An item stays in _running until deliver() has run, so a request made between its decoding
    // and its delivery is ignored too.
    if (_running.contains(item.imageUID))
        return;
    if (const auto found = _queued.find(item.imageUID); found != _queued.end())
        _queue.erase(found.value());
    // The running number keeps keys unique, so items of equal priority do not replace each other
    // in the map and run in the order they were asked for.
    const Key key { priority, _nextOrder++ };
    _queue.emplace(key, Job { item, pixelSize });
    _queued.insert(item.imageUID, key);
    if (_workers < _threadCount) {
        ++_workers;
        _pool.start([this] { work(); });
    }
}

void ThumbnailLoader::cancelAllExcept(const QSet<QString>& wanted)
{
    // Pictures already being read are not touched; they finish and are delivered even when not in
    // wanted.
    const std::lock_guard lock(_mutex);
    for (auto it = _queued.begin(); it != _queued.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        _queue.erase(it.value());
        it = _queued.erase(it);
    }
}

bool ThumbnailLoader::isPending(const QString& uid) const
{
    const std::lock_guard lock(_mutex);
    return _queued.contains(uid) || _running.contains(uid);
}

qsizetype ThumbnailLoader::pendingCount() const
{
    const std::lock_guard lock(_mutex);
    return _queued.size() + _running.size();
}

qint64 ThumbnailLoader::decodedCount() const
{
    const std::lock_guard lock(_mutex);
    return _decoded;
}

QImage ThumbnailLoader::decode(const ImageBrowserItem& item, const QSize& pixelSize)
{
    QByteArray bytes;
    if (!item.representationPath.isEmpty()) {
        // Refuses pipes and devices without waiting, so no worker ever hangs.
        std::optional<QByteArray> read = readRegularFile(item.representationPath, maximumFileSize);
        if (!read)
            return QImage();
        bytes = std::move(*read);
    } else if (item.representationLoader) {
        bytes = item.representationLoader();
    }
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling while decoding avoids holding the full picture in memory. A side may round to
    // nothing, so it is held at 1: 10000 x 10 fitted into 100 x 100 would be 100 x 0 and becomes
    // 100 x 1.
    if (size.isValid() && pixelSize.isValid()
        && (size.width() > pixelSize.width() || size.height() > pixelSize.height()))
        reader.setScaledSize(size.scaled(pixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    // Still needed when the format told no size beforehand, or when the orientation turned the
    // picture after scaling: 4000 x 3000 for a 200 x 100 box is read as 133 x 100, and a quarter
    // turn makes it 100 x 133, too high again.
    if (!image.isNull() && pixelSize.isValid()
        && (image.width() > pixelSize.width() || image.height() > pixelSize.height()))
        image = image.scaled(pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void ThumbnailLoader::work()
{
    for (;;) {
        Job job;
        {
            const std::lock_guard lock(_mutex);
            if (_closing || _queue.empty()) {
                // Counted down under the same lock that found the queue empty, so a request that
                // comes next sees a free place and starts a worker instead of leaving its job
                // stranded.
                --_workers;
                return;
            }
            auto first = _queue.begin();
            job = std::move(first->second);
            _queue.erase(first);
            // Both sets change under one lock, so isPending() never misses an item on its way from
            // queued to running.
            _queued.remove(job.item.imageUID);
            _running.insert(job.item.imageUID);
        }
        const QImage image = decode(job.item, job.pixelSize);
        const QString uid = job.item.imageUID;
        const qint64 version = job.item.imageVersion;
        const QSize pixelSize = job.pixelSize;
        QMetaObject::invokeMethod(
            this, [this, uid, version, pixelSize, image] { deliver(uid, version, pixelSize, image); },
            Qt::QueuedConnection);
    }
}

// Runs on the loader's own thread. The mutex is released before the callback, which may then call
// request() again, even for the same item; holding it would deadlock, as std::mutex is not
// recursive.
void ThumbnailLoader::deliver(const QString& uid, qint64 version, const QSize& pixelSize, const QImage& image)
{
    {
        const std::lock_guard lock(_mutex);
        _running.remove(uid);
        if (!image.isNull())
            ++_decoded;
    }
    _delivery(uid, version, pixelSize, image);
}

} // namespace platform
