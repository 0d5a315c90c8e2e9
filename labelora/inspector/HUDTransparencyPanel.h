// The "Transparency" panel: the opacity of the whole graphic, shown as a
// transparency slider and a whole-percent field.
#pragma once

#include "labelora/inspector/HUDPanel.h"

class HUDSlider;
class HUDTextField;

class HUDTransparencyPanel : public HUDPanel {
public:
    HUDTransparencyPanel(HUDWindowController& inspector, QWidget* view);

    void updateTransparencyTools();
    void transparencyToolsAction(QObject* sender);

    // The whole percent a fraction from 0 to 1 shows as; a fraction that is a
    // whole percent but for rounding noise shows that percent.
    static qint64 wholePercent(double fraction);

    // The slider holds the transparency in hundredths.
    HUDSlider* transparencySlider() const { return _transparencySlider; }
    HUDTextField* transparencyField() const { return _transparencyField; }

private:
    HUDSlider* _transparencySlider = nullptr;
    HUDTextField* _transparencyField = nullptr;
};
