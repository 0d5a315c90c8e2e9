/*
 * Ties the widgets of a preference pane to the user defaults. buildMainView() creates the controls
 * and connects them to their actions, and mainViewDidLoad() then fills them from the stored
 * values, so it must run second. A choice is saved as soon as it is made, and the units and
 * auto-recover actions also post a notification. Two tables indexed by pop-up item translate
 * intervals to items and back, so tables and titles must stay in the same order.
 */
#include "labelora/shell/RBGeneralPrefsPane.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/model/RBDocument.h"
#include "labelora/shell/RBPrefsPaneSupport.h"
#include "frameworks/QKAppKit/RBSoftwareUpdater.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

#include <array>

using rb_prefs::defaults;
using rb_prefs::text;

namespace {

// Minutes by item; item 1 is the separator.
constexpr std::array<qint64, 10> autoRecoverMinutes { 0, -1, 1, 2, 3, 4, 5, 10, 15, 30 };
// Days by item: item 3, "Weekly", holds 7. The -1 fills the separator's slot so that later items
// keep their index.
constexpr std::array<qint64, 5> updateDays { 0, -1, 1, 7, 30 };
// A stored interval the pop-up does not offer.
constexpr qint64 unlistedIntervalItem = 6;

} // namespace

RBGeneralPrefsPane::RBGeneralPrefsPane(RBSoftwareUpdater* updater, QWidget* parent)
    : QKPreferencePane(parent)
    , _updater(updater)
{
}

qint64 RBGeneralPrefsPane::autoRecoverMinutesForItem(qint64 item)
{
    // The range test also catches the -1 a pop-up reports when nothing is selected. That and the
    // separator both give 0, "Off"; item 7 gives 10.
    return item >= 0 && item < qint64(autoRecoverMinutes.size()) && item != 1 ? autoRecoverMinutes[item] : 0;
}

qint64 RBGeneralPrefsPane::autoRecoverItemForMinutes(qint64 minutes)
{
    // Skips the separator so that a stored -1 cannot select it. 15 minutes gives item 8; 7 minutes
    // is not in the table and gives item 6, "Every 5 minutes", while the stored 7 stays until the
    // user picks an item.
    for (qint64 item = 0; item < qint64(autoRecoverMinutes.size()); ++item)
        if (item != 1 && autoRecoverMinutes[item] == minutes)
            return item;
    return unlistedIntervalItem;
}

qint64 RBGeneralPrefsPane::updateDaysForItem(qint64 item)
{
    return item >= 0 && item < qint64(updateDays.size()) && item != 1 ? updateDays[item] : 0;
}

qint64 RBGeneralPrefsPane::updateItemForDays(qint64 days)
{
    // The search can start at 2 because 0 and unlisted values both end at item 0, "Never": 30 days
    // gives item 4, 3 days gives 0.
    for (qint64 item = 2; item < qint64(updateDays.size()); ++item)
        if (updateDays[item] == days)
            return item;
    return 0;
}

