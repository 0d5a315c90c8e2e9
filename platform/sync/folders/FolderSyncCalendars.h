// The sync client of the calendar folders ("com.varimel.CalendarStore"):
// calendars of the truth become folders of the calendar store, each event or
// task one "<UID>.ics" file, and the calendar order the store's order. The
// client keeps what it pulled, and the files it wrote, in its own store; an
// item file that another program removed is pushed as removed, one it
// edited as the changed fields of its event or task (summary, description,
// location, address, times, all day, zone), one that cannot be read is
// skipped and kept.
#pragma once

#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/sync/folders/CalendarStoreFile.h"

#include <QSet>

#include <memory>

namespace platform {

class SyncChange;
class SyncClient;
class SyncManager;
class SyncSession;

extern const QString FolderSyncCalendarsClientIdentifier; // "com.varimel.CalendarStore"

class FolderSyncCalendars {
public:
    FolderSyncCalendars(
        SyncManager& manager, CalCalendarStore& store, QString descriptionPath, QString alertToolPath = {});
    // One session; false when none could be run (no entity enabled, no session).
    bool syncOnce();

private:
    struct ItemFile {
        QString calendar; // folder name
        QString file;
        QString hash;
    };

    void loadState();
    void saveState();
    void push(SyncSession& session);
    // The fields of the main item of an edited file, pushed when they differ.
    void pushEditedItem(SyncSession& session, const QString& main, const QByteArray& data, const QString& path);
    void pull(SyncSession& session, const QStringList& names);
    void applyPulledChange(const SyncChange& change);
    void writeBack();

    SyncManager& _manager;
    CalCalendarStore& _store;
    QString _descriptionPath;
    QString _alertToolPath;
    std::shared_ptr<SyncClient> _client;
    CalendarRecords _records;
    QHash<QString, ItemFile> _files; // by main record identifier
    // During the pull.
    QSet<QString> _touchedItems;
    QSet<QString> _touchedCalendars;
    QSet<QString> _removedCalendars;
    bool _orderChanged = false;
};

} // namespace platform
