// The SMS send sheet: the count as the codec sends, the refused numbers, and
// a message sent through a fake Bluetooth phone and logged as a note.
#include "Organizer/Source/telephony/LWSMSSendPanelController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWIncomingCallController.h"
#include "Organizer/Source/telephony/LWIncomingCallWindowController.h"
#include "Organizer/Source/telephony/LWSMSCount.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/devices/BoundRfcommStack.h"
#include "platform/foundation/RunLoop.h"

#include "CallWindowTestSupport.h"
#include "FakePhone.h"
#include "TelephonyTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace telephony_test;
using platform::runUntil;

namespace {

// Collects the notes of communication type 4, the value of an outgoing message, that are linked to
// this person.
QKRecordList outgoingNotesOf(QKLibrary& library, const QString& personId)
{
    QKRecordList found;
    for (const auto& record : library.notes()) {
        const auto note = qkRecordCast<QKNote>(record);
        if (note->communication().value(QKNoteCommunicationTypeKey).toInt() == 4
            && note->memberIds(QKNote::linkedPeopleRelation()).contains(personId))
            found.append(note);
    }
    return found;
}

TEST(SMSCount, CountsAsTheCodecSends)
{
    // The characters left are the room in the parts needed, less what the text takes. 161 letters
    // need two parts of 153, so 306 - 161 = 145; 71 Cyrillic letters need two of 67, so 134 - 71 =
    // 63. The last case exceeds the 255 parts by 5.
    const struct {
        QString text;
        const char* status;
        bool sendable;
    } cases[] = {
        { QStringLiteral("Hello"), "155 characters left.", true },
        { QStringLiteral("\u0436"), "69 characters left.", true },
        { QStringLiteral("\u00F4"), "69 characters left.", true }, // not in the 7-bit alphabet
        { QStringLiteral("\u20AC"), "158 characters left.", true }, // an extension character counts two
        { QString(160, u'a'), "0 characters left.", true },
        { QString(161, u'a'), "145 characters left (2 messages).", true },
        { QString(71, u'\u0436'), "63 characters left (2 messages).", true },
        { QString(), "Please enter the message text.", false },
        { QString(255 * 153 + 5, u'a'), "Your text message is 5 characters too long; please shorten it.", false },
    };
    for (const auto& c : cases) {
        const LWSMSCount count = LWSMSCount::forText(c.text);
        EXPECT_EQ(count.statusText(), QString::fromUtf8(c.status)) << c.text.left(8).toStdString();
        // A count of zero messages marks a text that cannot be sent, whether it is empty or too
        // long.
        EXPECT_EQ(count.messages > 0, c.sendable) << c.text.left(8).toStdString();
    }
}

// Gives the manager a Bluetooth phone whose far end is a FakePhone, so the commands sent can be
// read back and answered from a script. The saved person is the one the outgoing notes get linked
// to.
class SendSheet : public testing::Test {
protected:
    void SetUp() override
    {
        setUp();
        localLibrary();
        // The stack is bound to the fake phone's device path, and the preferences then choose the
        // same bound address, so a connection request ends at the fake phone.
        platform::BluetoothStack::setShared(
            std::make_unique<platform::BoundRfcommStack>(phone.devicePath(), QStringLiteral("Fake Phone")));
        LWPreferences::sharedPreferences().setShouldUseBluetoothPhone(true);
        LWPreferences::sharedPreferences().setBluetoothPhoneAddress(platform::BoundRfcommStack::boundAddress);
        person = std::make_shared<QKPerson>();
        person->setValue(QStringLiteral("Noor"), QKFirstNameProperty);
        localLibrary().addRecord(person);
        ASSERT_TRUE(localLibrary().save());
    }
    void TearDown() override
    {
        // Disconnects while the stack still exists; the shared stack is taken away after that.
        manager().disconnectFromAllDevices();
        platform::BluetoothStack::setShared(nullptr);
    }

