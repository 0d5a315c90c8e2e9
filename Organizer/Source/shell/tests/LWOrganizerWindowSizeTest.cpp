// The size a first organizer window opens at.
#include "Organizer/Source/shell/LWOrganizerWinController.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>

TEST(LWOrganizerWinController, AFirstWindowGivesACalendarTabItsRoomWithinTheScreen)
{
    LWOrganizerWinController controller;
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize size = controller.window()->size();
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height(), screen.height());
    // As wide and high as a calendar tab is laid out for, where the screen has room.
    EXPECT_GE(size.width(), std::min(1000, int(screen.width() * 0.9)));
    EXPECT_GE(size.height(), std::min(700, int(screen.height() * 0.9)));
}
