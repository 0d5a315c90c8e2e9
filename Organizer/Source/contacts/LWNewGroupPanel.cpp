/*
 * Asks for the name of a new group in a small modal dialog. setPlace comes first: it writes the
 * sentence saying where the group will go and puts a default name in the field. runModal then
 * blocks in a modal session that the two buttons end with different responses, and turns the
 * response into a name or into nothing. The buttons never close the dialog themselves, so runModal
 * hides it.
 */
#include "Organizer/Source/contacts/LWNewGroupPanel.h"

#include "platform/appkit/ModalWindow.h"
#include "platform/foundation/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString newGroupPanelText(const QString& key)
{
    return platform::localizedString(key, {});
}

} // namespace

LWNewGroupPanel::LWNewGroupPanel(QWidget* parent)
    : QDialog(parent)
    , _groupPanelDescriptionTxt(new QLabel)
    , _groupNameTxt(new QLineEdit)
{
    _groupPanelDescriptionTxt->setWordWrap(true);
    // Object names let the field and the OK button be found with findChild, as the class has no
    // accessors for them.
    _groupNameTxt->setObjectName(QStringLiteral("_groupNameTxt"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_groupPanelDescriptionTxt);
    layout->addWidget(_groupNameTxt);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(newGroupPanelText(QStringLiteral("Cancel")));
    auto* ok = new QPushButton(newGroupPanelText(QStringLiteral("OK")));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // OK stops the session and Cancel aborts it. runModal accepts the name only for the stop
    // response.
    connect(ok, &QPushButton::clicked, this, [] { platform::ModalWindow::stopModal(); });
    connect(cancel, &QPushButton::clicked, this, [] { platform::ModalWindow::abortModal(); });
}

void LWNewGroupPanel::setPlace(const QString& parentName, const QString& databaseName)
{
    // The fragment starts with its own space, so an empty one leaves no gap. With parent "Friends"
    // and no database the text ends in: a subgroup of “Friends”. With database "Work" it ends in:
    // “Friends” in the “Work” database.
    const QString location = databaseName.isEmpty()
        ? QString()
        : platform::fillPlaceholders(
            newGroupPanelText(QStringLiteral(" in the \u201C%@\u201D database")), { databaseName });
    _groupPanelDescriptionTxt->setText(parentName.isEmpty()
            ? platform::fillPlaceholders(
                newGroupPanelText(
                    QStringLiteral("Enter the name of the new group to be created at the top level%@ "
                                   "in the groups list.")),
                { location })
            : platform::fillPlaceholders(newGroupPanelText(QStringLiteral(
                                             "Enter the name of the new group to be created as a subgroup of "
                                             "\u201C%@\u201D%@.")),
                { parentName, location }));
    // Each call overwrites what was typed before with the default name.
    _groupNameTxt->setText(newGroupPanelText(QStringLiteral("New Group")));
}

QString LWNewGroupPanel::description() const
{
    return _groupPanelDescriptionTxt->text();
}

std::optional<QString> LWNewGroupPanel::runModal()
{
    // With the default name selected, the first key typed replaces it.
    _groupNameTxt->setFocus();
    _groupNameTxt->selectAll();
    const qint64 response = platform::ModalWindow::runModalForWindow(this);
    hide();
    if (response != platform::ModalResponseStop)
        return std::nullopt;
    // The text is not trimmed, so only a truly empty field falls back to "Group Name"; a single
    // space is kept as the name.
    const QString name = _groupNameTxt->text();
    return name.isEmpty() ? newGroupPanelText(QStringLiteral("Group Name")) : name;
}
