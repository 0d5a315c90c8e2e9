/*
 * Builds the controls for curved text and keeps them in step with the selected graphics. Reading
 * and writing differ in scope: updateCurvedTextTools shows the values of the first selected
 * graphic, while a change in a control is written to every selected text area. All four controls
 * report to curvedTextToolsAction, which tells them apart by comparing the sender with the stored
 * pointers.
 */
#include "labelora/inspector/HUDCurvedTextPanel.h"

#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDRadioButton.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"

#include <QButtonGroup>
#include <QWidget>

#include <cmath>

namespace {

// Splits the frame evenly between two buttons and gives them ids 0 and 1, which the rest of the
// panel reads as no and yes. A vertical frame of 150 by 36 gives two rows of 150 by 18; a
// horizontal one of 150 by 18 gives two columns 75 wide. The group belongs to owner, the buttons
// to view.
QButtonGroup* radioMatrix(
    QObject* owner, QWidget* view, const char* first, const char* second, const QRect& frame, bool vertical)
{
    auto* group = new QButtonGroup(owner);
    const char* titles[] = { first, second };
    for (int i = 0; i < 2; ++i) {
        auto* button = new HUDRadioButton(
            platform::localizedString(QString::fromLatin1(titles[i]), QStringLiteral("HUD Tools")), view);
        const int w = vertical ? frame.width() : frame.width() / 2;
        const int h = vertical ? frame.height() / 2 : frame.height();
        button->setGeometry(frame.x() + (vertical ? 0 : i * w), frame.y() + (vertical ? i * h : 0), w, h);
        group->addButton(button, i);
    }
    return group;
}

} // namespace

HUDCurvedTextPanel::HUDCurvedTextPanel(HUDWindowController& controller, QWidget* view)
    : QObject(view)
    , _controller(controller)
{
    _curvedTextSlider = new JQCircularSlider(view);
    _curvedTextSlider->setGeometry(8, 6, 56, 56);
    _curvedTextSlider->setAngleUnits(JQCircularSlider::Degrees);
    _curvedTextSlider->setHUDAppearance(true);
    _curvedTextSlider->setAction([this](JQCircularSlider* slider) { curvedTextToolsAction(slider); });
    _curvedTextSliderValueText = new HUDLabel(QString(), view);
    _curvedTextSliderValueText->setGeometry(8, 64, 56, 16);
    _curvedTextSliderValueText->setAlignment(Qt::AlignHCenter);
    _curvedTextMatrix = radioMatrix(this, view, "Outside", "Inside", QRect(72, 6, 150, 36), true);
    _circularSpiralMatrix = radioMatrix(this, view, "Circular", "Spiral", QRect(72, 44, 150, 18), false);
    // idClicked comes from clicks and not from setChecked, so updateCurvedTextTools can set the
    // buttons without triggering the action.
    for (QButtonGroup* matrix : { _curvedTextMatrix, _circularSpiralMatrix })
        QObject::connect(
            matrix, &QButtonGroup::idClicked, this, [this, matrix] { curvedTextToolsAction(matrix); });
    _spiralRateView = new QWidget(view);
    _spiralRateView->setGeometry(72, 66, 150, 20);
    _spiralRateSlider = new HUDSlider(_spiralRateView);
    _spiralRateSlider->setOrientation(Qt::Horizontal);
    _spiralRateSlider->setGeometry(0, 0, 150, 20);
    _spiralRateSlider->setRange(0, spiralRateSteps);
    // valueChanged also fires when code moves the slider, which is why updateCurvedTextTools has
    // to block it.
    QObject::connect(_spiralRateSlider, &QSlider::valueChanged, this,
        [this] { curvedTextToolsAction(_spiralRateSlider); });
}

// Takes off one full turn, then shows whatever is still outside 1 to 359 as 0: 360 becomes 0, 400
// becomes 40, and a negative angle reads 0.
QString HUDCurvedTextPanel::curvedTextAngleText(qint64 angle)
{
    if (angle >= 360)
        angle -= 360;
    const QString number = angle >= 1 && angle <= 359 ? QString::number(angle) : QStringLiteral("0");
    return number + QChar(0x00BA);
}

void HUDCurvedTextPanel::updateCurvedTextAngleText(qint64 angle)
{
    _curvedTextSliderValueText->setText(curvedTextAngleText(angle));
}

void HUDCurvedTextPanel::updateCurvedTextTools()
{
    // With an empty selection value(0) yields an empty reference, so the cast fails just as it
    // does for a graphic of another kind. In both cases the controls keep what they showed before.
    const auto* text = dynamic_cast<const RBTextArea*>(_controller.selectedGraphics().value(0).get());
    if (!text)
        return;
    updateCurvedTextAngleText(text->curveStartingAngle());
    _curvedTextSlider->setAngle(double(text->curveStartingAngle()), 1);
    _curvedTextMatrix->button(text->drawsOnInsideOfCurve() ? 1 : 0)->setChecked(true);
    _circularSpiralMatrix->button(text->isSpiral() ? 1 : 0)->setChecked(true);
    // Without the blocker, setValue would run curvedTextToolsAction and write the first text's
    // rate into all the selected ones.
    const QSignalBlocker blocker(_spiralRateSlider);
    // Rounding matters because 0.29 * 100 comes out just under 29 in floating point and would be
    // cut to 28.
    _spiralRateSlider->setValue(int(std::lround(text->spiralRate() * spiralRateSteps)));
    _spiralRateView->setVisible(text->isSpiral());
}

// The sender is only compared, never cast, so it must be one of the panel's own controls for a
// value to be written. Selected graphics that are not text areas are skipped.
void HUDCurvedTextPanel::curvedTextToolsAction(QObject* sender)
{
    for (const RBGraphicRef& graphic : _controller.selectedGraphics()) {
        auto* text = dynamic_cast<RBTextArea*>(graphic.get());
        if (!text)
            continue;
        if (sender == _curvedTextSlider) {
            double angle = 0;
            double distance = 0;
            _curvedTextSlider->getAngle(&angle, &distance);
            // The model takes whole degrees, so the fraction is dropped: 89.7 is stored and shown
            // as 89.
            const auto degrees = qint64(std::trunc(angle));
            text->setCurveStartingAngle(degrees);
            updateCurvedTextAngleText(degrees);
        } else if (sender == _curvedTextMatrix) {
            text->setDrawsOnInsideOfCurve(_curvedTextMatrix->checkedId() == 1);
        } else if (sender == _circularSpiralMatrix) {
            text->setIsSpiral(_circularSpiralMatrix->checkedId() == 1);
        } else if (sender == _spiralRateSlider) {
            // Inverse of the scaling in updateCurvedTextTools: slider position 37 is stored as
            // 0.37.
            text->setSpiralRate(double(_spiralRateSlider->value()) / spiralRateSteps);
        }
    }
    // The rate only applies to a spiral, so its slider appears and disappears with that choice.
    if (sender == _circularSpiralMatrix)
        _spiralRateView->setVisible(_circularSpiralMatrix->checkedId() == 1);
    if (platform::UndoManager* undo = _controller.windowWillReturnUndoManager())
        undo->setActionName(
            platform::localizedString(QStringLiteral("Curved Text Settings"), QStringLiteral("UndoStrings")));
}
