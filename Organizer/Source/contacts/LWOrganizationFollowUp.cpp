/*
 * Compares an organization's saved card with the card before the edit and decides what to offer
 * its people. A changed name is tested first and settles the answer; only with an equal name are
 * the primary address and then the primary home page looked at.
 */
#include "Organizer/Source/contacts/LWOrganizationFollowUp.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"

namespace {

// The stored primary value is new when it is not among the previous values.
bool organizationPrimaryValueIsNew(const QKPerson& stored, const QKPerson& original, const QString& property)
{
    const QKMultiValue now = QKMultiValue::fromPropertyList(stored.valueForProperty(property));
    if (now.isEmpty())
        return false;
    // The primary value is compared with every earlier value, not just the earlier primary one. If
    // the card held A and B and the primary moves from A to B, B is not new.
    const QVariant primary = now.valueForPrimaryIdentifier();
    const QKMultiValue before = QKMultiValue::fromPropertyList(original.valueForProperty(property));
    for (int i = 0; i < before.count(); ++i)
        if (before.valueAtIndex(i) == primary)
            return false;
    return true;
}

} // namespace

std::optional<QString> LWOrganizationFollowUp::changeToOffer(const QKPerson& stored, const QKPerson& original)
{
    const QString previous = original.valueForProperty(QKOrganizationProperty).toString();
    if (stored.valueForProperty(QKOrganizationProperty).toString() != previous)
        return previous;
    if (organizationPrimaryValueIsNew(stored, original, QKAddressesProperty)
        || organizationPrimaryValueIsNew(stored, original, QKURLsProperty))
        return QString();
    return std::nullopt;
}
