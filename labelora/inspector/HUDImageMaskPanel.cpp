/*
 * Shows and edits how a picture fills the first selected graphic, through one pop-up menu.
 * update() copies the graphic's scaling into the menu while the image mask tool is open, and
 * action() writes the chosen item's tag back. The tags are the stored scaling values, so neither
 * direction needs a lookup table.
 */
#include "labelora/inspector/HUDImageMaskPanel.h"

#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBGraphic.h"

#include <QWidget>

#include <algorithm>

HUDImageMaskPanel::HUDImageMaskPanel(HUDWindowController& inspector, QWidget* view)
    : QObject(view)
    , _inspector(inspector)
{
    auto* label = new HUDLabel(QStringLiteral("Picture:"), view);
    label->setGeometry(6, 10, 60, 18);
    _maskScalingPopup = new HUDPopUpButton(false, view);
    _maskScalingPopup->setGeometry(68, 8, 150, 20);
    _maskScalingPopup->addItemWithTitle(QStringLiteral("Natural Size"), 0);
    _maskScalingPopup->addItemWithTitle(QStringLiteral("Tile"), 1);
    _maskScalingPopup->addItemWithTitle(QStringLiteral("Scale to Fit"), 2);
    _maskScalingPopup->setAction([this](QAction*) { action(_maskScalingPopup); });
}

void HUDImageMaskPanel::update()
{
    if (_inspector.toolTag() != HUDWindowController::ImageMaskToolTag || !_inspector.graphicView()
        || _inspector.selectedGraphics().isEmpty())
        return;
    // Values above 2 have no item of their own and show as Scale to Fit: a stored 3 selects tag 2.
    _maskScalingPopup->selectItemWithTag(
        std::min<qint64>(_inspector.selectedGraphics().front()->fillImageScaling(), 2));
}

void HUDImageMaskPanel::action(QObject* sender)
{
    if (sender != _maskScalingPopup || _inspector.selectedGraphics().isEmpty())
        return;
    _inspector.selectedGraphics().front()->setFillImageScaling(
        platform::menuItemTag(_maskScalingPopup->selectedItem()));
}
