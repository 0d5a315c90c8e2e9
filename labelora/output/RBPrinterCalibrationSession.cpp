/*
 * Runs the test-print loop of printer calibration for one document window. Opening keeps the
 * stored calibration array and shows a sheet; a test print drops that sheet, raises the renderer's
 * process-wide flag and prints; the end of the print lowers the flag and builds a new sheet.
 * Saving forgets the kept array and cancelling writes it back, and either one ends the loop,
 * because the kept array also marks calibration as still open. A started print must be followed by
 * printOpDidRun, or the flag stays raised until the destructor.
 */
#include "labelora/output/RBPrinterCalibrationSession.h"

#include "labelora/output/RBRenderingView.h"

#include "platform/foundation/UserDefaults.h"

namespace {

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

} // namespace

RBPrinterCalibrationSession::RBPrinterCalibrationSession(RBOutputSheetHost& host, Printer printWithPanel)
    : _host(host)
    , _printWithPanel(std::move(printWithPanel))
{
}

RBPrinterCalibrationSession::~RBPrinterCalibrationSession()
{
    // A window closed during its test print leaves no calibration marks for the next print.
    if (_printing)
        RBRenderingView::setCalibrationPrintFlag(false);
}

bool RBPrinterCalibrationSession::calibrationPrintPending()
{
    return RBRenderingView::calibrationPrintFlag();
}

void RBPrinterCalibrationSession::openPrinterCalibrationSheet()
{
    // An absent array is restored as absent.
    _origPrinterCalibrationArray = defaults().objectForKey(RBPrinterCalibrationArrayKey);
    showSheet();
}

void RBPrinterCalibrationSession::showSheet()
{
    _printCalibrationController = std::make_unique<RBPrintCalibrationController>();
    _printCalibrationController->beginSheetForWindowController(&_host);
    // The controller is new for this sheet, so the printer chosen on the previous one is handed
    // over here.
    _printCalibrationController->selectPrinterAtIndex(_selectedPrinterIndex);
}

void RBPrinterCalibrationSession::printCalibrationSheet(qint64 printerIndex)
{
    _selectedPrinterIndex = printerIndex;
    releaseController();
    RBRenderingView::setCalibrationPrintFlag(true);
    // Set before the print starts, so that a printOpDidRun arriving from within the call below is
    // not ignored.
    _printing = true;
    // A print refused before it started (another job, no printing) ends here.
    if (!_printWithPanel || !_printWithPanel())
        printOpDidRun();
}

void RBPrinterCalibrationSession::printOpDidRun()
{
    // Ordinary prints end here too, and a second call for the same test print does nothing.
    if (!_printing)
        return;
    _printing = false;
    RBRenderingView::setCalibrationPrintFlag(false);
    if (_origPrinterCalibrationArray)
        showSheet();
}

void RBPrinterCalibrationSession::savePrinterCalibration()
{
    _origPrinterCalibrationArray.reset();
    if (_printCalibrationController)
        _selectedPrinterIndex = _printCalibrationController->indexOfSelectedPrinter();
    releaseController();
}

void RBPrinterCalibrationSession::cancelPrinterCalibration()
{
    // Two kinds of absence: an empty optional means no sheet session is open, while an invalid
    // QVariant inside it means the key had no value when the sheet opened.
    if (_origPrinterCalibrationArray) {
        if (_origPrinterCalibrationArray->isValid())
            defaults().setObject(*_origPrinterCalibrationArray, RBPrinterCalibrationArrayKey);
        else
            defaults().removeObjectForKey(RBPrinterCalibrationArrayKey);
    }
    _origPrinterCalibrationArray.reset();
    if (_printCalibrationController)
        _selectedPrinterIndex = _printCalibrationController->indexOfSelectedPrinter();
    releaseController();
}

void RBPrinterCalibrationSession::releaseController()
{
    _printCalibrationController.reset();
}
