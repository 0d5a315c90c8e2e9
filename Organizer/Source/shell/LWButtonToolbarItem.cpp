// A button toolbar item takes its target's answer.
#include "Organizer/Source/shell/LWButtonToolbarItem.h"

#include <QWidget>

void LWButtonToolbarItem::validate()
{
    QWidget* control = view();
    if (control && _target)
        control->setEnabled(_target->validateToolbarItem(*this));
}

LWButtonToolbarItem::~LWButtonToolbarItem()
{
    if (_removalHandler)
        _removalHandler();
    // A control the toolbar never took (an item made for the palette) goes with its item.
    if (QWidget* control = view(); control && !control->parent())
        delete control;
}
