// Rows of a rendering spread over worker threads. Each row is computed alone,
// so the pixels are the same on any number of threads.
#pragma once

#include <functional>

namespace platform {

// Calls body(row) for every row from first to first + count - 1.
void parallelRows(int first, int count, const std::function<void(int)>& body);

// The number of threads renderings use; 0 (the default) means one per core.
void setFilterThreadCount(int count);
int filterThreadCount();

} // namespace platform
