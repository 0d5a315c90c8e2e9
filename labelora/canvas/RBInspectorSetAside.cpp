/*
 * Moves a single pointer between the app-wide reference and the object's own field, emptying the
 * side it leaves.
 */
#include "labelora/canvas/RBInspectorSetAside.h"

#include "labelora/inspector/HUDWindowController.h"

#include <QWidget>

#include <utility>

RBInspectorSetAside::~RBInspectorSetAside()
{
    // An inspector attached in the meantime keeps its place.
    if (_inspector && !RBSmartInspectorController)
        RBSmartInspectorController = _inspector;
}

void RBInspectorSetAside::setAside()
{
    if (!RBSmartInspectorController || _inspector)
        return;
    if (QWidget* window = RBSmartInspectorController->window())
        window->hide();
    _inspector = std::exchange(RBSmartInspectorController, nullptr);
}

void RBInspectorSetAside::restore()
{
    if (_inspector)
        RBSmartInspectorController = std::exchange(_inspector, nullptr);
}
