/*
 * Shows the resize switches of the selected text areas as tristate boxes and writes them back as
 * one bit mask. Bit i of the mask belongs to switch i, so titles, boxes and states all have to
 * keep the same order. The update method merges the masks of the selection into the remembered
 * states; a click derives new states from those, shows them and stores the resulting mask in every
 * selected text area.
 */
#include "labelora/inspector/HUDContactFieldPanel.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"

#include <QWidget>

namespace {

// Lies outside 0 and 1, the values a single mask bit can have.
constexpr int Mixed = -1;

void showState(HUDCheckbox* box, int state)
{
    box->setCheckState(state == Mixed ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
}

} // namespace

HUDContactFieldPanel::HUDContactFieldPanel(HUDWindowController& controller, QWidget* view)
    : QObject(view)
    , _controller(controller)
{
    const char* titles[] = { "Grow Left", "Grow Right", "Grow Up", "Grow Down", "Shrink Font", "Enlarge Font",
        "Widen Spacing" };
    for (int i = 0; i < SwitchCount; ++i) {
        auto* box = new HUDCheckbox(
            platform::localizedString(QString::fromLatin1(titles[i]), QStringLiteral("HUD Tools")), view);
        box->setTristate(true);
        // Four boxes fill the left column and the rest the right: switch 5 goes to x = 104, y =
        // 28.
        box->setGeometry(i < 4 ? 8 : 104, 6 + (i % 4) * 22, i < 4 ? 94 : 124, 20);
        // The panel decides the state a click leads to.
        QObject::connect(box, &QAbstractButton::clicked, this, [this, box] { contactFieldToolsAction(box); });
        _switches[i] = box;
    }
}

void HUDContactFieldPanel::updateContactFieldTools()
{
    // With nothing selected these zeros are shown as they are, so every box is off.
    std::array<int, SwitchCount> states {};
    bool first = true;
    for (const RBGraphicRef& graphic : _controller.selectedGraphics()) {
        const auto* text = dynamic_cast<const RBTextArea*>(graphic.get());
        // A graphic that is not a text area counts as having no switch on. Selected together with
        // a text area whose mask is 1, it turns the first box mixed.
        const quint64 mask = text ? text->textResizeMask() : 0;
        for (int i = 0; i < SwitchCount; ++i) {
            const int bit = (mask >> i) & 1;
            // The first graphic sets the states and later ones can only turn them mixed; once
            // mixed, a switch stays so.
            if (first)
                states[i] = bit;
            else if (states[i] != Mixed && states[i] != bit)
                states[i] = Mixed;
        }
        first = false;
    }
    showStates(states);
}

void HUDContactFieldPanel::showStates(const std::array<int, SwitchCount>& states)
{
    // Remembered because a clicked box has already changed its own state, so the next click must
    // start from here and not from the box.
    _states = states;
    for (int i = 0; i < SwitchCount; ++i)
        showState(_switches[i], states[i]);
}

std::array<int, HUDContactFieldPanel::SwitchCount> HUDContactFieldPanel::statesAfterClick(
    std::array<int, SwitchCount> s, Switch clicked)
{
    // 1. Out of the mixed state a click turns the switch on.
    s[clicked] = s[clicked] == Mixed ? 1 : (s[clicked] ? 0 : 1);
    // 2. The switches that exclude each other.
    if (s[clicked] == 1) {
        if (clicked == LeftSide || clicked == RightSide) {
            // Growing sideways excludes changing the font size or the spacing, and the branch
            // below applies the same rule from the other side.
            s[ReduceFont] = s[IncreaseFont] = s[IncreaseSpacing] = 0;
        } else if (clicked == ReduceFont || clicked == IncreaseFont || clicked == IncreaseSpacing) {
            s[LeftSide] = s[RightSide] = 0;
            if (clicked == IncreaseFont) {
                s[IncreaseSpacing] = 0;
                // Enlarging the font needs room to grow up or down. Unless growing up is fully on,
                // growing down is switched on; a mixed state is not enough.
                if (s[TopSide] != 1)
                    s[BottomSide] = 1;
            } else if (clicked == IncreaseSpacing) {
                s[IncreaseFont] = 0;
            }
        }
    } else if (s[IncreaseFont] == 1 && s[TopSide] != 1 && s[BottomSide] != 1) {
        // Reached when a click turns a switch off. If enlarging the font was on with growing down
        // as its only direction, switching that off takes the enlarging with it.
        s[IncreaseFont] = 0;
    }
    return s;
}

void HUDContactFieldPanel::contactFieldToolsAction(HUDCheckbox* sender)
{
    const auto clicked = Switch(std::find(_switches.begin(), _switches.end(), sender) - _switches.begin());
    // A sender that is not one of the boxes makes the search end at the array's end, which gives
    // SwitchCount, and nothing is changed.
    if (clicked >= SwitchCount)
        return;
    // The box has already advanced by itself; the states shown decide.
    const std::array<int, SwitchCount> after = statesAfterClick(_states, clicked);
    showStates(after);
    quint64 mask = 0;
    // Switches 0 and 3 on give 1 + 8, a mask of 9.
    for (int i = 0; i < SwitchCount; ++i)
        if (after[i] == 1)
            mask |= quint64(1) << i;
    for (const RBGraphicRef& graphic : _controller.selectedGraphics())
        if (auto* text = dynamic_cast<RBTextArea*>(graphic.get()))
            text->setTextResizeMask(mask);
    if (platform::UndoManager* undo = _controller.windowWillReturnUndoManager())
        undo->setActionName(platform::localizedString(
            QStringLiteral("Contact Field Settings"), QStringLiteral("UndoStrings")));
}
