/*
 * Checks where windows and sheets land: first the plain rectangle arithmetic on an invented screen
 * area, then real sheets, an alert and a parentless window on the actual screen. The real windows
 * are placed relative to the screen's available geometry, so the tests do not depend on its size
 * or origin.
 */
#include "platform/appkit/WindowPlacement.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/SheetFrame.h"

#include <QDialog>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(WindowPlacement, AFrameIsKeptInsideTheScreenTitleBarFirst)
{
    const QRect area(0, 0, 1000, 800);
    EXPECT_EQ(frameInsideArea(QRect(-24, -20, 600, 400), area), QRect(0, 0, 600, 400));
    // Moved, not shrunk: the left edge becomes 1000 - 600 = 400 and the top 800 - 400 = 400.
    EXPECT_EQ(frameInsideArea(QRect(700, 600, 600, 400), area), QRect(400, 400, 600, 400));
    EXPECT_EQ(frameInsideArea(QRect(100, 50, 600, 400), area), QRect(100, 50, 600, 400));
    EXPECT_EQ(frameInsideArea(QRect(-50, -50, 1200, 900), area).topLeft(), QPoint(0, 0))
        << "too large: the top left corner stays on the screen";
    // Half the spare room on each side: 100 + (600 - 200) / 2 = 300 and 100 + (400 - 100) / 2 =
    // 250.
    EXPECT_EQ(frameCentredOn(QSize(200, 100), QRect(100, 100, 600, 400)), QRect(300, 250, 200, 100));
}

TEST(WindowPlacement, ASheetComesCentredOnItsWindowAndStaysOnTheScreenAsItGrows)
{
    QWidget window;
    const QRect area = window.screen()->availableGeometry();
    // The window's centre is 400 from the left edge of the area. A sheet nearly as wide as the
    // screen, kept centred there, would run past that edge on any area wider than 820.
    window.setGeometry(area.left() + 100, area.top() + 80, 600, 450);
    window.show();
    auto* sheet = new QDialog;
    sheet->resize(300, 200);
    Sheet::beginSheet(sheet, &window, {});
    EXPECT_EQ(sheet->frameGeometry().center(), window.frameGeometry().center());
    // A step that makes the sheet wider than the room left of its centre.
    setSheetFrame(sheet, QSize(area.width() - 20, 300), QSize(0, 0), QSize(), false);
    EXPECT_GE(sheet->frameGeometry().left(), area.left());
    EXPECT_LE(sheet->frameGeometry().right(), area.right());
    EXPECT_GE(sheet->frameGeometry().top(), area.top());
    // The sheet is ended before it is deleted; the test made the dialog and deletes it itself.
    Sheet::endSheet(sheet, ModalResponseCancel);
    delete sheet;
}

TEST(WindowPlacement, AnAlertSheetOnAWindowAtTheScreensEdgeStaysOnTheScreen)
{
    QWidget window;
    const QRect area = window.screen()->availableGeometry();
    // The window ends right at the screen's edge, so a wider box centred on it would stick out on
    // the right.
    window.setGeometry(area.right() - 260, area.top() + 40, 260, 240);
    window.show();
    Alert alert;
    alert.setMessageText(QStringLiteral("Do you want to save changes to this note before closing it?"));
    alert.setInformativeText(QStringLiteral("If you don't save, your changes will be lost."));
    alert.addButtonWithTitle(QStringLiteral("Save"));
    alert.addButtonWithTitle(QStringLiteral("Cancel"));
    alert.addButtonWithTitle(QStringLiteral("Don't Save"));
    alert.beginSheetModalForWindow(&window, {});
    // The alert makes its own dialog, which is reached here through the window it is attached to.
    QDialog* box = Sheet::attachedSheet(&window);
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->width(), window.width()) << "the box is wider than its window";
    EXPECT_LE(box->frameGeometry().right(), area.right());
    EXPECT_GE(box->frameGeometry().left(), area.left());
    Sheet::endSheet(box, ModalResponseCancel);
}

TEST(WindowPlacement, AWindowWithoutParentIsCentredOnTheScreen)
{
    QWidget window;
    window.resize(400, 300);
    placeWindow(&window, nullptr);
    EXPECT_EQ(window.frameGeometry().center(), window.screen()->availableGeometry().center());
}

} // namespace
