// The calendars engine in this process, over a real local database: each
// kind's tables both ways, the links, the refusals and the write-back.
#include "Tandrel/Source/tests/TandrelFixture.h"

#include "Tandrel/Source/LWCalendarsSyncMapping.h"
#include "Tandrel/Source/LWISynchronizerCAL.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarExecuteAlarm.h"
#include "frameworks/QKDataModel/QKCalendarMailAlarm.h"
#include "frameworks/QKDataModel/QKCalendarOrganizer.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "platform/sync/SyncChange.h"

#include <functional>

using platform::SyncChange;

namespace {

// A named zone rather than a fixed offset, because the tests compare its identifier in the "time
// zone" entry.
const QTimeZone berlin("Europe/Berlin");
// Early March is still winter time in Berlin, so this is 09:00 UTC. The start of nearly every
// record below is this moment or is counted from it.
const QDateTime tenOClock(QDate(2026, 3, 2), QTime(10, 0), berlin);

// Gives the first entry with that name, or none, so that a caller can tell an entry that was never
// sent from one that was sent as a Clear.
std::optional<QVariantMap> entryNamed(const SyncChange& change, const QString& name)
{
    for (const QVariant& entry : change.changes()) {
        if (entry.toMap().value(platform::ISyncChangePropertyNameKey) == name)
            return entry.toMap();
    }
    return std::nullopt;
}

// "clear", "set:<value as text>" or "absent".
QString shownEntry(const SyncChange& change, const QString& name)
{
    const std::optional<QVariantMap> entry = entryNamed(change, name);
    if (!entry)
        return QStringLiteral("absent");
    // Tested before the value is read, because a Clear is shown by its action alone.
    if (entry->value(platform::ISyncChangePropertyActionKey) == platform::ISyncChangePropertyClear)
        return QStringLiteral("clear");
    const QVariant value = entry->value(platform::ISyncChangePropertyValueKey);
    // Lists can arrive as either type, and both are joined by commas: the numbers 0 and 0 are
    // shown as "set:0,0", a link to a single record as "set:" and its id.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QStringList items;
        for (const QVariant& item : value.toList())
            items.append(item.toString());
        return QStringLiteral("set:") + items.join(',');
    }
    // Booleans get words of their own; the general case below would show them as "true" and
    // "false".
    if (value.typeId() == QMetaType::Bool)
        return QStringLiteral("set:") + (value.toBool() ? "YES" : "NO");
    return QStringLiteral("set:") + value.toString();
}

// An invalid value stands for a Clear, so a test table writes QVariant() where the service would
// send one.
QVariantList entries(const QList<std::pair<QString, QVariant>>& values)
{
    QVariantList list;
    for (const auto& [name, value] : values)
        list.append(value.isValid() ? SyncChange::setEntry(name, value) : SyncChange::clearEntry(name));
    return list;
}

// A pulled change as the service hands it over: the entries and the full record.
SyncChange pulled(int type, const QString& id, const QString& entity, const QList<std::pair<QString, QVariant>>& values)
{
    QVariantList list = entries(values);
    // The entity name comes first among the entries and is in the record as well. A cleared
    // property is in the entries but not in the record: with "triggerduration" cleared there are
    // two entries, while the record holds only the entity name.
    list.prepend(SyncChange::setEntry(platform::ISyncRecordEntityNameKey, entity));
    QVariantMap record { { platform::ISyncRecordEntityNameKey, entity } };
    for (const auto& [name, value] : values) {
        if (value.isValid())
            record.insert(name, value);
    }
    return SyncChange(type, id, list, record);
}

} // namespace

// Drives the engine directly, without a session: tests either ask it for the change of a stored
// record, or hand it pulled changes, purge its caches and read the database. Every test starts
// with one saved, empty calendar titled "Work".
class TandrelCalendarsMappingTest : public TandrelTest {
protected:
    void SetUp() override
    {
        // The base has to set up first, since the lines below already use its database.
        TandrelTest::SetUp();
        // The null first argument is all the engine gets here besides the database, so the tests
        // inspect queued changes instead of sending them.
        engine = std::make_unique<LWISynchronizerCAL>(nullptr, &database());
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle("Work");
        ASSERT_TRUE(database().addRecord(calendar));
        ASSERT_TRUE(database().save());
    }

    // Saves an event from 10:00 to 11:00 in the calendar. The edit runs after the defaults are
    // set, so it can replace them, and before the event is linked and stored, so the database gets
    // the edited state.
    std::shared_ptr<QKDMCalendarEvent> storedEvent(const std::function<void(QKDMCalendarEvent&)>& edit = {})
    {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary("Meeting");
        event->setStartDate(tenOClock);
        event->setEndDate(tenOClock.addSecs(3600));
        // The default argument is an empty function, and calling that would throw.
        if (edit)
            edit(*event);
        calendar->addEvent(event);
        // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and so cannot
        // be used in a function that returns one.
        EXPECT_TRUE(database().addRecord(event));
        EXPECT_TRUE(database().save());
        return event;
    }

    // Makes a new event for each attribute, so cases in one test do not share an owner. The edit
    // comes first, then the link to the event, then the save.
    template <typename Record> std::shared_ptr<Record> storedAttribute(const std::function<void(Record&)>& edit)
    {
        const auto event = storedEvent();
        auto record = std::make_shared<Record>();
        edit(*record);
        event->addChild(record);
        // The attribute is added to the database as a record in its own right, besides being a
        // child of the event.
        EXPECT_TRUE(database().addRecord(record));
        EXPECT_TRUE(database().save());
        return record;
    }

    // Asks for the change of a record the service would already know. If there is none, the test
    // is marked as failed and an empty change is returned, so the caller's checks can still run
    // and name their case.
    SyncChange pushed(const QKRecordRef& record)
    {
        const std::optional<SyncChange> change = engine->modifyChangeForCalendarRecord(record);
        EXPECT_TRUE(change);
        return change.value_or(SyncChange());
    }

