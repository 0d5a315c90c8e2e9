// The Sync preference pane.
#include "frameworks/QKDataModelGUI/QKSyncPreferencePane.h"

#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/foundation/StringTable.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QVBoxLayout>

// Shows one check box per kind of record and a button that starts a sync. The boxes hold no
// setting of their own: they read and write the enabled entities of the sync client, which
// client() looks up anew each time and registers if the service does not know it. Entities are
// sorted into kinds by a marker inside their names. Without a usable sync service there is no
// client, and the controls are disabled.
const QString QKOrganizerSyncClientIdentifier = QStringLiteral("com.varimel.Tandrel");

namespace {

// In the order of Kind: the pane uses the same index for the title, the box and Kind(i), so a new
// kind has to be added at the same place in each.
const char* const syncKindTitles[] = { "Contacts", "Calendars", "Notes" };

QString syncKindMarker(QKSyncPreferencePane::Kind kind)
{
    switch (kind) {
    case QKSyncPreferencePane::Kind::Contacts:
        return QStringLiteral(".contacts.");
    case QKSyncPreferencePane::Kind::Calendars:
        return QStringLiteral(".calendars.");
    case QKSyncPreferencePane::Kind::Notes:
        // Notes leaves the switch for the return below, which also gives the function a result on
        // every path.
        break;
    }
    return QStringLiteral(".notes.");
}

} // namespace

QKSyncPreferencePane::QKSyncPreferencePane(platform::SyncManager* manager, QWidget* parent)
    : QKPreferencePane(parent)
    , _manager(manager)
{
}

QString QKSyncPreferencePane::stagedTandrelResources()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/Tandrel"));
}

QStringList QKSyncPreferencePane::entityNamesOfKind(const QStringList& names, Kind kind)
{
    // The dots on both sides make the marker match a whole inner part of the name:
    // "a.contacts.Person" is found, "a.mycontacts.Person" and a name ending in ".contacts" are
    // not.
    const QString marker = syncKindMarker(kind);
    QStringList found;
    for (const QString& name : names) {
        if (name.contains(marker, Qt::CaseInsensitive))
            found.append(name);
    }
    return found;
}

std::shared_ptr<platform::SyncClient> QKSyncPreferencePane::registerOrganizerClient(
    platform::SyncManager& manager, const QString& tandrelResources, platform::Error* error)
{
    // A client the service already knows is returned untouched; going on would reset the user's
    // choice of kinds to contacts only.
    if (std::shared_ptr<platform::SyncClient> known
        = manager.clientWithIdentifier(QKOrganizerSyncClientIdentifier))
        return known;
    // The client's description names the entities of Tandrel's own schemas.
    const QDir resources(tandrelResources);
    for (const QString& schema :
        { QStringLiteral("Notes.syncschema"), QStringLiteral("QUOMKeywords.syncschema") }) {
        if (!manager.registerSchemaWithBundlePath(resources.filePath(schema), error))
            return nullptr;
    }
    std::shared_ptr<platform::SyncClient> client
        = manager.registerClientWithIdentifier(QKOrganizerSyncClientIdentifier,
            resources.filePath(QStringLiteral("TandrelClientDescription.plist")), error);
    if (!client)
        return nullptr;
    const QStringList all = client->supportedEntityNames();
    // Everything goes off first, so that contacts alone are on whatever the registration enabled
    // by itself.
    client->setEnabled(false, all);
    client->setEnabled(true, entityNamesOfKind(all, Kind::Contacts));
    return client;
}

std::shared_ptr<platform::SyncClient> QKSyncPreferencePane::client() const
{
    // A manager given to the constructor comes before the shared one.
    platform::SyncManager* manager = _manager ? _manager : platform::SyncManager::sharedManager();
    if (!manager || !manager->isEnabled())
        return nullptr;
    // Looking up the client can register it, so merely opening the pane may do so.
    return registerOrganizerClient(*manager, stagedTandrelResources());
}

void QKSyncPreferencePane::buildMainView()
{
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(platform::localizedString(QString::fromUtf8(syncKindTitles[i]), {}), this);
        // clicked comes from the user only, not from setChecked, so filling the boxes in
        // mainViewDidLoad does not write back to the client.
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) { setKindEnabled(Kind(i), on); });
        layout->addWidget(box);
        _kindBoxes[i] = box;
    }
    _syncNowButton = new QPushButton(platform::localizedString(QStringLiteral("Sync Now"), {}), this);
    connect(_syncNowButton, &QPushButton::clicked, this, [this] { syncNowClicked(); });
    layout->addWidget(_syncNowButton);
    layout->addStretch();
}

void QKSyncPreferencePane::mainViewDidLoad()
{
    const std::shared_ptr<platform::SyncClient> syncClient = client();
    for (int i = 0; i < 3; ++i) {
        // Needs the boxes made by buildMainView, which therefore has to run first.
        _kindBoxes[i]->setEnabled(syncClient != nullptr);
        _kindBoxes[i]->setChecked(isKindEnabled(Kind(i)));
    }
    _syncNowButton->setEnabled(syncClient != nullptr);
}

bool QKSyncPreferencePane::isKindEnabled(Kind kind) const
{
    const std::shared_ptr<platform::SyncClient> syncClient = client();
    // One enabled entity is enough for the kind to show as on, even if others of that kind are
    // off.
    return syncClient && !entityNamesOfKind(syncClient->enabledEntityNames(), kind).isEmpty();
}

void QKSyncPreferencePane::setKindEnabled(Kind kind, bool enabled)
{
    // Without a client the change is dropped silently.
    if (const std::shared_ptr<platform::SyncClient> syncClient = client())
        syncClient->setEnabled(enabled, entityNamesOfKind(syncClient->supportedEntityNames(), kind));
}

QCheckBox* QKSyncPreferencePane::checkBoxForKind(Kind kind) const
{
    return _kindBoxes[int(kind)];
}

void QKSyncPreferencePane::syncNowClicked()
{
    QKSyncLauncher::sharedLauncher().doSync();
}
