#include "labelora/output/RBPrinterCalibrationSession.h"

#include "platform/foundation/UserDefaults.h"

namespace {

bool& pendingCalibrationPrint()
{
    static bool pending = false;
    return pending;
}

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

RBPrinterCalibrationSession::~RBPrinterCalibrationSession() = default;

bool RBPrinterCalibrationSession::calibrationPrintPending()
{
    return pendingCalibrationPrint();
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
    _printCalibrationController->selectPrinterAtIndex(_selectedPrinterIndex);
}

void RBPrinterCalibrationSession::printCalibrationSheet(qint64 printerIndex)
{
    _selectedPrinterIndex = printerIndex;
    releaseController();
    pendingCalibrationPrint() = true;
    if (_printWithPanel)
        _printWithPanel();
}

void RBPrinterCalibrationSession::printOpDidRun()
{
    if (!pendingCalibrationPrint() || !_origPrinterCalibrationArray)
        return;
    showSheet();
    pendingCalibrationPrint() = false;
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
