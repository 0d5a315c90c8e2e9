/*
 * Edits the name and conditions of a smart group in a dialog that can be a sheet or run modally.
 * Taking a group also takes its library, whose plain groups supply the choices of an extra
 * condition row. OK copies the fields into the group, or into a new one when none was set, and
 * saves the library. Both buttons then leave through one closing step that works out how the
 * dialog is being shown.
 */
#include "Organizer/Source/contacts/LWSmartGroupEditorWindowController.h"

#include "Organizer/Source/contacts/LWAnyPredicateEditorRowTemplate.h"
#include "frameworks/QKDataModel/QKPredicate.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/PredicateEditor.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Choice = platform::PredicateEditorRowTemplate::Choice;

QString smartGroupText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

QList<Choice> smartGroupTextOperators()
{
    // The first string of each pair identifies the operator and the second is its localized title,
    // so translating a title leaves the operator unchanged.
    return { { QStringLiteral("contains"), smartGroupText("contains") },
        { QStringLiteral("notContains"), smartGroupText("does not contain") },
        { QStringLiteral("beginsWith"), smartGroupText("begins with") },
        { QStringLiteral("endsWith"), smartGroupText("ends with") },
        { QStringLiteral("equals"), smartGroupText("is") },
        { QStringLiteral("notEquals"), smartGroupText("is not") } };
}

// The editor's own rows: one-valued name and work fields, and the to-many
// fields whose row holds when any one entry matches.
QList<platform::PredicateEditor::RowTemplate> smartGroupRowTemplates()
{
    const QList<Choice> single = { { QKFirstNameProperty, smartGroupText("First Name") },
        { QKLastNameProperty, smartGroupText("Last Name") },
        { QKMiddleNameProperty, smartGroupText("Middle Name") },
        { QKNicknameProperty, smartGroupText("Nickname") },
        { QKOrganizationProperty, smartGroupText("Company") },
        { QKDepartmentProperty, smartGroupText("Department") },
        { QKJobTitleProperty, smartGroupText("Job Title") }, { QKNotesProperty, smartGroupText("Note") } };
    const QList<Choice> many = { { QKEmailAddressesProperty, smartGroupText("Email") },
        { QKPhoneNumbersProperty, smartGroupText("Phone") },
        { QKAddressesProperty, smartGroupText("Address") }, { QKURLsProperty, smartGroupText("URL") } };
    return { std::make_shared<platform::PredicateEditorRowTemplate>(single, smartGroupTextOperators()),
        std::make_shared<LWAnyPredicateEditorRowTemplate>(many, smartGroupTextOperators()) };
}

} // namespace

LWSmartGroupEditorWindowController::LWSmartGroupEditorWindowController(QObject* parent)
    : QObject(parent)
{
    // Made without a parent, so the controller deletes it itself; the QPointer turns null if the
    // dialog is destroyed earlier.
    _window = new QDialog;
    _window->setObjectName(QStringLiteral("LWSmartGroupEditorWindow"));
    _window->setWindowTitle(smartGroupText("Smart Group"));
    auto* outer = new QVBoxLayout(_window);
    auto* name = new QFormLayout;
    _groupNameTxt = new QLineEdit(_window);
    _groupNameTxt->setObjectName(QStringLiteral("groupName"));
    name->addRow(smartGroupText("Smart Group Name:"), _groupNameTxt);
    _groupPredicateEditor = new platform::PredicateEditor(_window);
    // The templates go in before the addRow at the end, which needs them to build the first
    // condition.
    _groupPredicateEditor->setRowTemplates(smartGroupRowTemplates());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(smartGroupText("Cancel"), _window);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* ok = new QPushButton(smartGroupText("OK"), _window);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    outer->addLayout(name);
    outer->addWidget(_groupPredicateEditor, 1);
    outer->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
    _groupPredicateEditor->addRow();
}

LWSmartGroupEditorWindowController::~LWSmartGroupEditorWindowController()
{
    // data() is null when the dialog has already been destroyed, and deleting null does nothing.
    delete _window.data();
}