    std::unique_ptr<LWISynchronizerCAL> engine;
    std::shared_ptr<QKDMCalendar> calendar;
};

// Stores a fresh record for each case, pushes it and compares one entry. Events and tasks run
// through the same loop because their tables differ for equal numbers.
TEST_F(TandrelCalendarsMappingTest, EventsAndTasksPushEveryPropertyByTheirTables)
{
    // The edit takes the common base of events and tasks; "expected" is in the form shownEntry()
    // gives.
    struct Case {
        const char* what;
        bool task;
        std::function<void(QKCalendarActivity&)> edit;
        const char* name;
        const char* expected;
    };
    // Equal values travel differently by kind: priority 0 is a Clear for an event but "0" for a
    // task, and status 2 is "confirmed" for an event but "inprocess" for a task. Cases with an
    // empty edit check what the defaults give. The zone is cleared for an all-day event and for a
    // start without a zone of its own, since neither is tied to one.
    const QList<Case> cases {
        { "all day NO clears", false, [](auto& a) { a.setAllDay(false); }, "all day", "clear" },
        { "all day YES", false, [](auto& a) { a.setAllDay(true); }, "all day", "set:YES" },
        { "event priority 0 clears", false, [](auto& a) { a.setPriority(0); }, "priority", "clear" },
        { "task priority 0 is set", true, [](auto& a) { a.setPriority(0); }, "priority", "set:0" },
        { "event status 0 clears", false, [](auto& a) { a.setStatus(0); }, "status", "clear" },
        { "event status 2", false, [](auto& a) { a.setStatus(2); }, "status", "set:confirmed" },
        { "task status 0", true, [](auto& a) { a.setStatus(0); }, "status", "set:none" },
        { "task status 2", true, [](auto& a) { a.setStatus(2); }, "status", "set:inprocess" },
        { "event public clears", false, [](auto& a) { a.setClassification(0); }, "classification", "clear" },
        { "event private", false, [](auto& a) { a.setClassification(1); }, "classification", "set:private" },
        { "task public", true, [](auto& a) { a.setClassification(0); }, "classification", "set:public" },
        { "task due date only NO", true, [](auto&) { }, "due date is date only", "set:NO" },
        { "task due date only YES", true,
            [](auto& a) { static_cast<QKDMCalendarTask&>(a).setDueDateIsDateOnly(true); }, "due date is date only",
            "set:YES" },
        { "task without due date", true, [](auto&) { }, "due date", "clear" },
        { "zone of a timed event", false, [](auto&) { }, "time zone", "set:Europe/Berlin" },
        { "no zone all day", false, [](auto& a) { a.setAllDay(true); }, "time zone", "clear" },
        { "no zone floating", false,
            [](auto& a) { a.setStartDate(QDateTime(QDate(2026, 3, 2), QTime(10, 0))); }, "time zone", "clear" },
        { "no exception dates", false, [](auto&) { }, "exception dates", "clear" },
        { "no main event", false, [](auto&) { }, "main event", "clear" },
        { "empty url clears", false, [](auto& a) { a.setValue(QString(), QKCalendarURLProperty); }, "url", "clear" },
    };
    for (const Case& c : cases) {
        QKRecordRef record;
        // Tasks are built here, because storedEvent() only makes events. No due date is set, which
        // is what the case without one relies on.
        if (c.task) {
            auto task = std::make_shared<QKDMCalendarTask>();
            task->setSummary("Report");
            task->setStartDate(tenOClock);
            c.edit(*task);
            calendar->addTask(task);
            ASSERT_TRUE(database().addRecord(task));
            record = task;
        } else {
            // The wrapper lets one edit on the base class serve both kinds.
            record = storedEvent([&](QKDMCalendarEvent& event) { c.edit(event); });
        }
        // For a task this is the first save; an event was already saved by storedEvent().
        ASSERT_TRUE(database().save());
        const SyncChange change = pushed(record);
        EXPECT_EQ(shownEntry(change, c.name), c.expected) << c.what;
        // Checked in every case, whatever the edit did: the link to the calendar has to be in the
        // change.
        EXPECT_EQ(shownEntry(change, "calendar"), "set:" + calendar->uniqueId()) << c.what;
        // A Clear counts as present, so a task without a due date passes here with "clear"; only a
        // missing entry fails.
        if (c.task) {
            // Tasks always carry their four dates.
            for (const char* date : { "completion date", "due date", "original date", "start date" })
                EXPECT_NE(shownEntry(change, date), "absent") << c.what << ": " << date;
        }
    }
}

