// The default phone-number formats of each country, shipped as the address
// book's resource "ABPhoneFormats.plist": country code (lower case) to an
// array of format sets, each an array of formats where "#" is one digit.
#pragma once

#include "platform/foundation/Bundle.h"

#include <QVariantMap>

// The address book's resource bundle: share/AddressBook beside the program.
platform::Bundle ABFrameworkBundle();
// Replaces it (for tests and for programs staged elsewhere).
void ABSetFrameworkBundle(const platform::Bundle& bundle);

// Empty when the resource is missing or unreadable.
QVariantMap ABDefaultPhoneFormats();
