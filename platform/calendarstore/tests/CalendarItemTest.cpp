/*
 * Checks that events and tasks made without an identifier get different uids, that a task keeps
 * the uid it is given, and that a task counts as completed just while it has a completed date.
 */
#include "platform/calendarstore/CalEvent.h"
#include "platform/calendarstore/CalTask.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CalendarItem, NewItemsHaveFreshIdentifiers)
{
    const auto event = CalEvent::event();
    const auto task = CalTask::task();
    EXPECT_FALSE(event->uid().isEmpty());
    EXPECT_NE(event->uid(), CalEvent::event()->uid());
    EXPECT_NE(event->uid(), task->uid());
    EXPECT_EQ(CalTask("T1").uid(), "T1");
}

TEST(CalendarItem, TaskIsCompletedWhileItHasACompletedDate)
{
    CalTask task;
    EXPECT_FALSE(task.isCompleted());
    task.setCompletedDate(QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC));
    EXPECT_TRUE(task.isCompleted());
    task.setCompletedDate({});
    EXPECT_FALSE(task.isCompleted());
}
