// The Sync pane: which kinds of record (contacts, calendars, notes) the
// organizer's sync client, Tandrel's, exchanges with the sync service, and a
// sync now. The client starts with only the contacts on.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"
#include "platform/foundation/Error.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QPushButton;

namespace platform {
class SyncClient;
class SyncManager;
} // namespace platform

extern const QString QKOrganizerSyncClientIdentifier; // "com.varimel.Tandrel"

class QKSyncPreferencePane : public QKPreferencePane {
public:
    enum class Kind { Contacts, Calendars, Notes };

    // The manager defaults to the user's sync service.
    explicit QKSyncPreferencePane(platform::SyncManager* manager = nullptr, QWidget* parent = nullptr);

    QString mainNibName() const override { return QStringLiteral("QKSyncPreferencePane"); }

    // The organizer's client; when the service does not know it yet, it is
    // registered from Tandrel's resources (its schemas and description) with
    // only the contacts entities on.
    static std::shared_ptr<platform::SyncClient> registerOrganizerClient(
        platform::SyncManager& manager, const QString& tandrelResources, platform::Error* error = nullptr);
    // Tandrel's staged resources beside this program.
    static QString stagedTandrelResources();
    // The entities of one kind among the names.
    static QStringList entityNamesOfKind(const QStringList& names, Kind kind);

    void setKindEnabled(Kind kind, bool enabled);
    bool isKindEnabled(Kind kind) const;
    void syncNowClicked();

    QCheckBox* checkBoxForKind(Kind kind) const;
    QPushButton* syncNowButton() const { return _syncNowButton; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    std::shared_ptr<platform::SyncClient> client() const;

    platform::SyncManager* _manager;
    QCheckBox* _kindBoxes[3] = { nullptr, nullptr, nullptr };
    QPushButton* _syncNowButton = nullptr;
};
