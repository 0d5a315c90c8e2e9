// The contacts tab.
#include "Organizer/Source/contacts/LWContactViewController.h"

#include "platform/foundation/StringTable.h"

#include <QWidget>

LWContactViewController::LWContactViewController(QObject* parent)
    : LWOrganizerViewController(parent)
{
}

LWContactViewController::~LWContactViewController()
{
    delete _view.data();
}

QString LWContactViewController::windowTitle() const
{
    return platform::localizedString(QStringLiteral("Contacts"), {});
}

QString LWContactViewController::labelText() const
{
    return platform::localizedString(QStringLiteral("Contacts"), {});
}

QWidget* LWContactViewController::view()
{
    if (!_view) {
        _view = new QWidget;
        _view->setObjectName(QStringLiteral("ContactView"));
    }
    return _view;
}

void LWContactViewController::setWidthOfGroupListTable(double groupWidth, double personWidth)
{
    _groupTableWidth = groupWidth;
    _personTableWidth = personWidth;
}

void LWContactViewController::selectLibraryWithID(const QString& libraryID)
{
    _selectedGroup.clear();
    _selectedLibraryID = libraryID;
}
