// The word search of contact lists: the text is split at every single blank
// and each word must match some property of a person (two blanks give an
// empty word); the people of the source list that every word matches, in
// the order of the address book's answer.
#pragma once

#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABSearchElement.h"

#include <QList>
#include <QString>

namespace platform {
class ABAddressBook;
}

namespace rb_contact_search {

using PersonList = QList<platform::ABPersonRef>;

// The source unchanged for an empty text.
PersonList recordsMatchingSearchStr(const platform::ABAddressBook* addressBook, const QString& text,
    const PersonList& source, platform::ABSearchComparison comparison);
// The entries of the shorter list (the second when both are as long) that the other also holds.
PersonList unionArray(const PersonList& first, const PersonList& second);

} // namespace rb_contact_search
