/*
 * Keeps finished shadow images per thread under a key and drops the oldest to stay within a count
 * and a byte limit; the hash, the order and the byte total must change together.
 */
#include "platform/graphics/ShadowImageCache.h"

#include <QHash>

#include <deque>

namespace platform::ShadowImageCache {

namespace {

constexpr qsizetype kMostImages = 64;
constexpr qint64 kMostBytes = 64LL * 1024 * 1024;

struct Store {
    QHash<QByteArray, ShadowImage> images;
    std::deque<QByteArray> order; // oldest first
    qint64 bytes = 0;
};

Store& store()
{
    thread_local Store cache;
    return cache;
}

} // namespace

std::optional<ShadowImage> find(const QByteArray& key)
{
    const Store& cache = store();
    const auto it = cache.images.constFind(key);
    if (it == cache.images.constEnd())
        return std::nullopt;
    return *it;
}

void insert(const QByteArray& key, const ShadowImage& shadow)
{
    Store& cache = store();
    const qint64 bytes = shadow.image.sizeInBytes();
    if (bytes > kMostBytes || cache.images.contains(key))
        return;
    // Eviction goes by insertion, not by use, since find leaves the order alone: with 64 images
    // held, the next one pushes out the first before it goes in.
    while (!cache.order.empty() && (cache.images.size() >= kMostImages || cache.bytes + bytes > kMostBytes)) {
        cache.bytes -= cache.images.take(cache.order.front()).image.sizeInBytes();
        cache.order.pop_front();
    }
    cache.images.insert(key, shadow);
    cache.order.push_back(key);
    cache.bytes += bytes;
}

void clear()
{
    Store& cache = store();
    cache.images.clear();
    cache.order.clear();
    cache.bytes = 0;
}

} // namespace platform::ShadowImageCache
