// The contact print window: prints the selected contacts, a group or a
// library in one of the contact forms. This build keeps what it is given and
// runs as an empty modal window.
#pragma once

#include "frameworks/QKDataModel/QKGroup.h"

#include <QtGlobal>

class QKLibrary;

class LWContactPrintWindowController {
public:
    explicit LWContactPrintWindowController(const QString& windowNibName);

    void setSelectedContacts(const QKRecordList& contacts) { _contacts = contacts; }
    void setSelectedGroup(const QKGroupRef& group) { _group = group; }
    void setSelectedAddressBook(QKLibrary* library) { _library = library; }
    const QKRecordList& selectedContacts() const { return _contacts; }
    // The platform's modal codes; the window is not built yet, so it ends at once.
    qint64 runModal();

private:
    QString _windowNibName;
    QKRecordList _contacts;
    QKGroupRef _group;
    QKLibrary* _library = nullptr;
};
