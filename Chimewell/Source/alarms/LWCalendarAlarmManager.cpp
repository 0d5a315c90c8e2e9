// Arming and firing of alarms.
#include "Chimewell/Source/alarms/LWCalendarAlarmManager.h"

#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/WallClockTimer.h"

const QString LWCalendarAlarmManagerAlarmsEnabled = QStringLiteral("LWCalendarAlarmManagerAlarmsEnabled");
const QString LWCalendarAlarmManagerLastLaunchDate = QStringLiteral("LWCalendarAlarmManagerLastLaunchDate");

class LWMailDeliveryQueue {};

namespace {

LWCalendarAlarmManager::DisplayFactory& displayFactory()
{
    static LWCalendarAlarmManager::DisplayFactory factory;
    return factory;
}

} // namespace

LWCalendarAlarmManager& LWCalendarAlarmManager::sharedManager()
{
    static LWCalendarAlarmManager manager;
    return manager;
}

void LWCalendarAlarmManager::setDisplayAlarmControllerFactory(DisplayFactory factory)
{
    displayFactory() = std::move(factory);
}

LWCalendarAlarmManager::LWCalendarAlarmManager() = default;
LWCalendarAlarmManager::~LWCalendarAlarmManager() = default;

QDateTime LWCalendarAlarmManager::fireDateForAlarm(const QKCalendarAlarm&, const QDateTime&) const { return {}; }
QDateTime LWCalendarAlarmManager::recordDateForAlarm(const QKCalendarAlarm&, const QDateTime&) const { return {}; }
QString LWCalendarAlarmManager::timeStringForAlarm(const QKCalendarAlarm&, const QDateTime&) const { return {}; }
void LWCalendarAlarmManager::alarmTriggered(const LWCalendarAlarmTimer&) {}
bool LWCalendarAlarmManager::alarmsEnabled() const { return true; }
QString LWCalendarAlarmManager::description() const { return {}; }
QDateTime LWCalendarAlarmManager::armedFireDateForAlarmID(const QString&) const { return {}; }
QDateTime LWCalendarAlarmManager::nextWakeUpDate() const { return {}; }
void LWCalendarAlarmManager::addTimerForAlarm(const QKRecordRef&, const QDateTime&) {}
void LWCalendarAlarmManager::modifyTimerForAlarm(const QKRecordRef&, const QDateTime&) {}
void LWCalendarAlarmManager::deleteTimerForAlarm(const QString&) {}
QKRecordList LWCalendarAlarmManager::alarmsInAddressBook(QKLibrary&, const QDateTime&, const QDateTime&) const { return {}; }
QKRecordList LWCalendarAlarmManager::alarmsOutOfAlarms(const QKRecordList&, const QDateTime&, const QDateTime&) const { return {}; }
void LWCalendarAlarmManager::triggerAlarmsThatHappenedBetweenDateAndNow(const QDateTime&) {}
void LWCalendarAlarmManager::triggerAlarmsThatHappenedBetweenLastLaunchDateAndNow() {}
void LWCalendarAlarmManager::doAudioAlarm(const QKRecordRef&, const QDateTime&) {}
void LWCalendarAlarmManager::doDisplayAlarm(const QKRecordRef&, const QDateTime&) {}
void LWCalendarAlarmManager::doMailAlarm(const QKRecordRef&, const QDateTime&) {}
void LWCalendarAlarmManager::doExecuteAlarm(const QKRecordRef&) {}
void LWCalendarAlarmManager::addressBookWasAdded(QKLibrary*) {}
void LWCalendarAlarmManager::databaseWillDisconnect(QKLibrary*) {}
void LWCalendarAlarmManager::modelDidChange(const platform::Notification&) {}
void LWCalendarAlarmManager::workspaceWillSleep() {}
void LWCalendarAlarmManager::workspaceDidWake() {}
void LWCalendarAlarmManager::systemClockDidChange() {}
void LWCalendarAlarmManager::systemTimeZoneDidChange() {}
void LWCalendarAlarmManager::applicationWillTerminate() {}
void LWCalendarAlarmManager::start() {}
void LWCalendarAlarmManager::rearmWakeUp() {}
void LWCalendarAlarmManager::wakeUp() {}
void LWCalendarAlarmManager::fireDue() {}
void LWCalendarAlarmManager::noteHandled(const QDateTime&) {}
QDateTime LWCalendarAlarmManager::writtenLastLaunchDate() const { return {}; }
