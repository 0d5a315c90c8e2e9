// What publishing does without its sheet: the calendar is written as an
// iCalendar file and put on the server, the first time only where nothing
// of that name exists yet (the user may choose to replace it), and then
// marked as published with the entity tag the server gave its copy.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "platform/net/HttpClient.h"

#include <atomic>
#include <functional>

class LWCalendarPublication {
public:
    struct Settings {
        QString title;
        QUrl baseURL; // the server's folder, or the file's own address when it ends in ".ics"
        platform::HttpCredential credential;
        bool autoUpdate = false;
        bool publishAlarms = true;
        bool publishTasks = true;
    };
    enum class Outcome { Published, Cancelled, Failed };

    // 4 without alarms plus 2 without tasks.
    static int excludeMask(bool publishAlarms, bool publishTasks);
    // The file's address: the base folder plus the file name, percent-escaped.
    static QUrl uploadAddress(const QUrl& baseURL, const QString& fileName);

    // Asked when the server already holds a file of that name: true replaces it.
    using ReplaceQuestion = std::function<bool(const QString& fileName)>;
    // Blocks; any thread but the save, which the caller makes on the main thread
    // with markPublished.
    static Outcome upload(const QKDMCalendar& calendar, const Settings& settings,
        const ReplaceQuestion& replace, platform::HttpClientDelegate* delegate,
        platform::HttpResponse* response, QUrl* address, platform::Error* error,
        const std::atomic<bool>* cancelled = nullptr);
    // Stores the password and marks the calendar published at the address; saves.
    static bool markPublished(QKDMCalendar& calendar, const Settings& settings, const QUrl& address,
        const platform::HttpResponse& response, platform::Error* error);
    // upload, then markPublished.
    static Outcome publish(QKDMCalendar& calendar, const Settings& settings, const ReplaceQuestion& replace,
        platform::HttpClientDelegate* delegate, platform::Error* error);
};
