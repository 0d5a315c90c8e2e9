/*
 * Goes through pairs of old and new versions of contacts and writes the chosen outcome of each to
 * the library. setOldPeople fills two parallel lists once, and _current is the index of the pair
 * on screen. A change of option or merge direction ends in showCurrentPair, which only previews
 * and merges on a copy. OK hands the pair to applyOption, which changes and saves the library,
 * then moves on to the next pair or closes the window.
 */
#include "Organizer/Source/contacts/LWConflictResolutionWindowController.h"

#include "Organizer/Source/contacts/LWContactImportPlan.h"
#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPersonMerge.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString conflictText(const QString& key)
{
    return platform::localizedString(key, {});
}

} // namespace

LWConflictResolutionWindowController::LWConflictResolutionWindowController(QWidget* parent)
    : LWMiniImmutableContactWinController(parent)
    , _optionControl(new QButtonGroup(this))
    , _newOverridesButton(new QRadioButton(conflictText(QStringLiteral("New values win"))))
    , _oldOverridesButton(new QRadioButton(conflictText(QStringLiteral("Old values win"))))
    , _applyToAllButton(new QCheckBox(conflictText(QStringLiteral("Apply to All"))))
    , _okButton(new QPushButton(conflictText(QStringLiteral("OK"))))
{
    auto* options = new QHBoxLayout;
    const QStringList titles { QStringLiteral("Keep Old"), QStringLiteral("Use New"),
        QStringLiteral("Keep Both"), QStringLiteral("Merge") };
    // A button's id is its position in the titles, and option() returns that id, so the order must
    // agree with the option constants.
    for (int tag = 0; tag < titles.size(); ++tag) {
        auto* button = new QPushButton(conflictText(titles[tag]));
        button->setCheckable(true);
        _optionControl->addButton(button, tag);
        options->addWidget(button);
    }
    contentLayout()->insertLayout(0, options);
    auto* merge = new QHBoxLayout;
    merge->addWidget(_newOverridesButton);
    merge->addWidget(_oldOverridesButton);
    contentLayout()->addLayout(merge);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_applyToAllButton);
    buttons->addStretch();
    auto* cancel = new QPushButton(conflictText(QStringLiteral("Cancel")));
    buttons->addWidget(cancel);
    buttons->addWidget(_okButton);
    contentLayout()->addLayout(buttons);
    // Apply to All makes sense only for several pairs; setOldPeople shows it then.
    _applyToAllButton->hide();
    // The defaults are set before the signals are connected, so they start no preview while there
    // are no people yet.
    _newOverridesButton->setChecked(true);
    _optionControl->button(Merge)->setChecked(true);
    // idClicked comes only from a user's click, not from setChecked, which is why setOption calls
    // optionControlClicked itself.
    connect(_optionControl, &QButtonGroup::idClicked, this, [this] { optionControlClicked(); });
    // toggled also comes from setChecked, so setNewOverrides refreshes the preview through this
    // connection. One button is enough, since choosing the other one switches this one off.
    connect(_newOverridesButton, &QRadioButton::toggled, this, [this] { showCurrentPair(); });
    // With the box ticked, one click finishes all pairs, so the button reads OK. Otherwise it
    // reads Next until the last pair: with three pairs, OK appears at index 2.
    connect(_applyToAllButton, &QCheckBox::toggled, this, [this](bool on) {
        _okButton->setText(conflictText(
            on || _current + 1 == _oldPeople.size() ? QStringLiteral("OK") : QStringLiteral("Next")));
    });
    connect(_okButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    _okButton->setDefault(true);
}

// The lists are matched by index, so they must be equally long. Empty lists and a second call are
// refused, and the pairs already set stay as they are.
bool LWConflictResolutionWindowController::setOldPeople(
    const QList<QKPersonRef>& oldPeople, const QList<QKPersonRef>& newPeople)
{
    if (!_oldPeople.isEmpty() || oldPeople.isEmpty() || oldPeople.size() != newPeople.size())
        return false;
    _oldPeople = oldPeople;
    _newPeople = newPeople;
    _current = 0;
    if (_oldPeople.size() > 1) {
        _okButton->setText(conflictText(QStringLiteral("Next")));
        _applyToAllButton->show();
    }
    showCurrentPair();
    return true;
}

int LWConflictResolutionWindowController::option() const
{
    return _optionControl->checkedId();
}

// An id without a button is ignored and the present option stays.
void LWConflictResolutionWindowController::setOption(int option)
{
    if (QAbstractButton* button = _optionControl->button(option)) {
        button->setChecked(true);
        optionControlClicked();
    }
}

void LWConflictResolutionWindowController::setNewOverrides(bool newOverrides)
{
    (newOverrides ? _newOverridesButton : _oldOverridesButton)->setChecked(true);
}

void LWConflictResolutionWindowController::setApplyToAll(bool applyToAll)
{
    _applyToAllButton->setChecked(applyToAll);
}

void LWConflictResolutionWindowController::optionControlClicked()
{
    // Keep Both needs a second card, which must exist before showCurrentPair looks for it; the
    // other options use one.
    if (option() == KeepBoth)
        setupSplitViewWithNumberOfBlockHolderViews(2);
    else
        removeSplitView();
    _newOverridesButton->setVisible(option() == Merge);
    _oldOverridesButton->setVisible(option() == Merge);
    showCurrentPair();
}

