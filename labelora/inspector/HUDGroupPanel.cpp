/*
 * Lists the selected graphics by name in a pop-up and has the canvas select the one chosen. The
 * menu tag ties the two steps together: update gives each member its position plus one, and action
 * turns the tag back into an index. The checkbox works apart from this, directly on a user
 * default.
 */
#include "labelora/inspector/HUDGroupPanel.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBGraphic.h"

#include "platform/foundation/UserDefaults.h"

#include <QWidget>

HUDGroupPanel::HUDGroupPanel(HUDWindowController& inspector, QWidget* view)
    : QObject(view)
    , _inspector(inspector)
{
    _groupSelectPopup = new HUDPopUpButton(false, view);
    _groupSelectPopup->setGeometry(10, 6, 210, 20);
    _groupSelectPopup->addItemWithTitle(QStringLiteral("Edit Group Member"), 0);
    // Title and separator are the two items counted by fixedItemCount; an item added here must be
    // counted there too, or update would delete it.
    _groupSelectPopup->itemMenu()->addSeparator();
    _groupSelectPopup->setAction([this](QAction*) { action(_groupSelectPopup); });
    _groupSelectCheckbox = new HUDCheckbox(QStringLiteral("Don't open this panel by itself"), view);
    _groupSelectCheckbox->setGeometry(10, 34, 210, 18);
    connect(_groupSelectCheckbox, &QAbstractButton::clicked, this, [this] { action(_groupSelectCheckbox); });
}

void HUDGroupPanel::update()
{
    const QList<QAction*> items = _groupSelectPopup->items();
    // The title is selected first, so that the selection never rests on an item about to be
    // deleted.
    _groupSelectPopup->selectItem(items.front());
    for (qsizetype i = items.size() - 1; i >= fixedItemCount; --i)
        delete items[i];
    RBInspectedCanvas* canvas = _inspector.graphicView();
    const QList<RBGraphicRef>& selection = _inspector.selectedGraphics();
    // Tag 0 belongs to the title, so members count from 1: the third gets tag 3 and is found again
    // as selection[2].
    for (qsizetype i = 0; i < selection.size(); ++i)
        _groupSelectPopup->addItemWithTitle(
            canvas ? canvas->nameForGraphic(*selection[i]) : QString(), i + 1);
    // The default says that the panel opens while the box says that it doesn't, hence the negation
    // here and in action.
    _groupSelectCheckbox->setChecked(
        !platform::UserDefaults::standardUserDefaults().boolForKey(RBInspectorShowGroupHUDWindowKey));
}

void HUDGroupPanel::action(QObject* sender)
{
    if (sender == _groupSelectCheckbox) {
        platform::UserDefaults::standardUserDefaults().setBool(
            !_groupSelectCheckbox->isChecked(), RBInspectorShowGroupHUDWindowKey);
        return;
    }
    const qint64 tag = platform::menuItemTag(_groupSelectPopup->selectedItem());
    // A copy, so that the chosen graphic stays valid if the canvas changes the inspector's
    // selection.
    const QList<RBGraphicRef> selection = _inspector.selectedGraphics();
    if (tag > 0 && tag <= selection.size())
        if (RBInspectedCanvas* canvas = _inspector.graphicView())
            canvas->selectSubGraphicInGroup(selection[tag - 1]);
}
