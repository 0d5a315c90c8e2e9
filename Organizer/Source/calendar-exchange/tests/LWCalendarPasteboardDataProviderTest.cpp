/*
 * Checks what the calendar drag and copy provider puts on a pasteboard for calendars, groups,
 * events and tasks. Records are added to a provider, types are declared, and the data is made per
 * type on request. Some tests call the provider directly; others hand it over as the owner, and
 * then reading a type makes the pasteboard ask for it. Files written for a calendar belong to the
 * provider and disappear with it.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarPasteboardDataProvider.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/Pasteboard.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

// The inner block ends the provider's life, so the checks after it see whether the file and its
// folder are gone. The path is kept outside for that.
TEST(LWCalendarPasteboardDataProvider, WritesTheCalendarFileBeforeOfferingItAndRemovesItAfter)
{
    auto calendar = std::make_shared<QKDMCalendar>();
    calendar->setTitle(QStringLiteral("../Work"));
    QString path;
    {
        const auto provider = LWCalendarPasteboardDataProvider::providerWithRecord(calendar);
        platform::Pasteboard pasteboard;
        // Declared without an owner, so the test has to request each type itself.
        pasteboard.declareTypes(
            { platform::FilenamesPboardType, LWFileURLPboardType, QKDMCalendarPboardType });
        provider->provideDataForType(pasteboard, platform::FilenamesPboardType);
        const QStringList paths
            = pasteboard.propertyListForType(platform::FilenamesPboardType).toStringList();
        ASSERT_EQ(paths.size(), 1);
        path = paths.first();
        // The title "../Work" loses its leading dots and its slash becomes a dash, so it cannot
        // lead out of the folder.
        EXPECT_EQ(QFileInfo(path).fileName(), "-Work.ics");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("BEGIN:VCALENDAR"));
        // The folder that holds the file must not be readable by group or others.
        EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
        provider->provideDataForType(pasteboard, LWFileURLPboardType);
        EXPECT_TRUE(pasteboard.stringForType(LWFileURLPboardType).startsWith("file:///"));
        // The file name type and the URL type each added a path, so two requests give two entries.
        EXPECT_EQ(provider->filePaths().size(), 2);
        provider->provideDataForType(pasteboard, QKDMCalendarPboardType);
        EXPECT_EQ(pasteboard.propertyListForType(QKDMCalendarPboardType).toList().size(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path()));
}

// Tasks alone are no calendar: asking for the calendar type or a file leaves both empty and writes
// nothing.
TEST(LWCalendarPasteboardDataProvider, TasksGiveOneArchiveAndNoCalendarData)
{
    const QKRecordList tasks { std::make_shared<QKDMCalendarTask>(), std::make_shared<QKDMCalendarTask>() };
    LWCalendarPasteboardDataProvider provider;
    for (const QKRecordRef& task : tasks)
        provider.addCalendarRecord(task);
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes(
        { QKDMCalendarPboardType, QKDMCalendarTaskPboardType, platform::FilenamesPboardType });
    provider.provideDataForType(pasteboard, QKDMCalendarPboardType);
    provider.provideDataForType(pasteboard, platform::FilenamesPboardType);
    provider.provideDataForType(pasteboard, QKDMCalendarTaskPboardType);
    EXPECT_FALSE(pasteboard.propertyListForType(QKDMCalendarPboardType).isValid());
    EXPECT_TRUE(pasteboard.propertyListForType(platform::FilenamesPboardType).toStringList().isEmpty());
    EXPECT_TRUE(provider.filePaths().isEmpty());
    // Both tasks go into one archive, in the order they were added; the bytes are compared with
    // those of the function that packs records.
    EXPECT_EQ(pasteboard.dataForType(QKDMCalendarTaskPboardType), qkPasteboardDataWithRecords(tasks));
}

// A group is offered under the calendar type, as a list with one archive, but no file is written
// for it.
TEST(LWCalendarPasteboardDataProvider, AGroupGoesAsACalendarArchive)
{
    const auto group = std::make_shared<QKDMCalendarGroup>();
    const auto provider = LWCalendarPasteboardDataProvider::providerWithRecord(group);
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ QKDMCalendarPboardType, platform::FilenamesPboardType });
    provider->provideDataForType(pasteboard, QKDMCalendarPboardType);
    provider->provideDataForType(pasteboard, platform::FilenamesPboardType);
    const QVariantList archives = pasteboard.propertyListForType(QKDMCalendarPboardType).toList();
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(archives.first().toByteArray(), qkPasteboardDataWithRecords({ group }));
    EXPECT_TRUE(provider->filePaths().isEmpty());
}

TEST(LWCalendarPasteboardDataProvider, AsTheLazyOwnerWritesTheFileOnlyWhenAsked)
{
    auto calendar = std::make_shared<QKDMCalendar>();
    calendar->setTitle(QStringLiteral("Work"));
    auto provider = std::make_shared<LWCalendarPasteboardDataProvider>();
    provider->addCalendarRecord(calendar);
    platform::Pasteboard pasteboard;
    // With the provider as owner, declaring the types only promises the data. The path list is
    // still empty afterwards, and the read that follows makes the file.
    pasteboard.declareTypes({ platform::FilenamesPboardType, QKDMCalendarPboardType }, provider);
    EXPECT_TRUE(provider->filePaths().isEmpty());
    const QStringList paths = pasteboard.propertyListForType(platform::FilenamesPboardType).toStringList();
    ASSERT_EQ(paths.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(paths.first()));
    EXPECT_EQ(provider->filePaths(), paths);
}

TEST(LWCalendarPasteboardDataProvider, EventsAndTasksGoAsICalendarTextACalendarAloneAsNone)
{
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary(QStringLiteral("Review"));
    // Berlin is one hour ahead of UTC on this date, so 10:30 is 09:30 UTC. The comparison below is
    // between points in time, so it holds even if the parsed date comes back in another zone.
    event->setStartDate(QDateTime(QDate(2026, 3, 9), QTime(10, 30), QTimeZone("Europe/Berlin")));
    event->setEndDate(QDateTime(QDate(2026, 3, 9), QTime(11, 15), QTimeZone("Europe/Berlin")));
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary(QStringLiteral("Pay rent"));
    auto provider = std::make_shared<LWCalendarPasteboardDataProvider>();
    provider->addCalendarRecord(event);
    provider->addCalendarRecord(task);
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ platform::ICalendarPboardType }, provider);
    // This read makes the provider write the text, which is then parsed again. One calendar must
    // hold both the event and the task.
    const QList<QKDMCalendarRef> calendars
        = qkCalendarsWithVCalString(pasteboard.dataForType(platform::ICalendarPboardType), 0);
    ASSERT_EQ(calendars.size(), 1);
    ASSERT_EQ(calendars[0]->events().size(), 1);
    ASSERT_EQ(calendars[0]->tasks().size(), 1);
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(calendars[0]->events()[0])->startDate(), event->startDate());
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(calendars[0]->tasks()[0])->summary(), "Pay rent");

    // A provider with just a calendar gives no iCalendar data, even when the type was declared
    // with it as the owner. It gets a pasteboard of its own, so nothing from the first one is
    // read.
    auto calendarOnly = std::make_shared<LWCalendarPasteboardDataProvider>();
    calendarOnly->addCalendarRecord(std::make_shared<QKDMCalendar>());
    platform::Pasteboard none;
    none.declareTypes({ platform::ICalendarPboardType }, calendarOnly);
    EXPECT_TRUE(none.dataForType(platform::ICalendarPboardType).isEmpty());
}
