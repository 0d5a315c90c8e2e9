// The "Group" tool panel: the members of the selected group in a pop-up, one
// of which is chosen to be edited alone, and whether the panel opens by itself.
#pragma once

#include <QObject>

class HUDCheckbox;
class HUDPopUpButton;
class HUDWindowController;
class QWidget;

class HUDGroupPanel : public QObject {
public:
    // The pop-up's fixed items before the members.
    static constexpr int fixedItemCount = 2;

    HUDGroupPanel(HUDWindowController& inspector, QWidget* view);

    // updateGroupTools.
    void update();
    // groupToolsAction.
    void action(QObject* sender);

    HUDPopUpButton* selectPopup() const { return _groupSelectPopup; }
    HUDCheckbox* checkbox() const { return _groupSelectCheckbox; }

private:
    HUDWindowController& _inspector;
    HUDPopUpButton* _groupSelectPopup = nullptr;
    HUDCheckbox* _groupSelectCheckbox = nullptr;
};