// Pushes one attribute of an event per case and compares one entry, then its link to the owner.
// For alarms it also matters which entries are missing altogether.
TEST_F(TandrelCalendarsMappingTest, AttributesPushByTheirTables)
{
    struct Case {
        const char* what;
        std::function<QKRecordRef()> make;
        const char* name;
        const char* expected;
    };
    // Wraps an edit into a function that stores the attendee only when the loop calls it. The edit
    // is captured by copy because the parameter is gone by then.
    const auto attendee = [this](std::function<void(QKCalendarAttendee&)> edit) {
        return [this, edit] { return QKRecordRef(storedAttribute<QKCalendarAttendee>(edit)); };
    };
    // Statuses and user types beyond the last word are cleared: 6 is "completed" while 7 has no
    // word, and user type 5 is "individual" while 6 has none. A relative alarm sends its duration
    // and no date, an absolute one its date and no duration; the other entry is absent, not a
    // Clear. A sound name on a display alarm is not sent either.
    const QList<Case> cases {
        { "status 6", attendee([](auto& a) { a.setStatus(6); }), "status", "set:completed" },
        { "status 7 clears", attendee([](auto& a) { a.setStatus(7); }), "status", "clear" },
        { "user type 5", attendee([](auto& a) { a.setUserType(5); }), "user type", "set:individual" },
        { "user type 3", attendee([](auto& a) { a.setUserType(3); }), "user type", "set:room" },
        { "user type 6 clears", attendee([](auto& a) { a.setUserType(6); }), "user type", "clear" },
        { "role 3", attendee([](auto& a) { a.setRole(3); }), "role", "set:nonparticipant" },
        { "rsvp NO is set", attendee([](auto&) { }), "rsvp", "set:NO" },
        { "delegates", attendee([](auto& a) { a.setDelegatedToEmailAddresses({ "b@x.org" }); }), "delegatedto",
            "set:b@x.org" },
        { "relative alarm", [this] { return QKRecordRef(storedAttribute<QKCalendarDisplayAlarm>([](auto& a) {
              a.setTriggerInterval(-900); })); },
            "triggerduration", "set:-900" },
        { "relative alarm has no date", [this] { return QKRecordRef(storedAttribute<QKCalendarDisplayAlarm>(
              [](auto& a) { a.setTriggerInterval(-900); })); },
            "triggerdate", "absent" },
        { "absolute alarm has no duration", [this] { return QKRecordRef(storedAttribute<QKCalendarAudioAlarm>(
              [](auto& a) { a.setTriggerDate(tenOClock); })); },
            "triggerduration", "absent" },
        { "display alarm has no sound", [this] { return QKRecordRef(storedAttribute<QKCalendarDisplayAlarm>(
              [](auto& a) { a.setSoundName("bell"); })); },
            "sound", "absent" },
        { "mail recipients", [this] { return QKRecordRef(storedAttribute<QKCalendarMailAlarm>([](auto& a) {
              a.setRecipients({ "a@x.org", "b@x.org" }); })); },
            "recipients", "set:a@x.org,b@x.org" },
        { "organizer owner", [this] { return QKRecordRef(storedAttribute<QKCalendarOrganizer>([](auto& o) {
              o.setEmailAddress("boss@x.org"); })); },
            "email", "set:boss@x.org" },
    };
    for (const Case& c : cases) {
        // The record is stored only now, so each case pushes an attribute whose event was created
        // just before.
        const QKRecordRef record = c.make();
        const SyncChange change = pushed(record);
        EXPECT_EQ(shownEntry(change, c.name), c.expected) << c.what;
        // The owner is a link list with one id, which is why it shows as a plain "set:" and the
        // id.
        EXPECT_EQ(shownEntry(change, "owner"), "set:" + record->ownerId()) << c.what;
    }
}

// A rule is not part of its event's change. Pushing the event queues a second change for the rule,
// under an identifier derived from the event's, and the test picks that one out of the queue.
TEST_F(TandrelCalendarsMappingTest, RulesTravelAsRecordsOfTheirActivities)
{
    // Each expected string holds the entry's name before the first "=" and its shown form after
    // it.
    struct Case {
        const char* rrule;
        QStringList expected; // name=shown entry
    };
    // Every day in "bydaydays" has a number at the same place in "bydayfreq": SU,SA gives 0,0 and
    // -1FR gives friday with -1. A limit the rule does not have is absent, while a rule without
    // days sends a Clear for them.
    const QList<Case> cases {
        { "FREQ=WEEKLY;COUNT=5;BYDAY=SU,SA", { "count=set:5", "until=absent", "frequency=set:weekly",
                                                 "bydaydays=set:sunday,saturday", "bydayfreq=set:0,0" } },
        { "FREQ=MONTHLY;BYDAY=-1FR", { "count=absent", "bydaydays=set:friday", "bydayfreq=set:-1" } },
        { "FREQ=DAILY", { "count=absent", "until=absent", "frequency=set:daily", "bydaydays=clear" } },
        { "FREQ=HOURLY;INTERVAL=2", { "frequency=set:hourly", "interval=set:2" } },
        { "FREQ=MINUTELY", { "frequency=set:minutely" } },
        { "FREQ=YEARLY;UNTIL=20300101T000000Z;BYMONTH=3", { "count=absent", "frequency=set:yearly",
                                                               "bymonth=set:3" } },
    };
    for (const Case& c : cases) {
        const auto event = storedEvent([&](QKDMCalendarEvent& e) {
            e.setRecurrenceRule(QKCalendarRecurrenceRule::fromText(c.rrule));
        });
        // The change returned here is the event's own; the rule's is found only in the queue.
        ASSERT_TRUE(engine->addChangeForCalendarRecord(event));
        // The rule's identifier follows from the event's alone, so it can be worked out without a
        // record for the rule.
        const QString id = lwRecurrenceIdentifierForActivity(event->uniqueId());
        std::optional<SyncChange> rule;
        // The identifier singles out this event's rule among whatever else is queued; if it
        // occurred twice, the later change would be the one checked.
        for (const SyncChange& queued : engine->queuedChanges()) {
            if (queued.recordIdentifier() == id)
                rule = queued;
        }
        ASSERT_TRUE(rule) << c.rrule;
        EXPECT_EQ(shownEntry(*rule, "owner"), "set:" + event->uniqueId());
        for (const QString& expected : c.expected) {
            // For "count=set:5" the name is "count"; the string is then rebuilt as "count=" plus
            // the shown entry, so that a failure prints both sides in the same form.
            const QString name = expected.section('=', 0, 0);
            EXPECT_EQ(name + "=" + shownEntry(*rule, name), expected) << c.rrule;
        }
        // The end is compared as a moment, midnight UTC on 1 January 2030, and not as text, which
        // would depend on how the date is printed.
        if (QString(c.rrule).contains("UNTIL"))
            EXPECT_EQ(entryNamed(*rule, "until")->value("value").toDateTime(),
                QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()));
    }

    // An activity that lost its rule deletes it.
    const auto event = storedEvent();
    // This event has no rule when it is pushed, and that alone is enough for the Delete: the
    // engine is told nothing of an earlier rule. The returned change is the event's and is not
    // needed.
    engine->modifyChangeForCalendarRecord(event);
    EXPECT_TRUE(engine->queuedChanges().contains(SyncChange::changeWithType(
        platform::ISyncChangeTypeDelete, lwRecurrenceIdentifierForActivity(event->uniqueId()), {})));
}

