// While a heap retention lives, memory the process frees stays in its heap
// for reuse instead of going back to the kernel, so work done in rounds (one
// printed page after another) does not fault the same pages in again.
#pragma once

namespace platform {

class HeapRetention {
public:
    HeapRetention();
    // The last retention gone, the heap hands its free top back as before.
    ~HeapRetention();
    HeapRetention(const HeapRetention&) = delete;
    HeapRetention& operator=(const HeapRetention&) = delete;
};

} // namespace platform
