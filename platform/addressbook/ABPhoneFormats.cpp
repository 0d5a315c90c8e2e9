// The address book's phone-format resource.
#include "platform/addressbook/ABPhoneFormats.h"

#include "platform/foundation/PropertyList.h"

#include <optional>

namespace {

// Loads the phone formats from the address book's resource bundle, taking the bundle set by
// ABSetFrameworkBundle if there is one and the library's own otherwise.
std::optional<platform::Bundle>& replacedFrameworkBundle()
{
    static std::optional<platform::Bundle> bundle;
    return bundle;
}

} // namespace

platform::Bundle ABFrameworkBundle()
{
    if (replacedFrameworkBundle())
        return *replacedFrameworkBundle();
    return platform::Bundle::forLibraryContaining(
        QStringLiteral("AddressBook"), reinterpret_cast<const void*>(&ABDefaultPhoneFormats));
}

void ABSetFrameworkBundle(const platform::Bundle& bundle)
{
    // Takes effect at the next lookup, since nothing read earlier is cached here.
    replacedFrameworkBundle() = bundle;
}

QVariantMap ABDefaultPhoneFormats()
{
    const QString path
        = ABFrameworkBundle().pathForResource(QStringLiteral("ABPhoneFormats"), QStringLiteral("plist"));
    if (path.isEmpty())
        return {};
    // A list whose root can't be read as a dictionary also ends as an empty map.
    return platform::propertyListFromFile(path).toMap();
}
