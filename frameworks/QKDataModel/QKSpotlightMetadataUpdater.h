// Keeps the desktop search's metadata of records up to date. This build has
// no metadata store; the updater only remembers whether it is suspended.
#pragma once

class QKSpotlightMetadataUpdater {
public:
    static QKSpotlightMetadataUpdater& sharedUpdater();
    void setMetadataUpdatingSuspended(bool suspended) { _suspended = suspended; }
    bool isMetadataUpdatingSuspended() const { return _suspended; }

private:
    QKSpotlightMetadataUpdater() = default;
    bool _suspended = false;
};
