// Addresses, metadata files and opened files reaching the application
// controller: records open in windows of their own, vCards decode by their
// byte-order mark or by the encoding the user chooses.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintWindowController.h"
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWLabeloraLauncher.h"
#include "Organizer/Source/shell/LWOpenedFileReader.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/QKSoftwareUpdate.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/StringEncoding.h"
#include "labelora/model/RBWorkOrder.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Drives an LWAppController, launched anew for each test, with addresses, files and window
// commands, and calls LWOpenedFileReader directly for decoding and file kinds. What would reach
// outside or wait for a person is replaced: updates are answered at once, alerts are recorded and
// answered with their first button, and tests that launch Labelora swap the launcher's runner.
// Results are read from the list of windows, whose last entry is the newest, from the recorded
// alerts and from the file handed to the runner. A modal window holds up its caller, so whatever
// answers it must be queued beforehand.
class NoUpdates : public RBSoftwareUpdater {
public:
    // Reports back before it returns, so a check made during launch leaves nothing pending and
    // needs no network.
    void checkForUpdateInformation() override
    {
        if (delegate())
            delegate()->updaterDidNotFindUpdate(this);
    }
    void checkForUpdates() override { }
    void checkForUpdatesInBackground() override { }
};

// The two escaped bytes are the UTF-8 form of one letter, which looks different in UTF-8, Latin-1
// and UTF-16 and so tells the decodings apart. A hex escape runs on as long as hex digits follow;
// here the r ends it.
const char vCardText[]
    = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lind;M\xC3\xA4rta;;;\r\nFN:M\xC3\xA4rta Lind\r\nEND:VCARD\r\n";

// Gives each test a controller that has finished launching, with default settings, a folder for
// its files and a record of the alerts shown.
class LWAppControllerRequestsTest : public testing::Test {
protected:
    // The order matters: the settings are emptied before the defaults are set up, and the alert
    // responder and the updater are in place before launching ends, so that nothing shown or
    // checked during launch gets past them.
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        daymora_testing::emptySettingsDomain();
        LWPreferences::sharedPreferences().setupDefaultDefaults();
        // A path with no program behind it keeps the tests from starting a real Chimewell.
        LWSetChimewellExecutablePath(QStringLiteral("/nonexistent/Chimewell"));
        previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            // Queued and not called directly: the alert has to return first, so that the caller
            // can open the next modal window for onAlert to find.
            if (onAlert)
                QTimer::singleShot(0, onAlert);
            return qint64(platform::AlertFirstButtonReturn);
        });
        LWAppController::initialize();
        controller = std::make_unique<LWAppController>();
        controller->setUpdater(std::make_unique<NoUpdates>());
        controller->applicationDidFinishLaunching();
        ASSERT_TRUE(controller->finishedLaunching());
        ASSERT_TRUE(folder.isValid());
    }
    // Termination runs while the alert responder is still in place, and the settings are emptied
    // last because quitting stores window states, which the next test must not find.
    void TearDown() override
    {
        controller->applicationWillTerminate();
        controller.reset();
        // Objects given to deleteLater wait for an event loop, and none runs between tests, so
        // they are deleted here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Alert::setResponderForTesting(previousResponder);
        daymora_testing::emptySettingsDomain();
    }
    // The file is closed when the function returns, so its bytes are on disk before the caller
    // passes the path on.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Gives null when the newest window shows something other than a calendar. At least one window
    // must be open, as last() needs a list that is not empty.
    LWCalendarViewController* lastCalendarTab() const
    {
        return qobject_cast<LWCalendarViewController*>(
            controller->winControllers().last()->selectedViewController());
    }

    std::unique_ptr<LWAppController> controller;
    QTemporaryDir folder;
    QStringList alerts;
    // Runs after each alert; while it is empty, alerts are just recorded and answered.
    std::function<void()> onAlert;
    platform::Alert::Responder previousResponder;
};