void RBGeneralPrefsPane::buildMainView()
{
    _unitsTypePopup = rb_prefs::popup({ "Inches", "Centimeters", "Points" }, this);
    _autoRecoverPopup = rb_prefs::popup({ "Off", "", "Every minute", "Every 2 minutes", "Every 3 minutes",
                                            "Every 4 minutes", "Every 5 minutes", "Every 10 minutes",
                                            "Every 15 minutes", "Every 30 minutes" },
        this);
    _updateFrequencyPopup = rb_prefs::popup({ "Never", "", "Daily", "Weekly", "Monthly" }, this);
    _updateNowButton = new QPushButton(text("Update Now"), this);
    _deleteBlankLinesButton = new QCheckBox(text("Delete blank lines in merged text"), this);
    auto* reset = new QPushButton(text("Reset Dialogs"), this);

    auto* form = new QFormLayout(this);
    form->addRow(text("Units:"), _unitsTypePopup);
    form->addRow(text("Auto-recover:"), _autoRecoverPopup);
    form->addRow(text("Check for updates:"), _updateFrequencyPopup);
    form->addRow(QString(), _updateNowButton);
    form->addRow(QString(), _deleteBlankLinesButton);
    form->addRow(text("Informational dialogs:"), reset);

    // Only the rows are hidden; the widgets still exist, so mainViewDidLoad() can set the
    // frequency pop-up without a null test.
    const bool updates = _updater && _updater->hasUpdateService();
    form->setRowVisible(_updateFrequencyPopup, updates);
    form->setRowVisible(_updateNowButton, updates);

    // activated and clicked are not emitted by setCurrentIndex() or setChecked(), so loading the
    // stored values neither saves them again nor posts notifications.
    connect(_unitsTypePopup, &QComboBox::activated, this, [this] { unitsTypeAction(); });
    connect(_autoRecoverPopup, &QComboBox::activated, this, [this] { autoRecoverAction(); });
    connect(_updateFrequencyPopup, &QComboBox::activated, this, [this] { updateFrequencyAction(); });
    connect(_updateNowButton, &QPushButton::clicked, this, [this] { updateNowAction(); });
    connect(_deleteBlankLinesButton, &QCheckBox::clicked, this, [this] { deleteBlankLinesAction(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetDialogsAction(); });
}

void RBGeneralPrefsPane::mainViewDidLoad()
{
    const qint64 units = defaults().integerForKey(QStringLiteral("Units Type"));
    // The stored number is the item index itself; one outside the list, such as 3, shows item 0,
    // "Inches".
    _unitsTypePopup->setCurrentIndex(units >= 0 && units < _unitsTypePopup->count() ? int(units) : 0);
    _autoRecoverPopup->setCurrentIndex(
        int(autoRecoverItemForMinutes(defaults().integerForKey(QStringLiteral("AutoRecover Save Interval")))));
    _updateFrequencyPopup->setCurrentIndex(
        int(updateItemForDays(defaults().integerForKey(QStringLiteral("Update Frequency")))));
    _deleteBlankLinesButton->setChecked(defaults().boolForKey(QStringLiteral("Auto Delete Blank Lines")));
}

void RBGeneralPrefsPane::unitsTypeAction()
{
    const qint64 units = _unitsTypePopup->currentIndex();
    // Saved before the notification goes out, so an observer that reads the setting already finds
    // the new value.
    defaults().setInteger(units, QStringLiteral("Units Type"));
    platform::NotificationCenter::defaultCenter().postNotification(
        RBUnitsTypeChanged, nullptr, { { QStringLiteral("Units Type"), units } });
}

void RBGeneralPrefsPane::autoRecoverAction()
{
    defaults().setInteger(autoRecoverMinutesForItem(_autoRecoverPopup->currentIndex()),
        QStringLiteral("AutoRecover Save Interval"));
    rb_prefs::post(RBAutoRecoverIntervalChanged, nullptr);
}

void RBGeneralPrefsPane::updateFrequencyAction()
{
    defaults().setInteger(
        updateDaysForItem(_updateFrequencyPopup->currentIndex()), QStringLiteral("Update Frequency"));
}

void RBGeneralPrefsPane::updateNowAction()
{
    if (_updater)
        _updater->checkForUpdates();
}

void RBGeneralPrefsPane::deleteBlankLinesAction()
{
    defaults().setBool(_deleteBlankLinesButton->isChecked(), QStringLiteral("Auto Delete Blank Lines"));
}

void RBGeneralPrefsPane::resetDialogsAction()
{
    // The two lists have opposite senses: these keys switch a notice on and are set to true, while
    // the "Disable" keys below silence one and are set to false.
    for (const char* key : { "Confirm Delete Text Object", "Show Group HUD Window", "Confirm Delete Favorite Collection",
             "Confirm Delete Favorite", "Show Unlock Info Sheet", "Show Lock Info Sheet" })
        defaults().setBool(true, QString::fromLatin1(key));
    for (const char* key :
        { "DisableImportVellumarkConfirmation", "DisableInsertMenuAlert", "DisableImageResolutionChangeAlert" })
        defaults().setBool(false, QString::fromLatin1(key));
    auto alert = std::make_shared<platform::Alert>();
    alert->setMessageText(platform::localizedString(
        QStringLiteral("All informational dialogs and warnings have been re-enabled."), QStringLiteral("DialogStrings")));
    alert->addButtonWithTitle(platform::localizedString(QStringLiteral("OK"), QStringLiteral("DialogStrings")));
    // The handler does nothing, but its captured pointer shares ownership of the alert after this
    // function has returned.
    alert->beginSheetModalForWindow(window(), [alert](qint64) { });
}