// Each case sends an Add through the engine, purges its caches and checks the stored record. All
// of them hang on the same event, and the parts after the loop cover a Clear, an owner that does
// not exist and an organizer without one.
TEST_F(TandrelCalendarsMappingTest, PulledAttributesFollowTheirTables)
{
    const auto event = storedEvent();
    struct Case {
        const char* what;
        QString entity;
        QList<std::pair<QString, QVariant>> values;
        std::function<void(const QKRecord&)> check;
    };
    const QString owner = event->uniqueId();
    // The cast is unchecked, so it may only be used in cases whose entity is the attendee.
    const auto attendeeOf = [](const QKRecord& r) -> const QKCalendarAttendee& { return static_cast<const QKCalendarAttendee&>(r); };
    // Words become numbers: "delegated" is 4, "optionalparticipant" is 2, and an unknown status
    // word ends as 0 without refusing the change. For alarms the entry that is present decides the
    // kind: a duration gives relativity 1, a date relativity 0.
    const QList<Case> cases {
        { "delegated", LWAttendeeEntityName, { { "status", "delegated" } },
            [&](const QKRecord& r) { EXPECT_EQ(attendeeOf(r).status(), 4); } },
        { "unknown status word", LWAttendeeEntityName, { { "status", "maybe" } },
            [&](const QKRecord& r) { EXPECT_EQ(attendeeOf(r).status(), 0); } },
        { "room", LWAttendeeEntityName, { { "user type", "room" }, { "rsvp", true } },
            [&](const QKRecord& r) {
                EXPECT_EQ(attendeeOf(r).userType(), 3);
                // A second entry in the same change, to show that one record can take several at
                // once.
                EXPECT_TRUE(attendeeOf(r).requiresRSVP());
            } },
        { "role", LWAttendeeEntityName, { { "role", "optionalparticipant" } },
            [&](const QKRecord& r) { EXPECT_EQ(attendeeOf(r).role(), 2); } },
        { "duration", LWDisplayAlarmEntityName, { { "triggerduration", -600 } },
            [](const QKRecord& r) {
                const auto& alarm = static_cast<const QKCalendarAlarm&>(r);
                EXPECT_EQ(alarm.relativity(), 1);
                EXPECT_EQ(alarm.triggerDuration(), -600);
            } },
        { "date", LWMailAlarmEntityName, { { "triggerdate", tenOClock }, { "recipients", QStringList { "a@x", "b@x" } } },
            [](const QKRecord& r) {
                const auto& alarm = static_cast<const QKCalendarAlarm&>(r);
                EXPECT_EQ(alarm.relativity(), 0);
                EXPECT_EQ(alarm.recipients(), (QStringList { "a@x", "b@x" }));
            } },
        { "audio shows its message", LWAudioAlarmEntityName, { { "triggerduration", 0 }, { "sound", "bell" } },
            [](const QKRecord& r) {
                // The change has no entry asking for a message; the flag is expected to be on for
                // a pulled audio alarm all the same.
                EXPECT_TRUE(static_cast<const QKCalendarAlarm&>(r).shouldDisplayMessage());
                EXPECT_EQ(static_cast<const QKCalendarAlarm&>(r).soundName(), "bell");
            } },
    };
    for (const Case& c : cases) {
        QList<std::pair<QString, QVariant>> values = c.values;
        // Links travel as lists even when there is one target, so the owner is wrapped in a list.
        values.append({ "owner", QStringList { owner } });
        const SyncChange change = pulled(platform::ISyncChangeTypeAdd, "x", c.entity, values);
        // Attendees have a method of their own, while display, mail and audio alarms share one
        // that has to tell them apart by the entity name in the change.
        const QString id = c.entity == LWAttendeeEntityName ? engine->addAttendeeChangePulledFromiCal(change)
                                                            : engine->addAlarmChangePulledFromiCal(change);
        // An empty id means the engine refused the change, and there would be no record to look
        // up.
        ASSERT_FALSE(id.isEmpty()) << c.what;
        engine->purgeCachesWhilePingingSession(nullptr);
        // The change came in as "x" each time; the record is found under the id the engine
        // returned. The lookup follows the purge, which writes the pulled records back.
        const QKRecordRef record = database().recordWithUniqueId(id);
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ(record->ownerId(), owner) << c.what;
        c.check(*record);
    }

    // A Clear of the duration leaves the alarm as it was.
    const auto alarm = storedAttribute<QKCalendarDisplayAlarm>([](auto& a) { a.setTriggerDate(tenOClock); });
    ASSERT_TRUE(engine->modifyAlarmChangePulledFromiCal(
        pulled(platform::ISyncChangeTypeModify, alarm->uniqueId(), LWDisplayAlarmEntityName,
            { { "triggerduration", QVariant() } })));
    // Relativity 0 and the date are what the alarm was stored with, so a Clear must not be taken
    // for a duration of 0, which would belong to a relative alarm.
    EXPECT_EQ(alarm->relativity(), 0);
    EXPECT_EQ(alarm->triggerDate(), tenOClock);

    // An attribute without a findable owner is refused.
    EXPECT_TRUE(engine->addAlarmChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "y",
                          LWDisplayAlarmEntityName, { { "owner", QStringList { "NOPE-QKDMCalendarEvent" } } }))
                    .isEmpty());
    // An organizer is taken without one.
    EXPECT_FALSE(engine->addOrganizerChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "z",
                           LWOrganizerEntityName, { { "email", "o@x" } }))
                     .isEmpty());
}

