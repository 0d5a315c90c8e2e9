// The General preference pane.
#include "Organizer/Source/shell/LWGeneralPreferencePane.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

// Shows the general settings and stores each change as soon as the user makes it. The check boxes
// share one handler, setValueForSender, which tells them apart by their "tag" property. The alarm
// switch lives in LWChimewellDomain with its meaning reversed, and the update frequency is stored
// in days. buildMainView has to run before mainViewDidLoad, which uses the controls without
// checking them.
const QString DZUpdateFrequency = QStringLiteral("DZUpdateFrequency");
const QString LWCalendarAlarmManagerAlarmsEnabled = QStringLiteral("LWCalendarAlarmManagerAlarmsEnabled");

namespace {

QString generalPaneText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

} // namespace

// Items 1 and 2 both store 1, so this is no exact inverse of itemIndexForFrequency: a choice of
// item 1 is shown as item 2 the next time.
qint64 LWGeneralPreferencePane::frequencyForItemIndex(int index)
{
    switch (index) {
    case 2:
        return 1;
    case 3:
        return 7;
    case 4:
        return 30;
    default:
        return index; // item 1 stores its index, as it always has
    }
}

// A stored value outside the list, such as 14, shows as item 0 but stays stored until the user
// picks an item.
int LWGeneralPreferencePane::itemIndexForFrequency(qint64 days)
{
    switch (days) {
    case 1:
        return 2;
    case 7:
        return 3;
    case 30:
        return 4;
    default:
        return 0;
    }
}

void LWGeneralPreferencePane::buildMainView()
{
    auto* layout = new QVBoxLayout(this);
    // Each row holds the address of a member, which the loop fills. A further box needs a row here
    // and a case in setValueForSender.
    const std::pair<QCheckBox**, std::pair<const char*, Tag>> boxes[] = {
        { &_enableAutocompleteCbx, { "Enable autocompletion", AutocompleteTag } },
        { &_checkSpellingAsYouTypeCbx, { "Check spelling as you type", SpellingTag } },
        { &_startSearchAfterReturnCbx, { "Start searching after pressing Return", SearchAfterReturnTag } },
        { &_globallyDisableCalendarAlarmsCbx, { "Globally disable all calendar alarms", DisableAlarmsTag } },
    };
    for (const auto& [field, row] : boxes) {
        auto* box = new QCheckBox(generalPaneText(row.first), this);
        box->setProperty("tag", int(row.second));
        // setChecked does not send clicked, so loading the stored values writes nothing back.
        connect(box, &QCheckBox::clicked, this, [this, box] { setValueForSender(box); });
        layout->addWidget(box);
        *field = box;
    }
    _updateFrequencyPopup = new QComboBox(this);
    // The positions 0 to 4 are what frequencyForItemIndex translates, so both "Daily" entries have
    // to stay in place.
    _updateFrequencyPopup->addItems({ generalPaneText("Never"), generalPaneText("Daily"),
        generalPaneText("Daily"), generalPaneText("Weekly"), generalPaneText("Monthly") });
    connect(_updateFrequencyPopup, &QComboBox::activated, this, [this] { updateFrequencyAction(); });
    // No update service checks for new versions here.
    _updateFrequencyPopup->hide();
    layout->addWidget(_updateFrequencyPopup);
}

void LWGeneralPreferencePane::mainViewDidLoad()
{
    // 1.-3.
    const qint64 frequency = platform::UserDefaults::standardUserDefaults().integerForKey(DZUpdateFrequency);
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    _enableAutocompleteCbx->setChecked(preferences.autocompleteEnabled());
    _checkSpellingAsYouTypeCbx->setChecked(preferences.continuousSpellCheckingEnabled());
    _startSearchAfterReturnCbx->setChecked(preferences.startsSearchAfterUserPressesReturn());
    _updateFrequencyPopup->setCurrentIndex(itemIndexForFrequency(frequency));
    // 4. The key says alarms are on; the box says they are off.
    const bool stored = objectForKey(LWCalendarAlarmManagerAlarmsEnabled, LWChimewellDomain).isValid();
    // With nothing stored the box stays clear, which leaves alarms on. A stored false ticks it and
    // a stored true clears it.
    _globallyDisableCalendarAlarmsCbx->setChecked(
        stored && !boolForKey(LWCalendarAlarmManagerAlarmsEnabled, LWChimewellDomain));
}

void LWGeneralPreferencePane::setValueForSender(QWidget* sender)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    const auto* box = qobject_cast<QCheckBox*>(sender);
    const bool on = box && box->checkState() == Qt::Checked;
    // A null sender, or one without the property, gives 0, which is none of the tags, so nothing
    // is stored.
    switch (sender ? sender->property("tag").toInt() : 0) {
    case AutocompleteTag:
        preferences.setAutocompleteEnabled(on);
        break;
    case SpellingTag:
        preferences.setContinuousSpellCheckingEnabled(on);
        break;
    case SearchAfterReturnTag:
        preferences.setStartsSearchAfterUserPressesReturn(on);
        break;
    case DisableAlarmsTag:
        // Chimewell reads the key from its own domain; nothing is posted.
        setBool(!on, LWCalendarAlarmManagerAlarmsEnabled, LWChimewellDomain);
        synchronizeInApplicationID(LWChimewellDomain);
        break;
    default:
        break;
    }
}

void LWGeneralPreferencePane::updateFrequencyAction()
{
    platform::UserDefaults::standardUserDefaults().setInteger(
        frequencyForItemIndex(_updateFrequencyPopup->currentIndex()), DZUpdateFrequency);
}
