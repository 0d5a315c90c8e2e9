// The maker's updater for upgrades to a new major version. Debian ships
// upgrades through its packages, so the shipped one has nothing to offer.
#pragma once

#include "platform/foundation/Bundle.h"

class QKSoftwareUpdate {
public:
    virtual ~QKSoftwareUpdate() = default;

    static QKSoftwareUpdate& sharedSoftwareUpdate();
    // Tests put their own in place; null restores the shipped one.
    static void setSharedSoftwareUpdateForTesting(QKSoftwareUpdate* update);

    virtual void checkWithBundle(
        const platform::Bundle& bundle, bool reportUpToDate, bool displayErrors, bool loadInBackground)
    {
    }
};
