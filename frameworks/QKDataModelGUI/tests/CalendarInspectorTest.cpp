// The calendar and group settings sheets.
#include "frameworks/QKDataModelGUI/LWCalendarGroupInspectorWindowController.h"
#include "frameworks/QKDataModelGUI/LWCalendarInspectorWindowController.h"

#include "frameworks/QKDataModel/QKLibrary.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the settings sheets of calendars and calendar groups without showing them: a test hands
// over a record, edits the fields and calls okClicked as the button would. Most run on a library
// file in a temporary folder, and where saving matters the same file is opened as a second
// library, so that what is checked comes from disk and not from the objects in memory.
TEST(CalendarInspector, aNewCalendarGetsTheNextColourAndOkAddsAndSavesIt)
{
    QTemporaryDir folder;
    QKLibrary library(folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
    ASSERT_TRUE(library.connectWithError(nullptr));
    // Asked before the sheet adds its calendar, since a new calendar may change which colour comes
    // next.
    const QString nextColor = library.nextAvailableCalendarColorString();
    LWCalendarInspectorWindowController sheet;
    sheet.setLibrary(&library);
    // The mask 2 stands for tasks without events, as the kinds text and the last check show.
    sheet.setCalendar(QKDMCalendar::withSupportedCalendarComponentsMask(2));
    EXPECT_EQ(sheet.colorField()->text(), nextColor);
    EXPECT_EQ(sheet.kindsText(), QStringLiteral("Tasks"));
    sheet.titleField()->setText(QStringLiteral("Chores"));
    ASSERT_TRUE(sheet.okClicked());
    // The first library is still open here, so the calendar is found only if OK really wrote it to
    // the file.
    QKLibrary reopened(folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
    ASSERT_TRUE(reopened.connectWithError(nullptr));
    ASSERT_EQ(reopened.calendars().size(), 1);
    const auto stored = qkRecordCast<QKDMCalendar>(reopened.calendars().first());
    EXPECT_EQ(stored->title(), QStringLiteral("Chores"));
    EXPECT_EQ(stored->color(), nextColor);
    EXPECT_FALSE(stored->supportsEvents());
}

TEST(CalendarInspector, theCalendarSystemChosenIsStoredOnTheCalendar)
{
    QTemporaryDir folder;
    QKLibrary library(folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
    ASSERT_TRUE(library.connectWithError(nullptr));
    auto calendar = QKDMCalendar::withSupportedCalendarComponentsMask(3);
    calendar->setTitle(QStringLiteral("Nowruz"));
    LWCalendarInspectorWindowController sheet;
    sheet.setLibrary(&library);
    sheet.setCalendar(calendar);
    QComboBox* popUp = sheet.calendarSystemPopUp();
    EXPECT_EQ(popUp->currentIndex(), 0) << "no system of its own: the user's calendar";
    // Index 0 carries an empty identifier, which is also what a calendar without a system of its
    // own stores.
    EXPECT_TRUE(popUp->currentData().toString().isEmpty());
    // Looked up by identifier, not by the visible title, which may be translated. findData gives
    // -1 when there is no such entry, hence the check for 0 or more.
    const int persian = popUp->findData(QStringLiteral("persian"));
    ASSERT_GE(persian, 0);
    EXPECT_GE(popUp->findData(QStringLiteral("julian")), 0);
    popUp->setCurrentIndex(persian);
    ASSERT_TRUE(sheet.okClicked());
    EXPECT_EQ(calendar->NSCalendar(), QStringLiteral("persian"));

    // Shown again, then set back to the default.
    LWCalendarInspectorWindowController again;
    // No library is set this time: the calendar is already stored, and the change still has to
    // reach its file, as the reopened library shows.
    again.setCalendar(calendar);
    EXPECT_EQ(again.calendarSystemPopUp()->currentData().toString(), QStringLiteral("persian"));
    again.calendarSystemPopUp()->setCurrentIndex(0);
    ASSERT_TRUE(again.okClicked());
    EXPECT_TRUE(calendar->NSCalendar().isEmpty());
    QKLibrary reopened(folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
    ASSERT_TRUE(reopened.connectWithError(nullptr));
    ASSERT_EQ(reopened.calendars().size(), 1);
    EXPECT_TRUE(qkRecordCast<QKDMCalendar>(reopened.calendars().first())->NSCalendar().isEmpty());
}

TEST(CalendarInspector, aSystemThatIsNotOfferedIsKept)
{
    auto calendar = std::make_shared<QKDMCalendar>();
    calendar->setTitle(QStringLiteral("Lunar"));
    // A system missing from the usual choices. The sheet has to list it for this calendar, or OK
    // would replace it with another entry.
    calendar->setNSCalendar(QStringLiteral("chinese"));
    LWCalendarInspectorWindowController sheet;
    // The calendar is in no library, so OK may only write the fields back to it.
    sheet.setAddsAndSaves(false);
    sheet.setCalendar(calendar);
    EXPECT_EQ(sheet.calendarSystemPopUp()->currentData().toString(), QStringLiteral("chinese"));
    ASSERT_TRUE(sheet.okClicked());
    EXPECT_EQ(calendar->NSCalendar(), QStringLiteral("chinese"));
}

TEST(CalendarInspector, aGroupIsRenamedInItsLibrary)
{
    QTemporaryDir folder;
    QKLibrary library(folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
    ASSERT_TRUE(library.connectWithError(nullptr));
    auto group = std::make_shared<QKDMCalendarGroup>();
    group->setTitle(QStringLiteral("Old"));
    library.addRecord(group);
    ASSERT_TRUE(library.save());
    LWCalendarGroupInspectorWindowController sheet;
    // The group alone is enough; the sheet saves through the library the group was added to.
    sheet.setGroup(group);
    EXPECT_EQ(sheet.titleField()->text(), QStringLiteral("Old"));
    sheet.titleField()->setText(QStringLiteral("New"));
    ASSERT_TRUE(sheet.okClicked());
    EXPECT_EQ(group->title(), QStringLiteral("New"));
    // Nothing staged is left, so OK saved the new title and did not just set it.
    EXPECT_FALSE(library.hasStagedChanges());
}

} // namespace
