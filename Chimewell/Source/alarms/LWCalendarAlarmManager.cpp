// Arming and firing of alarms: one entry per alarm, ordered by date, and one
// wall-clock wake-up at the earliest.
#include "Chimewell/Source/alarms/LWCalendarAlarmManager.h"

#include "Chimewell/Source/alarms/LWCalendarAlarmFields.h"
#include "Chimewell/Source/alarms/LWMailDeliveryQueue.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/SystemClockNotices.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WallClockTimer.h"
#include "platform/ipc/SystemPower.h"

#include <algorithm>
#include <cmath>

// Keeps a table of coming alarms, sets a single timer for the earliest, and on waking performs
// what is due and arms the next occurrence. Library notices, sleep, clock and zone changes all
// lead back to computing fire dates and arming again. Two memories prevent repeats and gaps: the
// last fired date of each alarm, and a date up to which everything counts as handled, which is
// saved so the next start can catch up from it. Changes to many entries run inside a BulkScope, so
// the timer is set once at the end.
const QString LWCalendarAlarmManagerAlarmsEnabled = QStringLiteral("LWCalendarAlarmManagerAlarmsEnabled");
const QString LWCalendarAlarmManagerLastLaunchDate = QStringLiteral("LWCalendarAlarmManagerLastLaunchDate");

namespace {

// How far back missed alarms are still fired.
constexpr qint64 catchUpDays = 7;

LWCalendarAlarmManager::DisplayFactory& displayFactory()
{
    // A function-local static exists from its first use, so the factory can be set before the
    // manager is created.
    static LWCalendarAlarmManager::DisplayFactory factory;
    return factory;
}

QDateTime localMidnight(const QDateTime& date)
{
    // startOfDay gives the first valid moment of the day, which matters in zones where a clock
    // change skips midnight.
    return date.toLocalTime().date().startOfDay();
}

qint64 durationMSecs(double seconds)
{
    // Rounds instead of cutting off: 1.9996 seconds become 2000 ms, not 1999.
    return qint64(std::llround(seconds * 1000.0));
}

bool isAudioOrDisplay(const QKRecord& alarm)
{
    return alarm.className() == QLatin1String("QKCalendarAudioAlarm")
        || alarm.className() == QLatin1String("QKCalendarDisplayAlarm");
}

QList<QKLibrary*> calendarLibraries()
{
    return QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask);
}

QKLibrary* libraryOfNotification(const platform::Notification& notification)
{
    // Library notices carry the library as their object.
    for (QKLibrary* library : QKLibraryManager::sharedManager().libraries()) {
        // Only the addresses are compared, so the notification's object is not used as a library
        // unless the manager lists it. Both callers accept the null given otherwise.
        if (library == notification.object)
            return library;
    }
    return nullptr;
}

// Defers setting the wake-up to the end of a bulk change.
class BulkScope {
public:
    explicit BulkScope(int& depth, std::function<void()> atEnd)
        : _depth(depth)
        , _atEnd(std::move(atEnd))
    {
        // The depth belongs to the manager and is shared by nested scopes; while it is above 0,
        // rearmWakeUp does nothing.
        ++_depth;
    }
    ~BulkScope()
    {
        // Only the outermost scope reaches 0 and runs the closing step. As this is a destructor,
        // early returns are covered too, and the step must not throw.
        if (--_depth == 0)
            _atEnd();
    }
    // A copy would lower the depth a second time without having raised it.
    BulkScope(const BulkScope&) = delete;
    BulkScope& operator=(const BulkScope&) = delete;

private:
    int& _depth;
    std::function<void()> _atEnd;
};

} // namespace

LWCalendarAlarmManager& LWCalendarAlarmManager::sharedManager()
{
    static LWCalendarAlarmManager manager;
    return manager;
}

// Must be called before the first sharedManager(): the constructor runs start(), which asks the
// factory once.
void LWCalendarAlarmManager::setDisplayAlarmControllerFactory(DisplayFactory factory)
{
    displayFactory() = std::move(factory);
}

LWCalendarAlarmManager::LWCalendarAlarmManager()
{
    start();
}

LWCalendarAlarmManager::~LWCalendarAlarmManager()
{
    // The observers and the queued start-up call capture this, so both must go before the object
    // does.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
}

