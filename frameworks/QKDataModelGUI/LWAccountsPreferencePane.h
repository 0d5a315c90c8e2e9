// The Accounts pane: the libraries other than the local one (server
// accounts and shared libraries), each of which can be removed. This
// system offers no kind of account to add.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

class QKLibrary;
class QListWidget;
class QPushButton;

class LWAccountsPreferencePane : public QKPreferencePane {
public:
    using QKPreferencePane::QKPreferencePane;

    QString mainNibName() const override { return QStringLiteral("LWAccountsPreferencePane"); }

    // The libraries listed, in the library manager's order.
    QList<QKLibrary*> accounts() const;
    void reloadAccounts();
    // Disconnects and removes the selected library; nothing without a selection.
    void removeClicked();

    QListWidget* accountsTable() const { return _accountsTable; }
    QPushButton* removeButton() const { return _removeButton; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override { reloadAccounts(); }
    void willSelect() override { reloadAccounts(); }

private:
    QListWidget* _accountsTable = nullptr;
    QPushButton* _removeButton = nullptr;
};
