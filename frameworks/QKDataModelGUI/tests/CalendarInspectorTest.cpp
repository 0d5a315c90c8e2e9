// The calendar and group settings sheets.
#include "frameworks/QKDataModelGUI/LWCalendarGroupInspectorWindowController.h"
#include "frameworks/QKDataModelGUI/LWCalendarInspectorWindowController.h"

#include "frameworks/QKDataModel/QKLibrary.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CalendarInspector, aNewCalendarGetsTheNextColourAndOkAddsAndSavesIt)
{
    QTemporaryDir folder;
    QKLibrary library(folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
    ASSERT_TRUE(library.connectWithError(nullptr));
    const QString nextColor = library.nextAvailableCalendarColorString();
    LWCalendarInspectorWindowController sheet;
    sheet.setLibrary(&library);
    sheet.setCalendar(QKDMCalendar::withSupportedCalendarComponentsMask(2));
    EXPECT_EQ(sheet.colorField()->text(), nextColor);
    EXPECT_EQ(sheet.kindsText(), QStringLiteral("Tasks"));
    sheet.titleField()->setText(QStringLiteral("Chores"));
    ASSERT_TRUE(sheet.okClicked());
    QKLibrary reopened(folder.filePath(QStringLiteral("L.qkdb")), QStringLiteral("L"), QKCalendarsModelMask);
    ASSERT_TRUE(reopened.connectWithError(nullptr));
    ASSERT_EQ(reopened.calendars().size(), 1);
    const auto stored = qkRecordCast<QKDMCalendar>(reopened.calendars().first());
    EXPECT_EQ(stored->title(), QStringLiteral("Chores"));
    EXPECT_EQ(stored->color(), nextColor);
    EXPECT_FALSE(stored->supportsEvents());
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
    sheet.setGroup(group);
    EXPECT_EQ(sheet.titleField()->text(), QStringLiteral("Old"));
    sheet.titleField()->setText(QStringLiteral("New"));
    ASSERT_TRUE(sheet.okClicked());
    EXPECT_EQ(group->title(), QStringLiteral("New"));
    EXPECT_FALSE(library.hasStagedChanges());
}

} // namespace
