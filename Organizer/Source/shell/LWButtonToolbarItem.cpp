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
}
