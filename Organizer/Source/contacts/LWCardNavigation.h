// What the card's blocks ask of the organizer's windows: opening a person in
// a new tab or window, toggling the selected people's organization flag and
// keeping a free-standing window alive. The application installs the
// organizer's answers; until then nothing happens.
#pragma once

#include <QString>

#include <memory>

class QKLibrary;
class QKPerson;
class QWidget;

class LWCardNavigation {
public:
    virtual ~LWCardNavigation() = default;

    static LWCardNavigation& sharedNavigation();
    static void setSharedNavigation(std::unique_ptr<LWCardNavigation> navigation);

    // The frontmost organizer window's selected tab toggles the organization flag of its selected people.
    virtual void toggleSelectedContactsAsOrganization() { }
    // A new contacts tab when the tab bar always shows (brought forward when new tabs are selected),
    // else a new organizer window; there the person's library (expanded when it was in the frontmost
    // tab) and the person are selected.
    virtual void openPersonInNewWindowOrTab(const std::shared_ptr<QKPerson>& person, QKLibrary* library) { }
    // Keeps the window's controller until the window closes.
    virtual void registerOtherWindowController(QWidget* window) { }
};
