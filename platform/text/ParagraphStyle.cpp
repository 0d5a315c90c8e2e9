/*
 * Gives a new paragraph style its tab stops and keeps the list ordered by location, which the
 * search in addTabStop relies on.
 */
#include "platform/text/ParagraphStyle.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int DefaultTabStopCount = 12;
constexpr double DefaultTabStopSpacing = 28;

} // namespace

ParagraphStyle::ParagraphStyle()
{
    // Puts the stops at 28, 56 and so on up to 336.
    for (int i = 1; i <= DefaultTabStopCount; ++i)
        _tabStops.append({ TextAlignment::Left, i * DefaultTabStopSpacing });
}

const ParagraphStyle& ParagraphStyle::defaultParagraphStyle()
{
    static const ParagraphStyle style;
    return style;
}

void ParagraphStyle::setTabStops(const QList<TextTab>& stops)
{
    _tabStops = stops;
    std::stable_sort(_tabStops.begin(), _tabStops.end(),
        [](const TextTab& a, const TextTab& b) { return a.location < b.location; });
}

void ParagraphStyle::addTabStop(const TextTab& stop)
{
    // A new stop goes behind those at the same location, just as the stable sort keeps equal stops
    // in their given order.
    const auto at = std::upper_bound(_tabStops.begin(), _tabStops.end(), stop,
        [](const TextTab& a, const TextTab& b) { return a.location < b.location; });
    _tabStops.insert(at, stop);
}

} // namespace platform
