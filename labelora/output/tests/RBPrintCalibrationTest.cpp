/*
 * Checks how printer offsets are entered, stored and restored around a test print, and how the
 * online printing sheet hands over to the PDF export. The fixture is itself the sheets' host: a
 * sheet's action calls a host method, which passes it on to the calibration session. The session's
 * print callback is a lambda that counts its calls and returns printStarts, so nothing is printed.
 * Offsets live in the process-wide user defaults and the pending print is a static flag, so both
 * must be cleared between tests.
 */
#include "labelora/output/RBOutputSheetHost.h"
#include "labelora/output/RBPrintCalibrationController.h"
#include "labelora/output/RBPrintOnlineController.h"
#include "labelora/output/RBPrinterCalibrationSession.h"

#include "platform/appkit/Printers.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The order fixes the indexes used below: "Office" is 0 and "Labels" is 1. With no default printer
// named, the sheet opens on "Office".
class TwoPrinters : public platform::PrinterProvider {
public:
    QList<platform::Printer> printers() const override
    {
        return { platform::Printer("Office", "HP"), platform::Printer("Labels", "DYMO") };
    }
    QString defaultPrinterName() const override { return {}; }
};

class CalibrationTest : public testing::Test, public RBOutputSheetHost {
protected:
    // The printer provider and the defaults are shared by the whole process. An array left by
    // another test would otherwise appear in the sheet's fields.
    void SetUp() override
    {
        platform::Printers::setProvider(std::make_shared<TwoPrinters>());
        defaults.removeObjectForKey(RBPrinterCalibrationArrayKey);
    }
    // The session goes first, while the window its sheets belong to still exists. Deferred deletes
    // are then run by hand before the fake printers are taken away.
    void TearDown() override
    {
        session.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        defaults.removeObjectForKey(RBPrinterCalibrationArrayKey);
        platform::Printers::setProvider(nullptr);
    }

    // The interface wants a mutable widget from a const method. The cast is valid because the
    // window is not a const object; it is const only through this method.
    QWidget* sheetWindow() const override { return const_cast<QWidget*>(&window); }
    void savePrinterCalibration() override { session->savePrinterCalibration(); }
    void cancelPrinterCalibration() override { session->cancelPrinterCalibration(); }
    void printCalibrationSheet(qint64 index) override { session->printCalibrationSheet(index); }
    // Destroys the online sheet while its own action is still calling in, so that action may touch
    // no member of the sheet after this returns.
    void doneOnlinePrinting() override
    {
        ++doneCount;
        online.reset();
    }
    // Records the order of the two calls: the flag becomes true only if the sheet was reported
    // done before the export was asked for.
    void exportAction() override { exportedAfterDone = doneCount > 0; }

    // Fills the fields as a user would, with the signs shown on the sheet; the stored values have
    // the opposite sign.
    void type(double h, double v)
    {
        session->controller()->hAdjustmentField()->setText(QString::number(h));
        session->controller()->vAdjustmentField()->setText(QString::number(v));
    }
    // A missing key gives an invalid variant and so an empty list. To tell "no array" from "an
    // empty array", test the variant's validity instead.
    QVariantList stored() const { return defaults.objectForKey(RBPrinterCalibrationArrayKey).toList(); }
    static QVariantMap entry(const char* printer, const char* adjustment)
    {
        return { { "printerName", printer }, { "printerAdjustment", adjustment } };
    }

    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    QWidget window;
    int printsWithPanel = 0;
    int doneCount = 0;
    bool exportedAfterDone = false;
    std::unique_ptr<RBPrintOnlineController> online;
    // The lambda reads printStarts only when a print is asked for, so it does not matter that this
    // member is declared, and so initialised, after the session.
    std::unique_ptr<RBPrinterCalibrationSession> session
        = std::make_unique<RBPrinterCalibrationSession>(*this, [this] {
              ++printsWithPanel;
              return printStarts;
          });
    bool printStarts = true;
};

} // namespace

