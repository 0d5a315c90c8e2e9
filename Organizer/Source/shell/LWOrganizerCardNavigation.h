// The organizer's answers to the card's requests: new tabs or windows from
// the application controller, the frontmost window's selected contacts tab.
#pragma once

#include "Organizer/Source/contacts/LWCardNavigation.h"

class LWOrganizerCardNavigation : public LWCardNavigation {
public:
    // Makes this the card's navigation; the application controller calls it at start-up.
    static void install();

    void openPersonInNewWindowOrTab(const std::shared_ptr<QKPerson>& person, QKLibrary* library) override;
    void registerOtherWindowController(QWidget* window) override;
};
