// The inspector's contact field panel: what each selected text area may do
// when the text merged into it does not fit (grow at an edge, shrink or grow
// the font, widen the spacing), as seven switches of its text resize mask.
#pragma once

#include <QList>
#include <QObject>

#include <array>

class HUDCheckbox;
class HUDWindowController;
class QWidget;

class HUDContactFieldPanel : public QObject {
public:
    // Switches in the order of their mask bits 0x01 to 0x40.
    enum Switch {
        LeftSide = 0,
        RightSide,
        TopSide,
        BottomSide,
        ReduceFont,
        IncreaseFont,
        IncreaseSpacing,
        SwitchCount
    };

    HUDContactFieldPanel(HUDWindowController& controller, QWidget* view);

    void updateContactFieldTools();
    void contactFieldToolsAction(HUDCheckbox* sender);
    HUDCheckbox* switchAt(Switch which) const { return _switches[which]; }

    // The states after the clicked switch went from the state it had: 1 on, 0 off, -1 mixed.
    static std::array<int, SwitchCount> statesAfterClick(std::array<int, SwitchCount> states, Switch clicked);

    const std::array<int, SwitchCount>& states() const { return _states; }

private:
    void showStates(const std::array<int, SwitchCount>& states);

    HUDWindowController& _controller;
    std::array<int, SwitchCount> _states {};
    std::array<HUDCheckbox*, SwitchCount> _switches {};
};
