// A document window's side of printer calibration: the copy of "Printer
// Calibration Array" taken when the sheet opens (written back on Cancel), the
// printer chosen last, and the sheet made anew after each test print.
#pragma once

#include "labelora/output/RBPrintCalibrationController.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class RBOutputSheetHost;

class RBPrinterCalibrationSession {
public:
    // Prints the document with the print panel; false when no print operation
    // started (printOpDidRun then never comes).
    using Printer = std::function<bool()>;

    RBPrinterCalibrationSession(RBOutputSheetHost& host, Printer printWithPanel);
    ~RBPrinterCalibrationSession();

    // The process prints a page of calibration marks instead of the design
    // (the renderer's calibration print flag).
    static bool calibrationPrintPending();

    void openPrinterCalibrationSheet();
    void printCalibrationSheet(qint64 printerIndex);
    // After every print operation, finished, cancelled or failed: the flag is
    // cleared and the sheet comes back after a test print.
    void printOpDidRun();
    void savePrinterCalibration();
    void cancelPrinterCalibration();

    RBPrintCalibrationController* controller() const { return _printCalibrationController.get(); }
    qint64 selectedPrinterIndex() const { return _selectedPrinterIndex; }

private:
    void showSheet();
    void releaseController();

    RBOutputSheetHost& _host;
    Printer _printWithPanel;
    std::unique_ptr<RBPrintCalibrationController> _printCalibrationController;
    std::optional<QVariant> _origPrinterCalibrationArray;
    qint64 _selectedPrinterIndex = 0;
    // This session set the flag and its print has not run yet.
    bool _printing = false;
};
