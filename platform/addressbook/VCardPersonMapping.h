// Maps the properties of a vCard onto an address-book person, and tells group
// cards (KIND:group, X-ADDRESSBOOKSERVER-KIND:group) and their members apart.
#pragma once

#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/VCard.h"

namespace platform {

// Largest local picture file a card may point to.
inline constexpr qint64 maximumPictureFileSize = 16 * 1024 * 1024;

// The card's UID without a "urn:uuid:" prefix; empty when it has none.
QString vcardUniqueId(const VCard& card);

bool isGroupVCard(const VCard& card);
// The unique ids of a group card's members, in the card's order.
QStringList vcardGroupMemberIds(const VCard& card);
// The names in the card's CATEGORIES, each once, in order.
QStringList vcardCategories(const VCard& card);

// A person made from the card under uniqueId. A picture given as a local
// file ("file:" address) is read from it when the file holds an image;
// remote addresses are never fetched.
ABPersonRef personFromVCard(const VCard& card, const QString& uniqueId);

// The card of the person: the properties this mapping reads are written from
// the person, every other property of original is kept, and so is its
// version (a new card, with no version, is 3.0).
VCard vcardFromPerson(const ABPerson& person, const VCard& original = {});

} // namespace platform
