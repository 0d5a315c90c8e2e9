// The merge's surroundings as the running application has them.
#include "labelora/output/RBMergeEnvironment.h"

#include "labelora/output/RBFieldLists.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

// The now member stays empty, so currentDate reads the system clock at each call. The field lists
// are passed as pointers to the globals, so the environment sees what RBLoadFieldLists puts there
// even later.
RBMergeEnvironment RBMergeEnvironment::processEnvironment()
{
    RBMergeEnvironment environment;
    environment.timeZone = QTimeZone::systemTimeZone();
    environment.locale = QLocale();
    environment.defaults = &platform::UserDefaults::standardUserDefaults();
    environment.bundle = &platform::Bundle::mainBundle();
    environment.fieldLists
        = { &RBFieldsList, &RBMyFieldsList, &RBMiscFieldsList, &RBCalendarFieldsList, &RBCustomFieldsList };
    // Read once, as at start-up.
    static const QString defaultCountry = platform::ABAddressBook::defaultCountryCode();
    environment.defaultCountryCode = defaultCountry;
    return environment;
}

QString RBMergeEnvironment::localizedString(const QString& key, const QString& table) const
{
    // Without a bundle the key stands for its own translation, which is why keys such as the phone
    // patterns have to be usable as they are.
    return bundle ? platform::localizedString(key, table, *bundle) : key;
}
