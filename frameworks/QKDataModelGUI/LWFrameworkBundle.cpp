// The interface framework's resources.
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"

#include "platform/foundation/StringTable.h"

#include <optional>

namespace {

// The static is made on first use, so callers do not depend on the order in which globals are
// initialised.
std::optional<platform::Bundle>& lwFrameworkBundleSlot()
{
    static std::optional<platform::Bundle> bundle;
    return bundle;
}

} // namespace

const platform::Bundle& lwFrameworkBundle()
{
    std::optional<platform::Bundle>& slot = lwFrameworkBundleSlot();
    // The address of this function tells which library to look in. A bundle set beforehand skips
    // the lookup.
    if (!slot)
        slot = platform::Bundle::forLibraryContaining(
            QStringLiteral("QKDataModelGUI"), reinterpret_cast<const void*>(&lwFrameworkBundle));
    return *slot;
}

void lwSetFrameworkBundle(const platform::Bundle& bundle)
{
    // Replaces the value in place, so references handed out earlier show the new bundle.
    lwFrameworkBundleSlot() = bundle;
}

QString lwLocalizedString(const QString& key, const QString& table)
{
    return platform::localizedString(key, table, lwFrameworkBundle());
}
