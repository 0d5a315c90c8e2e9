// The "Image" tool panel: six colour adjustments of the picture with a
// slider, a whole-number field and minus and plus step buttons each, a button
// that takes all six back to the original picture, and the placeholder switch.
#pragma once

#include <QObject>

#include <array>

class HUDCheckbox;
class HUDSlider;
class HUDTextField;
class HUDWindowController;
class QAbstractButton;
class QWidget;
class RBCompImageButton;

class HUDImageAdjustPanel : public QObject {
public:
    enum Adjustment { Brightness, Contrast, Hue, Saturation, Sharpness, Exposure, AdjustmentCount };
    // Values from -5 to 5 snap to 0.
    static constexpr double deadZone = 5;

    HUDImageAdjustPanel(HUDWindowController& inspector, QWidget* view);

    // updateImageAdjustTools: the controls from the first selected graphic.
    void update();
    // imageAdjustToolsAction: a slider, a step button, the original image button or the placeholder box.
    void action(QObject* sender);

    HUDSlider* slider(Adjustment adjustment) const { return _sliders[adjustment]; }
    HUDTextField* field(Adjustment adjustment) const { return _fields[adjustment]; }
    // The step button of the tag (1000 to 12000); null for another tag.
    RBCompImageButton* stepButton(int tag) const;
    RBCompImageButton* originalImageButton() const { return _originalImageButton; }
    HUDCheckbox* placeholderCheckbox() const { return _imagePlaceholderCheckbox; }

private:
    void showValue(Adjustment adjustment, double value);

    HUDWindowController& _inspector;
    std::array<HUDSlider*, AdjustmentCount> _sliders {};
    std::array<HUDTextField*, AdjustmentCount> _fields {};
    std::array<RBCompImageButton*, 2 * AdjustmentCount> _stepButtons {};
    RBCompImageButton* _originalImageButton = nullptr;
    HUDCheckbox* _imagePlaceholderCheckbox = nullptr;
};
