/*
 * Shows the gradient of the selected graphics and writes changes back to them. updateGradientTools
 * fills the controls from the first graphic, with neutral values where the graphics differ. Each
 * control reports to gradientToolsAction, which passes itself as sender to applyToGraphic for
 * every selected graphic, and the sender decides which property is written and how the undo action
 * is named. Updating must not look like a user's change, so the sliders' signals are blocked while
 * they are filled.
 */
#include "labelora/inspector/HUDGradientPanel.h"

#include "labelora/inspector/HUDRadioButton.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/inspector/RBCompImageButton.h"

#include "platform/appkit/ColorWell.h"

#include <QButtonGroup>
#include <QSignalBlocker>

#include <cmath>

HUDGradientPanel::HUDGradientPanel(HUDWindowController& inspector, QWidget* view)
    : HUDPanel(inspector, view)
{
    _gradientTypeMatrix
        = makeMatrix({ toolsText("None"), toolsText("Linear"), toolsText("Radial") }, QPoint(8, 4), 72);
    // idClicked follows clicks only, so the setChecked call in updateGradientTools does not come
    // back as an action.
    connect(_gradientTypeMatrix, &QButtonGroup::idClicked, this,
        [this] { gradientToolsAction(_gradientTypeMatrix); });
    _leftGradientColor = new platform::ColorWell(view);
    _leftGradientColor->setGeometry(8, 30, 40, 22);
    _leftGradientColor->setAction([this](platform::ColorWell& well) { gradientToolsAction(&well); });
    _gradientColorSwapButton = makeButton(toolsText("Swap"), QRect(54, 30, 50, 22));
    connect(_gradientColorSwapButton, &QAbstractButton::clicked, this,
        [this] { gradientToolsAction(_gradientColorSwapButton); });
    _rightGradientColor = new platform::ColorWell(view);
    _rightGradientColor->setGeometry(110, 30, 40, 22);
    _rightGradientColor->setAction([this](platform::ColorWell& well) { gradientToolsAction(&well); });
    makeLabel(toolsText("Center:"), QRect(8, 59, 48, 18));
    _gradientCenterSlider = makeSlider(QRect(56, 57, 100, 22), 0, 100);
    // valueChanged also follows setValue from code, which is why updateGradientTools has to block
    // it for both sliders.
    connect(_gradientCenterSlider, &QSlider::valueChanged, this,
        [this] { gradientToolsAction(_gradientCenterSlider); });
    makeLabel(toolsText("Size:"), QRect(8, 81, 48, 18));
    _gradientSizeSlider = makeSlider(QRect(56, 79, 100, 22), 0, 100);
    connect(_gradientSizeSlider, &QSlider::valueChanged, this,
        [this] { gradientToolsAction(_gradientSizeSlider); });
    _gradientAngleSlider = makeDial(QRect(162, 30, 64, 64));
    _gradientAngleSlider->setAction([this](JQCircularSlider* dial) { gradientToolsAction(dial); });
}

HUDRadioButton* HUDGradientPanel::gradientTypeCell(int column) const
{
    // The cast relies on the group holding nothing but HUDRadioButton objects; an id the group
    // doesn't have gives null.
    return static_cast<HUDRadioButton*>(_gradientTypeMatrix->button(column));
}

// Takes degrees from 0 to 360. North needs its own test because its window wraps round: 356 and 4
// both give 0. The other windows reach 5 degrees to either side of multiples of 45 and can't
// overlap, so 48 gives 45 while 52 comes back unchanged.
double HUDGradientPanel::snappedGradientAngle(double a)
{
    if (a >= 355 || a <= 5)
        return 0;
    for (double direction = 45; direction < 360; direction += 45)
        if (a >= direction - 5 && a <= direction + 5)
            return direction;
    return a;
}

