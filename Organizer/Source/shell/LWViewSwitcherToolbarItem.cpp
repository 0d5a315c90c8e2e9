// The view-type pop-up item's label follows the pop-up.
#include "Organizer/Source/shell/LWViewSwitcherToolbarItem.h"

#include "Organizer/Source/shell/LWOrganizerToolbarItems.h"

void LWViewSwitcherToolbarItem::validate()
{
    LWButtonToolbarItem::validate();
    const QString title = LWOrganizerToolbarItems::selectedViewTypeTitle(view());
    if (!title.isEmpty())
        setLabel(title);
}
