// The process's one time zone: the zone of local times (the C library's and
// Qt's), of QTimeZone::systemTimeZone() and of ICU's default zone. Setting it
// changes all three at once and posts a notice on the default centre.
#pragma once

#include <QString>
#include <QTimeZone>

namespace platform {

extern const QString ProcessTimeZoneDidChangeNotification; // "LWProcessTimeZoneDidChangeNotification"

QTimeZone processTimeZone();
// False, changing nothing, for an invalid zone.
bool setProcessTimeZone(const QTimeZone& zone);

} // namespace platform
