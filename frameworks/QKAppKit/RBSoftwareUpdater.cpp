/*
 * Provides an updater that answers an information check at once, within the call, by telling its
 * delegate that nothing was found, and does nothing for the other checks.
 */
#include "frameworks/QKAppKit/RBSoftwareUpdater.h"

namespace {

class RBNoSoftwareUpdater : public RBSoftwareUpdater {
public:
    void checkForUpdateInformation() override
    {
        if (delegate())
            delegate()->updaterDidNotFindUpdate(this);
    }
    void checkForUpdates() override { }
    void checkForUpdatesInBackground() override { }
    bool hasUpdateService() const override { return false; }
};

} // namespace

std::unique_ptr<RBSoftwareUpdater> RBSoftwareUpdater::makeShippedUpdater()
{
    return std::make_unique<RBNoSoftwareUpdater>();
}

bool RBSoftwareUpdater::isNewMajorVersion(const QString& ownVersion, const QString& updateVersion)
{
    const auto major = [](const QString& version) {
        // A missing or non-numeric component converts to 0, so "beta" is never newer than "9.2".
        return version.section(QLatin1Char('.'), 0, 0).trimmed().toLongLong();
    };
    return major(updateVersion) > major(ownVersion);
}
