/*
 * Drives a sheet through the real QProgressDialog it opens: the button comes with its action, and
 * the bar shows fractions of a small maximum.
 */
#include "frameworks/QKAppKit/QKProgressWindow.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(QKProgressWindow, CancelButtonRunsItsActionWhileOneIsSet)
{
    QKProgressWindow progress;
    progress.setMaxValue(1.0);
    progress.beginSheet(nullptr);
    // The sheet does not expose its dialog, so it is looked up among the visible top-level
    // widgets, which works only after beginSheet().
    QProgressDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<QProgressDialog*>(widget); found && found->isVisible())
            dialog = found;
    }
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
    int cancelled = 0;
    progress.setCancelAction([&cancelled] { ++cancelled; });
    QPushButton* cancel = dialog->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    cancel->click();
    EXPECT_EQ(cancelled, 1);
    // A maximum of 1 still shows the steps between.
    progress.setValue(0.25);
    // Here 250 of 1000; comparing the ratio keeps the test independent of the bar's scale.
    EXPECT_EQ(dialog->findChild<QProgressBar*>()->value() * 4, dialog->findChild<QProgressBar*>()->maximum());
    progress.setCancelAction({});
    progress.performCancel();
    EXPECT_EQ(cancelled, 1);
    progress.endSheet();
}