// A pulled rule ends up in the event that owns it. Cases with an empty start go through the add,
// the others through the modify of a rule the event already has.
TEST_F(TandrelCalendarsMappingTest, PulledRulesBecomeTheirOwnersAndKeepTheirKind)
{
    struct Case {
        QList<std::pair<QString, QVariant>> values;
        const char* start; // the owner's rule before, or ""
        const char* expected;
    };
    // An unknown frequency word falls back to daily, and days without "bydayfreq" stay plain:
    // monday and friday give BYDAY=MO,FR. A rule ends by count or by date, so a count of 2
    // replaces an UNTIL, whereas clearing the kind of end the rule does not have changes nothing.
    const QList<Case> cases {
        { { { "frequency", "hourly" }, { "interval", 3 } }, "", "FREQ=HOURLY;INTERVAL=3" },
        { { { "frequency", "weekly" }, { "bydaydays", QStringList { "monday", "friday" } } }, "",
            "FREQ=WEEKLY;BYDAY=MO,FR" },
        { { { "frequency", "monthly" }, { "bydaydays", QStringList { "friday" } }, { "bydayfreq", QVariantList { -1 } } },
            "", "FREQ=MONTHLY;BYDAY=-1FR" },
        { { { "frequency", "daily" }, { "count", 5 } }, "", "FREQ=DAILY;COUNT=5" },
        { { { "frequency", "fortnightly" } }, "", "FREQ=DAILY" },
        // A Clear of "count" leaves a rule that ends on a date as it is.
        { { { "count", QVariant() } }, "FREQ=DAILY;UNTIL=20300101T000000Z", "FREQ=DAILY;UNTIL=20300101T000000Z" },
        { { { "until", QVariant() } }, "FREQ=DAILY;COUNT=4", "FREQ=DAILY;COUNT=4" },
        { { { "count", 2 } }, "FREQ=DAILY;UNTIL=20300101T000000Z", "FREQ=DAILY;COUNT=2" },
    };
    for (const Case& c : cases) {
        const auto event = storedEvent([&](QKDMCalendarEvent& e) {
            // Looks at the first character, so "" leaves the event without a rule.
            if (*c.start)
                e.setRecurrenceRule(QKCalendarRecurrenceRule::fromText(c.start));
        });
        // A copy, because the owner's id is known only once the event is stored.
        QList<std::pair<QString, QVariant>> values = c.values;
        values.append({ "owner", QStringList { event->uniqueId() } });
        const QString ruleId = lwRecurrenceIdentifierForActivity(event->uniqueId());
        // An add comes in as "r" but must answer with the identifier derived from the owner, the
        // same one a later modify uses to name the rule.
        if (*c.start)
            ASSERT_TRUE(engine->modifyRecurrenceChangePulledFromiCal(
                pulled(platform::ISyncChangeTypeModify, ruleId, LWRecurrenceEntityName, values)));
        else
            ASSERT_EQ(engine->addRecurrenceChangePulledFromiCal(
                          pulled(platform::ISyncChangeTypeAdd, "r", LWRecurrenceEntityName, values)),
                ruleId);
        engine->purgeCachesWhilePingingSession(nullptr);
        // Read from the event, not from a record of the rule. The expected text is parsed and
        // printed again, so both sides have the same spelling and order of parts.
        EXPECT_EQ(qkRecordCast<QKCalendarActivity>(database().recordWithUniqueId(event->uniqueId()))
                      ->recurrenceRule()
                      .text(),
            QKCalendarRecurrenceRule::fromText(c.expected).text())
            << c.expected;
    }
}

