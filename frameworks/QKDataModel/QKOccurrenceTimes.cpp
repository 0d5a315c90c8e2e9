// Zoned times of an occurrence query.
#include "frameworks/QKDataModel/QKOccurrenceTimes.h"

// Remembers conversions by zone id and then by milliseconds since the epoch. The pointer to the
// last zone's table is renewed at each change of zone, the only time the outer hash can grow and
// move its tables.
QDateTime QKOccurrenceTimes::inZone(const QDateTime& instant, const QTimeZone& zone)
{
    // An invalid time has no instant to serve as a key.
    if (!instant.isValid())
        return instant.toTimeZone(zone);
    const QByteArray id = zone.id();
    if (!_lastTimes || id != _lastZone) {
        _lastZone = id;
        _lastTimes = &_byZone[id];
    }
    QHash<qint64, QDateTime>& times = *_lastTimes;
    const qint64 msecs = instant.toMSecsSinceEpoch();
    const auto found = times.constFind(msecs);
    if (found != times.constEnd())
        return found.value();
    return times.insert(msecs, instant.toTimeZone(zone)).value();
}