void LWSmartGroupEditorWindowController::beginSheet(QWidget* parentWindow, std::function<void(qint64)> didEnd)
{
    platform::Sheet::beginSheet(_window, parentWindow, std::move(didEnd));
}

void LWSmartGroupEditorWindowController::setGroup(const std::shared_ptr<QKSmartGroup>& group)
{
    if (group != _group)
        _group = group;
    // A null group leaves the name, conditions and library as they stand; a later OK then makes a
    // new smart group.
    if (!_group)
        return;
    _groupNameTxt->setText(_group->valueForProperty(QKGroupNameProperty).toString());
    // The library first: its "Group Name" row must stand before the group's
    // conditions are shown, or a group-name condition would have no row.
    setLibrary(_group->library());
    _groupPredicateEditor->setObjectValue(_group->predicate());
}

void LWSmartGroupEditorWindowController::setLibrary(QKLibrary* library)
{
    // Setting the current library again keeps the "Group Name" row and the names it was built
    // with.
    if (library == _lib)
        return;
    _lib = library;
    // Another library's group names are no choice here.
    if (_groupNameTemplate) {
        QList<platform::PredicateEditor::RowTemplate> templates = _groupPredicateEditor->rowTemplates();
        // Shared pointers compare by address, so only the template made here is taken out and the
        // editor's own rows stay. The member is reset after this, since the comparison still needs
        // it.
        templates.removeAll(_groupNameTemplate);
        _groupNameTemplate.reset();
        _groupPredicateEditor->setRowTemplates(templates);
    }
    if (!library)
        return;
    // Smart groups and the all-contacts group are left out by the type test, so a condition can
    // name plain groups only.
    QStringList names;
    for (const QKRecordRef& record : library->groups())
        if (const auto* group = dynamic_cast<const QKGroup*>(record.get());
            group && group->groupType() == QKGroup::Plain)
            names.append(group->name());
    // The member is null by now, so a library without plain groups simply has no such row.
    if (names.isEmpty())
        return;
    _groupNameTemplate = std::make_shared<platform::PredicateEditorRowTemplate>(
        QList<Choice> { { qkGroupNamesKeyPath, qkGroupNamesKeyPath } },
        QList<Choice> { { QStringLiteral("equals"), smartGroupText("is") },
            { QStringLiteral("notEquals"), smartGroupText("is not") } },
        names);
    // A person can be in several groups, so "any" makes the row hold as soon as one group name
    // matches.
    _groupNameTemplate->setModifier(QStringLiteral("any"));
    // The choice was made with the bare key path as its title; the localized title replaces it for
    // display.
    _groupNameTemplate->setLeftExpressionTitle(0, smartGroupText("Group Name"));
    _groupPredicateEditor->addRowTemplate(_groupNameTemplate);
}

void LWSmartGroupEditorWindowController::okClicked()
{
    // Without a library nothing is stored, and the editor still ends with okReturnCode.
    if (_lib) {
        // The difference matters twice: a new group is created here and has to be added, while an
        // existing one is changed in place and only marked as updated.
        const bool isNew = !_group;
        const auto group = isNew ? std::make_shared<QKSmartGroup>() : _group;
        group->setValue(_groupNameTxt->text(), QKGroupNameProperty);
        group->setPredicate(_groupPredicateEditor->objectValue());
        if (isNew)
            _lib->addRecord(group);
        else
            _lib->updateRecord(group);
        // No sync request follows this save.
        platform::Error error;
        if (!_lib->save(&error) && !error.isNull())
            platform::Alert::presentError(error);
    }
    endEditor(okReturnCode);
}

void LWSmartGroupEditorWindowController::cancelClicked()
{
    endEditor(cancelReturnCode);
}

void LWSmartGroupEditorWindowController::endEditor(qint64 returnCode)
{
    // The dialog may be gone already, and then there is nothing left to end.
    if (!_window)
        return;
    // A sheet ends with the code; a modal run stops, telling OK from Cancel.
    if (platform::Sheet::attachedSheet(_window->parentWidget()) == _window)
        platform::Sheet::endSheet(_window, returnCode);
    else if (_window->isVisible())
        _window->done(returnCode == okReturnCode ? QDialog::Accepted : QDialog::Rejected);
}
