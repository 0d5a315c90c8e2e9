// The one alarm manager of Chimewell: computes when each alarm of the calendar
// libraries is due, keeps one entry per alarm and one wall-clock wake-up at the
// earliest of them, fires what comes due, re-arms repeating alarms, catches up
// what fell due while the service was stopped or the computer slept, and follows
// record, library, clock, zone and power notices.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <set>

class QKCalendarAlarm;
class QKLibrary;
class LWMailDeliveryQueue;

namespace platform {
struct Notification;
class WallClockTimer;
} // namespace platform

extern const QString LWCalendarAlarmManagerAlarmsEnabled; // "LWCalendarAlarmManagerAlarmsEnabled"
extern const QString LWCalendarAlarmManagerLastLaunchDate; // "LWCalendarAlarmManagerLastLaunchDate"

// What the manager asks of the fired-alarm window; its controller lives in the
// windows' library and the service hands a factory for it to the manager.
class LWCalendarAlarmDisplaying {
public:
    virtual ~LWCalendarAlarmDisplaying() = default;
    // Loads the window now, so that showing it later is immediate.
    virtual void loadWindow() = 0;
    // Appends a row for the alarm fired at that timer date.
    virtual void addAlarm(const QKRecordRef& alarm, const QDateTime& timerDate) = 0;
    // Shows the window as a floating panel above ordinary windows, the service in front.
    virtual void showFloatingWindow() = 0;
};

// One armed alarm: the alarm and the date its firing carries (the fire date plus
// one second when armed, the fire date itself when caught up).
struct LWCalendarAlarmTimer {
    QKRecordRef alarm;
    QDateTime fireDate;
};

class LWCalendarAlarmManager {
public:
    // The service's one manager, created and started on first use.
    static LWCalendarAlarmManager& sharedManager();
    // Before the first sharedManager(): how the fired-alarm window is made.
    using DisplayFactory = std::function<std::unique_ptr<LWCalendarAlarmDisplaying>()>;
    static void setDisplayAlarmControllerFactory(DisplayFactory factory);

    // Starts at once (arms every library of calendars); the service uses
    // sharedManager(), tests make their own.
    LWCalendarAlarmManager();
    ~LWCalendarAlarmManager();
    LWCalendarAlarmManager(const LWCalendarAlarmManager&) = delete;
    LWCalendarAlarmManager& operator=(const LWCalendarAlarmManager&) = delete;

    // The alarm's next fire date counted from the date; invalid when it has none.
    QDateTime fireDateForAlarm(const QKCalendarAlarm& alarm, const QDateTime& date) const;
    // The start (a task: the due date) of the occurrence a firing belongs to; invalid when none.
    QDateTime recordDateForAlarm(const QKCalendarAlarm& alarm, const QDateTime& timerDate) const;
    // When the activity takes place, relative to the day of the timer date; empty when it has
    // no occurrence.
    QString timeStringForAlarm(const QKCalendarAlarm& alarm, const QDateTime& timerDate) const;
    // Fires the timer's alarm (when the switches allow) and re-arms it.
    void alarmTriggered(const LWCalendarAlarmTimer& timer);
    // The master switch, read afresh.
    bool alarmsEnabled() const;
    QString description() const;

    // Armed entries, and the date of the one wake-up (invalid when nothing is armed).
    int numberOfArmedAlarms() const { return int(_allAlarmTimersKeyedByAlarmID.size()); }
    QDateTime armedFireDateForAlarmID(const QString& uniqueId) const;
    QDateTime nextWakeUpDate() const;
    // How often the wake-up ran since the start (diagnostics).
    int numberOfWakeUps() const { return _wakeUps; }

    // Internal.
    void addTimerForAlarm(const QKRecordRef& alarm, const QDateTime& date);
    void modifyTimerForAlarm(const QKRecordRef& alarm, const QDateTime& date);
    void deleteTimerForAlarm(const QString& alarmID);
    QKRecordList alarmsInAddressBook(QKLibrary& library, const QDateTime& start, const QDateTime& end) const;
    QKRecordList alarmsOutOfAlarms(const QKRecordList& alarms, const QDateTime& start, const QDateTime& end) const;
    void triggerAlarmsThatHappenedBetweenDateAndNow(const QDateTime& date);
    void triggerAlarmsThatHappenedBetweenLastLaunchDateAndNow();
    void doAudioAlarm(const QKRecordRef& alarm, const QDateTime& timerDate);
    void doDisplayAlarm(const QKRecordRef& alarm, const QDateTime& timerDate);
    void doMailAlarm(const QKRecordRef& alarm, const QDateTime& timerDate);
    void doExecuteAlarm(const QKRecordRef& alarm);
    // Blocks until the e-mail queued so far is sent or refused.
    void waitForMailDeliveries();

    // Notification handlers.
    void addressBookWasAdded(QKLibrary* library);
    void databaseWillDisconnect(QKLibrary* library);
    void modelDidChange(const platform::Notification& notification);
    void workspaceWillSleep();
    void workspaceDidWake();
    void systemClockDidChange();
    void systemTimeZoneDidChange();
    void applicationWillTerminate();

private:
    struct Entry {
        LWCalendarAlarmTimer timer;
        QString ownerID;
    };
    using Key = std::pair<qint64, QString>; // timer date in ms, alarm id

    void start();
    // Arms the alarm for that fire date (plus one second), unless it fired for it already.
    void armAt(const QKRecordRef& alarm, QDateTime fireDate);
    void insertEntry(const QKRecordRef& alarm, const QDateTime& timerDate);
    void removeEntry(const QString& id);
    void rearmWakeUp();
    void rearmAll();
    // Fires every entry whose date has come, oldest first.
    void fireDue();
    void fire(const QKRecordRef& alarm, const QDateTime& fireDate, const QDateTime& timerDate, bool caughtUp);
    void perform(const QKRecordRef& alarm, const QDateTime& timerDate);
    void noteHandled(const QDateTime& date, bool persist);
    QDateTime writtenLastLaunchDate() const;

    QHash<QString, Entry> _allAlarmTimersKeyedByAlarmID;
    std::set<Key> _byDate;
    QHash<QString, QSet<QString>> _alarmIDsByOwnerID;
    // The fire date of each alarm's last firing in this process: never twice.
    QHash<QString, QDateTime> _lastFiredFireDates;
    std::unique_ptr<LWCalendarAlarmDisplaying> _displayAlarmController;
    std::unique_ptr<LWMailDeliveryQueue> _mailDeliveryQueue;
    std::unique_ptr<platform::WallClockTimer> _wakeUp;
    QDateTime _lastSleepDate;
    QDateTime _lastLaunchDateAtStart;
    // The time up to which every due alarm has been handled.
    QDateTime _handledUntil;
    // While many alarms are armed at once the wake-up is set once, at the end.
    int _bulkDepth = 0;
    int _wakeUps = 0;
    std::vector<std::shared_ptr<void>> _playingSounds;
};
