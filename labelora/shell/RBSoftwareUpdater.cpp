/*
 * Supplies an updater without an update service: a request for information is answered at once
 * with "no update found", and the other two checks do nothing.
 */
#include "labelora/shell/RBSoftwareUpdater.h"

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
