// The "Color" panel for lines: colour, width, dash style and the arrow heads
// at either end with their sizes.
#pragma once

#include "labelora/inspector/HUDPanel.h"

class HUDPopUpButton;
class HUDStepper;
class HUDTextField;
class RBLine;

namespace platform {
class ColorWell;
}

// The control pointers are set during construction and never reassigned or deleted here; the
// accessors hand out the same objects.
class HUDLineColorPanel : public HUDPanel {
public:
    HUDLineColorPanel(HUDWindowController& inspector, QWidget* view);

    void updateLineColorTools();
    // sender must be one of this panel's own controls; anything else changes nothing.
    void lineColorToolsAction(QObject* sender);

    platform::ColorWell* lineStrokeColor() const { return _lineStrokeColor; }
    HUDTextField* lineStrokeSizeField() const { return _lineStrokeSizeField; }
    HUDStepper* lineStrokeSizeStepper() const { return _lineStrokeSizeStepper; }
    HUDPopUpButton* lineStrokeStylePopup() const { return _lineStrokeStylePopup; }
    HUDPopUpButton* endpoint1Popup() const { return _endpoint1Popup; }
    HUDPopUpButton* endpoint2Popup() const { return _endpoint2Popup; }
    HUDStepper* endpoint1Stepper() const { return _endpoint1Stepper; }
    HUDStepper* endpoint2Stepper() const { return _endpoint2Stepper; }
    HUDTextField* endpoint1SizeField() const { return _endpoint1SizeField; }
    HUDTextField* endpoint2SizeField() const { return _endpoint2SizeField; }
    bool endpointImagesLoaded() const { return _endpointImagesLoaded; }

private:
    // end is 1 for the start row, anything else the end row; y is its top in the view.
    void buildEndpointRow(int end, int y);
    void loadEndpointImages();
    void showArrowSizes(const RBLine& line);
    // Separate from the full refresh so a width edit can redo the field and stepper alone.
    void updateWidthRow();

    platform::ColorWell* _lineStrokeColor = nullptr;
    HUDTextField* _lineStrokeSizeField = nullptr;
    HUDStepper* _lineStrokeSizeStepper = nullptr;
    HUDPopUpButton* _lineStrokeStylePopup = nullptr;
    HUDPopUpButton* _endpoint1Popup = nullptr;
    HUDPopUpButton* _endpoint2Popup = nullptr;
    // Ranges over the line's own sizes, 0.25 to 25; the size field shows four times that, 1 to
    // 100.
    HUDStepper* _endpoint1Stepper = nullptr;
    HUDStepper* _endpoint2Stepper = nullptr;
    HUDTextField* _endpoint1SizeField = nullptr;
    HUDTextField* _endpoint2SizeField = nullptr;
    // Goes true at the first refresh with a selection and stays so, which keeps the images from
    // loading twice.
    bool _endpointImagesLoaded = false;
};