// Covers the links of pulled events and tasks and the two ways of refusing them: an empty id when
// the calendar cannot be found, an exception when a value has the wrong kind. All the accepted
// adds are purged together before the links are read.
TEST_F(TandrelCalendarsMappingTest, PulledEventsLinkToCalendarsAndTheirSeriesOrAreRefused)
{
    const QString calendarId = calendar->uniqueId();
    // A read-only calendar takes pulled records and stays read-only.
    calendar->setReadOnly(true);
    // Saved before the first pull, so the calendar is already read-only in the database when
    // records arrive for it.
    database().updateRecord(calendar);
    ASSERT_TRUE(database().save());

    // The detached task first, its main task later in the same session.
    const QString detached = engine->addTaskChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "t2",
        LWTaskEntityName,
        { { "summary", "Moved" }, { "original date", tenOClock.addDays(7) }, { "start date", tenOClock.addDays(8) },
            { "calendar", QStringList { calendarId } }, { "main task", QStringList { "t1-pulled" } } }));
    ASSERT_FALSE(detached.isEmpty());
    // No record was pulled under the main id the first task named. This one lists the detached
    // task by the id the engine returned for it, which gives the session a pair it can link.
    const QString main = engine->addTaskChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "t1",
        LWTaskEntityName,
        { { "summary", "Weekly" }, { "start date", tenOClock }, { "calendar", QStringList { calendarId } },
            { "detached tasks", QStringList { detached } } }));
    ASSERT_FALSE(main.isEmpty());
    // An unknown calendar refuses the add; so do values of the wrong kind, before anything changed.
    EXPECT_TRUE(engine->addEventChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "e1", LWEventEntityName,
                          { { "summary", "Lost" }, { "calendar", QStringList { "NOPE-QKDMCalendar" } } }))
                    .isEmpty());
    // In order: a link as bare text instead of a list, a date as text, a status as a number
    // instead of a word, a priority out of range and an unknown zone. Each but the first names the
    // real calendar, so the bad value alone must cause the refusal.
    const QList<std::pair<QString, QVariant>> wrongKinds[] {
        { { "calendar", calendarId } },
        { { "calendar", QStringList { calendarId } }, { "start date", "tomorrow" } },
        { { "calendar", QStringList { calendarId } }, { "status", 2 } },
        { { "calendar", QStringList { calendarId } }, { "priority", 99 } },
        { { "calendar", QStringList { calendarId } }, { "time zone", "Mars/Olympus" } },
    };
    for (const auto& values : wrongKinds)
        EXPECT_THROW(engine->addEventChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "e2", LWEventEntityName, values)),
            std::runtime_error);
    const auto stored = storedEvent();
    // The good summary comes together with a number for the end date. The event keeping "Meeting"
    // shows that the whole change is checked before any of it is applied.
    EXPECT_THROW(engine->modifyEventChangePulledFromiCal(pulled(platform::ISyncChangeTypeModify, stored->uniqueId(),
                     LWEventEntityName, { { "summary", "Changed" }, { "end date", 5 } })),
        std::runtime_error);
    EXPECT_EQ(stored->summary(), "Meeting");
    // Pulled in its zone, a zoned event reads in it.
    const QString zoned = engine->addEventChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "e3",
        LWEventEntityName,
        { { "summary", "Zoned" }, { "start date", tenOClock.toUTC() }, { "time zone", "Europe/Berlin" },
            { "all day", QVariant() }, { "calendar", QStringList { calendarId } } }));
    // The start was sent in UTC as 09:00 with the zone beside it, so the two have to be brought
    // together when the event is read.
    ASSERT_FALSE(zoned.isEmpty());

    engine->purgeCachesWhilePingingSession(nullptr);
    const auto mainTask = qkRecordCast<QKCalendarActivity>(database().recordWithUniqueId(main));
    ASSERT_TRUE(mainTask);
    // The link is checked from the main task's side here, and from the detached task's side at the
    // end of the test.
    ASSERT_EQ(mainTask->detachedOccurrences().size(), 1);
    EXPECT_EQ(mainTask->detachedOccurrences().first()->uniqueId(), detached);
    EXPECT_EQ(mainTask->calendar()->uniqueId(), calendarId);
    // Taking two tasks and an event must not have lifted the flag.
    EXPECT_TRUE(qkRecordCast<QKDMCalendar>(database().recordWithUniqueId(calendarId))->isReadOnly());
    const auto zonedEvent = qkRecordCast<QKCalendarActivity>(database().recordWithUniqueId(zoned));
    EXPECT_EQ(zonedEvent->timeZone().tzid(), "Europe/Berlin");
    EXPECT_FALSE(zonedEvent->isAllDay());
    // Dates compare as moments, so 10:00 in Berlin equals the 09:00 UTC that was sent; that the
    // zone was kept is shown by the check of its identifier.
    EXPECT_EQ(zonedEvent->startDate(), tenOClock);
    // A Clear of "main task" leaves the link.
    ASSERT_TRUE(engine->modifyTaskChangePulledFromiCal(
        pulled(platform::ISyncChangeTypeModify, detached, LWTaskEntityName, { { "main task", QVariant() } })));
    // A second purge, since the one above ran before this change was made.
    engine->purgeCachesWhilePingingSession(nullptr);
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(database().recordWithUniqueId(detached))->parentRecord()->uniqueId(), main);
}

// Pushes a subscribed calendar, feeds its colour back as that of a new one, and then tries pulled
// values that must not loosen the first. The adds and the modify share one purge, after which the
// results are read.
TEST_F(TandrelCalendarsMappingTest, CalendarsKeepTheirAddressesReadOnlyFlagAndColour)
{
    const QString colour = "NSCalibratedRGBColorSpace:3F0000003E8000003F4000003F800000:4";
    calendar->setColorString(colour);
    calendar->setCalendarURL("https://example.org/feed.ics");
    calendar->setReadOnly(true);
    database().updateRecord(calendar);
    ASSERT_TRUE(database().save());
    // The address set with setCalendarURL() is pushed under "url", and the title comes from SetUp.
    const SyncChange change = pushed(calendar);
    // Subscribed: read-only here only.
    EXPECT_EQ(shownEntry(change, "read only"), "set:NO");
    EXPECT_EQ(shownEntry(change, "url"), "set:https://example.org/feed.ics");
    EXPECT_EQ(shownEntry(change, "title"), "set:Work");

    // The pushed colour makes a pulled calendar of the same colour string, byte for byte.
    const QVariant colourValue = entryNamed(change, "color")->value(platform::ISyncChangePropertyValueKey);
    // The value is taken from the pushed change and sent back untouched, so the colour passes
    // through both directions of the conversion before the strings are compared.
    const QString copy = engine->addCalendarChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "c1",
        LWCalendarEntityName, { { "title", "Copy" }, { "color", colourValue }, { "read only", true } }));
    ASSERT_FALSE(copy.isEmpty());
    const QString plain = engine->addCalendarChangePulledFromiCal(
        pulled(platform::ISyncChangeTypeAdd, "c2", LWCalendarEntityName, { { "title", "Plain" } }));
    // The type decides and not the mere presence of the entry: "caldav" refuses the add, while
    // "local" further down is taken.
    EXPECT_TRUE(engine->addCalendarChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "c3",
                          LWCalendarEntityName, { { "title", "Remote" }, { "com.apple.ical.type", "caldav" } }))
                    .isEmpty());
    EXPECT_FALSE(engine->addCalendarChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "c4",
                           LWCalendarEntityName, { { "title", "Local" }, { "com.apple.ical.type", "local" } }))
                     .isEmpty());
    // The truth never makes a calendar writable, nor clears its addresses.
    ASSERT_TRUE(engine->modifyCalendarChangePulledFromiCal(pulled(platform::ISyncChangeTypeModify,
        calendar->uniqueId(), LWCalendarEntityName,
        { { "read only", false }, { "url", QVariant() }, { "subscription_url", QVariant() } })));
    engine->purgeCachesWhilePingingSession(nullptr);

    // Compared as text, so even a difference in rounding or in the form of the string would fail.
    EXPECT_EQ(qkRecordCast<QKDMCalendar>(database().recordWithUniqueId(copy))->colorString(), colour);
    EXPECT_TRUE(qkRecordCast<QKDMCalendar>(database().recordWithUniqueId(copy))->isReadOnly());
    // A calendar pulled without a colour gets a free one.
    EXPECT_FALSE(qkRecordCast<QKDMCalendar>(database().recordWithUniqueId(plain))->colorString().isEmpty());
    // The first calendar and its copy already use that colour, so it does not count as free.
    EXPECT_NE(qkRecordCast<QKDMCalendar>(database().recordWithUniqueId(plain))->colorString(), colour);
    // Both checks read the calendar object the test has held since SetUp: the pulled false and the
    // Clear of its address must have left it as it was.
    EXPECT_TRUE(calendar->isReadOnly());
    EXPECT_EQ(calendar->calendarURL(), "https://example.org/feed.ics");
}

