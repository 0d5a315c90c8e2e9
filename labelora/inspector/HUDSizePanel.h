// The "Dimensions" panel: position from the page's top left corner, width and
// height in the user's units, proportions, and the perspective of images.
#pragma once

#include "labelora/inspector/HUDPanel.h"

class HUDCheckbox;
class HUDStepper;
class HUDTextField;
class RBCompImageButton;

extern const QString RBUnitsTypeKey; // "Units Type"
// Points per unit of "Units Type": 0 inches, 1 centimetres, anything else points.
double RBPointsPerUnit(qint64 unitsType);

class HUDSizePanel : public HUDPanel {
public:
    // Effect number of the perspective transform.
    static constexpr qint64 PerspectiveEffect = 32;

    HUDSizePanel(HUDWindowController& inspector, QWidget* view);

    void updateSizeTools();
    void sizeToolsAction(QObject* sender);
    // A length typed in the user's unit, in points.
    static double convertValueToPixels(double value);
    // A length in points as the panel shows it: the number in the user's unit and the unit.
    static QString lengthText(double points);

    bool adjustingPerspective() const { return _adjustingPerspective; }
    // Ends perspective editing: the corner handles go and the button shows off.
    void stopAdjustingPerspective();

    HUDTextField* xLocField() const { return _xLocField; }
    HUDTextField* yLocField() const { return _yLocField; }
    HUDTextField* widthField() const { return _widthField; }
    HUDTextField* heightField() const { return _heightField; }
    HUDStepper* xLocStepper() const { return _xLocStepper; }
    HUDStepper* yLocStepper() const { return _yLocStepper; }
    HUDStepper* widthStepper() const { return _widthStepper; }
    HUDStepper* heightStepper() const { return _heightStepper; }
    HUDCheckbox* constrainProportionsCheckbox() const { return _constrainProportionsCheckbox; }
    RBCompImageButton* adjustPerspectiveButton() const { return _adjustPerspectiveButton; }
    RBCompImageButton* resetPerspectiveButton() const { return _resetPerspectiveButton; }

private:
    enum class Value { X, Y, Width, Height };
    void buildRow(const QString& title, int x, int y, HUDTextField** field, HUDStepper** stepper);
    // The window's height for the selection: images get room for the perspective buttons.
    void fitWindowHeight(bool imagesOnly);
    void applyValue(Value which, double value);
    void adjustPerspective();
    void resetPerspective();

    HUDTextField* _xLocField = nullptr;
    HUDTextField* _yLocField = nullptr;
    HUDTextField* _widthField = nullptr;
    HUDTextField* _heightField = nullptr;
    HUDStepper* _xLocStepper = nullptr;
    HUDStepper* _yLocStepper = nullptr;
    HUDStepper* _widthStepper = nullptr;
    HUDStepper* _heightStepper = nullptr;
    HUDCheckbox* _constrainProportionsCheckbox = nullptr;
    RBCompImageButton* _adjustPerspectiveButton = nullptr;
    RBCompImageButton* _resetPerspectiveButton = nullptr;
    bool _adjustingPerspective = false;
    // The texts of the x, y, width and height fields as last shown.
    QString _origField1Str;
    QString _origField2Str;
    QString _origField3Str;
    QString _origField4Str;
};
