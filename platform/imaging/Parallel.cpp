// Row-parallel loops over std::thread.
#include "platform/imaging/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace platform {

namespace {
// Spreads rows over threads started for each call, with the calling thread working too;
// parallelRows returns once all rows are done.
std::atomic<int> threadCountSetting { 0 };
}

void setFilterThreadCount(int count)
{
    threadCountSetting = std::max(count, 0);
}

int filterThreadCount()
{
    const int setting = threadCountSetting;
    return setting > 0 ? setting : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void parallelRows(int first, int count, const std::function<void(int)>& body)
{
    // Allows at least 16 rows per thread: 100 rows use at most 6, and fewer than 32 stay on the
    // calling thread.
    const int threads = std::min(filterThreadCount(), count / 16);
    if (threads <= 1) {
        for (int row = first; row < first + count; ++row)
            body(row);
        return;
    }
    std::atomic<int> next { first };
    const auto work = [&] {
        // The atomic counter gives each row to one thread, so slow rows don't hold up a fixed
        // share.
        for (int row = next++; row < first + count; row = next++)
            body(row);
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i)
        workers.emplace_back(work);
    work();
    for (auto& worker : workers)
        worker.join();
}

} // namespace platform