// Pushes the stored order after one of its calendars was removed, then pulls an order that names
// an unknown one. In both directions the ids without a calendar drop out and the rest keep their
// sequence.
TEST_F(TandrelCalendarsMappingTest, TheCalendarOrderLeavesOutWhatIsGoneAndSetsTheLibrarys)
{
    auto home = std::make_shared<QKDMCalendar>();
    home->setTitle("Home");
    auto gone = std::make_shared<QKDMCalendar>();
    gone->setTitle("Gone");
    database().addRecord(home);
    database().addRecord(gone);
    ASSERT_TRUE(database().save());
    // Saved while all three calendars exist and with the doomed one first, so its removal leaves
    // the order to be pushed as "Home" and then "Work".
    database().setCalendarOrder({ gone->uniqueId(), home->uniqueId(), calendar->uniqueId() });
    ASSERT_TRUE(database().save());
    database().removeRecord(gone);
    ASSERT_TRUE(database().save());

    const std::optional<SyncChange> order = engine->addChangeForCalendarOrderRecord();
    ASSERT_TRUE(order);
    // There is one order for the whole library, so its record has a fixed identifier. The pull
    // below also answers with it, although the change came in as "o".
    EXPECT_EQ(order->recordIdentifier(), LWCalendarOrderIdentifier);
    EXPECT_EQ(shownEntry(*order, "identity"), "set:com.apple.calendars.CalendarOrder");
    EXPECT_EQ(shownEntry(*order, "calendars"), "set:" + home->uniqueId() + "," + calendar->uniqueId());

    EXPECT_EQ(engine->addCalendarOrderChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "o",
                  LWCalendarOrderEntityName, { { "calendars", QStringList { calendar->uniqueId(), "NOPE", home->uniqueId() } } })),
        LWCalendarOrderIdentifier);
    // Read without a purge: the pulled order is in force as soon as the method returns. It
    // reverses the earlier sequence, so an order left untouched would fail here.
    EXPECT_EQ(database().calendarOrder(), (QStringList { calendar->uniqueId(), home->uniqueId() }));
    // Without "calendars" nothing changes.
    EXPECT_TRUE(engine->modifyCalendarOrderChangePulledFromiCal(
        pulled(platform::ISyncChangeTypeModify, LWCalendarOrderIdentifier, LWCalendarOrderEntityName, {})));
    EXPECT_EQ(database().calendarOrder(), (QStringList { calendar->uniqueId(), home->uniqueId() }));
}

// Two alarms yield no change, for different reasons, and they fare differently afterwards: the one
// without an activity is gone from the database, the one that runs something stays.
TEST_F(TandrelCalendarsMappingTest, OrphansAndExecuteAlarmsAreNotPushed)
{
    // Stored without being added to any activity, so it has no owner to name in a change.
    auto orphan = std::make_shared<QKCalendarDisplayAlarm>();
    orphan->setTriggerInterval(-60);
    ASSERT_TRUE(database().addRecord(orphan));
    // This alarm does have an event, so its kind alone keeps it from being pushed.
    const auto script = storedAttribute<QKCalendarExecuteAlarm>([](auto& a) { a.setTriggerInterval(-60); });
    ASSERT_TRUE(database().save());
    EXPECT_FALSE(engine->addChangeForCalendarRecord(orphan));
    EXPECT_FALSE(engine->addChangeForCalendarRecord(script));
    // Both were refused the same way above; only after the purge does the difference between them
    // show.
    engine->purgeCachesWhilePingingSession(nullptr);
    EXPECT_FALSE(database().recordWithUniqueId(orphan->uniqueId()));
    EXPECT_TRUE(database().recordWithUniqueId(script->uniqueId()));
}

