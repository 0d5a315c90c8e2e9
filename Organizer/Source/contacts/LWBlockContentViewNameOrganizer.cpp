// The organizer's name block.
#include "Organizer/Source/contacts/LWBlockContentViewNameOrganizer.h"

#include "Organizer/Source/contacts/LWCardNavigation.h"

#include "frameworks/QKDataModel/QKPeopleQueries.h"
#include "frameworks/QKDataModel/QKProperties.h"

LWBlockContentViewNameOrganizer::LWBlockContentViewNameOrganizer(QObject* parent)
    : LWBlockContentViewName(parent)
{
}

void LWBlockContentViewNameOrganizer::organizationCheckboxAction()
{
    LWCardNavigation::sharedNavigation().toggleSelectedContactsAsOrganization();
}

// Gives null without a library, a record or an organization that is more than blanks.
std::shared_ptr<QKPerson> LWBlockContentViewNameOrganizer::organizationCard() const
{
    QKLibrary* library = lastLibrary();
    const QKRecordRef& record = representedObject();
    if (!library || !record)
        return nullptr;
    // Without an organization every card would match.
    const QString organization = record->valueForProperty(QKOrganizationProperty).toString().trimmed();
    if (organization.isEmpty())
        return nullptr;
    // The query matches beginnings, so a person at "Acme" can get the card of "Acme Labs" if that
    // comes first in the library.
    for (const QKRecordRef& candidate : qkPeopleWithOrganizationStartingWith(*library, organization)) {
        // People who work there match as well; the company flag keeps their cards out.
        if (candidate->valueForProperty(QKIsCompanyProperty).toBool())
            return qkRecordCast<QKPerson>(candidate);
    }
    return nullptr;
}

// The card is looked up at each click, so the button follows the record's present organization,
// and a click without a match does nothing.
void LWBlockContentViewNameOrganizer::organizationButtonClicked()
{
    if (auto organization = organizationCard())
        LWCardNavigation::sharedNavigation().openPersonInNewWindowOrTab(organization, lastLibrary());
}