void LWCalendarAlarmManager::start()
{
    // Read before anything is armed: arming moves the date on.
    _lastLaunchDateAtStart = writtenLastLaunchDate();
    // Alarms missed before this moment belong to the start-up catch-up, which works from the saved
    // date instead.
    _handledUntil = platform::Clock::now().toUTC();

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QKLibraryWillDisconnectNotification, nullptr,
        [this](const platform::Notification& n) { databaseWillDisconnect(libraryOfNotification(n)); });
    center.addObserver(this, QKLibraryRecordsDidChangeNotification, nullptr,
        [this](const platform::Notification& n) { modelDidChange(n); });
    center.addObserver(this, QKLibraryRecordsDidChangeExternallyNotification, nullptr,
        [this](const platform::Notification& n) { modelDidChange(n); });
    center.addObserver(this, QKLibraryDidConnectNotification, nullptr,
        [this](const platform::Notification& n) { addressBookWasAdded(libraryOfNotification(n)); });
    center.addObserver(this, platform::WorkspaceWillSleepNotification, nullptr,
        [this](const platform::Notification&) { workspaceWillSleep(); });
    center.addObserver(this, platform::WorkspaceDidWakeNotification, nullptr,
        [this](const platform::Notification&) { workspaceDidWake(); });
    center.addObserver(this, platform::SystemClockDidChangeNotification, nullptr,
        [this](const platform::Notification&) { systemClockDidChange(); });
    center.addObserver(this, platform::SystemTimeZoneDidChangeNotification, nullptr,
        [this](const platform::Notification&) { systemTimeZoneDidChange(); });
    platform::startSystemClockNotices();
    platform::startSystemPowerNotices();

    if (displayFactory())
        _displayAlarmController = displayFactory()();

    // Put off to the next turn of the run loop, so the libraries below are armed before missed
    // alarms fire. A first launch has no saved date and catches up on nothing.
    if (_lastLaunchDateAtStart.isValid())
        platform::RunLoop::mainRunLoop().performOnNextTurn(
            this, [this] { triggerAlarmsThatHappenedBetweenLastLaunchDateAndNow(); });
    for (QKLibrary* library : calendarLibraries())
        addressBookWasAdded(library);
}

// MARK: dates

QDateTime LWCalendarAlarmManager::fireDateForAlarm(const QKCalendarAlarm& alarm, const QDateTime& date) const
{
    // An alarm with a fixed date gives that date whatever was asked for, even if it is long past;
    // callers compare it with their own bounds.
    const int relativity = lwAlarmRelativity(alarm);
    if (relativity == 0)
        return alarm.triggerDate();
    if (relativity != 1 || !date.isValid())
        return {};
    const auto owner = qkRecordCast<QKCalendarActivity>(alarm.owner());
    if (!owner)
        return {};
    // An alarm related to an event's end fires that far from the occurrence's start plus its length.
    const qint64 duration
        = durationMSecs(lwAlarmTriggerDuration(alarm)) + lwAlarmEndOffsetMSecs(alarm, *owner);
    // Moves the question from alarm times to occurrence times. For an alarm 15 minutes ahead,
    // asked at 08:50, the anchor is 09:05: the 09:00 occurrence is passed over, because its alarm
    // was due at 08:45.
    const QDateTime anchor = date.addMSecs(-duration);
    std::optional<QDateTime> occurrence = qkNextOccurrenceOfRecordAfterDate(*owner, anchor);
    // With no later occurrence the latest earlier one is used, so the result can lie before the
    // date asked for. That is why arming from notices checks it against the present first.
    if (!occurrence)
        occurrence = qkPreviousOccurrenceOfRecordBeforeDate(*owner, anchor);
    if (!occurrence)
        return {};
    QDateTime start = *occurrence;
    if (const auto task = qkRecordCast<QKDMCalendarTask>(owner)) {
        // A task's alarm counts from its due date. With a span start of 1 May 08:00 and a due date
        // of 3 May 17:00, each occurrence is moved on by 57 hours.
        if (task->dueDate().isValid())
            start = start.addMSecs(task->spanStart().msecsTo(task->dueDate()));
        if (task->dueDateIsDateOnly())
            start = localMidnight(start);
    } else if (owner->isAllDay()) {
        // All-day activities count from local midnight, so their fire dates depend on the current
        // time zone.
        start = localMidnight(start);
    }
    // For an event from 09:00 to 10:30 with an alarm 10 minutes before its end, the duration is
    // -600000 + 5400000 = 4800000 ms, which gives 10:20.
    return start.addMSecs(duration);
}

