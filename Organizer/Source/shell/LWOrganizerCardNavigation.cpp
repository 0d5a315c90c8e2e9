// The organizer's answers to the card's requests.
#include "Organizer/Source/shell/LWOrganizerCardNavigation.h"

#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"

// Carries requests from the contact card to the running organizer: showing a person in a new tab
// or window, and registering other windows with the application controller. install hands one
// instance to LWCardNavigation and has to run before a card's request can get here. Both requests
// look up the shared application controller each time and do nothing without it.
void LWOrganizerCardNavigation::install()
{
    LWCardNavigation::setSharedNavigation(std::make_unique<LWOrganizerCardNavigation>());
}

void LWOrganizerCardNavigation::openPersonInNewWindowOrTab(
    const std::shared_ptr<QKPerson>& person, QKLibrary* library)
{
    LWAppController* application = LWAppController::sharedController();
    if (!application || !person)
        return;
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    LWOrganizerWinController* frontmost = application->frontmostWinController();
    // Whether the library was expanded in the frontmost contacts tab.
    QVariant expanded;
    // Read before a new tab is made and selected, because the selected view controller could
    // afterwards be the new tab's.
    if (frontmost) {
        if (auto* current = dynamic_cast<LWContactViewController*>(frontmost->selectedViewController()))
            expanded = current->uniqueIDsOfExpandedItems();
    }
    LWContactViewController* target = nullptr;
    // A tab needs both the preference and a window to hold it; otherwise a new window is opened.
    if (preferences.alwaysShowTabBar() && frontmost) {
        const LWTabDictionary tab = frontmost->createContactTabViewItem();
        target = dynamic_cast<LWContactViewController*>(tab.viewController);
        if (preferences.selectNewTabsWhenCreated() && tab.tabViewItem)
            frontmost->selectTabViewItem(tab.tabViewItem);
    } else if (LWOrganizerWinController* window = application->newOrganizerWindow()) {
        target = dynamic_cast<LWContactViewController*>(window->selectedViewController());
    }
    if (!target)
        return;
    // The library is selected before the person. Expansion is carried over only if this library
    // was expanded in the earlier tab; an unset variant gives an empty list, so nothing is
    // expanded then.
    if (library) {
        target->selectLibraryWithID(library->libraryID());
        if (expanded.toStringList().contains(library->persistentLibraryID()))
            target->expandItemsWithUniqueIDs(expanded);
    }
    target->selectPeopleWithUniqueIDs(QStringList { person->uniqueId() });
}

void LWOrganizerCardNavigation::registerOtherWindowController(QWidget* window)
{
    if (LWAppController* application = LWAppController::sharedController())
        application->registerOtherWindowController(window);
}
