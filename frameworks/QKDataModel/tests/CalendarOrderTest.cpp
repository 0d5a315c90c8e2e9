// Calendar groups, the order of calendars and groups, components and the
// library state that the sidebar follows.
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <atomic>
#include <thread>

namespace {

// Both helpers work with the fixture's library. Tests build an order there, save it, and compare
// titles read from a library opened afterwards, so the order must come from what was saved.
class CalendarOrderTest : public LibraryFixture {
protected:
    // The title is set after the record has been added, so reading it back later also needs the
    // library to save changes to records it already holds.
    std::shared_ptr<QKDMCalendar> calendar(const QString& title)
    {
        auto made = added<QKDMCalendar>(*library);
        made->setTitle(title);
        return made;
    }

    // Group titles are put in brackets, so a group and a calendar of the same name stay distinct:
    // the group Office gives "[Office]". A record that is not a group is taken to be a calendar,
    // so the list must hold only these two classes.
    QStringList titles(const QKRecordList& records)
    {
        QStringList result;
        for (const QKRecordRef& record : records) {
            if (const auto group = qkRecordCast<QKDMCalendarGroup>(record))
                result.append(QStringLiteral("[%1]").arg(group->title()));
            else
                result.append(qkRecordCast<QKDMCalendar>(record)->title());
        }
        return result;
    }
};

TEST_F(CalendarOrderTest, topLevelHoldsGroupsAndUngroupedCalendarsInTheGivenOrder)
{
    const auto home = calendar(QStringLiteral("Home"));
    const auto work = calendar(QStringLiteral("Work"));
    const auto team = calendar(QStringLiteral("Team"));
    const auto group = added<QKDMCalendarGroup>(*library);
    group->setTitle(QStringLiteral("Office"));
    group->addCalendar(work);
    group->addCalendar(team);
    // The group goes before Home although Home was made first, and the next line puts Team before
    // Work although Work joined first. Neither expected order can therefore come from the order of
    // creation.
    library->setCalendarOrderUsingCalendars({ group, home });
    group->setCalendarOrderUsingCalendars({ team, work });
    ASSERT_TRUE(library->save());

    auto reopened = open();
    EXPECT_EQ(titles(reopened->topLevelCalendarsAndGroups()),
        (QStringList { QStringLiteral("[Office]"), QStringLiteral("Home") }));
    const auto office = qkRecordCast<QKDMCalendarGroup>(reopened->recordWithUniqueId(group->uniqueId()));
    EXPECT_EQ(titles(office->calendars()), (QStringList { QStringLiteral("Team"), QStringLiteral("Work") }));
    // The flat order that sync exchanges: the group's calendars where the group is.
    EXPECT_EQ(
        reopened->calendarOrder(), (QStringList { team->uniqueId(), work->uniqueId(), home->uniqueId() }));
}

TEST_F(CalendarOrderTest, aCalendarLeavingItsGroupJoinsTheTopLevel)
{
    const auto home = calendar(QStringLiteral("Home"));
    const auto work = calendar(QStringLiteral("Work"));
    const auto group = added<QKDMCalendarGroup>(*library);
    group->setTitle(QStringLiteral("Office"));
    group->addCalendar(work);
    ASSERT_TRUE(library->save());
    // This compares pointers: the calendar must return the very group object the test holds, not
    // an equal copy.
    EXPECT_EQ(work->group(), group);

    group->removeCalendar(work);
    library->updateRecord(group);
    // Work is now named beside the group at the top level. The group has lost its only calendar
    // but keeps its own place in the order.
    library->setCalendarOrderUsingCalendars({ home, work, group });
    ASSERT_TRUE(library->save());
    EXPECT_EQ(work->group(), nullptr);
    EXPECT_EQ(titles(open()->topLevelCalendarsAndGroups()),
        (QStringList { QStringLiteral("Home"), QStringLiteral("Work"), QStringLiteral("[Office]") }));
}

TEST_F(CalendarOrderTest, reorderingPostsTheOrderingNotification)
{
    // The probe exists before the calendar is added and titled, so a count of 1 also means that
    // those two steps post no ordering notification.
    NotificationProbe probe(QKCalendarOrderingWasModifiedNotification, library.get());
    library->setCalendarOrderUsingCalendars({ calendar(QStringLiteral("A")) });
    EXPECT_EQ(probe.count, 1);
}

TEST(CalendarComponentsTest, maskMakesACalendarOnlyForOneToThree)
{
    // Bit 1 stands for events and bit 2 for tasks, so 3 is both. The value -1 has both bits set
    // and must still be refused, so testing single bits is not enough to accept a mask.
    struct Case {
        int mask;
        bool made;
        bool events;
        bool tasks;
    };
    for (const Case& c : { Case { 0, false, false, false }, Case { 1, true, true, false },
             Case { 2, true, false, true }, Case { 3, true, true, true }, Case { 4, false, false, false },
             Case { -1, false, false, false } }) {
        const auto calendar = QKDMCalendar::withSupportedCalendarComponentsMask(c.mask);
        ASSERT_EQ(bool(calendar), c.made) << c.mask;
        // A refused mask gives a null calendar, which has nothing more to check.
        if (calendar) {
            EXPECT_EQ(calendar->supportsEvents(), c.events) << c.mask;
            EXPECT_EQ(calendar->supportsTasks(), c.tasks) << c.mask;
            EXPECT_EQ(calendar->supportedCalendarComponentsMask(), c.mask);
        }
    }
}

// A server that takes calendars for events or for tasks, not for both.
class SeparateKindsLibrary : public QKLibrary {
public:
    using QKLibrary::QKLibrary;
    bool allowsCalendarComponentsMask(int mask) const override { return mask == 1 || mask == 2; }
};

TEST(CalendarComponentsTest, mostPermissiveSetHoldsTheAskedOne)
{
    QKLibrary local(QStringLiteral("/nonexistent"), QStringLiteral("L"), 2);
    // The answer is the widest allowed mask that contains the asked one: asking for events alone
    // gives 3 where both kinds may share a calendar.
    EXPECT_EQ(local.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(1), 3);
    EXPECT_EQ(local.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(2), 3);
    SeparateKindsLibrary separate(QStringLiteral("/nonexistent"), QStringLiteral("S"), 2);
    // Mask 3 would contain 1 but is refused by this library, so the answer falls back to 1 itself.
    EXPECT_EQ(separate.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(1), 1);
    EXPECT_EQ(separate.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(2), 2);
    // No allowed mask contains both bits, and 0 reports that.
    EXPECT_EQ(separate.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(3), 0);
}

TEST(LibraryStateTest, stateChangesFromAnotherThreadAreSeen)
{
    QKLibrary library(QStringLiteral("/nonexistent"), QStringLiteral("Server"), 2);
    // The counters are atomic because a lambda connected without a context object runs directly in
    // the thread that emits the signal, here the worker.
    std::atomic<int> saving = 0;
    std::atomic<int> fetchError = 0;
    std::atomic<int> named = 0;
    QObject::connect(&library, &QKLibrary::isSavingChanged, [&] { ++saving; });
    QObject::connect(&library, &QKLibrary::lastFetchErrorChanged, [&] { ++fetchError; });
    QObject::connect(&library, &QKLibrary::nameChanged, [&] { ++named; });
    std::thread worker([&] {
        library.setSaving(true);
        library.setLastFetchError(QStringLiteral("timed out"));
        // Setting the same text again is no change and must not emit, which is why two calls are
        // expected to count once.
        library.setLastFetchError(QStringLiteral("timed out"));
        library.setName(QStringLiteral("Renamed"));
    });
    // Joining first makes the worker's writes visible here and ends its use of the library and the
    // counters before they are read.
    worker.join();
    EXPECT_TRUE(library.isSaving());
    EXPECT_EQ(library.lastFetchError(), QStringLiteral("timed out"));
    EXPECT_EQ(library.name(), QStringLiteral("Renamed"));
    EXPECT_EQ(saving, 1);
    EXPECT_EQ(fetchError, 1);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(library.property("lastConnectError").toString(), QString());
    // The property is read by name through Qt's meta-object system. An unknown name would give an
    // invalid value, which reads as false and fails here.
    EXPECT_TRUE(library.property("isSaving").toBool());
}

TEST(LibraryManagerTest, otherLibrariesLeaveOutTheLocalOne)
{
    auto& manager = QKLibraryManager::sharedManager();
    auto extra = std::make_unique<QKLibrary>(QStringLiteral("/nonexistent"), QStringLiteral("Extra"), 2);
    // The plain pointer is taken before the move, since the unique pointer is empty afterwards and
    // the manager owns the library.
    QKLibrary* const added = extra.get();
    manager.addLibrary(std::move(extra));
    EXPECT_FALSE(manager.librariesOtherThanLocalLibrary().contains(manager.localLibrary()));
    EXPECT_TRUE(manager.librariesOtherThanLocalLibrary().contains(added));
    // The manager is shared by the whole process, so the extra library is taken out again to keep
    // it from other tests.
    manager.removeLibrary(added);
}

} // namespace
