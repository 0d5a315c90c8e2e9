// Turns the bytes of a calendar feed into calendars: decoded by the charset
// the server named, else by the stored encoding, else as UTF-8; alarms that
// would mail or run something from outside become display alarms.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class LWCalendarFeedReader {
public:
    // Nothing when the bytes are not valid in that encoding.
    static std::optional<QString> decode(
        const QByteArray& bytes, const QString& charsetName, int storedEncoding);
    static QList<QKDMCalendarRef> calendarsFromText(
        const QString& text, int excludeMask, const std::function<void(double)>& progress = {});
    // Mail and program alarms of the activities become display alarms with the
    // same trigger and text; each change is logged as a warning.
    static void makeOutsideAlarmsHarmless(QKDMCalendar& calendar);
};
