// The printer calibration sheet: for each installed printer the offset by
// which printing shifts everything, kept in "Printer Calibration Array" as
// {"printerName", "printerAdjustment"} entries and shown negated.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class QPushButton;
class RBOutputSheetHost;

extern const QString RBPrinterCalibrationArrayKey; // "Printer Calibration Array"

class RBPrintCalibrationController {
public:
    RBPrintCalibrationController();
    ~RBPrintCalibrationController();
    RBPrintCalibrationController(const RBPrintCalibrationController&) = delete;
    RBPrintCalibrationController& operator=(const RBPrintCalibrationController&) = delete;

    void beginSheetForWindowController(RBOutputSheetHost* windowController);
    // Index 0 when the index is out of range.
    void selectPrinterAtIndex(qint64 index);
    qint64 indexOfSelectedPrinter() const;

    void printerPopupAction();
    void saveAction();
    void cancelAction();
    void printAction();
    // Files the two fields' values under the printer they show.
    void saveCurrentAdjustments();

    const QVariantList& printerCalibrationArray() const { return _printerCalibrationArray; }
    QDialog* calibrationWindow() const { return _calibrationWindow.data(); }
    QComboBox* printerPopup() const { return _printerPopup; }
    QLineEdit* hAdjustmentField() const { return _hAdjustmentField; }
    QLineEdit* vAdjustmentField() const { return _vAdjustmentField; }

private:
    void awakeFromNib();
    void storeWorkingArray() const;
    void closeSheet();

    QPointer<QDialog> _calibrationWindow;
    QComboBox* _printerPopup = nullptr;
    QLineEdit* _hAdjustmentField = nullptr;
    QLineEdit* _vAdjustmentField = nullptr;
    RBOutputSheetHost* _windowController = nullptr;
    QVariantList _printerCalibrationArray;
    QString _selectedPrinterName;
};