TEST_F(LWAppControllerRequestsTest, AnEventAddressShowsItsDayInANewWindow)
{
    struct Case {
        const char* address;
        QDateTime day;
    };
    // %3A stands for the colon between a record's identifier and its class, so the first address
    // names E1:QKDMCalendarEvent. Its date counts seconds from the reference date; the second
    // address has none and gets the reference date itself.
    const Case cases[] = {
        { "daymora://E1%3AQKDMCalendarEvent?date=800000000.000000",
            platform::dateFromReferenceSeconds(800000000) },
        { "daymora://E2%3AQKDMCalendarEvent", platform::referenceDate() },
    };
    for (const Case& c : cases) {
        const qsizetype before = controller->winControllers().size();
        controller->handleGURLPart2(QString::fromLatin1(c.address));
        ASSERT_EQ(controller->winControllers().size(), before + 1) << c.address;
        LWCalendarViewController* calendar = lastCalendarTab();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->viewType(), LWCalendarDayViewType);
        EXPECT_EQ(calendar->currentDate(), c.day) << c.address;
    }
    // Read before the task's address is handled, since a window opened for the task would then be
    // the last one.
    const QDateTime shown = lastCalendarTab()->currentDate();
    controller->handleGURLPart2(QStringLiteral("daymora://T1%3AQKDMCalendarTask?date=5"));
    EXPECT_NE(lastCalendarTab()->currentDate(), platform::dateFromReferenceSeconds(5))
        << "a task ignores the date";
    EXPECT_EQ(shown, platform::referenceDate());
}

TEST_F(LWAppControllerRequestsTest, APersonAddressIsOnlyLookedUp)
{
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("M\u00e4rta"), QKFirstNameProperty);
    ASSERT_TRUE(local->addRecord(person));
    // Saved before the address is handled, so that the lookup can find the person in the library.
    ASSERT_TRUE(local->save());

    const qsizetype before = controller->winControllers().size();
    // The identifier is percent-encoded because it contains a colon, as the addresses below show.
    controller->handleGURLPart2(
        QStringLiteral("daymora://%1").arg(QString::fromLatin1(QUrl::toPercentEncoding(person->uniqueId()))));
    ASSERT_EQ(controller->winControllers().size(), before + 1);
    auto* contacts = qobject_cast<LWContactViewController*>(
        controller->winControllers().last()->selectedViewController());
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(contacts->uniqueIDsOfSelectedPeople().toStringList(), QStringList { person->uniqueId() });

    // Four ways to find nothing: an unknown person, an identifier that decodes to x' OR 1=1 and
    // would match every record if it were read as part of a query, a class that opens no window,
    // and a foreign scheme.
    for (const char* address : { "daymora://nobody%3AQKPerson", "daymora://x'%20OR%201%3D1%3AQKPerson",
             "daymora://other%3AQKNote", "mailto:someone@example.org" })
        controller->handleGURLPart2(QString::fromLatin1(address));
    EXPECT_EQ(controller->winControllers().size(), before + 1) << "nothing found, nothing opened";
}

