/*
 * Finds the people who work at an organization and shows a sheet offering to update them.
 * setOrganization must run before beginSheet, because it gathers the people whose number the sheet
 * states and stores the organization whose name it shows. The dialog is built on the first
 * beginSheet and kept until the controller is destroyed.
 */
#include "Organizer/Source/contacts/LWOrganizationSynchronizerPanelController.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

LWOrganizationSynchronizerPanelController::LWOrganizationSynchronizerPanelController(
    const QString& windowNibName)
    : _windowNibName(windowNibName)
{
}

LWOrganizationSynchronizerPanelController::~LWOrganizationSynchronizerPanelController()
{
    // The dialog has no parent when it is created, so it is deleted here. The QPointer is null if
    // the dialog is already gone, and deleting null does nothing.
    delete _sheet.data();
}

void LWOrganizationSynchronizerPanelController::setOrganization(
    const std::shared_ptr<QKPerson>& organization, const QString& originalName)
{
    _organization = organization;
    _originalName = originalName;
    // Cleared before the early returns, so a missing organization, library or name leaves an empty
    // list and not the previous one.
    _people.clear();
    if (!organization || !organization->library())
        return;
    // After a rename the people's own records still carry the old name. If "North" became "South",
    // originalName is "North" and the search looks for "North"; an empty originalName means the
    // current name still matches.
    const QString name = originalName.isEmpty()
        ? organization->valueForProperty(QKOrganizationProperty).toString()
        : originalName;
    if (name.isEmpty())
        return;
    for (const QKRecordRef& record : organization->library()->people()) {
        const auto person = qkRecordCast<QKPerson>(record);
        // The organization itself and other company cards are left out, and the name must match
        // exactly, including case.
        if (person && person->uniqueId() != organization->uniqueId() && !person->isCompany()
            && person->valueForProperty(QKOrganizationProperty).toString() == name)
            _people.append(person);
    }
}

void LWOrganizationSynchronizerPanelController::beginSheet(
    QWidget* window, std::function<void(qint64)> didEnd)
{
    if (!_sheet) {
        _sheet = new QDialog;
        _sheet->setObjectName(_windowNibName);
        auto* layout = new QVBoxLayout(_sheet);
        // The label shows the current name, even when the people were found by the old one.
        // _organization must not be null here.
        layout->addWidget(new QLabel(platform::fillPlaceholders(
            platform::localizedString(QStringLiteral("Update the %@ people of \u201C%@\u201D?"), {}),
            { QString::number(_people.size()),
                _organization->valueForProperty(QKOrganizationProperty).toString() })));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, _sheet);
        QObject::connect(buttons, &QDialogButtonBox::accepted, _sheet, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, _sheet, &QDialog::reject);
        layout->addWidget(buttons);
    }
    platform::Sheet::beginSheet(_sheet, window, std::move(didEnd));
}
