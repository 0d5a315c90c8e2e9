/*
 * Edits a working copy of the printers' offsets, read from the user defaults when the sheet is
 * built. The two fields show one printer at a time, and choosing another files their values into
 * the copy before loading the new ones. Save and Print write the copy back to the defaults, while
 * Cancel writes nothing. Each of the three closes the sheet before telling the window controller.
 */
#include "labelora/output/RBPrintCalibrationController.h"

#include "labelora/output/RBLeadingNumber.h"
#include "labelora/output/RBOutputSheetHost.h"

#include "platform/appkit/Printers.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString RBPrinterCalibrationArrayKey = QStringLiteral("Printer Calibration Array");

namespace {

const QString printerNameKey = QStringLiteral("printerName");
const QString printerAdjustmentKey = QStringLiteral("printerAdjustment");

QString text(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

QString fieldText(double value)
{
    // Minus zero shows as 0.
    return platform::shortestNumberString(value == 0 ? 0.0 : value);
}

} // namespace

RBPrintCalibrationController::RBPrintCalibrationController()
    : _calibrationWindow(new QDialog)
{
    _calibrationWindow->setObjectName(QStringLiteral("PrinterCalibrationL"));
    _calibrationWindow->setWindowTitle(text("Printer Calibration"));
    _printerPopup = new QComboBox(_calibrationWindow);
    _hAdjustmentField = new QLineEdit(_calibrationWindow);
    _vAdjustmentField = new QLineEdit(_calibrationWindow);
    auto* form = new QFormLayout;
    form->addRow(text("Printer:"), _printerPopup);
    form->addRow(text("Horizontal (points):"), _hAdjustmentField);
    form->addRow(text("Vertical (points):"), _vAdjustmentField);
    auto* print = new QPushButton(text("Print Calibration Page"), _calibrationWindow);
    auto* cancel = new QPushButton(text("Cancel"), _calibrationWindow);
    auto* save = new QPushButton(text("Save"), _calibrationWindow);
    save->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(_calibrationWindow);
    layout->addLayout(form);
    layout->addLayout(buttons);
    QObject::connect(print, &QPushButton::clicked, _calibrationWindow, [this] { printAction(); });
    QObject::connect(cancel, &QPushButton::clicked, _calibrationWindow, [this] { cancelAction(); });
    QObject::connect(save, &QPushButton::clicked, _calibrationWindow, [this] { saveAction(); });
    // Filling the popup before its signal is connected leaves the fields blank and no printer
    // selected, so the first printerPopupAction files nothing and only loads.
    awakeFromNib();
    QObject::connect(_printerPopup, &QComboBox::activated, _calibrationWindow, [this] { printerPopupAction(); });
}

RBPrintCalibrationController::~RBPrintCalibrationController()
{
    // The controller may go while one of the sheet's buttons is being handled.
    if (_calibrationWindow) {
        // Hiding takes effect at once, while deleteLater leaves the window and its buttons alive
        // until control is back in the event loop.
        _calibrationWindow->hide();
        _calibrationWindow->deleteLater();
    }
}

void RBPrintCalibrationController::awakeFromNib()
{
    _printerCalibrationArray
        = platform::UserDefaults::standardUserDefaults().objectForKey(RBPrinterCalibrationArrayKey).toList();
    _printerPopup->addItems(platform::Printers::printerNames());
}

void RBPrintCalibrationController::beginSheetForWindowController(RBOutputSheetHost* windowController)
{
    _windowController = windowController;
    platform::Sheet::beginSheet(
        _calibrationWindow, windowController ? windowController->sheetWindow() : nullptr, nullptr);
}

void RBPrintCalibrationController::selectPrinterAtIndex(qint64 index)
{
    _printerPopup->setCurrentIndex(index >= 0 && index < _printerPopup->count() ? int(index) : 0);
    // QComboBox emits activated only when the user picks an item, so a choice made in code has to
    // load the fields itself. With an empty popup the current text is empty and nothing is filed.
    printerPopupAction();
}

qint64 RBPrintCalibrationController::indexOfSelectedPrinter() const
{
    return _printerPopup->currentIndex();
}

void RBPrintCalibrationController::printerPopupAction()
{
    // This must come first: the fields still hold the previous printer's values and
    // _selectedPrinterName still names it. After the next line they would be filed under the new
    // printer.
    saveCurrentAdjustments();
    _selectedPrinterName = _printerPopup->currentText();
    // A printer without an entry keeps this default point and shows 0 in both fields.
    QPointF shown;
    for (const QVariant& entry : std::as_const(_printerCalibrationArray)) {
        const QVariantMap map = entry.toMap();
        if (map.value(printerNameKey).toString() == _selectedPrinterName) {
            shown = platform::pointFromString(map.value(printerAdjustmentKey).toString());
            break;
        }
    }
    // The sign is turned here and turned back in saveCurrentAdjustments, so a stored offset of (3,
    // -2) shows as -3 and 2. The two places must change together.
    _hAdjustmentField->setText(fieldText(-shown.x()));
    _vAdjustmentField->setText(fieldText(-shown.y()));
}

void RBPrintCalibrationController::saveCurrentAdjustments()
{
    // With no printer installed nothing is filed.
    if (_selectedPrinterName.isEmpty())
        return;
    // A field of 4 gives -4. A field of 0 gives minus zero, which compares equal to 0 and is
    // replaced by plain 0 before it is written as text.
    const double x = -RBLeadingDouble(_hAdjustmentField->text());
    const double y = -RBLeadingDouble(_vAdjustmentField->text());
    const QVariantMap filed { { printerNameKey, _selectedPrinterName },
        { printerAdjustmentKey, platform::stringFromPoint(QPointF(x == 0 ? 0.0 : x, y == 0 ? 0.0 : y)) } };
    for (QVariant& entry : _printerCalibrationArray) {
        if (entry.toMap().value(printerNameKey).toString() == _selectedPrinterName) {
            // An existing entry is overwritten even with zeros, so setting a printer back to 0
            // clears its old offset.
            entry = filed;
            return;
        }
    }
    // A printer that was never adjusted gets no entry, which keeps merely browsing the popup from
    // filling the array with zeros.
    if (x != 0 || y != 0)
        _printerCalibrationArray.append(filed);
}

void RBPrintCalibrationController::storeWorkingArray() const
{
    platform::UserDefaults::standardUserDefaults().setObject(_printerCalibrationArray, RBPrinterCalibrationArrayKey);
}

void RBPrintCalibrationController::closeSheet()
{
    if (_calibrationWindow) {
        platform::Sheet::endSheet(_calibrationWindow, platform::ModalResponseOK);
        _calibrationWindow->hide();
    }
}

void RBPrintCalibrationController::saveAction()
{
    // Files what is in the fields now, as no popup change has done so for the printer on show.
    // Storing before this would write the array without the last edit.
    saveCurrentAdjustments();
    storeWorkingArray();
    closeSheet();
    // The window controller is called last, since it may release this controller during the call,
    // and no member is used afterwards.
    if (_windowController)
        _windowController->savePrinterCalibration();
}

void RBPrintCalibrationController::cancelAction()
{
    closeSheet();
    if (_windowController)
        _windowController->cancelPrinterCalibration();
}

void RBPrintCalibrationController::printAction()
{
    saveCurrentAdjustments();
    storeWorkingArray();
    closeSheet();
    // The index is read before the call starts, and the popup still has it because closeSheet only
    // hides the window.
    if (_windowController)
        _windowController->printCalibrationSheet(indexOfSelectedPrinter());
}
