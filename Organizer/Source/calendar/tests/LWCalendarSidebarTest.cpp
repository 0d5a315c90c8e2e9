// Sidebar drops, the status column's decisions and the components of new calendars.
#include "Organizer/Source/calendar/LWCalendarComponentChoice.h"
#include "Organizer/Source/calendar/LWCalendarLibraryStatus.h"
#include "Organizer/Source/calendar/LWCalendarSidebarDrop.h"

#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"

#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Gives each test two connected library files, so that drops within one library can be told from
// drops between two. Both lie in a temporary folder, where a test can open a file a second time to
// see what was stored.
class SidebarLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        local = open(QStringLiteral("Local.qkdb"));
        other = open(QStringLiteral("Other.qkdb"));
    }

    // Opening a name again makes a second library on the same file, which knows only what has been
    // saved. The connection is checked with EXPECT, since ASSERT cannot be used in a function that
    // returns a value.
    std::unique_ptr<QKLibrary> open(const QString& name)
    {
        auto made = std::make_unique<QKLibrary>(folder.filePath(name), name, QKCalendarsModelMask);
        platform::Error error;
        EXPECT_TRUE(made->connectWithError(&error));
        return made;
    }

    // Adds the calendar without saving; the tests save once their setup is complete.
    QKDMCalendarRef calendar(QKLibrary& library, const QString& title)
    {
        auto made = std::make_shared<QKDMCalendar>();
        made->setTitle(title);
        library.addRecord(made);
        return made;
    }

    // Reads the title as a property, so that calendars and groups can stand in the same list.
    QStringList titles(const QKRecordList& records)
    {
        QStringList result;
        for (const QKRecordRef& record : records)
            result.append(record->valueForProperty(QStringLiteral("title")).toString());
        return result;
    }

    // Declared before the libraries and so destroyed after them: the folder is deleted once both
    // libraries are gone.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> local;
    std::unique_ptr<QKLibrary> other;
};

// At first the top level is Office and Home, with Work and Team inside Office. Dropping Work at
// index 1 must take it out of the group and put it between the two. A drop names either the
// library, for the top level, or a group, and leaves the other null.
TEST_F(SidebarLibrary, aCalendarDraggedOutOfItsGroupLandsAtTheDropPosition)
{
    const auto home = calendar(*local, QStringLiteral("Home"));
    const auto work = calendar(*local, QStringLiteral("Work"));
    const auto team = calendar(*local, QStringLiteral("Team"));
    auto group = std::make_shared<QKDMCalendarGroup>();
    group->setTitle(QStringLiteral("Office"));
    local->addRecord(group);
    group->addCalendar(work);
    group->addCalendar(team);
    local->setCalendarOrderUsingCalendars({ group, home });
    ASSERT_TRUE(local->save());

    EXPECT_EQ(LWCalendarSidebarDrop::validateCalendarReorder({ work }, local.get(), nullptr),
        platform::DragOperationMove);
    platform::Error error;
    ASSERT_TRUE(LWCalendarSidebarDrop::acceptCalendarReorder({ work }, local.get(), nullptr, 1, &error));
    EXPECT_EQ(titles(local->topLevelCalendarsAndGroups()),
        (QStringList { QStringLiteral("Office"), QStringLiteral("Work"), QStringLiteral("Home") }));
    EXPECT_EQ(titles(group->calendars()), QStringList { QStringLiteral("Team") });
    // The test does not save after the drop, so finding the new order in a second library shows
    // that accepting the drop stored it.
    auto reopened = open(QStringLiteral("Local.qkdb"));
    EXPECT_EQ(titles(reopened->topLevelCalendarsAndGroups()),
        (QStringList { QStringLiteral("Office"), QStringLiteral("Work"), QStringLiteral("Home") }));

    // Into the group again, at its start; an index past the end is clamped.
    ASSERT_TRUE(LWCalendarSidebarDrop::acceptCalendarReorder({ home }, nullptr, group, 0, &error));
    EXPECT_EQ(titles(group->calendars()), (QStringList { QStringLiteral("Home"), QStringLiteral("Team") }));
    // Home has gone into the group by now, leaving Office and Work at the top level. Index 99 lies
    // past the end, so Office goes behind Work.
    ASSERT_TRUE(LWCalendarSidebarDrop::acceptCalendarReorder({ group }, local.get(), nullptr, 99, &error));
    EXPECT_EQ(titles(local->topLevelCalendarsAndGroups()),
        (QStringList { QStringLiteral("Work"), QStringLiteral("Office") }));
}