QDateTime LWCalendarAlarmManager::recordDateForAlarm(
    const QKCalendarAlarm& alarm, const QDateTime& timerDate) const
{
    const auto owner = qkRecordCast<QKCalendarActivity>(alarm.owner());
    if (!owner || !timerDate.isValid())
        return {};
    const std::optional<QDateTime> next = qkNextOccurrenceOfRecordAfterDate(*owner, timerDate);
    const std::optional<QDateTime> previous = qkPreviousOccurrenceOfRecordBeforeDate(*owner, timerDate);
    std::optional<QDateTime> date;
    if (lwAlarmRelativity(alarm) == 1) {
        const double duration
            = lwAlarmTriggerDuration(alarm) + double(lwAlarmEndOffsetMSecs(alarm, *owner)) / 1000;
        // The sign tells on which side of the timer the occurrence lies. An alarm 15 minutes ahead
        // wakes at 08:45:01 and wants the next one, 09:00; one 10 minutes after wakes at 09:10:01
        // and wants the previous one. At 0 the timer date itself serves, since the next one would
        // already be a later occurrence.
        if (duration < 0)
            date = next ? next : previous;
        else if (duration == 0)
            date = timerDate;
        else
            date = previous;
    } else if (next && previous) {
        // The one nearer to the present moment; the previous one when both are as near.
        const QDateTime now = platform::Clock::now();
        date = std::abs(now.msecsTo(*next)) < std::abs(now.msecsTo(*previous)) ? next : previous;
    } else {
        date = next ? next : previous;
    }
    if (!date)
        return {};
    // The queries above give the start of the task's span, so the same distance to the due date is
    // added as in fireDateForAlarm.
    if (const auto task = qkRecordCast<QKDMCalendarTask>(owner); task && task->dueDate().isValid())
        return date->addMSecs(task->spanStart().msecsTo(task->dueDate()));
    return *date;
}

QString LWCalendarAlarmManager::timeStringForAlarm(
    const QKCalendarAlarm& alarm, const QDateTime& timerDate) const
{
    const QDateTime date = recordDateForAlarm(alarm, timerDate);
    if (!date.isValid())
        return {};
    const auto owner = qkRecordCast<QKCalendarActivity>(alarm.owner());
    // Counted from the day the alarm fired, not from today: a timer at 23:50 on Monday for an
    // activity at 00:05 on Tuesday gives 1, "Tomorrow ".
    const qint64 days = timerDate.toLocalTime().date().daysTo(date.toLocalTime().date());
    bool showsTime = false;
    if (const auto task = qkRecordCast<QKDMCalendarTask>(owner))
        showsTime = !task->dueDateIsDateOnly();
    else
        showsTime = !owner->isAllDay();
    const int timeStyle = showsTime ? DateFormatterShortStyle : DateFormatterNoStyle;
    // The owner's calendar names the date in its own system; none: the user's.
    std::unique_ptr<icu::Calendar> system;
    if (const std::shared_ptr<QKDMCalendar> ownerCalendar = owner->calendar())
        if (const QString identifier = ownerCalendar->NSCalendar(); !identifier.isEmpty())
            system = calendarWithCalendarIdentifier(identifier);
    if (days >= -1 && days <= 1) {
        static const char* const prefixes[] = { "Yesterday ", "Today ", "Tomorrow " };
        // The test above keeps days within -1 and 1, so the index stays within 0 and 2.
        const QString prefix = platform::localizedString(QString::fromLatin1(prefixes[days + 1]), QString());
        if (!showsTime)
            return prefix;
        return prefix
            + dateFormatterWithCalendar(system.get(), DateFormatterNoStyle, timeStyle).stringFromDate(date);
    }
    return dateFormatterWithCalendar(system.get(), DateFormatterLongStyle, timeStyle).stringFromDate(date);
}

bool LWCalendarAlarmManager::alarmsEnabled() const
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.synchronize();
    const QVariant value = defaults.objectForKey(LWCalendarAlarmManagerAlarmsEnabled);
    // A setting that was never stored counts as on.
    return !value.isValid() || defaults.boolForKey(LWCalendarAlarmManagerAlarmsEnabled);
}

