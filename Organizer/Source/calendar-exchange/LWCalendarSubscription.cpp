/*
 * Holds the steps of a new subscription as static functions without shared state: turning the
 * address into one to download, reading the sheet's choices, decoding the data and storing the
 * calendars. The results of the earlier steps reach storeSubscribedCalendars through the Feed
 * structure.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarSubscription.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/StringEncoding.h"

#include <cmath>

QString LWCalendarSubscription::subscriptionAddress(const QString& address)
{
    const QUrl url(address);
    if (url.scheme().compare(QLatin1String("webcal"), Qt::CaseInsensitive) != 0)
        return address;
    return QStringLiteral("http") + address.mid(6);
}

std::optional<double> LWCalendarSubscription::refreshIntervalForIndex(int index)
{
    // In seconds, in the order of the pop-up's items.
    static const double intervals[] = { 0, 900, 3600, 86400, 604800 };
    if (index < 0 || index >= int(std::size(intervals)))
        return std::nullopt;
    return intervals[index];
}

int LWCalendarSubscription::excludeMask(bool ignoreNameChanges, bool excludeTasks, bool excludeAlarms)
{
    // One bit per box: ignoring names and excluding alarms gives 1 + 4 = 5.
    return (ignoreNameChanges ? 1 : 0) | (excludeTasks ? 2 : 0) | (excludeAlarms ? 4 : 0);
}

double LWCalendarSubscription::progressValue(qint64 received, qint64 expected)
{
    if (expected <= 0)
        return 0;
    // Cuts down to 200 steps: 1234 of 10000 bytes gives 24.68, then 24, then 0.12. Rounding down
    // keeps the bar short of 1 until the last byte.
    return std::trunc(double(received) / double(expected) * 200.0) / 200.0;
}

std::optional<QString> LWCalendarSubscription::decodeFirstDownload(
    const QByteArray& data, const QString& charsetName, const EncodingChooser& chooser, int* storedEncoding)
{
    // The server's charset wins even over a byte-order mark.
    if (!charsetName.isEmpty()) {
        *storedEncoding = 0;
        return stringWithData(data, charsetName);
    }
    // A mark with nothing after it is only two bytes long and goes to the chooser.
    if (data.size() > 2 && (data.startsWith("\xFE\xFF") || data.startsWith("\xFF\xFE"))) {
        *storedEncoding = UnicodeStringEncoding;
        return stringWithData(data, UnicodeStringEncoding);
    }
    quint32 chosen = 0;
    // Without a chooser the text is nullopt and the stored encoding 0.
    std::optional<QString> text = chooser ? chooser(data, &chosen) : std::nullopt;
    *storedEncoding = int(chosen);
    return text;
}

bool LWCalendarSubscription::storeSubscribedCalendars(
    QKLibrary& library, const QList<QKDMCalendarRef>& calendars, const Feed& feed, platform::Error* error)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QKDMCalendarRef& calendar : calendars) {
        if (calendar->title().isEmpty() || calendar->valueForProperty(QKVCalUntitledKey).toBool())
            calendar->setTitle(feed.fileBaseName);
        calendar->setReadOnly(true);
        calendar->setPublishSubscribeURL(feed.url.toString());
        // Asked anew for each calendar, after the previous one has joined the library.
        calendar->setColor(library.nextAvailableCalendarColorString());
        calendar->setPublishSubscribeStatus(QKDMCalendar::Subscribed);
        calendar->setPublishSubscribeLastRefreshDate(now);
        calendar->setPublishSubscribeEncoding(feed.storedEncoding);
        calendar->setPublishSubscribeRefreshInterval(feed.refreshInterval);
        calendar->setPublishSubscribeETag(QString::fromUtf8(feed.entityTag));
        calendar->setPublishSubscribeLastModified(QString::fromUtf8(feed.lastModified));
        calendar->setLastPublishSubscribeOperationWorked(true);
        library.addRecordAndChildren(calendar);
    }
    if (library.save(error))
        return true;
    // A failed save drops the calendars staged above instead of leaving them for a later save.
    library.discardChanges();
    return false;
}
