// Reads iCalendar text into component trees. Unbalanced BEGIN/END is an
// error naming the line, and nothing is returned; a line that cannot be read
// is skipped with a warning naming it. Nesting and size are bounded.
#pragma once

#include "platform/calendarstore/ICalendarComponent.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace platform {

extern const QString ICalendarErrorDomain; // "ICalendarErrorDomain"

// The top-level components, in order (normally VCALENDARs).
std::optional<QList<ICalendarComponent>> readICalendar(
    const QByteArray& text, QStringList* warnings = nullptr, Error* error = nullptr);

} // namespace platform