void HUDGradientPanel::updateGradientTools()
{
    if (!isShownWithSelection(HUDWindowController::GradientToolTag))
        return;
    const QList<RBGraphicRef> graphics = selection();
    // The first graphic is the reference for the comparisons below, so the selection must not be
    // empty here.
    const RBGraphic& G = *graphics.first();
    bool typesDiffer = false, centersDiffer = false, sizesDiffer = false, anglesDiffer = false;
    for (const RBGraphicRef& g : graphics) {
        typesDiffer = typesDiffer || g->fillType() != G.fillType();
        centersDiffer = centersDiffer || g->gradientCenter() != G.gradientCenter();
        sizesDiffer = sizesDiffer || g->gradientCenterSize() != G.gradientCenterSize();
        anglesDiffer = anglesDiffer || g->gradientAngle() != G.gradientAngle();
    }
    // Differing types show as the first column, and so does a fill that is neither linear nor
    // radial.
    const int column = typesDiffer                      ? 0
        : G.fillType() == RBGraphic::LinearGradientFill ? 1
        : G.fillType() == RBGraphic::RadialGradientFill ? 2
                                                        : 0;
    _gradientTypeMatrix->button(column)->setChecked(true);
    // Colours are not compared: the wells show those of the first graphic even when the others
    // differ.
    _leftGradientColor->setColor(G.fillColor());
    _rightGradientColor->setColor(G.fillColor1());
    {
        // Unblocked, setValue would run gradientToolsAction and write the rounded value, or the 0
        // that stands for differing values, into every selected graphic.
        const QSignalBlocker center(_gradientCenterSlider);
        const QSignalBlocker size(_gradientSizeSlider);
        // The centre runs backwards on its slider: 0.25 shows as 75, and applyToGraphic turns 75
        // back into 0.25. The size runs forwards, 0.25 showing as 25.
        _gradientCenterSlider->setValue(centersDiffer ? 0 : int(std::lround(100 * (1 - G.gradientCenter()))));
        _gradientSizeSlider->setValue(sizesDiffer ? 0 : int(std::lround(100 * G.gradientCenterSize())));
    }
    _gradientAngleSlider->setAngle(anglesDiffer ? 0 : G.gradientAngle(), 1);
}

void HUDGradientPanel::gradientToolsAction(QObject* sender)
{
    // The dial jumps to the snapped angle, keeping its distance.
    double angle = 0;
    // Read and snapped once, before the loop, so that all graphics get the same angle. For other
    // senders it stays 0 and applyToGraphic doesn't use it.
    if (sender == _gradientAngleSlider) {
        double distance = 1;
        _gradientAngleSlider->getAngle(&angle, &distance);
        angle = snappedGradientAngle(angle);
        _gradientAngleSlider->setAngle(angle, distance);
    }
    RBInspectedCanvas* view = canvas();
    // Graphics with text finish their editing in the canvas before their fill changes.
    for (const RBGraphicRef& graphic : selection()) {
        if ((graphic->isTextBox() || graphic->isShapeWithText()) && view)
            graphic->endEditingInView(view->graphicView());
        applyToGraphic(sender, *graphic, angle);
    }
    // The last case covers both colour wells and the swap button.
    const QString undoKey = sender == _gradientTypeMatrix ? QStringLiteral("Gradient Type")
        : sender == _gradientCenterSlider                 ? QStringLiteral("Gradient Center")
        : sender == _gradientSizeSlider                   ? QStringLiteral("Gradient Size")
        : sender == _gradientAngleSlider                  ? QStringLiteral("Gradient Angle")
                                                          : QStringLiteral("Gradient Color");
    nameUndoAction(undoKey);
    // The swap changes the graphics but not the wells, so these are read again; the other controls
    // already show what they sent.
    if (sender == _gradientColorSwapButton)
        updateGradientTools();
}

void HUDGradientPanel::applyToGraphic(QObject* sender, RBGraphic& graphic, double angle)
{
    if (sender == _gradientTypeMatrix) {
        // The order must match the buttons made in the constructor. With no button checked
        // checkedId is -1, which is raised to 0 and so means no fill.
        constexpr qint64 typeOfColumn[]
            = { RBGraphic::NoFill, RBGraphic::LinearGradientFill, RBGraphic::RadialGradientFill };
        graphic.setFillType(typeOfColumn[std::max(_gradientTypeMatrix->checkedId(), 0)]);
    } else if (sender == _leftGradientColor) {
        graphic.setFillColor(_leftGradientColor->color());
    } else if (sender == _rightGradientColor) {
        graphic.setFillColor1(_rightGradientColor->color());
    } else if (sender == _gradientCenterSlider) {
        graphic.setGradientCenter(1 - _gradientCenterSlider->value() / 100.0);
    } else if (sender == _gradientSizeSlider) {
        graphic.setGradientCenterSize(_gradientSizeSlider->value() / 100.0);
    } else if (sender == _gradientAngleSlider) {
        graphic.setGradientAngle(angle);
    } else if (sender == _gradientColorSwapButton) {
        // Both colours are read before either is written; otherwise the second write would copy
        // the colour just set.
        const platform::ColorRef start = graphic.fillColor();
        const platform::ColorRef end = graphic.fillColor1();
        graphic.setFillColor(end);
        graphic.setFillColor1(start);
    }
}
