/*
 * Goes through a list of contact sets, shows what the chosen option would leave on coloured cards
 * and applies it when OK is clicked. _current is the index of the set on show; showCurrentSet
 * draws it from the state of the controls, and applyOption reads the same controls to change the
 * library. okClicked ties the two together: apply, advance, redraw, until the sets run out or a
 * save fails. Sets already applied stay applied when the window is cancelled.
 */
#include "Organizer/Source/contacts/LWContactMergeWindowController.h"

#include "Organizer/Source/contacts/LWContactMerge.h"
#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString mergeWindowText(const QString& key)
{
    return platform::localizedString(key, {});
}

} // namespace

LWContactMergeWindowController::LWContactMergeWindowController(
    QKLibrary& library, QList<QList<QKPersonRef>> sets, QWidget* parent)
    : LWMiniImmutableContactWinController(parent)
    , _library(library)
    , _sets(std::move(sets))
    , _optionControl(new QButtonGroup(this))
    , _keepSelectedPopUp(new QComboBox)
    , _newestWinsButton(new QRadioButton(mergeWindowText(QStringLiteral("Newest values win"))))
    , _oldestWinsButton(new QRadioButton(mergeWindowText(QStringLiteral("Oldest values win"))))
    , _applyToAllButton(new QCheckBox(mergeWindowText(QStringLiteral("Apply to All"))))
    , _okButton(new QPushButton(mergeWindowText(QStringLiteral("OK"))))
{
    auto* options = new QHBoxLayout;
    const QList<std::pair<int, QString>> titles { { KeepSelected, QStringLiteral("Keep Selected") },
        { KeepAll, QStringLiteral("Keep All") }, { Merge, QStringLiteral("Merge") } };
    for (const auto& [tag, title] : titles) {
        auto* button = new QPushButton(mergeWindowText(title));
        button->setCheckable(true);
        _optionControl->addButton(button, tag);
        options->addWidget(button);
    }
    contentLayout()->insertLayout(0, options);
    auto* choices = new QHBoxLayout;
    choices->addWidget(_keepSelectedPopUp);
    choices->addWidget(_newestWinsButton);
    choices->addWidget(_oldestWinsButton);
    contentLayout()->addLayout(choices);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_applyToAllButton);
    buttons->addStretch();
    auto* cancel = new QPushButton(mergeWindowText(QStringLiteral("Cancel")));
    buttons->addWidget(cancel);
    buttons->addWidget(_okButton);
    contentLayout()->addLayout(buttons);
    // The defaults are set before the signals are connected, so the constructor draws the first
    // set once, at its end, and not for every default.
    _newestWinsButton->setChecked(true);
    _optionControl->button(Merge)->setChecked(true);
    _applyToAllButton->setVisible(_sets.size() > 1);
    if (_sets.size() > 1)
        _okButton->setText(mergeWindowText(QStringLiteral("Next")));
    connect(_optionControl, &QButtonGroup::idClicked, this, [this] { showCurrentSet(); });
    // One connection serves both radio buttons: they exclude each other, so choosing the oldest
    // values switches this one off and toggles it too.
    connect(_newestWinsButton, &QRadioButton::toggled, this, [this] { showCurrentSet(); });
    connect(_keepSelectedPopUp, &QComboBox::currentIndexChanged, this, [this] { showCurrentSet(); });
    connect(_okButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    showCurrentSet();
}

void LWContactMergeWindowController::setPerformExclusiveMerge(bool exclusive)
{
    _optionControl->button(KeepSelected)->setEnabled(!exclusive);
    _optionControl->button(KeepAll)->setEnabled(!exclusive);
    if (exclusive)
        setOption(Merge);
}

int LWContactMergeWindowController::option() const
{
    return _optionControl->checkedId();
}

void LWContactMergeWindowController::setOption(int option)
{
    // An unknown tag has no button and is ignored. setChecked does not emit idClicked, so the
    // redraw has to be asked for here.
    if (QAbstractButton* button = _optionControl->button(option)) {
        button->setChecked(true);
        showCurrentSet();
    }
}

// The pop-up gets its entries when showCurrentSet runs with Keep Selected, so choose that option
// first; a changed index then redraws through currentIndexChanged.
void LWContactMergeWindowController::setKeptIndex(int index)
{
    _keepSelectedPopUp->setCurrentIndex(index);
}

void LWContactMergeWindowController::setNewestWins(bool newestWins)
{
    (newestWins ? _newestWinsButton : _oldestWinsButton)->setChecked(true);
}

void LWContactMergeWindowController::setApplyToAll(bool applyToAll)
{
    _applyToAllButton->setChecked(applyToAll);
}