QString LWCalendarAlarmManager::description() const
{
    QStringList lines;
    for (const Key& key : _byDate)
        lines.append(
            QStringLiteral("    %1 = %2")
                .arg(key.second, QDateTime::fromMSecsSinceEpoch(key.first).toString(Qt::ISODateWithMs)));
    return QStringLiteral("%1\nActive alarms:\n%2")
        .arg(QStringLiteral("<LWCalendarAlarmManager: %1>").arg(quintptr(this), 0, 16), lines.join(u'\n'));
}

// MARK: arming

QDateTime LWCalendarAlarmManager::armedFireDateForAlarmID(const QString& uniqueId) const
{
    // IDs are put in upper case wherever they serve as keys, so a lookup must do the same. The
    // date returned is the timer's, one second after the alarm's own.
    const auto it = _allAlarmTimersKeyedByAlarmID.constFind(uniqueId.toUpper());
    return it == _allAlarmTimersKeyedByAlarmID.constEnd() ? QDateTime() : it->timer.fireDate;
}

QDateTime LWCalendarAlarmManager::nextWakeUpDate() const
{
    return _wakeUp ? _wakeUp->fireDate() : QDateTime();
}

void LWCalendarAlarmManager::addTimerForAlarm(const QKRecordRef& record, const QDateTime& date)
{
    const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
    if (alarm)
        armAt(record, fireDateForAlarm(*alarm, date));
}

// The way into the table for alarms from notices, libraries and re-arming alike. It refuses dates
// already fired but does not compare with the present; a past date given here is due at the next
// wake-up.
void LWCalendarAlarmManager::armAt(const QKRecordRef& record, QDateTime fireDate)
{
    const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
    if (!alarm || !fireDate.isValid())
        return;
    // Never twice: a fire date that already fired gives way to the next one.
    const QString id = alarm->uniqueId().toUpper();
    const QDateTime fired = _lastFiredFireDates.value(id);
    // Only a relative alarm can have a later date. One with a fixed date gets an invalid date and
    // is dropped below.
    if (fired.isValid() && fireDate <= fired)
        fireDate = lwAlarmRelativity(*alarm) == 1 ? fireDateForAlarm(*alarm, fired) : QDateTime();
    if (!fireDate.isValid() || (fired.isValid() && fireDate <= fired))
        return;
    // The window is asked for at arming time, ahead of the moment the alarm has to show in it.
    if (isAudioOrDisplay(*alarm) && _displayAlarmController)
        _displayAlarmController->loadWindow();
    // Instants, not wall clocks: a zone change must not move what is stored.
    insertEntry(record, fireDate.toUTC().addSecs(1));
    rearmWakeUp();
}

// Writes the same entry to three indexes: by alarm ID, by date, and by owner ID when there is one.
// They must change together, so entries are added here and taken out in removeEntry.
void LWCalendarAlarmManager::insertEntry(const QKRecordRef& alarm, const QDateTime& timerDate)
{
    const QString id = alarm->uniqueId().toUpper();
    // Without this, an alarm armed again with a new date would leave its old date behind in
    // _byDate.
    removeEntry(id);
    const QString ownerID = alarm->ownerId().toUpper();
    // The owner's ID is stored with the entry, so removal finds the right set even if the record's
    // owner has changed since.
    _allAlarmTimersKeyedByAlarmID.insert(id, Entry { { alarm, timerDate }, ownerID });
    // The ID is part of the key, so two alarms due in the same millisecond stay apart.
    _byDate.insert({ timerDate.toMSecsSinceEpoch(), id });
    if (!ownerID.isEmpty())
        _alarmIDsByOwnerID[ownerID].insert(id);
}

// An unknown ID is no error, so callers need not ask first whether an alarm is armed.
void LWCalendarAlarmManager::removeEntry(const QString& id)
{
    const auto it = _allAlarmTimersKeyedByAlarmID.find(id);
    if (it == _allAlarmTimersKeyedByAlarmID.end())
        return;
    // The key is rebuilt from the stored timer date, not computed anew, as the alarm may have
    // changed since it was armed.
    _byDate.erase({ it->timer.fireDate.toMSecsSinceEpoch(), id });
    if (!it->ownerID.isEmpty()) {
        auto owned = _alarmIDsByOwnerID.find(it->ownerID);
        if (owned != _alarmIDsByOwnerID.end()) {
            owned->remove(id);
            if (owned->isEmpty())
                _alarmIDsByOwnerID.erase(owned);
        }
    }
    // Last, because the steps above still read the date and the owner through this iterator.
    _allAlarmTimersKeyedByAlarmID.erase(it);
}