// The sheet shows how far the print should move, while storage keeps the negated offset: 3 and
// -1.5 are stored as "{-3, 1.5}", and opening the sheet again turns the signs back.
TEST_F(CalibrationTest, SavedValuesAreStoredNegatedAndShownAgain)
{
    session->openPrinterCalibrationSheet();
    type(3, -1.5);
    session->controller()->saveAction();
    EXPECT_EQ(session->controller(), nullptr);
    EXPECT_EQ(stored(), QVariantList({ entry("Office", "{-3, 1.5}") }));

    session->openPrinterCalibrationSheet();
    EXPECT_EQ(session->controller()->hAdjustmentField()->text(), "3");
    EXPECT_EQ(session->controller()->vAdjustmentField()->text(), "-1.5");
}

// Leaving a printer files its values in the controller's own array, here "{-2, 0}" for "Office",
// before the fields are loaded for the next one. "Labels" has no entry, so it shows 0 and saving
// adds none for it.
TEST_F(CalibrationTest, SwitchingPrintersFilesTheShownValuesFirst)
{
    session->openPrinterCalibrationSheet();
    type(2, 0);
    session->controller()->selectPrinterAtIndex(1);
    EXPECT_EQ(session->controller()->hAdjustmentField()->text(), "0");
    EXPECT_EQ(session->controller()->printerCalibrationArray(), QVariantList({ entry("Office", "{-2, 0}") }));
    session->controller()->saveAction();
    EXPECT_EQ(session->selectedPrinterIndex(), 1);
    EXPECT_EQ(stored(), QVariantList({ entry("Office", "{-2, 0}") }));
}

// Zeros typed for "Office", which has no entry, add nothing. "Labels" starts from "{4, 4}", shown
// as -4, and keeps its entry as "{0, 0}" when it is set to zero.
TEST_F(CalibrationTest, ZeroMakesNoEntryButAnEntryStaysAtZero)
{
    defaults.setObject(QVariantList { entry("Labels", "{4, 4}") }, RBPrinterCalibrationArrayKey);
    session->openPrinterCalibrationSheet();
    type(0, 0);
    session->controller()->selectPrinterAtIndex(1);
    EXPECT_EQ(session->controller()->hAdjustmentField()->text(), "-4");
    type(0, 0);
    session->controller()->saveAction();
    EXPECT_EQ(stored(), QVariantList({ entry("Labels", "{0, 0}") }));
}

// With two printers, both 7 and -1 lie outside 0 to 1, and each falls back to index 0 rather than
// leaving no selection.
TEST_F(CalibrationTest, OutOfRangeIndexesSelectTheFirstPrinter)
{
    session->openPrinterCalibrationSheet();
    session->controller()->selectPrinterAtIndex(7);
    EXPECT_EQ(session->controller()->indexOfSelectedPrinter(), 0);
    session->controller()->selectPrinterAtIndex(-1);
    EXPECT_EQ(session->controller()->indexOfSelectedPrinter(), 0);
}

// Printing stores the typed values, since the print needs them, so the defaults then hold two
// entries. The session must therefore remember the array from before the first opening, as
// cancelling has to restore that one even after the sheet has closed and come back.
TEST_F(CalibrationTest, PrintComesBackAndCancelRestoresTheArray)
{
    const QVariantList before { entry("Office", "{1, 1}") };
    defaults.setObject(before, RBPrinterCalibrationArrayKey);
    session->openPrinterCalibrationSheet();
    session->controller()->selectPrinterAtIndex(1);
    type(5, 5);
    session->controller()->printAction();
    EXPECT_EQ(printsWithPanel, 1);
    EXPECT_EQ(session->controller(), nullptr);
    EXPECT_TRUE(RBPrinterCalibrationSession::calibrationPrintPending());
    EXPECT_EQ(stored().size(), 2);

    // The end of the print operation clears the flag and opens the sheet again on the same printer
    // with the values last typed.
    session->printOpDidRun();
    EXPECT_FALSE(RBPrinterCalibrationSession::calibrationPrintPending());
    ASSERT_NE(session->controller(), nullptr);
    EXPECT_EQ(session->controller()->indexOfSelectedPrinter(), 1);
    EXPECT_EQ(session->controller()->hAdjustmentField()->text(), "5");

    session->controller()->cancelAction();
    EXPECT_EQ(stored(), before);
    // An ordinary print afterwards brings no sheet.
    session->printOpDidRun();
    EXPECT_EQ(session->controller(), nullptr);
}

