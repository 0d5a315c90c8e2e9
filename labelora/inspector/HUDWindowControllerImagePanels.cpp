// The inspector's image adjust, effects, image mask, arrange, group,
// placeholder, barcode and modified-shape panels, each built into its view.
#include "labelora/inspector/HUDWindowController.h"

#include "labelora/inspector/HUDArrangePanel.h"
#include "labelora/inspector/HUDBarcodePanel.h"
#include "labelora/inspector/HUDGroupPanel.h"
#include "labelora/inspector/HUDImageAdjustPanel.h"
#include "labelora/inspector/HUDImageEffectsPanel.h"
#include "labelora/inspector/HUDImageMaskPanel.h"
#include "labelora/inspector/HUDModifiedShapePanel.h"
#include "labelora/inspector/HUDPlaceholderPanel.h"
#include "labelora/inspector/HUDSizePanel.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"

// Splits the controller's work among separate panel objects and passes calls on to them. This
// method creates eight panels, giving each the controller and the widget it works in. The update
// and effect methods then forward to their panel after a null test, so a call while the panel is
// null does nothing. Perspective adjusting also involves the size panel, which is not among the
// eight. Undo naming stands apart: it works on the window's undo manager and touches no panel.
void HUDWindowController::makeImageAndArrangePanels()
{
    _imageAdjustPanel = new HUDImageAdjustPanel(*this, _imageAdjustTools);
    _imageEffectsPanel = new HUDImageEffectsPanel(*this, _imageEffectsTools);
    _imageMaskPanel = new HUDImageMaskPanel(*this, _imageMaskTools);
    _arrangePanel = new HUDArrangePanel(*this, _arrangeTools);
    _barcodePanel = new HUDBarcodePanel(*this, _barcodeTools);
    _modifiedShapePanel = new HUDModifiedShapePanel(*this, _modifiedShapeTools);
    _groupPanel = new HUDGroupPanel(*this, _groupTools);
    _placeholderPanel = new HUDPlaceholderPanel(*this, _placeholderTools);
}

void HUDWindowController::setUndoActionName(const QString& key) const
{
    // Only a step of this turn's changes is named; without one an earlier step keeps its name.
    platform::UndoManager* undo = windowWillReturnUndoManager();
    // The undo manager may be null, so it is tested first. The name is looked up in the
    // UndoStrings table, so callers pass a key rather than translated text.
    if (undo && undo->groupingLevel() > 0)
        undo->setActionName(platform::localizedString(key, QStringLiteral("UndoStrings")));
}

void HUDWindowController::updateImageMaskTools()
{
    if (_imageMaskPanel)
        _imageMaskPanel->update();
}

void HUDWindowController::updateImageAdjustTools()
{
    if (_imageAdjustPanel)
        _imageAdjustPanel->update();
}

void HUDWindowController::updateImageEffectsTools()
{
    if (_imageEffectsPanel)
        _imageEffectsPanel->update();
}

void HUDWindowController::updateBarcodeTools()
{
    if (_barcodePanel)
        _barcodePanel->update();
}

void HUDWindowController::updateArrangeTools()
{
    if (_arrangePanel)
        _arrangePanel->update();
}

void HUDWindowController::updateModifiedShapeTools()
{
    if (_modifiedShapePanel)
        _modifiedShapePanel->update();
}

void HUDWindowController::updateGroupTools()
{
    if (_groupPanel)
        _groupPanel->update();
}

void HUDWindowController::updatePlaceholderTools()
{
    if (_placeholderPanel)
        _placeholderPanel->update();
}

void HUDWindowController::imageEffectsToolsAction(QAction* effect)
{
    if (_imageEffectsPanel)
        _imageEffectsPanel->chooseEffect(effect);
}

// The two steps are independent: either panel may be null and the other still gets its call.
// toolsPopupAction() runs this before it switches tools.
void HUDWindowController::stopAdjustingPerspective()
{
    if (_sizePanel)
        _sizePanel->stopAdjustingPerspective();
    if (_imageEffectsPanel)
        _imageEffectsPanel->forgetAddedEffect();
}

bool HUDWindowController::adjustingPerspective() const
{
    // Without a size panel the answer is false; the effects panel has no say in it.
    return _sizePanel && _sizePanel->adjustingPerspective();
}

void HUDWindowController::initializeEffectLocationInGraphic()
{
    // selectToolsWithTag() comes here when the panel it has just replaced was the effects panel.
    if (_imageEffectsPanel)
        _imageEffectsPanel->initializeEffectLocationInGraphic();
}
