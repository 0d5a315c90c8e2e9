// The SMS receive window: the sender found by number, the message logged once
// as a note when the card is known, the card made for an unknown sender, and
// calling back and replying on the Bluetooth phone.
#include "Organizer/Source/telephony/LWSMSReceiveWindowController.h"
#include "Organizer/Source/telephony/LWPhoneCallWindowController.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/LWSMSSendPanelController.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include "CallWindowTestSupport.h"
#include "TelephonyTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace telephony_test;

namespace {

// Counts the notes whose communication type is 3, the value of an incoming message, and which are
// linked to this person. The condition is a bool, so each match adds one.
int incomingNotesOf(QKLibrary& library, const QString& personId)
{
    int count = 0;
    for (const auto& record : library.notes()) {
        const auto note = qkRecordCast<QKNote>(record);
        count += note->communication().value(QKNoteCommunicationTypeKey).toInt() == 3
            && note->memberIds(QKNote::linkedPeopleRelation()).contains(personId);
    }
    return count;
}

class ReceiveWindow : public testing::Test {
protected:
    void SetUp() override
    {
        setUp();
        localLibrary();
        // Created after the test surroundings and the library are set up, as the window looks up
        // senders and logs notes there.
        window = new LWSMSReceiveWindowController;
    }
    void TearDown() override
    {
        // The opener is set on the class, so it outlives one window. A test's opener refers to a
        // local vector that is gone by now, so it has to be dropped here.
        LWSMSReceiveWindowController::setContactOpener(nullptr);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<LWPhoneCallWindowController*>(widget)) {
                // Clears the unsaved state before closing, so that a call window left by a test is
                // not closed with changes pending.
                widget->setWindowModified(false);
                widget->close();
            }
        // The pointer is null if the window was already destroyed, for instance by a close during
        // the test.
        if (window)
            window->close();
    }
    // A QPointer turns null when its widget is deleted, so the teardown cannot touch a dead
    // window.
    QPointer<LWSMSReceiveWindowController> window;
};

TEST_F(ReceiveWindow, AKnownSenderIsNamedAndTheMessageLoggedOnce)
{
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("Ines"), QKFirstNameProperty);
    QKMultiValue phones;
    // Stored with "+" and spaces, while the message below comes from the bare digits 351215550142.
    // The lookup has to match the two forms.
    phones.addValue(QStringLiteral("+351 21 555 0142"), QKLabelMobile);
    person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    localLibrary().addRecord(person);
    ASSERT_TRUE(localLibrary().save());

    // The text holds markup on purpose: the view must show the tags as characters, since a sender
    // could otherwise format the window.
    window->setSMSMessage(LWSMSMessage::messageWithPhoneNumber(QStringLiteral("351215550142"), "<b>ol\u00E1</b>"));
    EXPECT_EQ(window->contact(), person);
    EXPECT_EQ(window->windowTitle(), "Incoming SMS Message from Ines");
    EXPECT_EQ(window->messageView()->text(), "<b>ol\u00E1</b>");
    EXPECT_EQ(window->messageView()->textFormat(), Qt::PlainText);
    EXPECT_EQ(window->showCardButton()->text(), "Show Contact");
    EXPECT_EQ(incomingNotesOf(localLibrary(), person->uniqueId()), 1);
    // The note was logged when the message was set, because the card was known then. Showing the
    // card must not log it again.
    window->showCard();
    EXPECT_EQ(incomingNotesOf(localLibrary(), person->uniqueId()), 1);
}

TEST_F(ReceiveWindow, AnUnknownSenderGetsACardAndThenTheNote)
{
    std::vector<std::shared_ptr<QKPerson>> opened;
    // Collects the cards that the window asks to open, so the test can count them.
    LWSMSReceiveWindowController::setContactOpener(
        [&](const std::shared_ptr<QKPerson>& person) { opened.push_back(person); });
    window->setSMSMessage(LWSMSMessage::messageWithPhoneNumber(QStringLiteral("5550166"), QStringLiteral("hi")));
    // With no match there is no card yet, so the title falls back to the number and the button
    // offers to create one.
    EXPECT_FALSE(window->contact());
    EXPECT_EQ(window->windowTitle(), "Incoming SMS Message from 5550166");
    EXPECT_EQ(window->showCardButton()->text(), "Create Contact");

    // One click runs the whole chain: it makes the card with the sender's number under the work
    // label, attaches it to the window, has it opened once and logs the note that had to wait for
    // a person to link to.
    window->showCardButton()->click();
    ASSERT_TRUE(window->contact());
    EXPECT_EQ(window->showCardButton()->text(), "Show Contact");
    ASSERT_EQ(opened.size(), 1u);
    const auto numbers = window->contact()->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    EXPECT_EQ(numbers.valueAtIndex(0).toString(), "5550166");
    EXPECT_EQ(numbers.labelAtIndex(0), QKLabelWork);
    EXPECT_EQ(incomingNotesOf(localLibrary(), window->contact()->uniqueId()), 1);
}

TEST_F(ReceiveWindow, CallingBackAndReplyingUseTheBluetoothPhone)
{
    window->setSMSMessage(LWSMSMessage::messageWithPhoneNumber(QStringLiteral("5550167"), QStringLiteral("hi")));
    window->callButton()->click();
    // The call window is a separate top-level window that the receive window does not hand out, so
    // it is searched for among the visible ones.
    LWPhoneCallWindowController* call = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<LWPhoneCallWindowController*>(widget); found && found->isVisible())
            call = found;
    ASSERT_TRUE(call);
    // Type 0 is the Bluetooth phone.
    EXPECT_EQ(call->serialType(), 0);
    EXPECT_EQ(call->phoneNumber(), "5550167");
    EXPECT_TRUE(call->note());

    window->replyButton()->click();
    // The reply sheet is a child of the receive window, unlike the call window, and is found
    // through it.
    auto* sheet = window->findChild<LWSMSSendPanelController*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->phoneNumberField()->text(), "5550167");
    // Ends the sheet before the teardown closes its window.
    sheet->cancelClicked();
}

} // namespace
