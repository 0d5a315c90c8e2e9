/*
 * Checks how a sheet's new geometry is worked out and applied. The pure calculation is tested on
 * bare rectangles first, then the call that resizes a real widget within limits, inside the screen
 * and with animation. All of it rests on one rule: the top edge stays put while the width changes
 * evenly on both sides.
 */
#include "platform/appkit/SheetFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(SheetFrame, KeepsTheTopEdgeAndTheCentre)
{
    // The width shrinks by 76, so the left edge moves in by 38, from 100 to 138.
    EXPECT_EQ(frameKeepingTopAndCentre(QRect(100, 50, 654, 461), QSize(578, 424)), QRect(138, 50, 578, 424));
    // Growing by 199 puts the exact left edge at 0.5, and the expected result is 0.
    EXPECT_EQ(frameKeepingTopAndCentre(QRect(100, 50, 455, 475), QSize(654, 461)), QRect(0, 50, 654, 461));
}

TEST(SheetFrame, LimitsOfTheStepHoldTheSize)
{
    QWidget sheet;
    sheet.setGeometry(100, 50, 654, 461);
    // The asked width 300 is raised to the minimum 548, while 360 already exceeds 342; an invalid
    // QSize as maximum leaves the widget unlimited.
    setSheetFrame(&sheet, QSize(300, 360), QSize(548, 342), QSize(), false);
    EXPECT_EQ(sheet.geometry(), QRect(153, 50, 548, 360));
    EXPECT_EQ(sheet.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    setSheetFrame(&sheet, QSize(700, 500), QSize(654, 461), QSize(654, 461), false);
    EXPECT_EQ(sheet.size(), QSize(654, 461));
    EXPECT_EQ(sheet.minimumSize(), QSize(654, 461));
}

TEST(SheetFrame, AFrameReachingBelowTheScreenLosesTheOverhang)
{
    QWidget sheet;
    const QRect screen = sheet.screen()->availableGeometry();
    // QRect::bottom() is top + height - 1, so from this top exactly 301 rows reach the screen's
    // last one.
    sheet.setGeometry(100, screen.bottom() - 300, 654, 200);
    setSheetFrame(&sheet, QSize(654, 500), QSize(548, 200), QSize(), false);
    EXPECT_EQ(sheet.geometry().bottom(), screen.bottom());
    EXPECT_EQ(sheet.height(), 301);
    setSheetFrame(&sheet, QSize(654, 500), QSize(548, 400), QSize(), false);
    EXPECT_EQ(sheet.height(), 400); // never below the minimum
}

TEST(SheetFrame, AVisibleSheetIsAnimatedToItsFrame)
{
    QWidget sheet;
    sheet.setGeometry(100, 50, 654, 461);
    sheet.show();
    setSheetFrame(&sheet, QSize(578, 424), QSize(578, 424), QSize(), true);
    QElapsedTimer timer;
    timer.start();
    // The animation needs a running event loop; the five second limit turns a stuck one into a
    // failed check instead of a hang.
    while (sheet.geometry() != QRect(138, 50, 578, 424) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(sheet.geometry(), QRect(138, 50, 578, 424));
}

} // namespace
