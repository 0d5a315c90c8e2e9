// The "Gradient" panel: a two-colour fill, none, linear or radial, with its
// centre, centre size, angle and colours.
#pragma once

#include "labelora/inspector/HUDPanel.h"

class HUDRadioButton;
class HUDSlider;
class JQCircularSlider;
class QButtonGroup;
class RBCompImageButton;

namespace platform {
class ColorWell;
}

class HUDGradientPanel : public HUDPanel {
public:
    HUDGradientPanel(HUDWindowController& inspector, QWidget* view);

    void updateGradientTools();
    void gradientToolsAction(QObject* sender);
    // Angles near the eight compass directions snap to them (bounds inclusive).
    static double snappedGradientAngle(double degrees);

    HUDRadioButton* gradientTypeCell(int column) const;
    platform::ColorWell* leftGradientColor() const { return _leftGradientColor; }
    platform::ColorWell* rightGradientColor() const { return _rightGradientColor; }
    // The sliders hold hundredths.
    HUDSlider* gradientCenterSlider() const { return _gradientCenterSlider; }
    HUDSlider* gradientSizeSlider() const { return _gradientSizeSlider; }
    JQCircularSlider* gradientAngleSlider() const { return _gradientAngleSlider; }
    RBCompImageButton* gradientColorSwapButton() const { return _gradientColorSwapButton; }

private:
    void applyToGraphic(QObject* sender, RBGraphic& graphic, double angle);

    QButtonGroup* _gradientTypeMatrix = nullptr;
    platform::ColorWell* _leftGradientColor = nullptr;
    platform::ColorWell* _rightGradientColor = nullptr;
    HUDSlider* _gradientCenterSlider = nullptr;
    HUDSlider* _gradientSizeSlider = nullptr;
    JQCircularSlider* _gradientAngleSlider = nullptr;
    RBCompImageButton* _gradientColorSwapButton = nullptr;
};
