#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include <QMimeData>

#include <gtest/gtest.h>

TEST(LWCalendarViewControllerLists, ColumnsAndSortCriteriaDefaultAndReadOlderNames)
{
    LWCalendarViewController controller;
    EXPECT_EQ(controller.calendarListViewColumnIdentifiers().toStringList(),
        (QStringList { "type", "summary", "status", "startDate", "endDateForRecurrence", "completionDate" }));
    controller.setCalendarListViewColumnIdentifiers(QStringList { "endDate", "nonsense", "location" });
    EXPECT_EQ(controller.calendarListViewColumnIdentifiers().toStringList(),
        (QStringList { "endDateForRecurrence", "location" }));

    const QVariantList defaults = controller.calendarListViewSortColumns().toList();
    ASSERT_EQ(defaults.size(), 2);
    EXPECT_EQ(defaults[0].toMap().value("SortColumnName").toString(), "endDateForRecurrence");
    EXPECT_EQ(defaults[1].toMap().value("SortColumnName").toString(), "summary");
    controller.setCalendarListViewSortColumns(
        QVariantList { QVariantMap { { "SortColumnName", "endDate" }, { "SortUp", false } } });
    const QVariantList restored = controller.calendarListViewSortColumns().toList();
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored[0].toMap().value("SortColumnName").toString(), "endDateForRecurrence");
    EXPECT_FALSE(restored[0].toMap().value("SortUp").toBool());
}

TEST(LWCalendarViewControllerLists, TaskOrdersOutsideTheFourAreIgnored)
{
    LWCalendarViewController controller;
    EXPECT_EQ(controller.taskSortOrder(), 0);
    controller.setTaskSortOrder(2);
    EXPECT_EQ(controller.taskSortOrder(), 2);
    controller.setTaskSortOrder(4);
    controller.setTaskSortOrder(-1);
    EXPECT_EQ(controller.taskSortOrder(), 2);
}

TEST(LWCalendarViewControllerLists, NothingIsSavedWithoutEdits)
{
    LWCalendarViewController controller;
    controller.save();
    EXPECT_FALSE(controller.contentWasEdited());
    controller.textDidChange(nullptr);
    EXPECT_TRUE(controller.contentWasEdited());
    // Outside the day and journal views the edits stay marked.
    controller.setViewType(LWCalendarListViewType);
    controller.save();
    EXPECT_TRUE(controller.contentWasEdited());
    QMimeData data;
    EXPECT_EQ(controller.tableViewValidateDrop(nullptr, data, -1), 0);
    EXPECT_FALSE(controller.tableViewAcceptDrop(nullptr, data, -1));
}
