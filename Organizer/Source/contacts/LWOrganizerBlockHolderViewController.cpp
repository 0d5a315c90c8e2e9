// The organizer's card layout.
#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"

#include "Organizer/Source/contacts/LWBlockContentViewHistory.h"
#include "Organizer/Source/shell/LWPreferences.h"

#include "frameworks/QKDataModelGUI/LWBlockView.h"

#include <QCoreApplication>

// The card view goes straight to the base class. The contacts tab is not known yet: its pointer
// stays null until setContactViewController is called.
LWOrganizerBlockHolderViewController::LWOrganizerBlockHolderViewController(LWBlockHolderView* blockHolderView)
    : LWBlockHolderViewController(blockHolderView)
{
}

LWOrganizerBlockHolderViewController::~LWOrganizerBlockHolderViewController() = default;

// Copies the shared preferences into a new settings object at each call, so a changed preference
// shows up the next time the settings are asked for and not in a copy already handed out.
LWCardSettings LWOrganizerBlockHolderViewController::cardSettings() const
{
    const LWPreferences& preferences = LWPreferences::sharedPreferences();
    LWCardSettings settings;
    settings.blockDefaults = preferences.blockDefaults();
    settings.minColumns = preferences.minColumns();
    settings.maxColumns = preferences.maxColumns();
    settings.themeName = preferences.themeName();
    settings.alwaysShowDefaultLabels = preferences.alwaysShowDefaultLabels();
    settings.phoneFormattingEnabled = preferences.phoneFormattingEnabled();
    settings.phoneFormats = preferences.phoneFormats();
    settings.defaultCountryFormat = preferences.defaultCountryFormat();
    settings.alwaysPlacePostalCodeFirst = preferences.alwaysPlacePostalCodeFirst();
    settings.autocompleteEnabled = preferences.autocompleteEnabled();
    settings.continuousSpellCheckingEnabled = preferences.continuousSpellCheckingEnabled();
    settings.defaultContactTemplateForNameBlock = preferences.defaultContactTemplateForNameBlock();
    settings.defaultOrganizationTemplateForNameBlock = preferences.defaultOrganizationTemplateForNameBlock();
    settings.defaultHeightOfNotesBlock = preferences.defaultHeightOfNotesBlock();
    return settings;
}

// The base class answers first and this override then replaces parts of the answer for two block
// numbers. Each out-parameter is tested before it is written here, so a caller may pass null for
// what it does not need.
void LWOrganizerBlockHolderViewController::title(QString* title,
    std::unique_ptr<LWBlockContentViewController>* controller, int* columnsSpanned, int blockID)
{
    LWBlockHolderViewController::title(title, controller, columnsSpanned, blockID);
    switch (blockID) {
    case 0:
        // Only the column span changes for this block; the title and the controller stay as the
        // base class left them.
        if (columnsSpanned)
            *columnsSpanned = 10000;
        break;
    case 11: {
        if (title)
            *title = QCoreApplication::translate("Daymora", "Attachments");
        if (controller) {
            // The block gets the tab pointer as it stands now. A later setContactViewController
            // changes only the field of this class, so the tab has to be set before the blocks are
            // made.
            auto history = LWBlockContentViewController::controller<LWBlockContentViewHistory>();
            history->setContactViewController(_nonretainedCVC);
            *controller = std::move(history);
        }
        if (columnsSpanned)
            *columnsSpanned = 2;
        break;
    }
    // Other blocks keep the base class's answer unchanged.
    default:
        break;
    }
}

// Adds nothing of its own: all arguments pass through to the base class.
void LWOrganizerBlockHolderViewController::blockDefaultID(int* defaultID,
    QStringList* alwaysShowPropertiesToCheck, QString* labelToCheck, QString* labelNotToCheck,
    LWBlockView* blockView)
{
    LWBlockHolderViewController::blockDefaultID(
        defaultID, alwaysShowPropertiesToCheck, labelToCheck, labelNotToCheck, blockView);
}
