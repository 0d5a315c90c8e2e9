// The counter sheet of the design editor: the settings of one counter field,
// opened from the field's rollover area on the canvas.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBCounterController.h"
#include "labelora/model/RBTextArea.h"

void RBEditController::customizeCounterField(const QVariantMap& rolloverEntry, RBGraphic* textObject)
{
    const auto text = textObject ? std::dynamic_pointer_cast<RBTextArea>(textObject->weak_from_this().lock()) : nullptr;
    if (!text)
        return;
    if (!_counterController)
        _counterController = std::make_unique<RBCounterController>();
    _counterController->customizeCounterField(
        rolloverEntry, text, _windowController ? _windowController->window() : nullptr);
}
