// Keeps subscribed calendars up to date and publishes changed ones: each
// subscribed calendar is downloaded again on its refresh interval (with the
// feed's validators, so an unchanged feed costs a 304) and merged; a calendar
// published with automatic updates is uploaded once per save that changed its
// events or tasks, guarded by its entity tag so that a change on the server
// is never overwritten. Transfers run off the main thread; merges and saves
// happen on it.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HttpClient.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class QKLibrary;

namespace platform {
class Timer;
}

extern const QString LWCalendarPSUWillUpdateCalendarNotification;
extern const QString LWCalendarPSUDidUpdateCalendarNotification;

class LWCalendarPublishSubscribeUpdater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isUpdating READ isUpdating NOTIFY isUpdatingChanged)

public:
    using LibrarySource = std::function<QList<QKLibrary*>()>;

    static LWCalendarPublishSubscribeUpdater& sharedUpdater();
    // An updater over the libraries the source gives (the shared one: every
    // calendar library of the library manager); it schedules them on the next turn.
    explicit LWCalendarPublishSubscribeUpdater(LibrarySource libraries, QObject* parent = nullptr);
    ~LWCalendarPublishSubscribeUpdater() override;

    bool isUpdating() const { return _isUpdating; }
    bool isUpdatingCalendar(const QKDMCalendar& calendar) const;
    bool isUpdatingCalendar(const QString& uniqueId) const { return _updatingCalendars.contains(uniqueId); }

    // Starts a download of a subscribed calendar unless one is running.
    void updateSubscribedCalendar(QKDMCalendar& calendar);
    // Uploads a published calendar again; a save during an upload uploads once more after it.
    void updatePublishedCalendar(QKDMCalendar& calendar);

    // The number of refresh timers of the calendar.
    int timerCountForCalendar(const QString& uniqueId) const;
    // When the calendar's first timer fires next, or null.
    QDateTime nextRefreshDateForCalendar(const QString& uniqueId) const;
    // Every calendar is scheduled; normally on the first turn after creation.
    void updateAllSubscribedCalendarsNow();

signals:
    void isUpdatingChanged(bool isUpdating);

private:
    struct FeedResult;
    struct UploadResult;
    struct RefreshTimer {
        QString calendarId;
        QKLibrary* library;
        std::unique_ptr<platform::Timer> timer;
    };
    struct UploadEntry {
        bool again = false;
    };

    void addSubscribeTimerOrTriggerIfNecessaryForCalendar(QKLibrary* library, const QString& uniqueId);
    void removeSubscribeTimerForCalendar(const QString& uniqueId);
    void calendarsModelChanged(const platform::Notification& notification);
    void downloadDidFinish(
        QKLibrary* library, const QString& uniqueId, const std::shared_ptr<FeedResult>& result);
    void uploadDidFinish(
        QKLibrary* library, const QString& uniqueId, const std::shared_ptr<UploadResult>& result);
    void markCalendar(const QString& uniqueId);
    void unmarkCalendar(const QString& uniqueId);
    void post(const QString& name, QKLibrary* library, const QString& uniqueId);
    static std::shared_ptr<QKDMCalendar> freshCalendar(QKLibrary* library, const QString& uniqueId);

    LibrarySource _libraries;
    QSet<QString> _downloads;
    QHash<QString, UploadEntry> _uploads;
    std::vector<RefreshTimer> _timers;
    QSet<QString> _updatingCalendars;
    bool _isUpdating = false;
    platform::ScopedObserver _observer;
};
