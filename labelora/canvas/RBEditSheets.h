// The sheets of the design editor's interface file "Edit": the background
// colour sheet (a colour well with opacity and the draw and print boxes), the
// background picture sheet (scaling and transparency) and the move-graphics
// sheet (a distance in the units of the settings). Their controls report to
// the editor; the editor fills and shows them.
#pragma once

#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class RBEditController;

namespace platform {
class ColorWell;
}

class RBEditSheets : public QObject {
public:
    explicit RBEditSheets(RBEditController& editor);
    ~RBEditSheets() override;

    // The slider's steps between 0 and 1.
    static constexpr int sliderSteps = 1000;
    // The slider's value, 0 to 1.
    double transparencySliderValue() const;
    void setTransparencySliderValue(double value);
    // The move-graphics fields as numbers; text that is no number reads 0.
    double moveGraphicsDeltaX() const;
    double moveGraphicsDeltaY() const;
    // A sheet shown on a window belongs to it from then on and goes with it;
    // the sheets are whole while none of them has gone.
    bool isIntact() const;

    // Background colour sheet.
    QDialog* _backgroundColorSheet = nullptr;
    platform::ColorWell* _backgroundColor = nullptr;
    QCheckBox* _backgroundColorCheckbox = nullptr;
    QCheckBox* _printBackgroundCheckbox = nullptr;
    QPushButton* _backgroundColorCloseButton = nullptr;
    // Background picture sheet; the pop-up's indexes are the scaling values.
    QDialog* _backgroundImageSheet = nullptr;
    QComboBox* _backgroundImageScalingPopup = nullptr;
    QSlider* _backgroundImageTransparencySlider = nullptr;
    QPushButton* _backgroundImageCloseButton = nullptr;
    // Move-graphics sheet: Cancel is tag 0, OK tag 1.
    QDialog* _moveGraphicsSheet = nullptr;
    QLabel* _moveGraphicsXUnitsText = nullptr;
    QLabel* _moveGraphicsYUnitsText = nullptr;
    QLineEdit* _moveGraphicsDeltaXField = nullptr;
    QLineEdit* _moveGraphicsDeltaYField = nullptr;
    QPushButton* _moveGraphicsCancelButton = nullptr;
    QPushButton* _moveGraphicsOKButton = nullptr;

private:
    void makeBackgroundColorSheet();
    void makeBackgroundImageSheet();
    void makeMoveGraphicsSheet();

    RBEditController& _editor;
    QPointer<QDialog> _colorSheet;
    QPointer<QDialog> _imageSheet;
    QPointer<QDialog> _moveSheet;
};