// Counts how often the engine saves while it writes pulled records back, and then checks an event
// that is added and deleted before any write-back.
TEST_F(TandrelCalendarsMappingTest, WriteBackSavesEveryFifteenRecordsAndAtEachPhase)
{
    struct Case {
        int adds;
        int modifies;
        int deletes;
        int saves;
    };
    // The counts are three saves plus one for every full fifteen records. 16 and 15 adds both give
    // 3 + 1 = 4, nothing at all gives 3, and 10 + 10 + 10 gives 3 + 2 = 5, so the count of records
    // runs on from one phase to the next.
    const QList<Case> cases { { 16, 0, 0, 4 }, { 15, 0, 0, 4 }, { 0, 0, 0, 3 }, { 10, 10, 10, 5 } };
    for (const Case& c : cases) {
        int saves = 0;
        // Stands in for the engine's save and still saves for real, since the changes have to
        // reach the database.
        engine->setSaveFunction([&](platform::Error* error) {
            ++saves;
            return database().save(error);
        });
        // storedEvent() saves through the database directly, so preparing these records does not
        // add to the count.
        QKRecordList stored;
        for (int i = 0; i < c.modifies + c.deletes; ++i)
            stored.append(storedEvent());
        for (int i = 0; i < c.adds; ++i)
            ASSERT_FALSE(engine->addEventChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, QString::number(i),
                                 LWEventEntityName, { { "summary", "New" }, { "calendar", QStringList { calendar->uniqueId() } } }))
                             .isEmpty());
        for (int i = 0; i < c.modifies; ++i)
            ASSERT_TRUE(engine->modifyEventChangePulledFromiCal(pulled(platform::ISyncChangeTypeModify,
                stored[i]->uniqueId(), LWEventEntityName, { { "summary", "Changed" } })));
        // The first part of the list is modified and the rest deleted, so no record gets both:
        // with 10 and 10, indexes 0 to 9 and then 10 to 19.
        for (int i = c.modifies; i < c.modifies + c.deletes; ++i)
            ASSERT_TRUE(engine->deleteEventChangePulledFromiCal(
                pulled(platform::ISyncChangeTypeDelete, stored[i]->uniqueId(), LWEventEntityName, {})));
        // Nothing is purged before this point in a case, so all its records are written back in
        // one go.
        engine->purgeCachesWhilePingingSession(nullptr);
        EXPECT_EQ(saves, c.saves) << c.adds << "/" << c.modifies << "/" << c.deletes;
    }
    // The counting function refers to a variable of the loop that no longer exists, so it has to
    // be replaced before the engine saves again.
    engine->setSaveFunction([this](platform::Error* error) { return database().save(error); });
    // A delete after an add of the same session leaves nothing behind.
    const QString fresh = engine->addEventChangePulledFromiCal(pulled(platform::ISyncChangeTypeAdd, "f",
        LWEventEntityName, { { "summary", "Brief" }, { "calendar", QStringList { calendar->uniqueId() } } }));
    // The record is named by the id the add returned, and no purge lies between, so the engine has
    // to find it among its pending adds. Once deleted it can no longer be modified.
    ASSERT_TRUE(engine->deleteEventChangePulledFromiCal(pulled(platform::ISyncChangeTypeDelete, fresh, LWEventEntityName, {})));
    EXPECT_FALSE(engine->modifyEventChangePulledFromiCal(
        pulled(platform::ISyncChangeTypeModify, fresh, LWEventEntityName, { { "summary", "Again" } })));
    engine->purgeCachesWhilePingingSession(nullptr);
    EXPECT_FALSE(database().recordWithUniqueId(fresh));
}

// Pulls each case once as an attendee and once as an organizer, and checks which contact the
// stored person record is linked to.
TEST_F(TandrelCalendarsMappingTest, PulledAttendeesAndOrganizersFindTheirContacts)
{
    const auto ada = addPerson("Ada", "Lovelace", {}, { "ada@example.org" });
    const auto grace = addPerson("Grace", "Hopper", {}, { "grace@example.org" });
    ASSERT_TRUE(database().save());
    const auto event = storedEvent();
    struct Case {
        const char* what;
        QList<std::pair<QString, QVariant>> values;
        QString expected; // the contact's unique id, or empty
    };
    // E-mail goes before the name: the first case gives the first contact's name but the second
    // one's address, and the second is expected. The "invalid:nomail" value counts as no address,
    // so the name decides, and part of the last name is enough. A directory entry with a contact's
    // own id finds it without either, and an unknown name gives no link.
    const QList<Case> cases {
        { "by e-mail", { { "directory entry", "addressbook://x" }, { "email", "grace@example.org" },
                           { "common name", "Ada" } },
            grace->uniqueId() },
        { "no mail: by name", { { "directory entry", "addressbook://x" }, { "email", "invalid:nomail" },
                                  { "common name", "Ada Love" } },
            ada->uniqueId() },
        { "by identifier", { { "directory entry", "quomcontacts://" + grace->uniqueId() } }, grace->uniqueId() },
        { "by name only", { { "common name", "Grace" } }, grace->uniqueId() },
        { "nobody", { { "common name", "Nobody" } }, QString() },
    };
    for (const Case& c : cases) {
        for (const QString& entity : { LWAttendeeEntityName, LWOrganizerEntityName }) {
            QList<std::pair<QString, QVariant>> values = c.values;
            // All ten pulls name the same event, which is what the check of the organizers at the
            // end depends on.
            values.append({ "owner", QStringList { event->uniqueId() } });
            const SyncChange change = pulled(platform::ISyncChangeTypeAdd, "a", entity, values);
            const QString id = entity == LWAttendeeEntityName ? engine->addAttendeeChangePulledFromiCal(change)
                                                              : engine->addOrganizerChangePulledFromiCal(change);
            ASSERT_FALSE(id.isEmpty()) << c.what;
            // Purged after every pull, so each organizer meets the one stored by the case before.
            engine->purgeCachesWhilePingingSession(nullptr);
            const auto person = qkRecordCast<QKCalendarPersonRecord>(database().recordWithUniqueId(id));
            ASSERT_TRUE(person) << c.what;
            // A person without a contact is turned into an empty id, which matches the empty
            // expected value of the last case.
            EXPECT_EQ(person->localRecord() ? person->localRecord()->uniqueId() : QString(), c.expected)
                << c.what << " " << entity.toStdString();
        }
    }
    // The last organizer pulled is the event's only one.
    const auto stored = qkRecordCast<QKCalendarActivity>(database().recordWithUniqueId(event->uniqueId()));
    // Five organizers were pulled, one for each case, so every new one must have replaced the one
    // before and not been added beside it.
    EXPECT_EQ(database().calendarOrganizers().size(), 1);
    EXPECT_EQ(stored->organizer()->ownerId(), event->uniqueId());
}