// Three drops are refused, each for one reason: the calendar belongs to another library, it is
// subscribed, or a group would go into a group. The last drop uses the same group with an ordinary
// calendar, which shows that the group itself is a valid target.
TEST_F(SidebarLibrary, reorderRefusesOtherLibrariesSubscribedCalendarsAndGroupsInGroups)
{
    const auto mine = calendar(*local, QStringLiteral("Mine"));
    const auto theirs = calendar(*other, QStringLiteral("Theirs"));
    const auto subscribed = calendar(*local, QStringLiteral("Feed"));
    // This value is the sole difference between the subscribed calendar and the ordinary one in
    // the same library.
    subscribed->setValue(1, QStringLiteral("publishSubscribeStatus"));
    auto group = std::make_shared<QKDMCalendarGroup>();
    local->addRecord(group);
    ASSERT_TRUE(local->save());
    ASSERT_TRUE(other->save());
    EXPECT_EQ(LWCalendarSidebarDrop::validateCalendarReorder({ theirs }, local.get(), nullptr),
        platform::DragOperationNone);
    EXPECT_EQ(LWCalendarSidebarDrop::validateCalendarReorder({ subscribed }, local.get(), nullptr),
        platform::DragOperationNone);
    EXPECT_EQ(LWCalendarSidebarDrop::validateCalendarReorder({ group }, nullptr, group),
        platform::DragOperationNone);
    EXPECT_EQ(LWCalendarSidebarDrop::validateCalendarReorder({ mine }, nullptr, group),
        platform::DragOperationMove);
}