// No array existed before, so cancelling must remove the key altogether. The check is on validity,
// because an empty list left behind would look the same through stored().
TEST_F(CalibrationTest, CancelOfAFirstCalibrationLeavesNoArray)
{
    session->openPrinterCalibrationSheet();
    type(1, 1);
    session->controller()->printAction();
    session->printOpDidRun();
    session->controller()->cancelAction();
    EXPECT_FALSE(defaults.objectForKey(RBPrinterCalibrationArrayKey).isValid());
}

TEST_F(CalibrationTest, ARefusedOrAbandonedTestPrintLeavesNoCalibrationMarks)
{
    // Refused before it started: the flag goes and the sheet is back.
    printStarts = false;
    // The callback returns false here, so the session must undo its pending mark at once; no end
    // of a print operation will follow to do it.
    session->openPrinterCalibrationSheet();
    type(2, 2);
    session->controller()->printAction();
    EXPECT_EQ(printsWithPanel, 1);
    EXPECT_FALSE(RBPrinterCalibrationSession::calibrationPrintPending());
    ASSERT_NE(session->controller(), nullptr);

    // Cancelled or failed: the print operation's end clears it.
    printStarts = true;
    session->controller()->printAction();
    EXPECT_TRUE(RBPrinterCalibrationSession::calibrationPrintPending());
    session->printOpDidRun();
    EXPECT_FALSE(RBPrinterCalibrationSession::calibrationPrintPending());

    // The window goes away while its test print runs.
    session->controller()->printAction();
    EXPECT_TRUE(RBPrinterCalibrationSession::calibrationPrintPending());
    // The pending flag is static and outlives the session, so the session's destructor has to
    // clear it, or the mark would remain for later prints.
    session.reset();
    EXPECT_FALSE(RBPrinterCalibrationSession::calibrationPrintPending());
}

TEST_F(CalibrationTest, OnlinePrintingSavesAsPDFAfterItIsDone)
{
    online = std::make_unique<RBPrintOnlineController>();
    // No service ships, so the web button is there but disabled.
    EXPECT_TRUE(RBPrintOnlineController::onlinePrintPageAddress().isEmpty());
    EXPECT_FALSE(online->onlinePrintPageButton()->isHidden());
    EXPECT_FALSE(online->onlinePrintPageButton()->isEnabled());
    // The sheet reports its end to this host, which destroys it, and the export follows. That is
    // why online is null at the end.
    online->beginSheetForWindowController(this);
    online->saveAsPDFAction();
    EXPECT_EQ(doneCount, 1);
    EXPECT_TRUE(exportedAfterDone);
    EXPECT_EQ(online, nullptr);
}

// Each case writes a strings table into a folder of its own and makes that the main bundle. Only
// http and https addresses with a scheme enable the button; for the rest the address reads as
// empty and the button stays visible but disabled.
TEST_F(CalibrationTest, TheWebButtonIsEnabledOnlyForAWebAddress)
{
    struct Case {
        const char* address;
        bool enabled;
    };
    const Case cases[] = { { "https://print.example/order", true }, { "http://print.example/", true },
        { "ftp://print.example/", false }, { "javascript:alert(1)", false }, { "print.example", false },
        { "", false } };
    // The main bundle is global, so it is kept here and put back after the loop.
    const platform::Bundle saved = platform::Bundle::mainBundle();
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile table(folder.filePath(QStringLiteral("Miscellaneous.strings")));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write(QByteArray("\"/JVonlineprinting.html\" = \"") + c.address + "\";\n");
        // Closing flushes the table to disk before the bundle is pointed at the folder and the
        // sheet looks the address up.
        table.close();
        platform::Bundle::setMainBundle(platform::Bundle::withPath(folder.path()));
        RBPrintOnlineController sheet;
        EXPECT_FALSE(sheet.onlinePrintPageButton()->isHidden()) << c.address;
        EXPECT_EQ(sheet.onlinePrintPageButton()->isEnabled(), c.enabled) << c.address;
        EXPECT_EQ(RBPrintOnlineController::onlinePrintPageAddress().isEmpty(), !c.enabled) << c.address;
    }
    platform::Bundle::setMainBundle(saved);
}
