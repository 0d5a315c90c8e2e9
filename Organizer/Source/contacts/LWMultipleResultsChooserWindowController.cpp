// The chooser of related contacts.
#include "Organizer/Source/contacts/LWMultipleResultsChooserWindowController.h"

#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"

#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"

#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

LWMultipleResultsChooserWindowController::LWMultipleResultsChooserWindowController(QWidget* parent)
    : LWMiniImmutableContactWinController(parent)
    , _table(new QListWidget(this))
    , _dontAskAgainCbx(new QCheckBox(platform::localizedString(QStringLiteral("Don't ask again"), {}), this))
    , _chooseButton(new QPushButton(platform::localizedString(QStringLiteral("Choose"), {}), this))
    , _cancelButton(new QPushButton(platform::localizedString(QStringLiteral("Cancel"), {}), this))
{
    // The base class makes the scroller the first item of the content layout, so inserting at
    // index 0 puts the list above the card, while the check box and buttons added later go below
    // it.
    contentLayout()->insertWidget(0, _table);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(_cancelButton, QDialogButtonBox::RejectRole);
    buttons->addButton(_chooseButton, QDialogButtonBox::AcceptRole);
    _chooseButton->setDefault(true);
    contentLayout()->addWidget(_dontAskAgainCbx);
    contentLayout()->addWidget(buttons);
    // Connected before any people are set, so the row that setPeople selects already fills the
    // card through this signal.
    connect(_table, &QListWidget::currentRowChanged, this, [this] { tableViewSelectionDidChange(); });
    // The buttons act through their own clicked signals. The button box's accepted and rejected
    // signals stay unconnected, so one click runs finish() once.
    connect(
        _chooseButton, &QPushButton::clicked, this, &LWMultipleResultsChooserWindowController::chooseClicked);
    connect(
        _cancelButton, &QPushButton::clicked, this, &LWMultipleResultsChooserWindowController::cancelClicked);
}

LWMultipleResultsChooserWindowController::~LWMultipleResultsChooserWindowController() = default;

void LWMultipleResultsChooserWindowController::setPeople(const QList<std::shared_ptr<QKPerson>>& people)
{
    // The list is replaced and sorted before the table is refilled, because a table row is used
    // directly as an index into _people. The two must keep the same order and length.
    _people = people;
    // A stable sort keeps people with the same full name in the order they were passed in.
    std::stable_sort(_people.begin(), _people.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a->fullName(), b->fullName()) < 0;
    });
    _table->clear();
    for (const auto& person : std::as_const(_people))
        _table->addItem(person->fullName());
    if (!_people.isEmpty())
        _table->setCurrentRow(0);
}

std::shared_ptr<QKPerson> LWMultipleResultsChooserWindowController::selectedPerson() const
{
    // The current row is -1 when nothing is selected; the range check turns that into a null
    // person.
    const int row = _table->currentRow();
    return row >= 0 && row < _people.size() ? _people.at(row) : nullptr;
}

bool LWMultipleResultsChooserWindowController::dontAskAgainChecked() const
{
    return _dontAskAgainCbx->isChecked();
}

void LWMultipleResultsChooserWindowController::tableViewSelectionDidChange()
{
    LWBlockHolderView* card = blockHolderView();
    card->setRecord(selectedPerson());
    blockHolderViewController()->setupBlockViewsVisibilityHidingEmptyBlocks(true);
}

void LWMultipleResultsChooserWindowController::finish(qint64 returnCode)
{
    // A dialog shown as the sheet of its parent's window has to be ended through Sheet, which gets
    // the full code. In all other cases it closes as a plain dialog, where the code is narrowed to
    // int; -1000 and -1001 both fit.
    if (parentWidget() && platform::Sheet::attachedSheet(parentWidget()->window()) == this)
        platform::Sheet::endSheet(this, returnCode);
    else
        done(int(returnCode));
}

void LWMultipleResultsChooserWindowController::chooseClicked()
{
    finish(ChooseReturnCode);
}

void LWMultipleResultsChooserWindowController::cancelClicked()
{
    finish(CancelReturnCode);
}
