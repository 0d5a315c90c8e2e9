/*
 * Converts between the opacity stored in the graphics and the transparency shown by a slider and a
 * field. Updating reads the selection into both controls with the slider's signal blocked; an
 * action from either control writes to every selected graphic and then rewrites the field.
 */
#include "labelora/inspector/HUDTransparencyPanel.h"

#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/model/RBValueForms.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// What the panel shows of a graphic: the opacity of its fill picture, or of the whole graphic.
double opacityOfGraphic(const RBGraphic& graphic, bool first)
{
    if (!graphic.isImageCrop())
        return graphic.graphicAlpha();
    return first ? std::min(graphic.fillImageTransparency(), graphic.graphicAlpha())
                 : graphic.fillImageTransparency();
}

} // namespace

HUDTransparencyPanel::HUDTransparencyPanel(HUDWindowController& inspector, QWidget* view)
    : HUDPanel(inspector, view)
{
    const HUDLabel* label = makeLabel(toolsText("Transparency:"), QRect(8, 15, 80, 18));
    // The slider starts after the label and ends before the field.
    const int sliderX = std::max(88, label->geometry().right() + 1);
    _transparencySlider = makeSlider(QRect(sliderX, 13, 178 - sliderX, 22), 0, 100);
    connect(_transparencySlider, &QSlider::valueChanged, this,
        [this] { transparencyToolsAction(_transparencySlider); });
    _transparencyField = makeField(QRect(182, 13, 42, 22));
    connectField(_transparencyField, [this] { transparencyToolsAction(_transparencyField); });
}

qint64 HUDTransparencyPanel::wholePercent(double fraction)
{
    // 100 * 0.29 comes out just under 29 in floating point and would floor to 28; the small
    // addition lifts it back to 29. A real fraction is still cut off, so 0.555 gives 55.
    return qint64(std::floor(100 * fraction + 1e-9));
}

void HUDTransparencyPanel::updateTransparencyTools()
{
    // Has to come before graphics.first(), which needs a selection that is not empty.
    if (!isShownWithSelection(HUDWindowController::TransparencyToolTag))
        return;
    const QList<RBGraphicRef> graphics = selection();
    const double value = opacityOfGraphic(*graphics.first(), true);
    bool differs = false;
    for (qsizetype i = 1; i < graphics.size(); ++i)
        differs = differs || opacityOfGraphic(*graphics[i], false) != value;
    // Graphics that differ show 0; otherwise an opacity of 0.75 shows as 25.
    const qint64 percent = differs ? 0 : wholePercent(1 - value);
    // Without the blocker setValue would emit valueChanged and run transparencyToolsAction, so
    // merely showing a mixed selection would write transparency 0 to all of it.
    const QSignalBlocker blocker(_transparencySlider);
    _transparencySlider->setValue(int(percent));
    _transparencyField->setText(percentText(percent));
}

void HUDTransparencyPanel::transparencyToolsAction(QObject* sender)
{
    // The field holds whole percent, the slider hundredths; opacity stays within 0 to 1.
    const double percent = sender == _transparencyField ? rbvalues::realValue(_transparencyField->text())
                                                        : double(_transparencySlider->value());
    // An entry of 150 becomes 1, and 35 becomes 0.35, which is stored as opacity 0.65.
    const double t = std::clamp(percent / 100, 0.0, 1.0);
    RBInspectedCanvas* view = canvas();
    for (const RBGraphicRef& graphic : selection()) {
        if ((graphic->isTextBox() || graphic->isShapeWithText()) && view)
            graphic->endEditingInView(view->graphicView());
        // An image crop gets the same opacity for its fill picture and for the whole graphic, the
        // two values opacityOfGraphic reads.
        if (graphic->isImageCrop())
            graphic->setFillImageTransparency(1 - t);
        graphic->setGraphicAlpha(1 - t);
    }
    _transparencyField->setText(percentText(wholePercent(t)));
    nameUndoAction(QStringLiteral("Change Transparency"));
}
