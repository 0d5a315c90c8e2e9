// The allocator's trim and mapping thresholds, raised while a retention lives.
#include "platform/foundation/HeapRetention.h"

#include <QMutex>

#include <malloc.h>

namespace {

// Free memory kept at the heap's top, and blocks below this size taken from
// the heap rather than mapped on their own (a page's buffers among them).
constexpr int RetainedTrimThreshold = 256 * 1024 * 1024;
constexpr int RetainedMmapThreshold = 64 * 1024 * 1024;
// glibc's defaults.
constexpr int DefaultTrimThreshold = 128 * 1024;
constexpr int DefaultMmapThreshold = 128 * 1024;

QMutex& retentionMutex()
{
    static QMutex mutex;
    return mutex;
}

int retentionCount = 0;

} // namespace

namespace platform {

HeapRetention::HeapRetention()
{
    const QMutexLocker lock(&retentionMutex());
    if (retentionCount++ == 0) {
        mallopt(M_TRIM_THRESHOLD, RetainedTrimThreshold);
        mallopt(M_MMAP_THRESHOLD, RetainedMmapThreshold);
    }
}

HeapRetention::~HeapRetention()
{
    const QMutexLocker lock(&retentionMutex());
    if (--retentionCount == 0) {
        mallopt(M_MMAP_THRESHOLD, DefaultMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, DefaultTrimThreshold);
        malloc_trim(0);
    }
}

} // namespace platform
