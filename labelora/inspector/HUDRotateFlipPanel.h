// The "Rotation" panel: the angle of the selection on a dial and in a combo
// box, snapped near the right angles, and flips across either axis.
#pragma once

#include "labelora/inspector/HUDPanel.h"

class HUDComboBox;
class JQCircularSlider;
class RBCompImageButton;

class HUDRotateFlipPanel : public HUDPanel {
public:
    // Typed angles beyond this, either way, are refused with a beep.
    static constexpr double angleLimit = 360;

    HUDRotateFlipPanel(HUDWindowController& inspector, QWidget* view);

    void updateRotateFlipTools();
    void rotateFlipToolsAction(QObject* sender);
    // A whole dial angle snapped to 0, 90, 180 or 270 within 10 degrees (bounds excluded).
    static double snappedRotation(double degrees);

    JQCircularSlider* rotateSlider() const { return _rotateSlider; }
    HUDComboBox* rotateComboBox() const { return _rotateComboBox; }
    // Tag 1 flips horizontally, the other vertically.
    RBCompImageButton* flipHorizontalButton() const { return _flipHorizontalButton; }
    RBCompImageButton* flipVerticalButton() const { return _flipVerticalButton; }

private:
    void flip(bool horizontally);
    void rotate(double degrees);

    JQCircularSlider* _rotateSlider = nullptr;
    HUDComboBox* _rotateComboBox = nullptr;
    RBCompImageButton* _flipHorizontalButton = nullptr;
    RBCompImageButton* _flipVerticalButton = nullptr;
    // The angle as last shown, 0 when mixed; that angle is not applied again.
    double _origFloatValue = 0;
};
