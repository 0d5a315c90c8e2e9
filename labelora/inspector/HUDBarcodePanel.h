// The "Barcode" tool panel: where the selected barcodes take their data from
// (typed, an import field or an address-book field), the typed data and the
// two fields. Each change is one named undo step.
#pragma once

#include <QObject>

#include <array>

class HUDPopUpButton;
class HUDRadioButton;
class HUDTextField;
class HUDWindowController;
class QWidget;
class RBCompImageButton;

class HUDBarcodePanel : public QObject {
public:
    HUDBarcodePanel(HUDWindowController& inspector, QWidget* view);

    // updateBarcodeTools.
    void update();
    // barcodeToolsAction.
    void action(QObject* sender);

    // The radio button of data source 0, 1 or 2.
    HUDRadioButton* sourceButton(int source) const { return _sourceButtons[std::size_t(source)]; }
    HUDTextField* manualText() const { return _barcodeManualText; }
    RBCompImageButton* enterButton() const { return _barcodeEnterButton; }
    HUDPopUpButton* importPopup() const { return _barcodeImportPopup; }
    HUDPopUpButton* zipPopup() const { return _barcodeZipPopup; }

private:
    HUDWindowController& _inspector;
    // _barcodeManualRadioButton, _barcodeImportRadioButton, _barcodeABRadioButton.
    std::array<HUDRadioButton*, 3> _sourceButtons {};
    HUDTextField* _barcodeManualText = nullptr;
    RBCompImageButton* _barcodeEnterButton = nullptr;
    HUDPopUpButton* _barcodeImportPopup = nullptr;
    HUDPopUpButton* _barcodeZipPopup = nullptr;
};
