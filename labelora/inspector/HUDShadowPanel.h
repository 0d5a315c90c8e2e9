// The "Shadow" panel: a drop shadow on or off, with its offset, blur,
// transparency, direction and colour.
#pragma once

#include "labelora/inspector/HUDPanel.h"

class HUDCheckbox;
class HUDLabel;
class HUDSlider;
class HUDStepper;
class HUDTextField;
class JQCircularSlider;

namespace platform {
class ColorWell;
}

class HUDShadowPanel : public HUDPanel {
public:
    // What the offset and blur sliders show at most.
    static constexpr int offsetSliderCap = 30;
    static constexpr int blurSliderCap = 100;

    HUDShadowPanel(HUDWindowController& inspector, QWidget* view);

    void updateShadowTools();
    void shadowToolsAction(QObject* sender);
    void updateShadowAngleText(double degrees);

    // The alpha stored for a shadow transparency p (0 to 100), nudged so that
    // the refresh, which shows the whole part of 100 - 100 x alpha, shows p.
    static double alphaForTransparency(qint64 percent);
    static qint64 transparencyForAlpha(double alpha);

    HUDCheckbox* shadowCheckbox() const { return _shadowCheckbox; }
    HUDLabel* shadowColorText() const { return _shadowColorText; }
    HUDSlider* shadowOffsetSlider() const { return _shadowOffsetSlider; }
    HUDSlider* shadowBlurSlider() const { return _shadowBlurSlider; }
    HUDSlider* shadowTransparencySlider() const { return _shadowTransparencySlider; }
    HUDTextField* shadowOffsetField() const { return _shadowOffsetField; }
    HUDTextField* shadowBlurField() const { return _shadowBlurField; }
    HUDTextField* shadowTransparencyField() const { return _shadowTransparencyField; }
    HUDStepper* shadowOffsetStepper() const { return _shadowOffsetStepper; }
    HUDStepper* shadowBlurStepper() const { return _shadowBlurStepper; }
    HUDStepper* shadowTransparencyStepper() const { return _shadowTransparencyStepper; }
    JQCircularSlider* shadowAngleSlider() const { return _shadowAngleSlider; }
    HUDTextField* shadowAngleField() const { return _shadowAngleField; }
    platform::ColorWell* shadowColor() const { return _shadowColor; }

private:
    void buildRow(const QString& title, int y, int maximum, HUDSlider** slider, HUDTextField** field,
        HUDStepper** stepper);
    // The whole value of a slider, field or stepper of the panel.
    static qint64 wholeValue(QObject* sender);
    // Changes one graphic's shadow as the sender says; answers the undo key, or
    // null when the value is refused.
    const char* applyToGraphic(QObject* sender, RBGraphic& graphic);

    HUDCheckbox* _shadowCheckbox = nullptr;
    HUDLabel* _shadowColorText = nullptr;
    HUDSlider* _shadowOffsetSlider = nullptr;
    HUDSlider* _shadowBlurSlider = nullptr;
    HUDSlider* _shadowTransparencySlider = nullptr;
    HUDTextField* _shadowOffsetField = nullptr;
    HUDTextField* _shadowBlurField = nullptr;
    HUDTextField* _shadowTransparencyField = nullptr;
    HUDStepper* _shadowOffsetStepper = nullptr;
    HUDStepper* _shadowBlurStepper = nullptr;
    HUDStepper* _shadowTransparencyStepper = nullptr;
    JQCircularSlider* _shadowAngleSlider = nullptr;
    HUDTextField* _shadowAngleField = nullptr;
    platform::ColorWell* _shadowColor = nullptr;
};
