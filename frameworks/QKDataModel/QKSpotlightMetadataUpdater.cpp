// The metadata updater.
#include "frameworks/QKDataModel/QKSpotlightMetadataUpdater.h"

// Hands out one process-wide instance, built at the first call.
QKSpotlightMetadataUpdater& QKSpotlightMetadataUpdater::sharedUpdater()
{
    static QKSpotlightMetadataUpdater updater;
    return updater;
}
