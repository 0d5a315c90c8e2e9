// The image mask tool panel: how the picture that fills a shape or text box
// is scaled, for the first selected graphic.
#pragma once

#include <QObject>

class HUDPopUpButton;
class HUDWindowController;
class QWidget;

class HUDImageMaskPanel : public QObject {
public:
    HUDImageMaskPanel(HUDWindowController& inspector, QWidget* view);

    // updateImageMaskTools.
    void update();
    // imageMaskToolsAction.
    void action(QObject* sender);

    HUDPopUpButton* scalingPopup() const { return _maskScalingPopup; }

private:
    HUDWindowController& _inspector;
    HUDPopUpButton* _maskScalingPopup = nullptr;
};