void LWCalendarAlarmManager::modifyTimerForAlarm(const QKRecordRef& alarm, const QDateTime& date)
{
    deleteTimerForAlarm(alarm->uniqueId());
    addTimerForAlarm(alarm, date);
}

void LWCalendarAlarmManager::deleteTimerForAlarm(const QString& alarmID)
{
    removeEntry(alarmID.toUpper());
    rearmWakeUp();
}

void LWCalendarAlarmManager::rearmWakeUp()
{
    // Inside a bulk change the entries are still moving; the outermost scope calls again when they
    // are settled.
    if (_bulkDepth > 0)
        return;
    if (_byDate.empty()) {
        _wakeUp.reset();
        return;
    }
    const QDateTime earliest = QDateTime::fromMSecsSinceEpoch(_byDate.begin()->first);
    // An unchanged earliest date keeps the running timer, so arming a later alarm costs no new
    // one.
    if (_wakeUp && _wakeUp->isValid() && _wakeUp->fireDate() == earliest)
        return;
    _wakeUp = std::make_unique<platform::WallClockTimer>(earliest, [this] {
        ++_wakeUps;
        fireDue();
    });
}

void LWCalendarAlarmManager::fireDue()
{
    // Each alarm fired below may arm its next date; the timer is set once, after the loop.
    const BulkScope bulk(_bulkDepth, [this] { rearmWakeUp(); });
    const QDateTime now = platform::Clock::now();
    // The present is read once before the loop. It comes to an end because fire takes its entry
    // out first and arms again only for a date after the one just fired.
    while (!_byDate.empty() && _byDate.begin()->first <= now.toMSecsSinceEpoch()) {
        // A copy, since fire removes the entry from the table while its record and date are still
        // needed.
        const Entry entry = _allAlarmTimersKeyedByAlarmID.value(_byDate.begin()->second);
        fire(entry.timer.alarm, entry.timer.fireDate.addSecs(-1), entry.timer.fireDate, false);
    }
    noteHandled(now, false);
}

// MARK: firing

void LWCalendarAlarmManager::alarmTriggered(const LWCalendarAlarmTimer& timer)
{
    if (!timer.alarm)
        return;
    // An armed entry of that date fires as armed; any other timer is a caught-up one.
    const QDateTime armed = armedFireDateForAlarmID(timer.alarm->uniqueId());
    // The comparison is with the stored timer date, so a caller's timer must carry the extra
    // second to count as armed.
    const bool isArmed = armed.isValid() && armed == timer.fireDate;
    fire(timer.alarm, isArmed ? timer.fireDate.addSecs(-1) : timer.fireDate, timer.fireDate, !isArmed);
    rearmWakeUp();
}

void LWCalendarAlarmManager::fire(
    const QKRecordRef& record, const QDateTime& fireDate, const QDateTime& timerDate, bool caughtUp)
{
    const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
    const QString id = record->uniqueId().toUpper();
    // Done even for a record that turns out not to be an alarm, so the loop in fireDue cannot meet
    // the same entry again.
    removeEntry(id);
    if (!alarm)
        return;
    const QDateTime now = platform::Clock::now();
    const QDateTime fired = _lastFiredFireDates.value(id);
    // Catch-up and an armed entry can both bring the same date; whichever comes second performs
    // nothing, but still goes on to arm the next one.
    const bool already = fired.isValid() && fireDate <= fired;
    // Past the catch-up bound the alarm only passes; a wake-up that late is a stopped clock.
    const bool tooOld = fireDate < now.addDays(-catchUpDays);
    if (!already) {
        // Noted before the action runs, so armAt refuses this date if the action leads back to
        // arming. Alarms that are too old or switched off are noted as well and do not fire later.
        _lastFiredFireDates.insert(id, fireDate.toUTC());
        const auto owner = qkRecordCast<QKCalendarActivity>(alarm->owner());
        const auto calendar = owner ? owner->calendar() : nullptr;
        // Both the calendar's own setting and the general one must be on; they hold back the
        // action, not the arming.
        if (!tooOld && calendar && calendar->alarmsEnabled() && alarmsEnabled())
            perform(record, timerDate);
        noteHandled(fireDate, true);
    }
    // Re-armed at or after the same local time a calendar day later, and never for a
    // date already past: one firing per missed alarm.
    QDateTime reference = fireDate.toLocalTime().addDays(1).addMSecs(-1);
    // Daily at 09:00, fired on time on Monday, the reference is Tuesday 08:59:59.999 and gives
    // Tuesday 09:00. If it is already Thursday noon, the reference becomes that moment and gives
    // Friday 09:00.
    if (caughtUp || reference < now)
        reference = std::max(reference, now);
    const QDateTime next = fireDateForAlarm(*alarm, reference);
    // For an alarm without a further occurrence fireDateForAlarm gives the old date again, and the
    // comparison with it ends the series here.
    if (next.isValid() && next > fireDate && next > timerDate)
        addTimerForAlarm(record, reference);
}

