// The Accounts preference pane.
#include "frameworks/QKDataModelGUI/LWAccountsPreferencePane.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/foundation/StringTable.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Shows every library except the local one in a table and lets the user remove the selected one.
// The table stores only text, so a row is tied to its library by position: reloadAccounts and
// removeClicked both call accounts() and rely on its order. Removing a library rebuilds the table.
void LWAccountsPreferencePane::buildMainView()
{
    auto* layout = new QVBoxLayout(this);
    _accountsTable = new QListWidget(this);
    _removeButton = new QPushButton(platform::localizedString(QStringLiteral("Remove"), {}), this);
    connect(_removeButton, &QPushButton::clicked, this, [this] { removeClicked(); });
    connect(_accountsTable, &QListWidget::currentRowChanged, this,
        [this](int row) { _removeButton->setEnabled(row >= 0); });
    layout->addWidget(_accountsTable);
    layout->addWidget(_removeButton);
}

QList<QKLibrary*> LWAccountsPreferencePane::accounts() const
{
    QKLibraryManager& manager = QKLibraryManager::sharedManager();
    QList<QKLibrary*> found;
    for (QKLibrary* library : manager.libraries()) {
        if (library != manager.localLibrary())
            found.append(library);
    }
    return found;
}

void LWAccountsPreferencePane::reloadAccounts()
{
    // The table does not exist until buildMainView has run.
    if (!_accountsTable)
        return;
    _accountsTable->clear();
    for (const QKLibrary* library : accounts()) {
        const QString host = library->hostName();
        _accountsTable->addItem(
            host.isEmpty() ? library->name() : QStringLiteral("%1 (%2)").arg(library->name(), host));
    }
    // Set explicitly, since the row-change signal does not fire when the current row was already
    // -1.
    _removeButton->setEnabled(_accountsTable->currentRow() >= 0);
}

void LWAccountsPreferencePane::removeClicked()
{
    const int row = _accountsTable ? _accountsTable->currentRow() : -1;
    const QList<QKLibrary*> listed = accounts();
    // Covers no selection, and a library list that has become shorter since the table was filled.
    if (row < 0 || row >= listed.size())
        return;
    QKLibrary* library = listed.at(row);
    library->disconnect();
    QKLibraryManager::sharedManager().removeLibrary(library);
    reloadAccounts();
}
