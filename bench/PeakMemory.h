// The process's peak resident set size so far, for benchmark counters.
#pragma once

#include <sys/resource.h>

inline double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
