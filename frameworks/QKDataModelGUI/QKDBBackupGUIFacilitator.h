// The backup interface of the applications: backs up the local library with
// a progress window, asks for a backup file, confirms and restores it, and
// shows an alert when a file is refused.
#pragma once

#include "platform/foundation/Error.h"

#include <QObject>
#include <QString>

#include <functional>

class QKDBBackupGUIFacilitator : public QObject {
    Q_OBJECT
public:
    static QKDBBackupGUIFacilitator& sharedInstance();

    // Backs up now into the backup folder; false (with an alert) on failure.
    bool backup();
    // Empty when cancelled.
    QString askUserForPathOfBackupToRestore();
    bool confirmUserWantsToRestoreFromFile(const QString& path);
    // False and an alert when the file is refused; the database is then unchanged.
    bool restoreBackupAtPath(const QString& path);

    // Tests answer the dialogs: the chosen path, the confirmation, and see alerts.
    using PathChooser = std::function<QString()>;
    using Confirmer = std::function<bool(const QString& path)>;
    using AlertSink = std::function<void(const QString& title, const QString& message)>;
    void setPathChooserForTesting(PathChooser chooser);
    void setConfirmerForTesting(Confirmer confirmer);
    void setAlertSinkForTesting(AlertSink sink);

private:
    QKDBBackupGUIFacilitator() = default;
    void alert(const QString& title, const QString& message);

    PathChooser _chooser;
    Confirmer _confirmer;
    AlertSink _alertSink;
};
