// What system libraries allocate while one of these lives and keep for the
// life of the process is not reported as a leak (the leak checker's
// suppressions cannot see past their frames).
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_LEAK_CHECKER 1
#endif
#endif
#if !defined(SUITE_LEAK_CHECKER) && defined(__SANITIZE_ADDRESS__)
#define SUITE_LEAK_CHECKER 1
#endif

#ifdef SUITE_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

class KeptBySystemLibraries {
public:
#ifdef SUITE_LEAK_CHECKER
    KeptBySystemLibraries()
    {
        __lsan_disable();
    }
    ~KeptBySystemLibraries()
    {
        __lsan_enable();
    }
#else
    KeptBySystemLibraries() = default;
#endif
    KeptBySystemLibraries(const KeptBySystemLibraries&) = delete;
    KeptBySystemLibraries& operator=(const KeptBySystemLibraries&) = delete;
};
