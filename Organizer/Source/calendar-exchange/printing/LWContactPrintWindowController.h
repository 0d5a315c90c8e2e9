// The contact print dialog: which product Labelora makes (labels, envelopes,
// letters, fax covers, invoices, contact lists) and from which contacts (the
// tab's selection, the selected group's members, the address book's people);
// the contacts go to Labelora as a work order.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/Toolbar.h"

#include <QMainWindow>

#include <memory>

class QKGroup;
class QKLibrary;
class QPushButton;

namespace platform {
class RadioMatrix;
}

extern const QString LWCPWCLabelsIdentifier; // "LWCPWCLabelsIdentifier"
extern const QString LWCPWCEnvelopesIdentifier; // "LWCPWCEnvelopesIdentifier"
extern const QString LWCPWCLettersIdentifier; // "LWCPWCLettersIdentifier"
extern const QString LWCPWCFAXCoversIdentifier; // "LWCPWCFAXCoversIdentifier"
extern const QString LWCPWCInvoicesIdentifier; // "LWCPWCInvoicesIdentifier"
extern const QString LWCPWCContactListsIdentifier; // "LWCPWCContactListsIdentifier"

class LWContactPrintWindowController : public QMainWindow,
                                       public platform::Responder,
                                       public platform::ToolbarDelegate {
    Q_OBJECT
public:
    explicit LWContactPrintWindowController(QWidget* parent = nullptr);
    ~LWContactPrintWindowController() override;

    // A copy of the list.
    void setSelectedContacts(const QKRecordList& contacts) { _selectedContacts = contacts; }
    void setSelectedGroup(std::shared_ptr<QKGroup> group) { _selectedGroup = std::move(group); }
    // The library is not owned; it must outlive the dialogue.
    void setSelectedAddressBook(QKLibrary* addressBook) { _selectedAddressBook = addressBook; }

    // Runs the dialogue; Continue hands the chosen contacts to Labelora.
    void runModal();
    void continueClicked();
    void cancelClicked();

    // The selected product's order type 1..6, -1 with none selected.
    qint64 orderType() const;
    QVariantMap jvWorkOrderDictionaryForContacts(const QKRecordList& contacts) const;
    // The contacts of the chosen row: 0 the selection, 1 the group's members,
    // 2 the address book's people; a missing group or book gives none.
    QKRecordList chosenContacts() const;

    QStringList toolbarAllowedItemIdentifiers(platform::Toolbar* toolbar) override;
    QStringList toolbarDefaultItemIdentifiers(platform::Toolbar* toolbar) override;
    QStringList toolbarSelectableItemIdentifiers(platform::Toolbar* toolbar) override;
    std::unique_ptr<platform::ToolbarItem> itemForItemIdentifier(
        platform::Toolbar* toolbar, const QString& identifier, bool willBeInserted) override;

    platform::Toolbar* toolbar() const { return _toolbar.get(); }
    platform::RadioMatrix* printContactsMatrix() const { return _printContactsRdo; }
    QPushButton* continueButton() const { return _continueButton; }
    QPushButton* cancelButton() const { return _cancelButton; }

private:
    platform::RadioMatrix* _printContactsRdo = nullptr;
    QKRecordList _selectedContacts;
    std::shared_ptr<QKGroup> _selectedGroup;
    QKLibrary* _selectedAddressBook = nullptr;
    std::unique_ptr<platform::Toolbar> _toolbar;
    QPushButton* _continueButton = nullptr;
    QPushButton* _cancelButton = nullptr;
};
