/*
 * Lays out fourteen small buttons in four groups and turns their clicks into calls on the
 * inspected canvas. A command's number ties everything together: it gives the title, the group,
 * the place within the group and, times 1000, the button's tag. A click passes that tag to the
 * action method, which divides it back into the command. Separately, the update method reads the
 * selection and enables or disables whole groups, except the stacking order group, which it leaves
 * alone.
 */
#include "labelora/inspector/HUDArrangePanel.h"

#include "labelora/inspector/HUDSmallButton.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBGraphic.h"

#include <QWidget>

#include <algorithm>

namespace {

// The titles stand in command order, so an entry that moves here also has to move in the
// constructor's group limits and in the switch on the tag.
constexpr qint64 commandCount = 14;
const std::array<const char*, commandCount> titles { "Raise", "Lower", "Front", "Back", "Left", "Right",
    "Top", "Bottom", "Center", "Middle", "Width", "Height", "Across", "Down" };

} // namespace

HUDArrangePanel::HUDArrangePanel(HUDWindowController& inspector, QWidget* view)
    : QObject(view)
    , _inspector(inspector)
{
    auto* order = new QWidget(view);
    order->setGeometry(0, 4, view->width(), 20);
    _alignControls = new QWidget(view);
    _alignControls->setGeometry(0, 26, view->width(), 40);
    _sameSizeControls = new QWidget(view);
    _sameSizeControls->setGeometry(0, 68, view->width() / 2, 20);
    _distributeControls = new QWidget(view);
    _distributeControls->setGeometry(view->width() / 2, 68, view->width() / 2, 20);
    for (qint64 command = 0; command < commandCount; ++command) {
        QWidget* group = command < 4 ? order
            : command < 10           ? _alignControls
            : command < 12           ? _sameSizeControls
                                     : _distributeControls;
        const qint64 first = command < 4 ? 0 : command < 10 ? 4 : command < 12 ? 10 : 12;
        const qint64 place = command - first;
        const int perLine = command < 4 ? 4 : command < 10 ? 3 : 2;
        // Each button gives up 4 points as the gap to its left. In a group 240 wide with three to
        // a line, a button is 76 wide and the columns start at 4, 84 and 164, so the last one ends
        // exactly at 240.
        const int width = group->width() / perLine - 4;
        const QRect frame(4 + int(place % perLine) * (width + 4), int(place / perLine) * 20, width, 18);
        RBCompImageButton* button = makeHUDSmallButton(
            QString::fromLatin1(titles[std::size_t(command)]), group, frame, int(command * 1000));
        connect(button, &QAbstractButton::clicked, this, [this, button] { action(button->tag()); });
        // Appended in command order, which lets a command serve as the index into this list.
        _buttons.append(button);
    }
}

RBCompImageButton* HUDArrangePanel::button(qint64 command) const
{
    return command >= 0 && command < _buttons.size() ? _buttons[command] : nullptr;
}

void HUDArrangePanel::update()
{
    RBInspectedCanvas* canvas = _inspector.graphicView();
    const QList<RBGraphicRef>& selection = _inspector.selectedGraphics();
    // With another tool showing, no canvas or nothing selected, the groups keep the state they
    // had.
    if (_inspector.toolTag() != HUDWindowController::ArrangeToolTag || !canvas || selection.isEmpty())
        return;
    // 1. One whole group is not aligned within itself.
    const auto member = std::find_if(
        selection.begin(), selection.end(), [](const RBGraphicRef& graphic) { return graphic->isGrouped(); });
    bool wholeGroup = false;
    // Only the first grouped graphic found is followed to its parent. If its group has three
    // members and three graphics are selected, the selection counts as the whole group; with a
    // fourth, loose graphic the counts differ and aligning stays possible.
    if (member != selection.end())
        if (const RBGraphicRef parent = canvas->groupParentOfGraphic(*member, true))
            wholeGroup = canvas->groupMembersOfParent(parent).size() == selection.size();
    const bool align = selection.size() > 1 && !wholeGroup;
    // 2.-4.
    const bool grouped = member != selection.end();
    // Disabling the group's widget disables the buttons inside it, so they need no handling one by
    // one.
    _alignControls->setEnabled(align);
    _sameSizeControls->setEnabled(align && !grouped);
    // Two graphics have nothing between them to space out, so at least three are needed.
    _distributeControls->setEnabled(!grouped && selection.size() > 2);
}

void HUDArrangePanel::action(qint64 tag)
{
    RBInspectedCanvas* canvas = _inspector.graphicView();
    if (!canvas)
        return;
    // Integer division recovers the command: 9000 gives 9, "Middle".
    switch (tag / 1000) {
    case 0:
        canvas->bringForward();
        break;
    case 1:
        canvas->sendBackward();
        break;
    case 2:
        canvas->bringToFront();
        break;
    case 3:
        canvas->sendToBack();
        break;
    case 4:
        canvas->alignSelection(RBInspectedCanvas::AlignLeftEdges);
        break;
    case 5:
        canvas->alignSelection(RBInspectedCanvas::AlignRightEdges);
        break;
    case 6:
        canvas->alignSelection(RBInspectedCanvas::AlignTopEdges);
        break;
    case 7:
        canvas->alignSelection(RBInspectedCanvas::AlignBottomEdges);
        break;
    case 8:
        canvas->alignSelection(RBInspectedCanvas::AlignHorizontalCenters);
        break;
    case 9:
        canvas->alignSelection(RBInspectedCanvas::AlignVerticalCenters);
        break;
    case 10:
        canvas->makeSameWidth();
        break;
    case 11:
        canvas->makeSameHeight();
        break;
    case 12:
    case 13:
        // Both directions share this call, and the canvas receives the full tag, 12000 for
        // "Across" or 13000 for "Down", not the command number.
        canvas->distributeEvenly(tag);
        break;
    default:
        break;
    }
}
