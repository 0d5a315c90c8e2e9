// Outgoing-call windows over the serial manager: the speakers line, a modem
// on a fake port, the settable clock, notes read back from the database and
// fake media players on the private bus.
#include "Organizer/Source/telephony/LWPhoneCallWindowController.h"
#include "Organizer/Source/contacts/LWSummaryViewController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Sound.h"
#include "platform/devices/SerialPorts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include "CallWindowTestSupport.h"
#include "FakePhone.h"
#include "TelephonyTestSupport.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace telephony_test;

namespace {

// The speakers line's description as it appears within a sentence; at the start of a status its
// first letter is raised.
const QString speakers = QStringLiteral("the speakers\u2014hold the phone up to the computer's speakers");

// Opens call windows on a connected speakers line with a settable clock, so that exact times and
// billing can be compared. The windows follow the shared serial manager, which is why a call in
// one of them changes the others.
class CallWindow : public testing::Test {
protected:
    void SetUp() override
    {
        setUp();
        platform::Sound::setPlayObserver([](const platform::Sound&) {});
        ASSERT_TRUE(manager().connectToDevice(LWSerialTypeAcoustic));
        localLibrary();
        LWPreferences& preferences = LWPreferences::sharedPreferences();
        preferences.setShouldPauseExternalApplicationsOnCall(true);
        preferences.setShouldResumeExternalApplicationsOnCall(true);
    }
    void TearDown() override
    {
        // The pointers turn null when a window is deleted, so those already gone are skipped.
        for (const auto& window : windows)
            if (window) {
                window->setWindowModified(false);
                window->close();
            }
        // The manager is shared, so a call left over by a failed test would make the line busy for
        // the next one.
        manager().hangupOnDevice(LWSerialTypeAcoustic);
        platform::Sound::setPlayObserver(nullptr);
    }
    // Opens a window for a new, empty note; the line and the number are set before the note and
    // the window is shown last. The list only keeps track of the windows and does not own them.
    LWPhoneCallWindowController* open(qint32 type, const QString& number = QStringLiteral("555 1234"))
    {
        auto* window = new LWPhoneCallWindowController;
        windows.append(window);
        window->setSerialType(type);
        window->setPhoneNumber(number);
        window->setNote(std::make_shared<QKNote>(), true);
        window->show();
        return window;
    }
    static QString status(const LWPhoneCallWindowController* window) { return window->statusField()->text(); }

