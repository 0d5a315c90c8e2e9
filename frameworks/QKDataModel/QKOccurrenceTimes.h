// The times of one occurrence query in their series' zones, each made once:
// many occurrences of a range start or end at the same instant, and a zoned
// time costs the zone's rules every time it is made.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QTimeZone>

class QKOccurrenceTimes {
public:
    QKOccurrenceTimes() = default;
    QKOccurrenceTimes(const QKOccurrenceTimes&) = delete;
    QKOccurrenceTimes& operator=(const QKOccurrenceTimes&) = delete;

    // The instant as a time of the zone, equal to `instant.toTimeZone(zone)`.
    QDateTime inZone(const QDateTime& instant, const QTimeZone& zone);

private:
    QHash<QByteArray, QHash<qint64, QDateTime>> _byZone;
    // The zone asked last, which the next question mostly asks again.
    QByteArray _lastZone;
    QHash<qint64, QDateTime>* _lastTimes = nullptr;
};
