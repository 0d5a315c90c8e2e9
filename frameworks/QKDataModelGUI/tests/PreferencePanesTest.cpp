// The Accounts, Backup and Sync panes: what they list and store, and the
// organizer's sync client that starts with only the contacts on.
#include "frameworks/QKDataModel/QKDAVLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/LWAccountsPreferencePane.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIScheduler.h"
#include "frameworks/QKDataModelGUI/QKDBBackupPreferencePane.h"
#include "frameworks/QKDataModelGUI/QKSyncPreferencePane.h"
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kind = QKSyncPreferencePane::Kind;

TEST(QKSyncPreferencePane, TheOrganizerClientStartsWithOnlyItsContactsAndThePaneSwitchesKinds)
{
    // Declared before the manager so that it is destroyed after it: the sync database lives in
    // this folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::SyncManager manager(folder.filePath("Truth.sqlite3"), QStringLiteral(SUITE_SYNC_SCHEMAS_DIR));
    ASSERT_TRUE(manager.isEnabled());
    const auto client
        = QKSyncPreferencePane::registerOrganizerClient(manager, QStringLiteral(TANDREL_RESOURCES));
    ASSERT_NE(client, nullptr);
    const QStringList enabled = client->enabledEntityNames();
    EXPECT_FALSE(enabled.isEmpty());
    // Filtering by contacts gives back the whole list, so no other kind is on. The size check
    // after it shows the reverse, that no supported contact entity is missing.
    EXPECT_EQ(QKSyncPreferencePane::entityNamesOfKind(enabled, Kind::Contacts), enabled);
    EXPECT_EQ(enabled.size(),
        QKSyncPreferencePane::entityNamesOfKind(client->supportedEntityNames(), Kind::Contacts).size());

    // Notes are switched on by hand so that the second registration has a choice it could wrongly
    // reset to contacts only.
    client->setEnabled(
        true, QKSyncPreferencePane::entityNamesOfKind(client->supportedEntityNames(), Kind::Notes));
    const auto again
        = QKSyncPreferencePane::registerOrganizerClient(manager, QStringLiteral(TANDREL_RESOURCES));
    EXPECT_FALSE(QKSyncPreferencePane::entityNamesOfKind(again->enabledEntityNames(), Kind::Notes).isEmpty())
        << "a known client keeps its choice";
}

TEST(QKDBBackupPreferencePane, TheIntervalFolderAndCopiesGoWhereTheSchedulerReadsThem)
{
    // Going from index to interval and back must give the same index. If two of the four items
    // stood for the same interval, one of them would come back as the other.
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(QKDBBackupPreferencePane::itemIndexForInterval(
                      QKDBBackupPreferencePane::intervalForItemIndex(index)),
            index);
    QKDBBackupPreferencePane pane;
    pane.loadMainView();
    // The item at index 2 stands for 7 days. The result is read through the scheduler and not the
    // pane, so the test fails if the two use different keys.
    pane.intervalPopUp()->setCurrentIndex(2);
    pane.intervalChanged();
    EXPECT_EQ(QKDBBackupGUIScheduler::intervalDays(), 7);
    pane.copiesField()->setValue(4);
    pane.copiesChanged();
    EXPECT_EQ(QKDBBackupGUIScheduler::copiesKept(), 4);
    QTemporaryDir folder;
    // A relative path is refused with false; the absolute one after it is stored in its cleaned
    // form, both in the settings and in the field.
    EXPECT_FALSE(pane.setBackupFolder(QStringLiteral("relative/folder")));
    ASSERT_TRUE(pane.setBackupFolder(folder.path()));
    EXPECT_EQ(QKDBBackupGUIScheduler::backupFolder(), QDir::cleanPath(folder.path()));
    EXPECT_EQ(pane.folderField()->text(), QDir::cleanPath(folder.path()));
    // These settings are kept outside the pane and would outlast the test, so the three keys are
    // removed and the removal is synchronized.
    removeObjectForKey(QKDBBackupFolderKey, QKDBBackupSettingsDomain);
    removeObjectForKey(QKDBBackupIntervalDaysKey, QKDBBackupSettingsDomain);
    removeObjectForKey(QKDBBackupCopiesKeptKey, QKDBBackupSettingsDomain);
    synchronizeInApplicationID(QKDBBackupSettingsDomain);
}

TEST(LWAccountsPreferencePane, ListsAndRemovesTheLibrariesOtherThanTheLocalOne)
{
    QKLibraryManager& manager = QKLibraryManager::sharedManager();
    manager.localLibrary();
    auto server
        = std::make_unique<QKDAVLibrary>(QStringLiteral("https://dav.example.org/"), QStringLiteral("Work"));
    // The raw pointer is taken before the move, since server is empty once the manager owns the
    // library. It is not used again after the removal below.
    QKLibrary* work = server.get();
    manager.addLibrary(std::move(server));
    LWAccountsPreferencePane pane;
    pane.loadMainView();
    ASSERT_EQ(pane.accounts(), QList<QKLibrary*> { work });
    EXPECT_EQ(pane.accountsTable()->count(), 1);
    // With no current row the click must change nothing, rather than fall back to the first
    // account.
    pane.removeClicked();
    EXPECT_EQ(pane.accounts().size(), 1) << "nothing selected";
    pane.accountsTable()->setCurrentRow(0);
    pane.removeClicked();
    EXPECT_TRUE(pane.accounts().isEmpty());
    EXPECT_EQ(pane.accountsTable()->count(), 0);
    // The local library was never listed in the pane, and it must still be in the manager after
    // the other one is gone.
    EXPECT_TRUE(manager.libraries().contains(manager.localLibrary()));
}

} // namespace
