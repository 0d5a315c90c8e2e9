// A span of characters or items: a location and a length.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace platform {

// The location of a search that found nothing.
inline constexpr qint64 NotFound = std::numeric_limits<qint64>::max();

struct Range {
    qint64 location = 0;
    qint64 length = 0;

    friend bool operator==(const Range&, const Range&) = default;
};

inline constexpr Range makeRange(qint64 location, qint64 length)
{
    return { location, length };
}

// The first location after the range.
inline constexpr qint64 maxRange(Range range)
{
    return range.location + range.length;
}

inline constexpr bool locationInRange(qint64 location, Range range)
{
    return location >= range.location && location < maxRange(range);
}

// The overlap of two ranges; an empty range at location 0 when they do not overlap.
inline constexpr Range intersectionRange(Range a, Range b)
{
    const qint64 start = std::max(a.location, b.location);
    const qint64 end = std::min(maxRange(a), maxRange(b));
    return end > start ? Range { start, end - start } : Range {};
}

// The smallest range that holds both.
inline constexpr Range unionRange(Range a, Range b)
{
    const qint64 start = std::min(a.location, b.location);
    return { start, std::max(maxRange(a), maxRange(b)) - start };
}

} // namespace platform
