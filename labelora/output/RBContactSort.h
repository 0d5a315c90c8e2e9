// The order of the person table: contacts by the setting "Contact Sort
// Field" (0 last name, 1 first name, 2 company, 3 ZIP code), companies by
// their organisation, and groups by name.
#pragma once

#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABPerson.h"

// Below 0 when a comes first, 0 when the keys are all equal, above 0 else.
int compareContactsBySortField(const platform::ABPerson& a, const platform::ABPerson& b, qint64 sortField);
int compareAddressBookGroups(const platform::ABGroup& a, const platform::ABGroup& b);