TEST_F(LWAppControllerRequestsTest, LabelsForTheSelectedContactsGoToLabeloraAsTheyAreStored)
{
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    QStringList selected;
    for (const char* name : { "Ada", "Bea", "Cid" }) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(QString::fromLatin1(name), QKFirstNameProperty);
        if (QLatin1String(name) == QLatin1String("Bea")) {
            QKMultiValue emails;
            emails.addValue(QStringLiteral("b1@example.org"), QStringLiteral("_$!<Home>!$_"));
            // addValue returns the identifier of the new entry, which makes the second of three
            // addresses the primary one. Code that took the first or the last address instead
            // would fail the check below.
            emails.setPrimaryIdentifier(
                emails.addValue(QStringLiteral("b2@example.org"), QStringLiteral("_$!<Work>!$_")));
            emails.addValue(QStringLiteral("b3@example.org"), QStringLiteral("_$!<Other>!$_"));
            person->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
        }
        ASSERT_TRUE(local->addRecord(person));
        selected.append(person->uniqueId());
    }
    ASSERT_TRUE(local->save());
    QStringList opened;
    const auto previousRunner = platform::DesktopLauncher::setRunnerForTesting(
        [&opened](const QString&, const QStringList& arguments) {
            opened.append(arguments);
            return true;
        });
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(applications);
    // Gives the launcher a Labelora entry to find even where Labelora is not installed. Its
    // command is true, which does nothing and succeeds.
    QFile entry(QDir(applications).filePath(QStringLiteral("labelora.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Labelora\nExec=true %F\n");
    entry.close();

    LWOrganizerWinController* window = controller->winControllers().first();
    // The list has to be showing first, as the selection is made through the contact controller of
    // the selected tab.
    window->activateContactListViewType();
    auto* contacts = qobject_cast<LWContactViewController*>(window->selectedViewController());
    ASSERT_NE(contacts, nullptr);
    contacts->selectPeopleWithUniqueIDs(selected);
    window->launchJVWithOrderType(1);
    // The entry and the runner are put back before the checks that follow, since a failed
    // assertion would leave the test at once.
    entry.remove();
    platform::DesktopLauncher::setRunnerForTesting(previousRunner);

    ASSERT_EQ(opened.size(), 1);
    platform::Error error;
    // The single argument is the path of the order file. Reading it with Labelora's own model
    // checks that the two programs agree on the format.
    const auto records = RBWorkOrder::readWorkOrder(opened.first(), &error);
    ASSERT_TRUE(records && records->persons) << error.localizedDescription().toStdString();
    ASSERT_EQ(records->persons->size(), 3);
    // Index 1 is Bea, as the order keeps the sequence Ada, Bea, Cid. Her primary address is found
    // in two steps, from identifier to index and from index to value, because identifiers are not
    // positions.
    const auto emails = records->persons->at(1)
                            ->valueForProperty(platform::kABEmailProperty)
                            .value<platform::ABMultiValue>();
    EXPECT_EQ(emails.valueAtIndex(emails.indexForIdentifier(emails.primaryIdentifier())).toString(),
        QStringLiteral("b2@example.org"));
    EXPECT_EQ(alerts, QStringList { QStringLiteral("Daymora will now launch Labelora.") });
}

TEST_F(LWAppControllerRequestsTest, AReportWithNothingSelectedCoversTheWholeViewWithoutAQuestion)
{
    QStringList opened;
    const auto previousRunner = platform::DesktopLauncher::setRunnerForTesting(
        [&opened](const QString&, const QStringList& arguments) {
            opened.append(arguments);
            return true;
        });
    // With this set beforehand no alert comes up, unlike in the contacts test, where the launch is
    // announced.
    platform::UserDefaults::standardUserDefaults().setBool(true, AskedAboutQUOMJV);
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(applications);
    QFile entry(QDir(applications).filePath(QStringLiteral("labelora.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Labelora\nExec=true %F\n");
    entry.close();
    LWOrganizerWinController* window = controller->winControllers().first();
    window->activateCalendarWeekViewType();
    // The print window opens on its report; Continue hands the report over.
    bool onReport = false;
    // The call below does not return while the print window is up, so this is queued first and
    // runs inside the window's modal loop. An assertion in here leaves just the lambda, which is
    // why the result is carried out in onReport.
    QTimer::singleShot(0, [&onReport] {
        auto* printWindow
            = qobject_cast<LWCalendarPrintWindowController*>(platform::ModalWindow::modalWindow());
        ASSERT_NE(printWindow, nullptr);
        onReport = printWindow->viewType() == LWCalendarPrintWindowController::ReportKind;
        printWindow->continueClicked();
    });
    window->createActivityWorkOrderForAllOrSelectedEventsAndTasks();
    EXPECT_TRUE(onReport);
    entry.remove();
    platform::DesktopLauncher::setRunnerForTesting(previousRunner);
    EXPECT_TRUE(alerts.isEmpty()) << "no question, no notice once switched off";
    ASSERT_EQ(opened.size(), 1);
    const QVariantMap order = platform::propertyListFromFile(opened.first()).toMap();
    EXPECT_EQ(order.value("OrderType").toLongLong(), 101);
    // Only the keys are asked for, so a view without events or tasks passes too.
    EXPECT_TRUE(order.contains("Events"));
    EXPECT_TRUE(order.contains("Tasks"));
}

TEST_F(LWAppControllerRequestsTest, AMetadataFileOpensItsRecordByItsExtension)
{
    // The capital letters show that the case of this extension does not matter.
    const QString path = folder.filePath(QStringLiteral("event.QKEX"));
    // In a property list the identifier stands with a plain colon, without the encoding an address
    // needs, and the start date is stored as a date and not as seconds.
    ASSERT_TRUE(platform::writePropertyListToFile(
        QVariantMap { { "kMDItemIdentifier", "E9:QKDMCalendarEvent" },
            { "CalendarStartDate", platform::dateFromReferenceSeconds(86400) } },
        path, platform::PropertyListFormat::XML));
    const qsizetype before = controller->winControllers().size();
    // The missing file must neither open a window nor keep the other one from opening, hence
    // exactly one more window.
    controller->openFiles({ path, folder.filePath(QStringLiteral("missing.qkex")) });
    QCoreApplication::processEvents();
    ASSERT_EQ(controller->winControllers().size(), before + 1);
    EXPECT_EQ(lastCalendarTab()->currentDate(), platform::dateFromReferenceSeconds(86400));
}

TEST_F(LWAppControllerRequestsTest, AUtf16VCardNeedsNoChooserAndLatin1AsksUntilADecodingWorks)
{
    // FF FE marks little-endian UTF-16. The length is given in bytes, two for each unit of the
    // string. The decoded text must equal the original, so the mark itself may not remain in it.
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QString::fromUtf8(vCardText);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(LWOpenedFileReader::decodeVCardData(utf16), text);

    // UTF-8 is tried first and must fail: in Latin-1 the accented letter is the single byte E4,
    // which in UTF-8 would open a three-byte sequence, but a plain r follows. Latin-1 then
    // succeeds.
    std::deque<qint64> choices { UTF8StringEncoding, ISOLatin1StringEncoding };
    const std::function<void()> choose = [&choices] {
        QWidget* chooser = platform::ModalWindow::modalWindow();
        ASSERT_NE(chooser, nullptr);
        chooser->findChild<platform::PopUpButton*>("_encodingsPopUp")->selectItemWithTag(choices.front());
        choices.pop_front();
        chooser->findChild<QPushButton*>("_okButton")->click();
    };
    // The first chooser is answered by the queued call below, the second by onAlert once the
    // failed decoding has been reported. Each round takes one choice, so an empty queue at the end
    // proves that the chooser came up twice.
    onAlert = choose;
    QTimer::singleShot(0, choose);
    const QByteArray latin1 = *dataWithString(text, ISOLatin1StringEncoding);
    const LWOpenedFileReader::Result read
        = LWOpenedFileReader::readFiles({ writeFile(QStringLiteral("latin.VCF"), latin1) });
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(alerts, QStringList { QStringLiteral("Couldn\u2019t interpret the string.") });
    ASSERT_EQ(read.contacts.size(), 1);
    EXPECT_EQ(read.contacts.first()->valueForProperty(QKFirstNameProperty).toString(),
        QStringLiteral("M\u00e4rta"));
}

TEST_F(LWAppControllerRequestsTest, OpenedFilesGoByTheirExactExtension)
{
    using Kind = LWOpenedFileReader::Kind;
    struct Case {
        const char* name;
        Kind kind;
    };
    // Case is ignored for cards, calendars and metadata but counts for backups: a.dbbackup2 is a
    // backup, a.DBBACKUP2 is not.
    for (const Case& c : { Case { "a.vcf", Kind::VCard }, Case { "a.ICS", Kind::ICalendar },
             Case { "a.dbbackup2", Kind::Backup }, Case { "a.dbbackup2u", Kind::Backup },
             Case { "a.DBBACKUP2", Kind::Other }, Case { "a.dbbackup", Kind::OldBackup },
             Case { "a.qkex", Kind::Metadata }, Case { "a.QKCX", Kind::Metadata },
             Case { "a.txt", Kind::Other } })
        EXPECT_EQ(LWOpenedFileReader::kindOfPath(QString::fromLatin1(c.name)), c.kind) << c.name;

    // The second file is big-endian UTF-16 by its mark FE FF and decodes to BEG without a chooser,
    // which holds no card. Its length is spelled out because the text contains zero bytes, the
    // first of which would otherwise end it. Two alerts in file order show that the refused backup
    // does not stop the reading.
    const LWOpenedFileReader::Result read = LWOpenedFileReader::readFiles({ writeFile("old.dbbackup", "x"),
        writeFile("empty.vcf", QByteArray("\xFE\xFF", 2) + QByteArray("\0B\0E\0G", 6)) });
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0],
        QStringLiteral("We're sorry, but we no longer support opening Daymora 5.x-7.x backup files."));
    EXPECT_EQ(alerts[1],
        QStringLiteral("Daymora could not import any contacts from the vCard file \u201Cempty.vcf\u201D."));
    EXPECT_TRUE(read.contacts.isEmpty());
}

} // namespace
