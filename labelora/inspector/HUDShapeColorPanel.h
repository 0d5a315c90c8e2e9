// The "Color" panel for shapes, text boxes and images: fill colour and fill
// style, the soft fill, the tint of images and the outline, in three forms of
// 69, 200 and 69 points.
#pragma once

#include "labelora/inspector/HUDPanel.h"

#include <QList>

class HUDCheckbox;
class HUDPopUpButton;
class HUDRadioButton;
class HUDSlider;
class HUDStepper;
class HUDTextField;
class JQCircularSlider;
class QButtonGroup;
class QEvent;
class RBGraphic;

namespace platform {
class ColorWell;
}

class HUDShapeColorPanel : public HUDPanel {
public:
    // Form codes.
    enum Form : qint64 { PlainFill = 1, SoftFill = 2, ImageTint = 3 };
    // Effect number of the tint.
    static constexpr qint64 TintEffect = 3;

    HUDShapeColorPanel(HUDWindowController& inspector, QWidget* view);

    void updateShapeColorTools();
    // A control of the panel was changed by the user.
    void shapeColorToolsAction(QObject* sender);
    void setWindowHeightForShapeToolsType(qint64 form, bool animate);
    void updateSoftFillAngleText(double degrees);
    void updateImageTintControlsForGraphic(const RBGraphic& graphic);
    // The fill item that shows the graphic's fill: 0 none, 1 solid or background, 2 soft.
    static qint64 fillIndexOfGraphic(const RBGraphic& graphic);
    // The panel height shown for a window of that height.
    static double panelHeightForWindowHeight(double height);
    static double panelHeightForForm(qint64 form);

    platform::ColorWell* shapeFillColor() const { return _shapeFillColor; }
    platform::ColorWell* shapeStrokeColor() const { return _shapeStrokeColor; }
    HUDTextField* shapeStrokeSizeField() const { return _shapeStrokeSizeField; }
    HUDStepper* shapeStrokeSizeStepper() const { return _shapeStrokeSizeStepper; }
    HUDPopUpButton* shapeStrokeStylePopup() const { return _shapeStrokeStylePopup; }
    HUDPopUpButton* shapeFillStylePopup() const { return _shapeFillStylePopup; }
    QWidget* shapeFillControlsView() const { return _shapeFillControlsView; }
    QWidget* softFillControlsView() const { return _softFillControlsView; }
    QWidget* imageTintControlsView() const { return _imageTintControlsView; }
    HUDRadioButton* softFillTypeCell(int column) const;
    HUDSlider* softFillOffsetSlider() const { return _softFillOffsetSlider; }
    HUDSlider* softFillSizeSlider() const { return _softFillSizeSlider; }
    HUDSlider* softFillSoftnessSlider() const { return _softFillSoftnessSlider; }
    HUDSlider* softFillOpacitySlider() const { return _softFillOpacitySlider; }
    HUDTextField* softFillSizeField() const { return _softFillSizeField; }
    JQCircularSlider* softFillAngleSlider() const { return _softFillAngleSlider; }
    HUDTextField* softFillAngleField() const { return _softFillAngleField; }
    platform::ColorWell* imageTintColor() const { return _imageTintColor; }
    HUDSlider* imageTintSlider() const { return _imageTintSlider; }
    HUDTextField* imageTintField() const { return _imageTintField; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFillControls();
    void buildSoftFillControls();
    void buildImageTintControls();
    void buildStrokeControls();
    // One of the four soft-fill rows: a label, a slider, a field and a stepper.
    void buildSoftFillRow(const QString& title, int y, int maximum, HUDSlider** slider, HUDTextField** field,
        HUDStepper** stepper);
    void setFillStylePopupForm(bool fillableShapes, bool textGraphics);
    void applyFillStyle(RBGraphic& graphic, qint64 index, qint64 softFillType);
    // Applies the width when it lies strictly between 0 and 1000; false otherwise.
    bool applyStrokeWidth(RBGraphic& graphic, double width);
    void applyTint(RBGraphic& graphic, qint64 strength);
    // Sets the soft-fill value of the row the sender belongs to; false for another sender.
    bool applySoftFillValue(QObject* sender, RBGraphic& graphic);
    void layOutForPanelHeight(double height);

    platform::ColorWell* _shapeFillColor = nullptr;
    platform::ColorWell* _shapeStrokeColor = nullptr;
    HUDTextField* _shapeStrokeSizeField = nullptr;
    HUDStepper* _shapeStrokeSizeStepper = nullptr;
    HUDPopUpButton* _shapeStrokeStylePopup = nullptr;
    HUDPopUpButton* _shapeFillStylePopup = nullptr;
    QWidget* _shapeFillControlsView = nullptr;
    QButtonGroup* _softFillTypeMatrix = nullptr;
    HUDSlider* _softFillOffsetSlider = nullptr;
    HUDSlider* _softFillSizeSlider = nullptr;
    HUDSlider* _softFillSoftnessSlider = nullptr;
    HUDSlider* _softFillOpacitySlider = nullptr;
    JQCircularSlider* _softFillAngleSlider = nullptr;
    HUDTextField* _softFillOffsetField = nullptr;
    HUDTextField* _softFillSizeField = nullptr;
    HUDTextField* _softFillSoftnessField = nullptr;
    HUDTextField* _softFillOpacityField = nullptr;
    HUDTextField* _softFillAngleField = nullptr;
    HUDStepper* _softFillOffsetStepper = nullptr;
    HUDStepper* _softFillSizeStepper = nullptr;
    HUDStepper* _softFillSoftnessStepper = nullptr;
    HUDStepper* _softFillOpacityStepper = nullptr;
    QWidget* _softFillControlsView = nullptr;
    QWidget* _imageTintControlsView = nullptr;
    platform::ColorWell* _imageTintColor = nullptr;
    HUDSlider* _imageTintSlider = nullptr;
    HUDTextField* _imageTintField = nullptr;
    // The outline row, which stays at the panel's foot in every form.
    QWidget* _strokeControlsView = nullptr;
};
