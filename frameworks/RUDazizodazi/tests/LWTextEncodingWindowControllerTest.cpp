/*
 * Runs the encoding chooser without a user, first by itself and then through the loop that asks
 * again until the data decodes. A modal run blocks its caller, so the clicks are queued beforehand
 * with zero-delay timers and arrive once the modal event loop turns. Alerts are answered by a
 * responder set for the test.
 */
#include "frameworks/RUDazizodazi/LWTextEncodingWindowController.h"
#include "frameworks/RUDazizodazi/StringEncoding.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/PopUpButton.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

TEST(LWTextEncodingWindowController, OffersTheEncodingsInOrderAndStartsWithUTF8)
{
    LWTextEncodingWindowController chooser;
    EXPECT_EQ(chooser.chosenEncoding(), UTF8StringEncoding);
    const QList<QAction*> items = chooser._encodingsPopUp->items();
    ASSERT_EQ(items.size(), 13);
    // The tags are the encoding numbers themselves, which is why they can be passed to
    // stringWithData below.
    const qint64 tags[] = { 4, 10, 5, 9, 21, 3, 8, 11, 12, 13, 14, 15, 30 };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(platform::menuItemTag(items[i]), tags[i]) << i;
    EXPECT_EQ(items.first()->text(), "UTF-8");
    EXPECT_EQ(items.last()->text(), "Mac OS Roman");
    // Every encoding it offers can be decoded.
    for (const qint64 tag : tags)
        EXPECT_TRUE(stringWithData("abcd", quint32(tag)).has_value()) << tag;
}

TEST(LWTextEncodingWindowController, ShowsOneExplanation)
{
    LWTextEncodingWindowController chooser;
    EXPECT_FALSE(chooser.showsCardExplanation());
    // The window is never shown here, so isVisible() would be false for either label; isHidden()
    // tells which one was hidden on purpose.
    EXPECT_FALSE(chooser._calExplanationTxt->isHidden());
    chooser.setShowsCardExplanation(true);
    EXPECT_TRUE(chooser.showsCardExplanation());
    EXPECT_TRUE(chooser._calExplanationTxt->isHidden());
    chooser.setShowsCardExplanation(false);
    EXPECT_FALSE(chooser.showsCardExplanation());
}

TEST(LWTextEncodingWindowController, OkStopsTheModalRun)
{
    LWTextEncodingWindowController chooser;
    // Queued before the modal run starts, since the next statement returns only after OK was
    // clicked.
    QTimer::singleShot(0, chooser.window(), [&] {
        chooser._encodingsPopUp->selectItemWithTag(ISOLatin2StringEncoding);
        chooser._okButton->click();
    });
    EXPECT_EQ(platform::ModalWindow::runModalForWindow(chooser.window()), platform::ModalResponseStop);
    EXPECT_EQ(platform::ModalWindow::modalWindow(), nullptr);
    EXPECT_EQ(chooser.chosenEncoding(), ISOLatin2StringEncoding);
    // Outside a modal run OK closes the window.
    chooser.window()->show();
    chooser.okClicked();
    EXPECT_FALSE(chooser.window()->isVisible());
}

TEST(LWTextEncodingWindowController, LoopsUntilTheChosenEncodingDecodes)
{
    // The user first keeps UTF-8, which fails on the Latin-1 byte, then picks Latin 1.
    std::deque<qint64> choices { UTF8StringEncoding, ISOLatin1StringEncoding };
    // decodeChoosingEncoding makes its own window, so the controls are looked up by object name in
    // whichever window is modal at that moment.
    std::function<void()> answer = [&] {
        auto* popUp
            = platform::ModalWindow::modalWindow()->findChild<platform::PopUpButton*>("_encodingsPopUp");
        popUp->selectItemWithTag(choices.front());
        choices.pop_front();
        platform::ModalWindow::modalWindow()->findChild<QPushButton*>("_okButton")->click();
    };
    int alerts = 0;
    QString informative;
    // Stands in for the user at the alert, and queues the next choice for the chooser that follows
    // it.
    const auto previous = platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        ++alerts;
        informative = alert.informativeText();
        QTimer::singleShot(0, answer);
        return qint64(platform::AlertFirstButtonReturn);
    });
    QTimer::singleShot(0, answer);
    quint32 chosen = 0;
    // In UTF-8 the byte E9 opens a three-byte sequence that never comes, so the first choice fails
    // with one alert; Latin 1 then reads it as U+00E9.
    const QString text = LWTextEncodingWindowController::decodeChoosingEncoding(
        "caf\xE9", LWTextEncodingWindowController::DataKind::Calendar, &chosen);
    // The responder refers to local variables, so it must be replaced before they go out of scope.
    platform::Alert::setResponderForTesting(previous);
    EXPECT_EQ(text, QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(chosen, ISOLatin1StringEncoding);
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(informative.contains("vCal data")) << informative.toStdString();
}
