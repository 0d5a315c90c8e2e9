// The process's one time zone.
#include "platform/foundation/ProcessTimeZone.h"

#include "platform/foundation/NotificationCenter.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <ctime>

namespace platform {

const QString ProcessTimeZoneDidChangeNotification = QStringLiteral("LWProcessTimeZoneDidChangeNotification");

QTimeZone processTimeZone()
{
    return QTimeZone::systemTimeZone();
}

bool setProcessTimeZone(const QTimeZone& zone)
{
    if (!zone.isValid())
        return false;
    const QByteArray id = zone.id();
    setenv("TZ", id.constData(), 1);
    // Makes the C library take up the new TZ value at once.
    tzset();
    // ICU keeps a default zone of its own and takes ownership of the object passed in.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())));
    // Posted last, so that observers reading local times already get the new zone.
    NotificationCenter::defaultCenter().postNotification(ProcessTimeZoneDidChangeNotification);
    return true;
}

} // namespace platform
