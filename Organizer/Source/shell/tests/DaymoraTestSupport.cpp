// Shared set-up of the shell's tests.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/addressbook/ABPhoneFormats.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QTimer>

namespace daymora_testing {

// Prepares the process for the shell's tests and undoes what one test leaves to the next.
// useDaymoraResources comes first, as it names the settings domain that emptySettingsDomain
// clears.
void useDaymoraResources()
{
    static platform::PrivateSessionBus bus;
    platform::UserDefaults::setApplicationDomain(LWPreferencesDomain);
    platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(DAYMORA_RESOURCES)));
    ABSetFrameworkBundle(platform::Bundle::withPath(QStringLiteral(ADDRESS_BOOK_RESOURCES)));
}

void emptySettingsDomain()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // The loop walks this copy, so removing keys from the defaults cannot upset its iterator.
    const QVariantMap stored = defaults.dictionaryRepresentation();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        defaults.removeObjectForKey(it.key());
}

void clearPendingQuit()
{
    // The exit is queued before exec starts, so the loop ends after it has run once.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace daymora_testing