    // Time is moved with advance(), so a call of 65 seconds needs no waiting.
    platform::ScopedClock clock;
    QList<QPointer<LWPhoneCallWindowController>> windows;
};

TEST_F(CallWindow, ASpeakersCallIsTimedBilledSavedAndShownBusyElsewhere)
{
    FakePlayers players;
    // One player is playing and one is already paused, to show that only the first is touched by
    // the call.
    players.start(QStringLiteral("callPlaying"), QStringLiteral("Playing"));
    players.start(QStringLiteral("callPaused"), QStringLiteral("Paused"));
    auto* caller = open(LWSerialTypeAcoustic);
    // A second window on the same line. It is never clicked; what it shows comes from the state of
    // the line.
    auto* other = open(LWSerialTypeAcoustic);
    EXPECT_EQ(status(caller), "Ready to dial using " + speakers);
    EXPECT_TRUE(caller->showsDeviceOnline());

    // The clock stands still between here and the click, so this is also the start date that the
    // saved note must hold.
    const QDateTime start = platform::Clock::now();
    QTest::mouseClick(caller->dialHangupButton(), Qt::LeftButton);
    EXPECT_EQ(status(caller), "Dialing using " + speakers + u'\u2026');
    EXPECT_EQ(caller->dialHangupButton()->text(), "Hangup");
    EXPECT_FALSE(caller->startDateControl()->isEnabled());
    EXPECT_EQ(status(other), "The speakers\u2014hold the phone up to the computer's speakers is busy");
    EXPECT_FALSE(other->dialHangupButton()->isEnabled());
    EXPECT_FALSE(other->showsDeviceOnline());
    EXPECT_EQ(players.calls(QStringLiteral("callPlaying")), "Pause\n");

    // Dialing does not start the billing by itself. This click does, and the button then offers to
    // pause it.
    QTest::mouseClick(caller->pauseResumeButton(), Qt::LeftButton);
    EXPECT_EQ(caller->pauseResumeButton()->text(), "Pause Billing");
    platform::Clock::advance(30);
    EXPECT_EQ(caller->elapsedTimeField()->text(), "0:00:30");
    // 30 and 35 seconds make the 65 that are shown as 0:01:05 after hanging up.
    platform::Clock::advance(35);
    QTest::mouseClick(caller->dialHangupButton(), Qt::LeftButton);
    EXPECT_EQ(status(caller), "The call was disconnected on " + speakers);
    EXPECT_EQ(caller->elapsedTimeField()->text(), "0:01:05");
    EXPECT_EQ(caller->dialHangupButton()->text(), "Dial");
    EXPECT_TRUE(caller->startDateControl()->isEnabled());
    EXPECT_EQ(status(other), "Ready to dial using " + speakers);
    EXPECT_TRUE(other->dialHangupButton()->isEnabled());
    // Only the player that the call paused is started again; the other one received no command at
    // all.
    EXPECT_EQ(players.calls(QStringLiteral("callPlaying")), "Pause\nPlay\n");
    EXPECT_EQ(players.calls(QStringLiteral("callPaused")), "");

    // Two seconds later the disconnected text has given way to the ready text. The billing has
    // gone on to 30 + 35 + 2 = 67, while the elapsed time ended with the call at 65.
    platform::Clock::advance(2);
    EXPECT_EQ(status(caller), "Ready to dial using " + speakers);
    EXPECT_EQ(caller->billableTime(), 67) << "billing goes on after the call until paused";
    QTest::mouseClick(caller->pauseResumeButton(), Qt::LeftButton);
    EXPECT_EQ(caller->pauseResumeButton()->text(), "Resume Billing");
    // Time that passes while billing is paused is not added.
    platform::Clock::advance(10);
    EXPECT_EQ(caller->billableTime(), 67);

    // Editing the end afterwards shows the new difference.
    caller->endDateControl()->setDateTime(start.addSecs(90).toLocalTime());
    EXPECT_EQ(caller->elapsedTimeField()->text(), "0:01:30");
    // Puts the real end back after the trial with 90 seconds, so that the note is saved with a
    // call of 65.
    caller->setEndDate(start.addSecs(65));
    EXPECT_TRUE(caller->isWindowModified());
    ASSERT_TRUE(caller->saveDocument());
    EXPECT_FALSE(caller->isWindowModified());

    // A second library on the same path, limited to notes, so the values come from the database
    // and not from the objects that the window has just changed.
    QKLibrary reader(localLibrary().path(), QStringLiteral("Reader"), QKNotesModelMask);
    platform::Error error;
    ASSERT_TRUE(reader.connectWithError(&error));
    const auto saved = qkRecordCast<QKNote>(reader.recordWithUniqueId(caller->note()->uniqueId()));
    ASSERT_TRUE(saved);
    const QVariantMap communication = saved->communication();
    EXPECT_EQ(communication.value(QKNoteCommunicationTypeKey).toInt(), 2);
    EXPECT_EQ(communication.value(QKNoteCommunicationStartDateKey).toDateTime(), start);
    EXPECT_EQ(communication.value(QKNoteCommunicationEndDateKey).toDateTime(), start.addSecs(65));
    // The billed time is stored apart from the two dates: 67 seconds, though the dates are 65
    // apart.
    EXPECT_EQ(communication.value(QKNoteCommunicationBillingTimeKey).toDouble(), 67);
    EXPECT_EQ(communication.value(QKNoteCommunicationPhoneNumberKey).toString(), "555 1234");
    EXPECT_EQ(saved->valueForProperty(QKNoteTitleProperty).toString(), "Outgoing Call");
}

TEST_F(CallWindow, AReopenedNoteKeepsItsMarkAndShowsBillingOnlyAboveZero)
{
    const QDateTime start(QDate(2029, 5, 4), QTime(10, 0), Qt::UTC);
    // A fraction of a second counts as nothing billed, so 0.6 is shown as 0; 42.5 keeps its
    // fraction.
    const struct {
        double billed;
        double shown;
    } cases[] = { { 0.6, 0 }, { 42.5, 42.5 } };
    for (const auto& c : cases) {
        auto note = std::make_shared<QKNote>();
        note->setCommunication({ { QKNoteCommunicationTypeKey, 2 }, { QKNoteCommunicationStartDateKey, start },
            { QKNoteCommunicationEndDateKey, start.addSecs(125) }, { QKNoteCommunicationBillingTimeKey, c.billed },
            { QKNoteCommunicationPhoneNumberKey, QStringLiteral("+44 20 7946 0000") } });
        auto* window = new LWPhoneCallWindowController;
        windows.append(window);
        window->setSerialType(LWSerialTypeAcoustic);
        // False says that the note is not new. Filling the fields from it must not mark the window
        // as modified, and the phone number comes from the note, as none was set before.
        window->setNote(note, false);
        EXPECT_FALSE(window->isWindowModified()) << c.billed;
        EXPECT_EQ(window->billableTime(), c.shown) << c.billed;
        EXPECT_EQ(window->startDate(), start);
        // The dates lie 125 seconds apart, which is 2 minutes 5.
        EXPECT_EQ(window->elapsedTimeField()->text(), "0:02:05");
        EXPECT_EQ(window->phoneNumber(), "+44 20 7946 0000");
        // The [*] is Qt's placeholder for the modified mark; windowTitle() returns it as it was
        // set.
        EXPECT_EQ(window->windowTitle(), "Outgoing Call[*]");
    }
}

TEST_F(CallWindow, TheTitleAndSummaryNameTheContact)
{
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    // The tag in the name has to come out as plain characters in the title and in the summary, not
    // as bold text.
    person->setValue(QStringLiteral("Byron <b>"), QKLastNameProperty);
    auto* window = new LWPhoneCallWindowController;
    windows.append(window);
    window->setContact(person);
    window->setNote(std::make_shared<QKNote>(), true);
    EXPECT_EQ(window->titleField()->text(), "Outgoing Call (Ada Byron <b>)");
    EXPECT_TRUE(window->summary()->summaryText().startsWith("Ada Byron <b>"));
    // Setting the contact and a new note is no edit; the first key typed into the number field is.
    EXPECT_FALSE(window->isWindowModified());
    QTest::keyClicks(window->phoneNumberField(), "1");
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(CallWindow, ALineThatIsNotConnectedDisablesDialingUntilItConnects)
{
    auto* window = open(LWSerialTypeBluetooth);
    // Without a connection the status is the manager's description alone, with no offer to dial.
    EXPECT_EQ(status(window), manager().descriptionOfDevice(LWSerialTypeBluetooth));
    EXPECT_FALSE(window->dialHangupButton()->isEnabled());
    EXPECT_FALSE(window->showsDeviceOnline());
    // Notices of other lines are not this window's.
    LWSerialManager::postNotification(LWSerialDeviceDidConnect, LWSerialTypeModem);
    EXPECT_FALSE(window->dialHangupButton()->isEnabled());
    // Only the notice is posted and no phone is connected: the window goes by the notice, provided
    // that it names its own line.
    LWSerialManager::postNotification(LWSerialDeviceDidConnect, LWSerialTypeBluetooth);
    EXPECT_TRUE(window->dialHangupButton()->isEnabled());
    EXPECT_TRUE(window->showsDeviceOnline());
    EXPECT_EQ(status(window), "Ready to dial using " + manager().descriptionOfDevice(LWSerialTypeBluetooth));
}

TEST_F(CallWindow, TheModemAsksToPickUpThePhone)
{
    FakePhone modem;
    platform::SerialPorts::shared().addPort({ QStringLiteral("callmodem"), modem.devicePath(), true });
    LWPreferences::sharedPreferences().setSerialPortName(QStringLiteral("callmodem"));
    ASSERT_TRUE(manager().connectToDevice(LWSerialTypeModem));
    auto* window = open(LWSerialTypeModem);
    // The modem's ready text has an addition that the speakers' text lacks, asking the user to
    // lift the phone before dialing.
    EXPECT_EQ(status(window),
        "Ready to dial using " + manager().descriptionOfDevice(LWSerialTypeModem)
            + "\u2014pick up your phone then press Dial");
    // The open window learns of this by itself and turns its button off.
    manager().disconnectFromDevice(LWSerialTypeModem);
    platform::SerialPorts::shared().removePort(QStringLiteral("callmodem"));
    EXPECT_FALSE(window->dialHangupButton()->isEnabled());
}

TEST_F(CallWindow, ClosingDuringASpeakersCallHangsUp)
{
    auto* window = open(LWSerialTypeAcoustic);
    QTest::mouseClick(window->dialHangupButton(), Qt::LeftButton);
    // True here means that a call is up, so the check after closing shows that the window ended
    // it.
    ASSERT_TRUE(manager().isDeviceOnHook(LWSerialTypeAcoustic));
    // Dialing may have marked the window; clearing the mark lets close() go ahead without unsaved
    // changes.
    window->setWindowModified(false);
    window->close();
    EXPECT_FALSE(manager().isDeviceOnHook(LWSerialTypeAcoustic));
}

} // namespace