void LWCalendarAlarmManager::perform(const QKRecordRef& alarm, const QDateTime& timerDate)
{
    // The class name picks the action; an alarm of another class does nothing but still counts as
    // fired.
    const QString kind = alarm->className();
    if (kind == QLatin1String("QKCalendarAudioAlarm"))
        doAudioAlarm(alarm, timerDate);
    else if (kind == QLatin1String("QKCalendarDisplayAlarm"))
        doDisplayAlarm(alarm, timerDate);
    else if (kind == QLatin1String("QKCalendarMailAlarm"))
        doMailAlarm(alarm, timerDate);
    else if (kind == QLatin1String("QKCalendarExecuteAlarm"))
        doExecuteAlarm(alarm);
}

void LWCalendarAlarmManager::noteHandled(const QDateTime& date, bool persist)
{
    // The date only moves forward here. systemClockDidChange sets it directly, as a clock set back
    // needs it to go back.
    if (date > _handledUntil)
        _handledUntil = date.toUTC();
    // Arming and plain wake-ups pass false and leave the saved date as it was; firing, catch-up
    // and sleep write it.
    if (persist) {
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(_handledUntil, LWCalendarAlarmManagerLastLaunchDate);
        defaults.synchronize();
    }
}

QDateTime LWCalendarAlarmManager::writtenLastLaunchDate() const
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.synchronize();
    return defaults.objectForKey(LWCalendarAlarmManagerLastLaunchDate).toDateTime();
}

// MARK: windows of time

QKRecordList LWCalendarAlarmManager::alarmsInAddressBook(
    QKLibrary& library, const QDateTime& start, const QDateTime& end) const
{
    QKRecordList alarms;
    const QKRecordList calendars = library.calendars();
    // Two passes over the calendars, so the alarms of all events come before those of all tasks.
    for (const bool tasks : { false, true }) {
        for (const QKRecordRef& record : calendars) {
            const auto calendar = qkRecordCast<QKDMCalendar>(record);
            if (!calendar)
                continue;
            for (const QKRecordRef& activity : tasks ? calendar->tasks() : calendar->events()) {
                if (const auto owner = qkRecordCast<QKCalendarActivity>(activity))
                    alarms.append(owner->alarms());
            }
        }
    }
    return alarmsOutOfAlarms(alarms, start, end);
}

QKRecordList LWCalendarAlarmManager::alarmsOutOfAlarms(
    const QKRecordList& alarms, const QDateTime& start, const QDateTime& end) const
{
    QKRecordList due;
    for (const QKRecordRef& record : alarms) {
        const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
        const QDateTime fireDate = alarm ? fireDateForAlarm(*alarm, start) : QDateTime();
        // Both ends count here, unlike in the catch-up below, which leaves out its start. Each
        // alarm is tested with a single date, the one computed from the start.
        if (fireDate.isValid() && fireDate >= start && fireDate <= end)
            due.append(record);
    }
    return due;
}

