/*
 * Drives sheets and alerts through their whole life: begin on a window, answer by code or by
 * button, and report one result code to the completion handler. A sheet returns control at once
 * and lets the main run loop go on, while a modal alert blocks its caller and holds deferred calls
 * back. Alerts shown as sheets are reached through the window's attached sheet, which is a
 * QMessageBox underneath.
 */
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <gmock/gmock.h>

using platform::Alert;
using platform::RunLoop;
using platform::Sheet;

namespace {

// Compares the full button text and returns the first match, or null if there is none or it is not
// a QPushButton.
QPushButton* buttonTitled(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

TEST(Sheet, EndsOnceWithTheCodeGivenAndLeavesTheLoopRunning)
{
    QWidget window;
    window.show();
    QDialog dialog;
    std::vector<qint64> codes;
    // The handler collects every code in a list, so a second report would show up as an extra
    // element.
    Sheet::beginSheet(&dialog, &window, [&](qint64 code) { codes.push_back(code); });
    EXPECT_EQ(Sheet::attachedSheet(&window), &dialog);
    EXPECT_TRUE(dialog.isVisible());
    bool deferredRan = false;
    RunLoop::mainRunLoop().performOnNextTurn(&window, [&] { deferredRan = true; });
    EXPECT_TRUE(platform::runUntil([&] { return deferredRan; }, 5)) << "a sheet is no modal loop";

    // Only the first end counts: 43 and the later reject() find the sheet already ended and must
    // not reach the handler.
    Sheet::endSheet(&dialog, 42);
    Sheet::endSheet(&dialog, 43);
    dialog.reject();
    EXPECT_THAT(codes, testing::ElementsAre(42));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Sheet::attachedSheet(&window), nullptr);
}

TEST(Sheet, DialogButtonsEndItWithOkOrCancel)
{
    QWidget window;
    window.show();
    for (const bool accept : { true, false }) {
        QDialog dialog;
        qint64 code = -1;
        Sheet::beginSheet(&dialog, &window, [&](qint64 c) { code = c; });
        // The code is checked straight afterwards without running events, so the handler has to
        // run before accept() or reject() returns.
        accept ? dialog.accept() : dialog.reject();
        EXPECT_EQ(code, accept ? platform::ModalResponseOK : platform::ModalResponseCancel);
    }
}

TEST(Alert, SheetAnswersTheButtonChosenAndTheSuppressionBox)
{
    QWidget window;
    window.show();
    Alert alert;
    alert.setMessageText("Do you want to import the selected kits?");
    alert.setInformativeText("Two kits");
    alert.addButtonWithTitle("Import");
    alert.addButtonWithTitle("Cancel");
    alert.setShowsSuppressionButton(true);
    qint64 code = 0;
    alert.beginSheetModalForWindow(&window, [&](qint64 c) { code = c; });
    auto* box = qobject_cast<QMessageBox*>(Sheet::attachedSheet(&window));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), "Two kits");
    // The button added first becomes the default one.
    EXPECT_EQ(box->defaultButton(), buttonTitled(box, "Import"));
    box->checkBox()->setChecked(true);
    // The click ends the sheet synchronously; the box state set before it must still be readable
    // from the alert afterwards.
    buttonTitled(box, "Cancel")->click();
    EXPECT_EQ(code, platform::AlertSecondButtonReturn);
    EXPECT_TRUE(alert.suppressionButtonState());
}

TEST(Alert, ShowsItsTextsAsPlainText)
{
    QWidget window;
    window.show();
    Alert alert;
    // Both texts hold markup that Qt's automatic format detection could render as rich text.
    alert.setMessageText("<b>Feed</b>");
    alert.setInformativeText("<img src=\"file:///x\">");
    alert.beginSheetModalForWindow(&window, [](qint64) {});
    auto* box = qobject_cast<QMessageBox*>(Sheet::attachedSheet(&window));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // QMessageBox keeps the informative text in a label of its own, found here by Qt's internal
    // object name, so its format is checked separately.
    auto* informative = box->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    // No button was added to the alert, yet the box must offer one that ends the sheet.
    box->buttons().first()->click();
}

TEST(Alert, ModalAlertHoldsDeferredCallsUntilItEnds)
{
    Alert alert;
    for (const char* title : { "Open Files", "Move Files to Trash", "Later", "Fourth" })
        alert.addButtonWithTitle(title);
    // An alert keeps three buttons at most; the fourth title is dropped.
    EXPECT_EQ(alert.buttons().size(), 3);

    int target = 0;
    bool deferredRan = false;
    // Starts as true so that the test also fails if the timer below never runs.
    bool ranInsideTheAlert = true;
    RunLoop::mainRunLoop().performOnNextTurn(&target, [&] { deferredRan = true; });
    // Must be scheduled before runModal(), which blocks. Qt timers still fire inside the modal
    // loop, so this one can look at deferredRan there and then end the alert.
    QTimer::singleShot(20, [&] {
        ranInsideTheAlert = deferredRan;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        buttonTitled(box, "Later")->click();
    });
    EXPECT_EQ(alert.runModal(), platform::AlertThirdButtonReturn);
    EXPECT_FALSE(ranInsideTheAlert);
    EXPECT_TRUE(platform::runUntil([&] { return deferredRan; }, 5));
}

} // namespace
