// The card's requests to the organizer's windows.
#include "Organizer/Source/contacts/LWCardNavigation.h"

namespace {

// Created on first use with the base class, whose requests do nothing, so there is always an
// object to ask.
std::unique_ptr<LWCardNavigation>& lwNavigationSlot()
{
    static std::unique_ptr<LWCardNavigation> navigation = std::make_unique<LWCardNavigation>();
    return navigation;
}

} // namespace

LWCardNavigation& LWCardNavigation::sharedNavigation()
{
    return *lwNavigationSlot();
}

void LWCardNavigation::setSharedNavigation(std::unique_ptr<LWCardNavigation> navigation)
{
    // Null restores the silent default. The previous object is destroyed, so callers must not keep
    // its reference.
    lwNavigationSlot() = navigation ? std::move(navigation) : std::make_unique<LWCardNavigation>();
}
