// The software-update service the applications' controllers ask whether a
// newer version exists. The platform has no such service: the shipped updater
// never finds one, and tests give a fake.
#pragma once

#include <QString>

#include <memory>

class RBSoftwareUpdater;

class RBSoftwareUpdaterDelegate {
public:
    virtual ~RBSoftwareUpdaterDelegate() = default;
    // updater:didFindValidUpdate: with the update's version string.
    virtual void updaterDidFindValidUpdate(RBSoftwareUpdater* updater, const QString& version) { }
    virtual void updaterDidNotFindUpdate(RBSoftwareUpdater* updater) { }
};

class RBSoftwareUpdater {
public:
    virtual ~RBSoftwareUpdater() = default;

    void setDelegate(RBSoftwareUpdaterDelegate* delegate) { _delegate = delegate; }
    RBSoftwareUpdaterDelegate* delegate() const { return _delegate; }

    // Finds the update information without any user interface and tells the delegate.
    virtual void checkForUpdateInformation() = 0;
    // The updater's own check that shows what it finds.
    virtual void checkForUpdates() = 0;
    virtual void checkForUpdatesInBackground() = 0;
    // Whether a service stands behind the updater; without one the update settings are hidden.
    virtual bool hasUpdateService() const { return true; }

    // Whether the update's first dot-separated component, as an integer, is
    // greater than this version's: a new major version, which the maker's own
    // update checker handles instead of this updater.
    static bool isNewMajorVersion(const QString& ownVersion, const QString& updateVersion);

    // The shipped updater: there is never an update.
    static std::unique_ptr<RBSoftwareUpdater> makeShippedUpdater();

private:
    RBSoftwareUpdaterDelegate* _delegate = nullptr;
};
