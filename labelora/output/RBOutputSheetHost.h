// What the printer calibration and online printing sheets ask of the
// document window that opened them.
#pragma once

#include <QtGlobal>

class QWidget;

class RBOutputSheetHost {
public:
    virtual ~RBOutputSheetHost() = default;

    virtual QWidget* sheetWindow() const = 0;
    // The calibration sheet ended; the host releases its controller.
    virtual void savePrinterCalibration() = 0;
    virtual void cancelPrinterCalibration() = 0;
    // The calibration sheet stored its offsets and asks for a test print.
    virtual void printCalibrationSheet(qint64 printerIndex) = 0;
    // The online printing sheet ended; the host releases its controller.
    virtual void doneOnlinePrinting() = 0;
    virtual void exportAction() = 0;
};
