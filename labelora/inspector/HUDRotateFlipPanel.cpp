/*
 * Shows the rotation of the selected graphics and gives them a new one, or flips them. The dial,
 * the combo box and the two buttons end in rotateFlipToolsAction, which works out the angle the
 * sender means and passes it to rotate, or goes straight to flip. updateRotateFlipTools goes the
 * other way, from the graphics to the controls, and leaves the shown angle in _origFloatValue for
 * the next action to be compared with.
 */
#include "labelora/inspector/HUDRotateFlipPanel.h"

#include "labelora/inspector/HUDComboBox.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBValueForms.h"

#include "platform/appkit/Beep.h"

#include <QLineEdit>

#include <cmath>

namespace {

// A group keeps its angle apart from that of a plain graphic; rotate makes the same distinction
// when it writes.
double rotationOfGraphic(const RBGraphic& graphic)
{
    return graphic.isGrouped() ? graphic.groupRotation() : graphic.rotation();
}

} // namespace

HUDRotateFlipPanel::HUDRotateFlipPanel(HUDWindowController& inspector, QWidget* view)
    : HUDPanel(inspector, view)
{
    _rotateSlider = makeDial(QRect(12, 10, 64, 64));
    _rotateSlider->setAction([this](JQCircularSlider* dial) { rotateFlipToolsAction(dial); });
    _rotateComboBox = new HUDComboBox(view);
    _rotateComboBox->setEditable(true);
    // Otherwise Qt would add typed angles to the list on Return.
    _rotateComboBox->setInsertPolicy(QComboBox::NoInsert);
    for (int angle = 0; angle < 360; angle += 45)
        _rotateComboBox->addItem(QString::number(angle) + degreeMark);
    _rotateComboBox->setGeometry(12, 78, 70, 22);
    connect(_rotateComboBox, &QComboBox::activated, this, [this] { rotateFlipToolsAction(_rotateComboBox); });
    connectField(_rotateComboBox->lineEdit(), [this] { rotateFlipToolsAction(_rotateComboBox); });
    // The table holds the addresses of the member pointers, so the loop fills the members
    // themselves.
    const struct {
        RBCompImageButton** button;
        const char* title;
        int tag;
        int y;
    } flips[] = { { &_flipHorizontalButton, "Flip Horizontal", 1, 20 },
        { &_flipVerticalButton, "Flip Vertical", 2, 54 } };
    for (const auto& flip : flips) {
        auto* button = *flip.button = makeButton(toolsText(flip.title), QRect(100, flip.y, 118, 24));
        button->setProperty("flipTag", flip.tag);
        connect(button, &QAbstractButton::clicked, this, [this, button] { rotateFlipToolsAction(button); });
    }
}

double HUDRotateFlipPanel::snappedRotation(double a)
{
    // The range around 0 wraps: 351 to 359 and 0 to 9 give 0. Around 90, whole angles from 81 to
    // 99 give 90, while 80 and 100 stay as they are.
    if (a > 350 || a < 10)
        return 0;
    for (double right : { 90.0, 180.0, 270.0 })
        if (a > right - 10 && a < right + 10)
            return right;
    return a;
}

void HUDRotateFlipPanel::updateRotateFlipTools()
{
    if (!isShownWithSelection(HUDWindowController::RotationToolTag))
        return;
    const QList<RBGraphicRef> graphics = selection();
    const double angle = rotationOfGraphic(*graphics.first());
    bool differ = false;
    for (const RBGraphicRef& graphic : graphics)
        differ = differ || rotationOfGraphic(*graphic) != angle;
    _origFloatValue = differ ? 0 : angle;
    _rotateComboBox->setEditText(differ ? QString()
            : angle == 0                ? QStringLiteral("0")
                                        : numberText(angle) + degreeMark);
    _rotateSlider->setAngle(differ ? 0 : angle, 1);
}

void HUDRotateFlipPanel::rotateFlipToolsAction(QObject* sender)
{
    if (sender == _flipHorizontalButton || sender == _flipVerticalButton) {
        // 3.
        flip(sender->property("flipTag").toInt() == 1);
        return;
    }
    double angle = 0;
    if (sender == _rotateSlider) {
        // 1.
        double distance = 1;
        _rotateSlider->getAngle(&angle, &distance);
        // The fraction is cut before snapping: 80.9 becomes 80, which lies outside the range of 90
        // and so stays 80.
        const double whole = std::trunc(angle);
        angle = snappedRotation(whole);
        if (angle != whole)
            _rotateSlider->setAngle(angle, distance);
    } else if (sender == _rotateComboBox) {
        // 2.
        angle = typedNumber(_rotateComboBox->currentText());
        // Typed angles are not snapped, and both limits are accepted. After a refusal the refresh
        // puts the graphics' angle back in place of the typed text.
        if (angle < -angleLimit || angle > angleLimit) {
            platform::beep();
            updateRotateFlipTools();
            return;
        }
    } else {
        return;
    }
    // 4.
    if (angle == _origFloatValue)
        return;
    // Reached only with an angle other than the one last shown, so repeating that one changes
    // nothing and names no undo action.
    rotate(angle);
}

void HUDRotateFlipPanel::flip(bool horizontally)
{
    RBInspectedCanvas* view = canvas();
    for (const RBGraphicRef& graphic : selection()) {
        if (horizontally)
            graphic->flipHorizontally();
        else
            graphic->flipVertically();
        if (view)
            view->invalidateGraphic(graphic);
    }
    nameUndoAction(QStringLiteral("Flip"));
}

void HUDRotateFlipPanel::rotate(double degrees)
{
    RBInspectedCanvas* view = canvas();
    for (const RBGraphicRef& graphic : selection()) {
        if ((graphic->isTextBox() || graphic->isShapeWithText()) && view)
            graphic->endEditingInView(view->graphicView());
        // Called before the angle changes, while the graphic still covers its old place.
        if (view)
            view->invalidateGraphic(graphic);
        // A group is turned by the canvas, so it stays as it is without a canvas or without
        // children; a plain graphic needs neither.
        if (!graphic->isGrouped())
            graphic->setRotation(degrees);
        else if (graphic->groupedChildrenCount() > 0 && view)
            view->setRotation(degrees, graphic);
    }
    nameUndoAction(QStringLiteral("Set Rotation"));
    // The refresh also records the new angle in _origFloatValue; a call by the timer leaves both
    // out.
    if (!invokedByTimer())
        updateRotateFlipTools();
}