// A move keeps the record, so its id, and whatever refers to it, stays valid. An event from
// another library cannot keep its place there and be moved as well, so it is copied with its
// alarms and the source is left alone.
TEST_F(SidebarLibrary, anEventMovedWithinALibraryKeepsItsIdAndAlarmsAndOneFromElsewhereIsCopied)
{
    const auto from = calendar(*local, QStringLiteral("From"));
    const auto to = calendar(*local, QStringLiteral("To"));
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary(QStringLiteral("Dentist"));
    event->setStartDate(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    event->setEndDate(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    event->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    from->addEvent(event);
    local->addRecordAndChildren(event);
    const auto away = calendar(*other, QStringLiteral("Away"));
    auto foreign = std::make_shared<QKDMCalendarEvent>();
    foreign->setSummary(QStringLiteral("Trip"));
    foreign->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    away->addEvent(foreign);
    other->addRecordAndChildren(foreign);
    ASSERT_TRUE(local->save());
    ASSERT_TRUE(other->save());

    // Within one library the drop shows as a link. A single record from another library turns the
    // whole drop into a copy.
    EXPECT_EQ(LWCalendarSidebarDrop::validateActivityDrop({ event }, to), platform::DragOperationLink);
    EXPECT_EQ(
        LWCalendarSidebarDrop::validateActivityDrop({ event, foreign }, to), platform::DragOperationCopy);
    platform::Error error;
    // Although the mixed drop is announced as a copy, accepting it treats each record by itself:
    // the first event is moved and the foreign one copied.
    ASSERT_TRUE(LWCalendarSidebarDrop::acceptActivityDrop({ event, foreign }, to, &error));

    auto reopened = open(QStringLiteral("Local.qkdb"));
    const auto target = qkRecordCast<QKDMCalendar>(reopened->recordWithUniqueId(to->uniqueId()));
    ASSERT_EQ(target->events().size(), 2);
    // Finding the event under its old id shows that it was moved and not written anew.
    const auto moved = qkRecordCast<QKDMCalendarEvent>(reopened->recordWithUniqueId(event->uniqueId()));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->calendar()->uniqueId(), to->uniqueId());
    EXPECT_EQ(moved->alarms().size(), 1);
    EXPECT_TRUE(
        qkRecordCast<QKDMCalendar>(reopened->recordWithUniqueId(from->uniqueId()))->events().isEmpty());
    // The copy's source stays where it was.
    EXPECT_EQ(away->events().size(), 1);
    // The record with an unknown id is the copy. It must have an alarm of its own, because the
    // original stays in the other library with its alarm.
    for (const QKRecordRef& record : target->events()) {
        if (record->uniqueId() != event->uniqueId())
            EXPECT_EQ(qkRecordCast<QKDMCalendarEvent>(record)->alarms().size(), 1);
    }
}

// All records come from the same library as the targets, so only the kinds and the write
// protection can decide. A drop is taken whole or not at all: the task alone may go into the
// calendar for tasks, but not together with an event.
TEST_F(SidebarLibrary, activityDropsNeedAWritableCalendarTakingEveryKind)
{
    // Mask 2 stands for tasks alone, as 1 stands for events and 3 for both in the component tests
    // at the end.
    const auto tasksOnly = QKDMCalendar::withSupportedCalendarComponentsMask(2);
    local->addRecord(tasksOnly);
    const auto locked = calendar(*local, QStringLiteral("Locked"));
    locked->setReadOnly(true);
    const auto both = calendar(*local, QStringLiteral("Both"));
    auto event = std::make_shared<QKDMCalendarEvent>();
    auto task = std::make_shared<QKDMCalendarTask>();
    both->addEvent(event);
    both->addTask(task);
    local->addRecord(event);
    local->addRecord(task);
    ASSERT_TRUE(local->save());
    EXPECT_EQ(LWCalendarSidebarDrop::validateActivityDrop({ task }, tasksOnly), platform::DragOperationLink);
    EXPECT_EQ(
        LWCalendarSidebarDrop::validateActivityDrop({ event, task }, tasksOnly), platform::DragOperationNone);
    EXPECT_EQ(LWCalendarSidebarDrop::validateActivityDrop({ task }, locked), platform::DragOperationNone);
}

// Each path must end in .ics in lower case, and one other file refuses the whole drop. The empty
// list needs its own check, since a test over all paths would be true for it. None of these files
// is created, so the names have to be enough.
TEST(LWCalendarSidebarDrop, onlyExactLowerCaseIcsFilesAreTaken)
{
    EXPECT_TRUE(LWCalendarSidebarDrop::pathsAreCalendarFiles(
        { QStringLiteral("/a/b.ics"), QStringLiteral("/c.ics") }));
    EXPECT_FALSE(LWCalendarSidebarDrop::pathsAreCalendarFiles({ QStringLiteral("/a/b.ICS") }));
    EXPECT_FALSE(LWCalendarSidebarDrop::pathsAreCalendarFiles(
        { QStringLiteral("/a/b.ics"), QStringLiteral("/n.txt") }));
    EXPECT_FALSE(LWCalendarSidebarDrop::pathsAreCalendarFiles({}));
}

// A server library whose state a test sets, from any thread.
class StateLibrary : public QKLibrary {
public:
    // The path leads nowhere and the tests never connect this library, so it stays offline.
    StateLibrary()
        : QKLibrary(QStringLiteral("/nonexistent/server"), QStringLiteral("Server"), QKCalendarsModelMask)
    {
    }
};

// The column and its cells are decided separately. A connect error gives the library an error
// button, yet does not bring up the column by itself; an offline library does, and so does either
// of the two flags.
TEST(LWCalendarLibraryStatus, anOfflineLibraryShowsTheColumnAndAConnectErrorAloneDoesNot)
{
    QTemporaryDir folder;
    QKLibrary online(folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
    ASSERT_TRUE(online.connectWithError(nullptr));
    EXPECT_FALSE(LWCalendarLibraryStatus::isColumnNeeded({ &online }, false, false));
    EXPECT_EQ(LWCalendarLibraryStatus::statusOfLibrary(online).cell, LWCalendarLibraryStatus::ColumnCell);

    // The error is set on another thread, as background work would do it. Joining the thread first
    // makes sure that the value is there when the test reads it.
    std::thread([&] { online.setLastConnectError(QStringLiteral("refused")); }).join();
    EXPECT_FALSE(LWCalendarLibraryStatus::isColumnNeeded({ &online }, false, false));
    const auto connectError = LWCalendarLibraryStatus::statusOfLibrary(online);
    EXPECT_EQ(connectError.cell, LWCalendarLibraryStatus::Button);
    EXPECT_EQ(connectError.action, LWCalendarLibraryStatus::DisplayConnectError);
    EXPECT_EQ(connectError.imageName, QStringLiteral("LibraryError"));

    StateLibrary offline;
    // One offline library among several is enough to show the column.
    EXPECT_TRUE(LWCalendarLibraryStatus::isColumnNeeded({ &online, &offline }, false, false));
    const auto offer = LWCalendarLibraryStatus::statusOfLibrary(offline);
    EXPECT_EQ(offer.action, LWCalendarLibraryStatus::OfferToGoOnline);
    EXPECT_EQ(offer.imageName, QStringLiteral("LibraryOffline"));
    EXPECT_TRUE(LWCalendarLibraryStatus::isColumnNeeded({ &online }, true, false));
    EXPECT_TRUE(LWCalendarLibraryStatus::isColumnNeeded({ &online }, false, true));
}

// The errors are set from the weakest to the strongest and none is cleared: online, then fetch,
// then connect. Each check therefore shows that the newer error wins over those still present, and
// not merely that it is shown.
TEST(LWCalendarLibraryStatus, busyLibrariesSpinAndErrorsGoInOrder)
{
    QTemporaryDir folder;
    QKLibrary library(folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
    ASSERT_TRUE(library.connectWithError(nullptr));
    std::thread([&] { library.setFetching(true); }).join();
    EXPECT_EQ(LWCalendarLibraryStatus::statusOfLibrary(library).cell, LWCalendarLibraryStatus::Spinner);
    EXPECT_TRUE(LWCalendarLibraryStatus::isColumnNeeded({ &library }, false, false));
    // Fetching has to end before the errors are checked, as a busy library shows the spinner.
    library.setFetching(false);
    library.setLastOnlineError(QStringLiteral("o"));
    EXPECT_EQ(LWCalendarLibraryStatus::statusOfLibrary(library).action,
        LWCalendarLibraryStatus::DisplayOnlineError);
    library.setLastFetchError(QStringLiteral("f"));
    EXPECT_EQ(
        LWCalendarLibraryStatus::statusOfLibrary(library).action, LWCalendarLibraryStatus::DisplayFetchError);
    library.setLastConnectError(QStringLiteral("c"));
    EXPECT_EQ(LWCalendarLibraryStatus::statusOfLibrary(library).action,
        LWCalendarLibraryStatus::DisplayConnectError);
    // The last flag alone makes the cell spin, even with no calendar given and a connect error
    // still set on the library.
    EXPECT_EQ(LWCalendarLibraryStatus::statusOfCalendar(&library, nullptr, false, true).cell,
        LWCalendarLibraryStatus::Spinner);
    // Agrees with the rule that a connect error does not bring up the column: a change of it need
    // not lead to a new decision, while going online or offline must.
    EXPECT_FALSE(LWCalendarLibraryStatus::keyPathAffectsColumn(QStringLiteral("lastConnectError")));
    EXPECT_TRUE(LWCalendarLibraryStatus::keyPathAffectsColumn(QStringLiteral("online")));
}

// A library that is never connected and gives fixed answers about the kinds of calendar it takes.
class KindsLibrary : public QKLibrary {
public:
    KindsLibrary(bool knows, QList<int> allowed)
        : QKLibrary(QStringLiteral("/nonexistent"), QStringLiteral("K"), QKCalendarsModelMask)
        , _knows(knows)
        , _allowed(std::move(allowed))
    {
    }
    bool knowsAllowedCalendarComponents() const override { return _knows; }
    // Looks up the mask as a whole and not bit by bit, so a list of 1 and 2 allows calendars for
    // events or for tasks but none for both.
    bool allowsCalendarComponentsMask(int mask) const override { return _allowed.contains(mask); }

private:
    bool _knows;
    QList<int> _allowed;
};

// A library that takes mask 3 gets a calendar for both without a question, and one that takes a
// single kind gets that kind. With 1 and 2 but not 3 the user has to choose between them, and the
// same question is asked when nothing is allowed. If the library does not know its kinds, its list
// is ignored and the user may also choose both. While a question is open the mask is 0.
TEST(LWCalendarComponentChoice, theLibraryDecidesOrTheUserIsAsked)
{
    using C = LWCalendarComponentChoice;
    struct Case {
        bool knows;
        QList<int> allowed;
        C::Question question;
        int mask;
    };
    for (const Case& c :
        { Case { true, { 1, 2, 3 }, C::NoQuestion, 3 }, Case { true, { 1 }, C::NoQuestion, 1 },
            Case { true, { 2 }, C::NoQuestion, 2 }, Case { true, { 1, 2 }, C::EventsOrTasks, 0 },
            Case { true, {}, C::EventsOrTasks, 0 }, Case { false, { 1, 2, 3 }, C::EventsTasksOrBoth, 0 } }) {
        KindsLibrary library(c.knows, c.allowed);
        const C::Decision decision = C::decide(library);
        EXPECT_EQ(decision.question, c.question);
        EXPECT_EQ(decision.mask, c.mask);
    }
    KindsLibrary separate(true, { 1, 2 });
    // In the question with two kinds, 1 means events, -1 means tasks, and 0 gives no mask, so no
    // kind has been chosen.
    EXPECT_EQ(C::maskForAnswer(separate, C::EventsOrTasks, 1), 1);
    EXPECT_EQ(C::maskForAnswer(separate, C::EventsOrTasks, -1), 2);
    EXPECT_EQ(C::maskForAnswer(separate, C::EventsOrTasks, 0), 0);
    KindsLibrary silent(false, {});
    // With three choices the same numbers mean something else: 0 is tasks here and -1 is both. An
    // answer can therefore be read only together with its question.
    EXPECT_EQ(C::maskForAnswer(silent, C::EventsTasksOrBoth, 1), 1);
    EXPECT_EQ(C::maskForAnswer(silent, C::EventsTasksOrBoth, 0), 2);
    EXPECT_EQ(C::maskForAnswer(silent, C::EventsTasksOrBoth, -1), 3);
    // The alert code becomes -1, which is tasks in the first question and both in the second.
    EXPECT_EQ(C::answerForAlertCode(1002), -1);
}

} // namespace