void LWCalendarAlarmManager::triggerAlarmsThatHappenedBetweenDateAndNow(const QDateTime& date)
{
    if (!date.isValid())
        return;
    const QDateTime now = platform::Clock::now();
    // A date to come (the clock was set back) fires nothing; the bound keeps a long
    // absence from firing weeks of alarms.
    if (date > now)
        return;
    // After three days away the start is the given date; after thirty it is seven days ago.
    const QDateTime start = std::max(date, now.addDays(-catchUpDays));
    struct Missed {
        QDateTime fireDate;
        QKRecordRef alarm;
    };
    const BulkScope bulk(_bulkDepth, [this] { rearmWakeUp(); });
    // Gathered first and fired afterwards, so that alarms from several libraries go off in one
    // order of date.
    std::vector<Missed> missed;
    for (QKLibrary* library : calendarLibraries()) {
        if (!library->isConnected())
            continue;
        for (const QKRecordRef& record : library->calendarAlarms()) {
            const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
            // One date per alarm, so a daily alarm missed on several days fires once, for the
            // first of them; fire then arms it from the present on.
            const QDateTime fireDate = alarm ? fireDateForAlarm(*alarm, start) : QDateTime();
            // Strictly after the start: what fell due at it was handled then.
            if (fireDate.isValid() && fireDate > start && fireDate <= now)
                missed.push_back({ fireDate, record });
        }
    }
    // The stable sort leaves alarms with the same date in the order in which they were found.
    std::stable_sort(missed.begin(), missed.end(),
        [](const Missed& a, const Missed& b) { return a.fireDate < b.fireDate; });
    for (const Missed& m : missed)
        fire(m.alarm, m.fireDate, m.fireDate, true);
    noteHandled(now, true);
}

void LWCalendarAlarmManager::triggerAlarmsThatHappenedBetweenLastLaunchDateAndNow()
{
    // The date read at start is used, not the saved one, which firing alarms may have moved on by
    // now.
    const QDateTime last = _lastLaunchDateAtStart;
    if (!last.isValid())
        return;
    triggerAlarmsThatHappenedBetweenDateAndNow(last);
    noteHandled(platform::Clock::now(), true);
}

// MARK: notices

void LWCalendarAlarmManager::addressBookWasAdded(QKLibrary* library)
{
    // Also called for every library when everything is armed again, so unconnected ones and those
    // without calendars are passed over here.
    if (!library || !library->isConnected() || !(library->modelSupportMask() & QKCalendarsModelMask))
        return;
    const BulkScope bulk(_bulkDepth, [this] { rearmWakeUp(); });
    const QDateTime now = platform::Clock::now();
    // Held while arming, so that each alarm finds its owner loaded (one query per class).
    const QKRecordList owners = library->calendarEvents() + library->calendarTasks();
    for (const QKRecordRef& record : library->calendarAlarms()) {
        const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
        const QDateTime fireDate = alarm ? fireDateForAlarm(*alarm, now) : QDateTime();
        // Dates already past are left to the catch-up. Alarms already in the table are simply
        // replaced by insertEntry.
        if (fireDate.isValid() && fireDate >= now)
            armAt(record, fireDate);
    }
    noteHandled(now, false);
}

void LWCalendarAlarmManager::databaseWillDisconnect(QKLibrary* library)
{
    if (!library)
        return;
    const BulkScope bulk(_bulkDepth, [this] { rearmWakeUp(); });
    // The IDs are gathered first, because removeEntry erases from the table this loop walks
    // through.
    QStringList ids;
    for (auto it = _allAlarmTimersKeyedByAlarmID.cbegin(); it != _allAlarmTimersKeyedByAlarmID.cend(); ++it) {
        if (it->timer.alarm->library() == library)
            ids.append(it.key());
    }
    for (const QString& id : ids)
        removeEntry(id);
}

