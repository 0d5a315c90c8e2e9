// The view-type pop-up's toolbar item, labelled by the view type chosen.
#pragma once

#include "Organizer/Source/shell/LWButtonToolbarItem.h"

class LWViewSwitcherToolbarItem : public LWButtonToolbarItem {
public:
    using LWButtonToolbarItem::LWButtonToolbarItem;
    // The target's answer, then the label becomes the pop-up's selected title.
    void validate() override;
};