    FakePhone phone;
    std::shared_ptr<QKPerson> person;
    QWidget window;
};

TEST_F(SendSheet, ALongMessageGoesOutInPartsAndIsLoggedOnce)
{
    ASSERT_TRUE(manager().connectToDevice(LWSerialTypeBluetooth));
    // Replies are chosen by how a command begins. The send command gets the prompt, and the PDU
    // after it, which begins with 00 for no service centre, gets the confirmation.
    phone.reply("AT+CMGS=", "\r\n> ");
    phone.reply("00", "\r\n+CMGS: 12\r\n\r\nOK\r\n");
    // Drops the commands of the connection itself, so the count below covers the sending alone.
    phone.clearCommands();

    auto* sheet = new LWSMSSendPanelController;
    int ended = 0;
    // The callback does nothing but send. The note checked below is therefore not the work of this
    // test's code.
    sheet->runSheetInWindow(&window, person, QStringLiteral("+44 7700 900123"), [&](int code) {
        ended = code;
        if (code == LWSMSSendPanelController::sendReturnCode)
            manager().sendSMSMessage(sheet->smsMessage(), LWSerialTypeBluetooth);
    });
    // One letter more than a single message holds, which forces two parts.
    QTest::keyClicks(sheet->messageView(), QString(161, u'a'));
    EXPECT_EQ(sheet->statusField()->text(), "145 characters left (2 messages).");
    // The sheet ends within the click, so the code is checked at once, while the sending goes on
    // in the run loop and has to be awaited.
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    EXPECT_EQ(ended, LWSMSSendPanelController::sendReturnCode);
    // Two parts mean two send commands, one before each PDU.
    ASSERT_TRUE(runUntil(
        [&] {
            return std::count_if(phone.commands().begin(), phone.commands().end(),
                       [](const QByteArray& command) { return command.startsWith("AT+CMGS="); })
                == 2;
        },
        10));
    // The person gets one note with the whole text, not one per part.
    const QKRecordList notes = outgoingNotesOf(localLibrary(), person->uniqueId());
    ASSERT_EQ(notes.size(), 1);
    const auto note = qkRecordCast<QKNote>(notes[0]);
    EXPECT_EQ(note->valueForProperty(QKNoteTitleProperty).toString(), "Outgoing SMS Message");
    EXPECT_EQ(note->contents(), QByteArray(161, 'a'));
    // Comparing the whole map also shows that no further key was written.
    EXPECT_EQ(note->communication(), (QVariantMap { { QKNoteCommunicationTypeKey, 4 } }));
    delete sheet;
}

// Covers the refusal at the first length past the limit: the sheet stays open for a correction,
// the callback is not run and no note is made.
TEST_F(SendSheet, ANumberOf256CharactersKeepsTheSheetAndLogsNothing)
{
    LWSMSSendPanelController sheet;
    int ended = 0;
    sheet.runSheetInWindow(&window, person, QString(256, u'5'), [&](int code) { ended = code; });
    QTest::keyClicks(sheet.messageView(), "Hi");
    // Taking the alerts also empties the list, so what follows holds the alert of this click
    // alone.
    takeAlerts();
    sheet.sendClicked();
    EXPECT_EQ(takeAlerts(),
        QStringList { "The phone number is too long. | Phone numbers are limited to 255 characters; you entered 256 "
                      "characters. Please shorten the phone number and try again." });
    // Still the starting value, which shows that the callback has not run. The cancel below is
    // what ends the sheet.
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(outgoingNotesOf(localLibrary(), person->uniqueId()).isEmpty());
    sheet.cancelClicked();
    EXPECT_EQ(ended, LWSMSSendPanelController::cancelReturnCode);
}

TEST_F(SendSheet, AnIncomingCallIsAnsweredByTextOnlyWhenThePhoneCanSend)
{
    LWIncomingCallWindowController call;
    call.setSerialType(LWSerialTypeBluetooth);
    call.setPhoneNumber(QStringLiteral("5550177"));
    takeAlerts();
    call.sendSMSButton()->click();
    // With no connection the click gives one alert and no sheet. The second call finds the list
    // empty because the first one took the alert.
    ASSERT_EQ(takeAlerts().size(), 1);
    EXPECT_TRUE(takeAlerts().isEmpty());
    // Hidden sheets are allowed here; what counts is that none is on screen.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<LWSMSSendPanelController*>(widget) && widget->isVisible());

    // With the phone connected, the same button opens the sheet as a child of the call window,
    // filled with the caller's number.
    ASSERT_TRUE(manager().connectToDevice(LWSerialTypeBluetooth));
    call.sendSMSButton()->click();
    auto* sheet = call.findChild<LWSMSSendPanelController*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->phoneNumberField()->text(), "5550177");
    EXPECT_TRUE(takeAlerts().isEmpty());
    sheet->cancelClicked();
}

} // namespace
