// Keeps the desktop search's metadata of records up to date. This build has
// no metadata store: the calls are accepted and do nothing, and the updater
// only remembers whether it is suspended.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKLibrary;

class QKSpotlightMetadataUpdater {
public:
    static QKSpotlightMetadataUpdater& sharedUpdater();
    void setMetadataUpdatingSuspended(bool suspended) { _suspended = suspended; }
    bool isMetadataUpdatingSuspended() const { return _suspended; }

    void deleteMetadataForLocalLibraries() { }
    // An empty list means every record of the kind.
    void beginBackgroundMetadataUpdateForLibraryPeople(QKLibrary*, const QKRecordList&) { }
    void beginBackgroundMetadataUpdateForLibraryActivities(QKLibrary*, const QKRecordList&) { }
    void beginBackgroundMetadataUpdateForLibraryNotes(QKLibrary*, const QKRecordList&) { }

private:
    QKSpotlightMetadataUpdater() = default;
    bool _suspended = false;
};
