// The order of the person table: contacts by the setting "Contact Sort
// Field" (0 last name, 1 first name, 2 company, 3 ZIP code), companies by
// their organisation, and groups by name, in the language's order.
#pragma once

#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/Collator.h"

#include <QList>

// Below 0 when a comes first, 0 when the keys are all equal, above 0 else.
// Names compare by the collation of the language.
int compareContactsBySortField(const platform::ABPerson& a, const platform::ABPerson& b, qint64 sortField,
    const platform::Collator& collator);
// Sorts the people (stably) as compareContactsBySortField orders them, each
// person's names and collation keys made once rather than at every comparison.
void sortContactsBySortField(
    QList<platform::ABPersonRef>& people, qint64 sortField, const platform::Collator& collator);
int compareAddressBookGroups(
    const platform::ABGroup& a, const platform::ABGroup& b, const platform::Collator& collator);