void LWCalendarAlarmManager::modelDidChange(const platform::Notification& notification)
{
    const BulkScope bulk(_bulkDepth, [this] { rearmWakeUp(); });
    const QDateTime now = platform::Clock::now();
    const auto list
        = [&](const QString& key) { return notification.userInfo.value(key).value<QKRecordList>(); };
    // An alarm whose date has passed is left unarmed, so a change notice does not set off an old
    // alarm.
    const auto armIfToCome = [&](const QKRecordRef& record) {
        const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
        const QDateTime fireDate = alarm ? fireDateForAlarm(*alarm, now) : QDateTime();
        if (fireDate.isValid() && fireDate >= now)
            armAt(record, fireDate);
    };
    const auto cancelOwnedBy = [&](const QString& ownerID) {
        // A copy of the set: removeEntry takes IDs out of the original and erases it once it is
        // empty.
        const QSet<QString> owned = _alarmIDsByOwnerID.value(ownerID.toUpper());
        for (const QString& id : owned)
            removeEntry(id);
    };

    for (const QKRecordRef& record : list(QKLibraryDeletedRecordsKey)) {
        // Deleting an activity also cancels the alarms armed under its ID, whether or not the
        // notice lists them.
        if (qkRecordCast<QKCalendarAlarm>(record))
            removeEntry(record->uniqueId().toUpper());
        else if (qkRecordCast<QKCalendarActivity>(record))
            cancelOwnedBy(record->uniqueId());
    }
    for (const QKRecordRef& record : list(QKLibraryAddedRecordsKey)) {
        if (qkRecordCast<QKCalendarAlarm>(record)) {
            armIfToCome(record);
        } else if (const auto activity = qkRecordCast<QKCalendarActivity>(record)) {
            for (const QKRecordRef& alarm : activity->alarms())
                armIfToCome(alarm);
        }
    }
    for (const QKRecordRef& record : list(QKLibraryModifiedRecordsKey)) {
        if (qkRecordCast<QKCalendarAlarm>(record)) {
            // Removed before the test, since armIfToCome may decide not to arm; the entry with the
            // old date would then still fire.
            removeEntry(record->uniqueId().toUpper());
            armIfToCome(record);
        } else if (const auto activity = qkRecordCast<QKCalendarActivity>(record)) {
            // Its times changed: every alarm it has now counts afresh, and one it lost goes.
            cancelOwnedBy(activity->uniqueId());
            for (const QKRecordRef& alarm : activity->alarms())
                armIfToCome(alarm);
        }
    }
    noteHandled(now, false);
}

void LWCalendarAlarmManager::workspaceWillSleep()
{
    // Emptying the table also drops the timer, so nothing is armed during sleep; waking fires what
    // was missed and arms the rest.
    for (QKLibrary* library : QKLibraryManager::sharedManager().libraries())
        databaseWillDisconnect(library);
    const QDateTime now = platform::Clock::now();
    noteHandled(now, true);
    // Kept apart from _handledUntil, which other notices may move on before the wake notice
    // arrives.
    _lastSleepDate = now.toUTC();
}

void LWCalendarAlarmManager::workspaceDidWake()
{
    // A sleep that was not announced still leaves what was handled before it.
    const QDateTime from = _lastSleepDate.isValid() ? _lastSleepDate : _handledUntil;
    _lastSleepDate = QDateTime();
    // Finds entries only if the sleep was not announced. The starting date is read before this
    // call, which moves _handledUntil to the present and would leave the catch-up nothing to look
    // at.
    fireDue();
    triggerAlarmsThatHappenedBetweenDateAndNow(from);
    // Last, so that arming works from the dates the two steps before have noted as fired.
    rearmAll();
}

void LWCalendarAlarmManager::systemClockDidChange()
{
    // Set forward: what came due on the way fires once (oldest first); set back: nothing
    // fires, and nothing that fired fires again.
    // Every alarm is armed while awake, so the armed entries are all that can be due.
    fireDue();
    // Assigned directly, because noteHandled would keep the later date after the clock was set
    // back.
    _handledUntil = platform::Clock::now().toUTC();
    rearmAll();
}

void LWCalendarAlarmManager::systemTimeZoneDidChange()
{
    // Midnights of all-day activities and date-only tasks fall at other instants in the new zone,
    // so their dates are computed again.
    rearmAll();
}

void LWCalendarAlarmManager::rearmAll()
{
    // addressBookWasAdded opens a scope of its own for each library; this outer one holds the
    // timer back until the last is done.
    const BulkScope bulk(_bulkDepth, [this] { rearmWakeUp(); });
    for (QKLibrary* library : QKLibraryManager::sharedManager().libraries())
        addressBookWasAdded(library);
}

void LWCalendarAlarmManager::applicationWillTerminate()
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // The later of the two is saved, so the next start looks for missed alarms from the moment of
    // quitting.
    defaults.setObject(std::max(_handledUntil, platform::Clock::now()), LWCalendarAlarmManagerLastLaunchDate);
    defaults.synchronize();
    _mailDeliveryQueue.reset();
    // The alarm window's widgets end with the application, not with this
    // manager, which outlives it as a static.
    _displayAlarmController.reset();
}
