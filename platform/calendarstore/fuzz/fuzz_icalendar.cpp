// Reads iCalendar text; a refusal must name its line, and whatever reads
// must write and read back to the same tree. Rules found are expanded a
// little, which must end.
#include "platform/calendarstore/ICalendarReader.h"
#include "platform/calendarstore/ICalendarValues.h"
#include "platform/calendarstore/ICalendarWriter.h"
#include "platform/calendarstore/RecurrenceExpander.h"

#include <cstdint>
#include <cstdlib>

using namespace platform;

namespace {

// Compares name, property count and child count at each level before descending. Equal child
// counts are what let one index serve both lists.
bool sameTree(const ICalendarComponent& a, const ICalendarComponent& b)
{
    if (a.name != b.name || a.properties.size() != b.properties.size()
        || a.components.size() != b.components.size())
        return false;
    for (qsizetype i = 0; i < a.components.size(); ++i) {
        if (!sameTree(a.components[i], b.components[i]))
            return false;
    }
    return true;
}

// Children are visited even when this component has no rule or its DTSTART cannot be read, so
// rules at any depth are reached.
void expand(const ICalendarComponent& component, const ICalendarZones& zones)
{
    const ICalendarProperty* start = component.property(QStringLiteral("DTSTART"));
    const ICalendarProperty* rrule = component.property(QStringLiteral("RRULE"));
    if (start && rrule) {
        RecurrenceSeries series;
        if (const auto time = parseICalendarTime(*start, zones)) {
            series.start = time->time;
            series.isAllDay = time->isDate;
            series.zone = time->zone;
            series.rule = RecurrenceRule::fromText(rrule->value);
            // Twenty starts are enough to enter the walk; the result is dropped, since only its
            // ending matters here.
            RecurrenceExpander(series).first(20);
        }
    }
    for (const ICalendarComponent& child : component.components)
        expand(child, zones);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Wraps the bytes without copying them, so the array must not outlive this call.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Error error;
    const auto roots = readICalendar(input, nullptr, &error);
    if (!roots) {
        // No file name is passed to the reader, so its message opens with the line; with a name it
        // would open with that instead.
        if (!error.localizedDescription().startsWith(QLatin1String("Line ")))
            std::abort();
        return 0;
    }
    for (const ICalendarComponent& root : *roots) {
        // Each root is written alone, so exactly one root must come back. A failed read, an extra
        // root or a changed tree aborts, which the fuzzer records as a crash.
        const auto again = readICalendar(writeICalendar(root));
        if (!again || again->size() != 1 || !sameTree(root, again->first()))
            std::abort();
        expand(root, icalendarZones(root));
    }
    return 0;
}
