// What a new subscription does without its sheet: the address it downloads,
// the decoding of the first download, and the calendars it stores as
// subscribed, read-only calendars that the updater refreshes from then on.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "platform/net/HttpClient.h"

#include <functional>
#include <optional>

class QKLibrary;

class LWCalendarSubscription {
public:
    // A "webcal" address with its first six characters replaced by "http";
    // any other address as it is ("webcals" included).
    static QString subscriptionAddress(const QString& address);
    // The refresh interval of the sheet's pop-up item: 0, 15 minutes, an hour,
    // a day, a week; nothing for another index.
    static std::optional<double> refreshIntervalForIndex(int index);
    // The exclusion mask of the three check boxes.
    static int excludeMask(bool ignoreNameChanges, bool excludeTasks, bool excludeAlarms);
    // The bar's value for bytes of a known length, in steps of 0.005.
    static double progressValue(qint64 received, qint64 expected);

    // Asked for the text when neither the server nor a byte-order mark tells
    // the encoding; gives the text and the encoding that decoded it.
    using EncodingChooser = std::function<std::optional<QString>(const QByteArray& data, quint32* chosen)>;
    // Decodes as the first download is decoded: by the server's charset
    // (stored encoding 0), as UTF-16 after a byte-order mark (10), else by
    // the chooser (its encoding).
    static std::optional<QString> decodeFirstDownload(const QByteArray& data, const QString& charsetName,
        const EncodingChooser& chooser, int* storedEncoding);

    struct Feed {
        QUrl url;
        QString fileBaseName;
        int storedEncoding = 0;
        double refreshInterval = 0;
        QByteArray entityTag;
        QByteArray lastModified;
    };
    // Adds the calendars to the library as subscribed to the feed and saves;
    // an untitled calendar takes the feed's file name.
    static bool storeSubscribedCalendars(QKLibrary& library, const QList<QKDMCalendarRef>& calendars,
        const Feed& feed, platform::Error* error = nullptr);
};
