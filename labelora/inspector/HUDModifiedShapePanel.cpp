/*
 * Ties a slider and a read-only number to the first modifier of the selected shapes. update() sets
 * the slider's range and position from the first graphic, and does nothing if that one is not an
 * RBModifiedShape. A change of the slider runs action(), which writes one whole number to each
 * RBModifiedShape selected and leaves other graphics alone.
 */
#include "labelora/inspector/HUDModifiedShapePanel.h"

#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBModifiedShape.h"

#include <QSignalBlocker>
#include <QWidget>

#include <cmath>

HUDModifiedShapePanel::HUDModifiedShapePanel(HUDWindowController& inspector, QWidget* view)
    : QObject(view)
    , _inspector(inspector)
{
    _modifiedShapeSlider = new HUDSlider(view);
    _modifiedShapeSlider->setGeometry(10, 20, 160, 18);
    _modifiedShapeValueText = new HUDTextField(view);
    _modifiedShapeValueText->setReadOnly(true);
    _modifiedShapeValueText->setGeometry(180, 20, 40, 18);
    connect(_modifiedShapeSlider, &QSlider::valueChanged, this, [this] { action(); });
}

void HUDModifiedShapePanel::update()
{
    const QList<RBGraphicRef>& selection = _inspector.selectedGraphics();
    if (_inspector.toolTag() != HUDWindowController::ModifiedShapeToolTag || !_inspector.graphicView()
        || selection.isEmpty())
        return;
    const auto* first = dynamic_cast<const RBModifiedShape*>(selection.front().get());
    if (!first)
        return;
    // Without the block, setRange() and setValue() could emit valueChanged and run action(),
    // writing the first shape's truncated modifier to the whole selection just because it was
    // shown.
    const QSignalBlocker blocker(_modifiedShapeSlider);
    // Rounds inwards so each slider stop lies within the limits: 2.5 and 10.5 give 3 to 10.
    _modifiedShapeSlider->setRange(
        int(std::ceil(first->minModifier1())), int(std::floor(first->maxModifier1())));
    _modifiedShapeSlider->setValue(int(std::trunc(first->modifier1())));
    bool mixed = false;
    for (const RBGraphicRef& graphic : selection) {
        const auto* shape = dynamic_cast<const RBModifiedShape*>(graphic.get());
        // A graphic that is not a modified shape also counts as a difference.
        mixed = mixed || !shape || shape->modifier1() != first->modifier1();
    }
    _modifiedShapeValueText->setText(
        mixed ? QStringLiteral("-") : QString::number(qint64(std::trunc(first->modifier1()))));
}

void HUDModifiedShapePanel::action()
{
    const int value = _modifiedShapeSlider->value();
    for (const RBGraphicRef& graphic : _inspector.selectedGraphics())
        if (auto* shape = dynamic_cast<RBModifiedShape*>(graphic.get()))
            shape->setModifier1(value);
    _modifiedShapeValueText->setText(QString::number(value));
    _inspector.setUndoActionName(QStringLiteral("Modify Shape"));
}
