// The organizer's card layout.
#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"

#include "Organizer/Source/contacts/LWBlockContentViewHistory.h"
#include "Organizer/Source/shell/LWPreferences.h"

#include "Organizer/Source/contacts/LWBlockContentViewNameOrganizer.h"
#include "Organizer/Source/contacts/LWBlockContentViewRelatedNamesOrganizer.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewPhone.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"

#include "platform/foundation/StringTable.h"

LWOrganizerBlockHolderViewController::LWOrganizerBlockHolderViewController(LWBlockHolderView* blockHolderView)
    : LWBlockHolderViewController(blockHolderView)
{
}

LWOrganizerBlockHolderViewController::~LWOrganizerBlockHolderViewController() = default;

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

void LWOrganizerBlockHolderViewController::title(QString* title,
    std::unique_ptr<LWBlockContentViewController>* controller, int* columnsSpanned, int blockID)
{
    LWBlockHolderViewController::title(title, controller, columnsSpanned, blockID);
    const QString table = QStringLiteral("LWBlockHolderViewController");
    switch (blockID) {
    case LWBlockLabels::NameBlock:
        if (title)
            *title = lwLocalizedString(QStringLiteral("Name"), table);
        if (controller)
            *controller = LWBlockContentViewController::controller<LWBlockContentViewNameOrganizer>();
        if (columnsSpanned)
            *columnsSpanned = 10000;
        break;
    case LWBlockLabels::PhoneBlock:
        // The dialing phone block is telephony's own widget; the card keeps the framework's block.
        if (title)
            *title = lwLocalizedString(QStringLiteral("Phone"), table);
        break;
    case LWBlockLabels::RelationshipsBlock:
        if (title)
            *title = lwLocalizedString(QStringLiteral("Relationships"), table);
        if (controller)
            *controller = LWBlockContentViewController::controller<LWBlockContentViewRelatedNamesOrganizer>();
        break;
    case LWBlockLabels::AttachmentsBlock: {
        if (title)
            *title = platform::localizedString(QStringLiteral("Attachments"), {});
        if (controller) {
            auto history = LWBlockContentViewController::controller<LWBlockContentViewHistory>();
            history->setContactViewController(_nonretainedCVC);
            *controller = std::move(history);
        }
        if (columnsSpanned)
            *columnsSpanned = 2;
        break;
    }
    default:
        break;
    }
}

void LWOrganizerBlockHolderViewController::blockDefaultID(int* defaultID,
    QStringList* alwaysShowPropertiesToCheck, QString* labelToCheck, QString* labelNotToCheck,
    LWBlockView* blockView)
{
    LWBlockContentViewController* content = blockView ? blockView->contentViewController() : nullptr;
    if (content
        && (typeid(*content) == typeid(LWBlockContentViewNameOrganizer)
            || typeid(*content) == typeid(LWBlockContentViewHistory))) {
        blockView->setHidden(false);
        return;
    }
    if (content && qobject_cast<LWBlockContentViewPhone*>(content)) {
        if (defaultID)
            *defaultID = LWBlockLabels::PhoneBlock;
        if (alwaysShowPropertiesToCheck)
            *alwaysShowPropertiesToCheck = { QKPhoneNumbersProperty };
        return;
    }
    if (content && qobject_cast<LWBlockContentViewRelatedNames*>(content)) {
        if (defaultID)
            *defaultID = LWBlockLabels::RelationshipsBlock;
        if (alwaysShowPropertiesToCheck)
            *alwaysShowPropertiesToCheck = { QKRelatedNamesProperty };
        return;
    }
    LWBlockHolderViewController::blockDefaultID(
        defaultID, alwaysShowPropertiesToCheck, labelToCheck, labelNotToCheck, blockView);
}
