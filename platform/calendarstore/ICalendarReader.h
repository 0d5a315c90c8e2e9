// Reads iCalendar text into component trees, in time linear in the text.
// Unbalanced BEGIN/END is an error naming the line (and the file, when
// given), and nothing is returned; a line that cannot be read is skipped
// with a warning naming it. Nesting, components, content lines and the
// parameters of a line are capped: past a cap the text is refused with an
// error naming the cap.
#pragma once

#include "platform/calendarstore/ICalendarComponent.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace platform {

extern const QString ICalendarErrorDomain; // "ICalendarErrorDomain"

inline constexpr int maximumICalendarDepth = 16;
inline constexpr qsizetype maximumICalendarComponents = 100000;
inline constexpr qsizetype maximumICalendarLines = 500000;
inline constexpr qsizetype maximumICalendarParameters = 100;

// The top-level components, in order (normally VCALENDARs). `fileName`
// names the text's file in errors and warnings.
std::optional<QList<ICalendarComponent>> readICalendar(const QByteArray& text,
    QStringList* warnings = nullptr, Error* error = nullptr, const QString& fileName = {});

// "Line 12" or "“work.ics”, line 12": where messages about a file's text point.
QString icalendarPlace(const QString& fileName, int line);

} // namespace platform
