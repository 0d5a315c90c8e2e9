// The modified-shape tool panel: the first modifier of the selected
// parametric shapes (sides of polygons and gears, points of star polygons).
#pragma once

#include <QObject>

class HUDSlider;
class HUDTextField;
class HUDWindowController;
class QWidget;

class HUDModifiedShapePanel : public QObject {
public:
    HUDModifiedShapePanel(HUDWindowController& inspector, QWidget* view);

    // updateModifiedShapeTools.
    void update();
    // modifiedShapeToolsAction.
    void action();

    HUDSlider* slider() const { return _modifiedShapeSlider; }
    HUDTextField* valueText() const { return _modifiedShapeValueText; }

private:
    HUDWindowController& _inspector;
    HUDSlider* _modifiedShapeSlider = nullptr;
    HUDTextField* _modifiedShapeValueText = nullptr;
};