void LWConflictResolutionWindowController::showCurrentPair()
{
    // Holds both before people are set and after the last pair has been applied.
    if (_current >= _oldPeople.size())
        return;
    // The index starts at 0 but the title counts from 1: index 0 of three pairs reads as contact 1
    // of 3.
    setWindowTitle(
        platform::fillPlaceholders(conflictText(QStringLiteral("Reviewing Changes: Contact %@ of %@")),
            { QString::number(_current + 1), QString::number(_oldPeople.size()) }));
    const QKPersonRef& oldPerson = _oldPeople[_current];
    const QKPersonRef& newPerson = _newPeople[_current];
    const platform::ColorRef red = platform::Color::colorWithDeviceRed(0.95, 0, 0, 1);
    const platform::ColorRef green = platform::Color::colorWithDeviceRed(0.678, 0.831, 0.247, 1);
    const auto show = [](LWBlockHolderView* card, const QKRecordRef& record, const platform::ColorRef& color,
                          const QString& banner) {
        card->setUsesBanner(true);
        card->setBannerColor(color);
        card->setBannerString(banner);
        // Clears the marks of an earlier merge preview, which would otherwise stay on the card of
        // the next record.
        card->setPersonAddedProperties({}, {});
        card->setRecord(record);
    };
    switch (option()) {
    case KeepOld:
        show(blockHolderView(), oldPerson, red, conflictText(QStringLiteral("Old")));
        break;
    case UseNew:
        show(blockHolderView(), newPerson, green, conflictText(QStringLiteral("New")));
        break;
    case KeepBoth:
        show(blockHolderView(), oldPerson, red, conflictText(QStringLiteral("Old")));
        if (!additionalBlockHolderViews().isEmpty())
            show(additionalBlockHolderViews().back(), newPerson, green, conflictText(QStringLiteral("New")));
        break;
    default: {
        const bool newWins = _newOverridesButton->isChecked();
        // The losing version is copied and the winning one laid over it, so the preview changes
        // neither. With new values winning, that is a copy of the old person overlaid with the
        // new.
        const auto merged = qkRecordCast<QKPerson>((newWins ? oldPerson : newPerson)->copy());
        const QKPersonMergeChanges changes
            = qkMergeWithOverridingRecord(*merged, newWins ? *newPerson : *oldPerson);
        show(blockHolderView(), merged, red, conflictText(QStringLiteral("Merge")));
        // This has to follow show, which clears the marks.
        blockHolderView()->setPersonAddedProperties(changes.addedProperties, changes.overwrittenProperties);
        break;
    }
    }
    blockHolderViewController()->setupBlockViewsVisibilityHidingEmptyBlocks(true);
}

// Carries out the option for the current pair. The library set on the controller goes before the
// old person's own; with neither, or with Keep Old, there is nothing to write and the result is
// true.
bool LWConflictResolutionWindowController::applyOption(int chosen)
{
    const QKPersonRef& oldPerson = _oldPeople[_current];
    const QKPersonRef& newPerson = _newPeople[_current];
    QKLibrary* library = _library ? _library : oldPerson->library();
    if (chosen == KeepOld || !library)
        return true;
    // Changes go to the record the library holds under the old person's id, not to the object
    // passed in. Without such a record, Use New and Merge change nothing.
    const auto stored = qkRecordCast<QKPerson>(library->recordWithUniqueId(oldPerson->uniqueId()));
    if (chosen == UseNew && stored) {
        LWContactImportPlan::replacePerson(*library, stored, *newPerson);
    } else if (chosen == KeepBoth) {
        // A new person that already belongs to a library is added as a duplicate, leaving the
        // original where it is.
        library->addRecord(newPerson->library() ? newPerson->newDuplicate() : newPerson);
    } else if (chosen == Merge && stored) {
        if (_newOverridesButton->isChecked()) {
            // Here the new values win, so they can be laid directly over the stored record.
            qkMergeWithOverridingRecord(*stored, *newPerson);
        } else {
            // The old values win: start from the new version and lay the stored values over it.
            const auto merged = qkRecordCast<QKPerson>(newPerson->newDuplicate());
            qkMergeWithOverridingRecord(*merged, *stored);
            LWContactImportPlan::replacePerson(*library, stored, *merged);
        }
        library->updateRecord(stored);
    }
    platform::Error error;
    if (library->save(&error)) {
        // Only a save to the local library asks for a sync.
        if (library == QKLibraryManager::sharedManager().localLibrary())
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
        return true;
    }
    if (!error.isNull())
        platform::Alert::presentError(error);
    return false;
}

void LWConflictResolutionWindowController::okClicked()
{
    // Without Apply to All, one click handles one pair and returns. With it, the loop uses the
    // same option for the rest: ticked at index 0 of three pairs, it applies 0, 1 and 2 and then
    // closes.
    while (_current < _oldPeople.size()) {
        applyOption(option());
        ++_current;
        if (_current == _oldPeople.size()) {
            close();
            return;
        }
        showCurrentPair();
        if (!_applyToAllButton->isChecked()) {
            // After the first of two pairs _current is 1, and 1 + 1 equals 2, so the last pair
            // gets OK instead of Next.
            if (_current + 1 == _oldPeople.size())
                _okButton->setText(conflictText(QStringLiteral("OK")));
            return;
        }
    }
}

// Pairs confirmed earlier have already been through applyOption; closing does not undo them.
void LWConflictResolutionWindowController::cancelClicked()
{
    close();
}
