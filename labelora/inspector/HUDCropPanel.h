// The inspector's crop panel: zoom and rotation of the picture being cropped,
// keeping its proportions, flips, the mask's ratio (free, fixed photo ratios
// in either orientation, square, a custom ratio), tiling, and finishing or
// cancelling the crop. It talks only to the canvas's crop operations and
// keeps the last ratio chosen in the settings.
#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>

class HUDCheckbox;
class HUDComboBox;
class HUDPopUpButton;
class HUDSlider;
class HUDTextField;
class HUDWindowController;
class JQCircularSlider;
class QWidget;
class RBCompImageButton;
class RBInspectedCanvas;

extern const QString RBCropConstraintTypeKey; // "Crop Constraint Type"
extern const QString RBCropConstraintCustomRatioKey; // "Crop Constraint Custom Ratio"

class HUDCropPanel : public QObject {
public:
    // Items of the constraint pop-up by index; 10 and 12 are separators.
    static constexpr qint64 FreeItem = 0;
    static constexpr qint64 SquareItem = 8;
    static constexpr qint64 CustomItem = 9;
    static constexpr qint64 OrientationItem = 11;
    static constexpr qint64 TileItem = 13;
    // The zoom slider's steps per point.
    static constexpr int zoomStepsPerPoint = 100;

    // Builds the controls into the panel view.
    HUDCropPanel(HUDWindowController& inspector, QWidget* panel);
    ~HUDCropPanel() override;

    // Width over height of the items 0 to 8 (0 frees the mask); with swap, the inverse.
    static double ratioForItem(qint64 index, bool swapped);
    // The window height for the crop window type at the current height.
    static double windowHeightForCropType(qint64 type, double currentHeight);
    // The stored custom ratio as width and height; 6 by 4 for a side not above 0.
    static QSizeF storedCustomRatio();

    // A crop starts: the panel takes the picture's width and orientation,
    // the inspector shows it, and the stored ratio applies.
    void beginCrop();
    void updateCropTools();
    void updateCropSliders();
    void setWindowHeightForCropType(qint64 type, bool animate);
    // Every control of the panel sends this.
    void cropToolsAction(QObject* sender);

    bool swapsCropRatio() const { return _swapCropRatio; }
    double origCropImageWidth() const { return _origCropImageWidth; }
    qint64 selectedCropType() const { return _selectedCropType; }
    // The selected constraint item.
    qint64 selectedCropItem() const;
    double zoomValue() const;

    // Controls.
    HUDSlider* _cropZoomSlider = nullptr;
    JQCircularSlider* _cropRotateSlider = nullptr;
    HUDComboBox* _cropRotateComboBox = nullptr;
    HUDCheckbox* _cropConstrainProportionsCheckbox = nullptr;
    HUDPopUpButton* _cropPopup = nullptr;
    QWidget* _cropConstrainView = nullptr;
    HUDTextField* _cropCustomWidth = nullptr;
    HUDTextField* _cropCustomHeight = nullptr;
    QWidget* _cropCustomView = nullptr;
    RBCompImageButton* _cropFlipHorizontalButton = nullptr;
    RBCompImageButton* _cropFlipVerticalButton = nullptr;
    RBCompImageButton* _cropOKButton = nullptr;
    RBCompImageButton* _cropCancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeControls();
    RBCompImageButton* makeButton(const QString& title);
    void layOutButtons();
    RBInspectedCanvas* canvas() const;
    bool maskIsShapeOrText() const;
    // The stored constraint item, or free when it names no ratio item.
    static qint64 storedCropType();
    void fillCustomFields();
    void selectCropItem(qint64 index);
    void setZoomValue(double width);
    void setSlidersEnabled(bool enabled);
    void customRatioChanged();

    HUDWindowController& _inspector;
    QWidget* _cropTools;
    bool _swapCropRatio = false;
    double _origCropImageWidth = 0;
    qint64 _selectedCropType = FreeItem;
};
