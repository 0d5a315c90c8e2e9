// The inspector's shape colour, line, transparency, shadow, gradient, size and
// rotation panels: made with the window, refreshed through the controller.
#include "labelora/inspector/HUDWindowController.h"

#include "labelora/inspector/HUDGradientPanel.h"
#include "labelora/inspector/HUDLineColorPanel.h"
#include "labelora/inspector/HUDRotateFlipPanel.h"
#include "labelora/inspector/HUDShadowPanel.h"
#include "labelora/inspector/HUDShapeColorPanel.h"
#include "labelora/inspector/HUDSizePanel.h"
#include "labelora/inspector/HUDTransparencyPanel.h"

// Each panel's constructor gets this controller and its own tools member, so both have to be ready
// for use when this runs. Call it once per window: a second call would overwrite the seven
// pointers with new panels and delete none of the earlier ones here.
void HUDWindowController::makeShapeAndGeometryPanels()
{
    _sizePanel = new HUDSizePanel(*this, _sizeTools);
    _rotateFlipPanel = new HUDRotateFlipPanel(*this, _rotateFlipTools);
    _shapeColorPanel = new HUDShapeColorPanel(*this, _shapeColorTools);
    _lineColorPanel = new HUDLineColorPanel(*this, _lineColorTools);
    _transparencyPanel = new HUDTransparencyPanel(*this, _transparencyTools);
    _shadowPanel = new HUDShadowPanel(*this, _shadowTools);
    _gradientPanel = new HUDGradientPanel(*this, _gradientTools);
}

// Forwards to the panel whatever tool is shown and whatever is selected; unlike most of the text
// refreshes, nothing here looks at the tool tag or the selection, so an empty selection reaches
// the panel too.
void HUDWindowController::updateSizeTools()
{
    // A null panel pointer turns the refresh into a no-op, so callers need not check whether the
    // panel exists.
    if (_sizePanel)
        _sizePanel->updateSizeTools();
}

void HUDWindowController::updateRotateFlipTools()
{
    if (_rotateFlipPanel)
        _rotateFlipPanel->updateRotateFlipTools();
}

void HUDWindowController::updateTransparencyTools()
{
    if (_transparencyPanel)
        _transparencyPanel->updateTransparencyTools();
}

void HUDWindowController::updateShadowTools()
{
    if (_shadowPanel)
        _shadowPanel->updateShadowTools();
}

void HUDWindowController::updateShapeColorTools()
{
    if (_shapeColorPanel)
        _shapeColorPanel->updateShapeColorTools();
}

void HUDWindowController::updateLineColorTools()
{
    if (_lineColorPanel)
        _lineColorPanel->updateLineColorTools();
}

void HUDWindowController::updateGradientTools()
{
    if (_gradientPanel)
        _gradientPanel->updateGradientTools();
}
