// The placeholder tool panel: one check box that makes the selection a
// placeholder (asking for its kind) or ordinary graphics again.
#pragma once

#include <QObject>

class HUDCheckbox;
class HUDWindowController;
class QCheckBox;
class QWidget;

class HUDPlaceholderPanel : public QObject {
public:
    HUDPlaceholderPanel(HUDWindowController& inspector, QWidget* view);

    // updatePlaceholderTools.
    void update();
    // placeholderToolsAction.
    void action(QObject* sender);
    // A click on a placeholder box: the canvas reads the state from before the
    // click (on: stop being placeholders), then the box shows the click again.
    static void togglePlaceholder(HUDWindowController& inspector, QCheckBox& box);

    HUDCheckbox* checkbox() const { return _placeholderCheckbox; }

private:
    HUDWindowController& _inspector;
    HUDCheckbox* _placeholderCheckbox = nullptr;
};