void LWContactMergeWindowController::showCurrentSet()
{
    if (_current >= _sets.size())
        return;
    setWindowTitle(
        platform::fillPlaceholders(mergeWindowText(QStringLiteral("Reviewing Changes: Contact %@ of %@")),
            { QString::number(_current + 1), QString::number(_sets.size()) }));
    const QList<QKPersonRef>& people = _sets[_current];
    // Card colours in order: red, green, blue, grey.
    const QList<platform::ColorRef> colors { platform::Color::colorWithDeviceRed(0.95, 0, 0, 1),
        platform::Color::colorWithDeviceRed(0.678, 0.831, 0.247, 1),
        platform::Color::colorWithDeviceRed(0, 0, 1, 1),
        platform::Color::colorWithDeviceRed(0.5, 0.5, 0.5, 1) };
    const auto show = [](LWBlockHolderView* card, const QKRecordRef& record, const platform::ColorRef& color,
                          const QString& banner) {
        card->setUsesBanner(true);
        card->setBannerColor(color);
        card->setBannerString(banner);
        card->setPersonAddedProperties({}, {});
        card->setRecord(record);
    };
    const int chosen = option();
    _keepSelectedPopUp->setVisible(chosen == KeepSelected);
    _newestWinsButton->setVisible(chosen == Merge);
    _oldestWinsButton->setVisible(chosen == Merge);
    if (chosen == KeepAll && people.size() >= 2 && people.size() <= 4) {
        setupSplitViewWithNumberOfBlockHolderViews(int(people.size()));
        show(blockHolderView(), people[0], colors[0],
            platform::fillPlaceholders(mergeWindowText(QStringLiteral("Contact %@")), { "1" }));
        // The first person has the main card, so the others are shifted by one: j = 2 goes to
        // additional view 1 under the banner number 3.
        for (int j = 1; j < people.size(); ++j)
            show(additionalBlockHolderViews()[j - 1], people[j], colors[j % 4],
                platform::fillPlaceholders(
                    mergeWindowText(QStringLiteral("Contact %@")), { QString::number(j + 1) }));
    } else {
        removeSplitView();
    }
    if (chosen == KeepSelected) {
        // Refilled only when the count differs, so a redraw keeps the user's selection. Adding the
        // first entry moves the index from -1 to 0, and without the blocker that signal would call
        // showCurrentSet again in the middle of the fill.
        if (_keepSelectedPopUp->count() != people.size()) {
            const QSignalBlocker blocker(_keepSelectedPopUp);
            _keepSelectedPopUp->clear();
            for (int i = 0; i < people.size(); ++i)
                _keepSelectedPopUp->addItem(
                    platform::fillPlaceholders(mergeWindowText(QStringLiteral("Contact %@ (%@)")),
                        { QString::number(i + 1),
                            QLocale().toString(
                                people[i]->valueForProperty(QKModificationDateProperty).toDateTime(),
                                QLocale::ShortFormat) }));
        }
        // An index of -1, no selection, counts as the first person. The colours repeat after four:
        // index 4 gives 4 % 4 = 0, red again.
        const int kept = std::max(0, _keepSelectedPopUp->currentIndex());
        show(blockHolderView(), people[kept], colors[kept % 4],
            platform::fillPlaceholders(
                mergeWindowText(QStringLiteral("Contact %@")), { QString::number(kept + 1) }));
    } else if (chosen == Merge) {
        // This merge is for display only; applyOption computes its own from the same people and
        // the same radio button.
        show(blockHolderView(), LWContactMerge::mergedPerson(people, _newestWinsButton->isChecked()),
            colors[0], mergeWindowText(QStringLiteral("Merge")));
    }
    blockHolderViewController()->setupBlockViewsVisibilityHidingEmptyBlocks(true);
}

// Returns true when the window may go on to the next set. Expects _current to be a valid index,
// which the loop in okClicked ensures. Keep All changes nothing, so it succeeds without a save or
// a sync.
bool LWContactMergeWindowController::applyOption()
{
    const QList<QKPersonRef>& people = _sets[_current];
    platform::Error error;
    bool saved = true;
    if (option() == KeepSelected)
        saved = LWContactMerge::keepOnly(
            _library, people, people[std::max(0, _keepSelectedPopUp->currentIndex())], &error);
    else if (option() == Merge)
        saved = LWContactMerge::merge(_library, people, _newestWinsButton->isChecked(), &error) != nullptr;
    else
        return true;
    if (saved) {
        if (&_library == QKLibraryManager::sharedManager().localLibrary())
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
        return true;
    }
    if (!error.isNull())
        platform::Alert::presentError(error);
    return false;
}

// Without Apply to All, one click handles one set; with it, the loop carries on with the same
// option, so three sets are done in one click. A failure closes the window and leaves the later
// sets untouched.
void LWContactMergeWindowController::okClicked()
{
    while (_current < _sets.size()) {
        if (!applyOption()) {
            close();
            return;
        }
        ++_current;
        if (_current == _sets.size()) {
            close();
            return;
        }
        // _current must already be advanced here: clearing can signal an index change, which
        // redraws at once. The empty pop-up also makes showCurrentSet list the new set's people
        // when both sets have the same size.
        _keepSelectedPopUp->clear();
        showCurrentSet();
        if (!_applyToAllButton->isChecked()) {
            // With two sets, _current is 1 after the first click and 1 + 1 equals 2, so the last
            // set gets OK in place of Next.
            if (_current + 1 == _sets.size())
                _okButton->setText(mergeWindowText(QStringLiteral("OK")));
            return;
        }
    }
}
