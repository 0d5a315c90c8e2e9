/*
 * Tests an image cache limited by bytes, where each key holds one picture with a version. Both
 * inserts and lookups change its state: a hit makes the entry the most recently used, and a lookup
 * with another version drops it. Byte counts are therefore checked after the calls that cause the
 * change.
 */
#include "platform/appkit/ThumbnailCache.h"

#include <gmock/gmock.h>

using platform::ThumbnailCache;

namespace {

// ARGB32 takes four bytes a pixel, so side 10 gives 400 bytes and side 20 gives 1600.
QImage imageOfBytes(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return image;
}

TEST(ThumbnailCache, DropsTheLeastRecentlyUsedToStayInsideItsBytes)
{
    const qint64 one = imageOfBytes(10).sizeInBytes();
    ThumbnailCache cache(3 * one);
    cache.insert("a", 1, imageOfBytes(10));
    cache.insert("b", 1, imageOfBytes(10));
    cache.insert("c", 1, imageOfBytes(10));
    // This lookup makes b the oldest entry, so b has to go when d needs room.
    EXPECT_FALSE(cache.image("a", 1).isNull()) << "a is now the most recently used";
    cache.insert("d", 1, imageOfBytes(10));
    EXPECT_TRUE(cache.image("b", 1).isNull());
    EXPECT_FALSE(cache.image("a", 1).isNull());
    EXPECT_FALSE(cache.image("c", 1).isNull());
    EXPECT_EQ(cache.byteCount(), 3 * one);

    // 1600 bytes exceed the limit of 1200, so the picture is not kept and nothing else is evicted
    // for it.
    cache.insert("huge", 1, imageOfBytes(20));
    EXPECT_TRUE(cache.image("huge", 1).isNull()) << "larger than the whole limit";
    EXPECT_EQ(cache.byteCount(), 3 * one);

    // Lowering the limit evicts at once, while the peak keeps the highest count reached.
    cache.setByteLimit(one);
    EXPECT_EQ(cache.byteCount(), one);
    EXPECT_EQ(cache.peakByteCount(), 3 * one);
}

TEST(ThumbnailCache, APictureOfAnotherVersionIsStaleAndGoes)
{
    ThumbnailCache cache(1 << 20);
    cache.insert("a", 1, imageOfBytes(10));
    cache.insert("a", 2, imageOfBytes(12));
    EXPECT_EQ(cache.image("a", 2).width(), 12) << "a new insert replaces the old version";
    // Asking for version 3 removes the stored version 2, which the next lookup and the byte count
    // confirm.
    EXPECT_TRUE(cache.image("a", 3).isNull());
    EXPECT_TRUE(cache.image("a", 2).isNull()) << "the stale picture was dropped, not kept";
    EXPECT_EQ(cache.byteCount(), 0);
}

} // namespace
