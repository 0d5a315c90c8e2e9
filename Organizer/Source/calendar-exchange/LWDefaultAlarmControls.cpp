// The default-alarm controls of the Calendars pane.
#include "Organizer/Source/calendar-exchange/LWDefaultAlarmControls.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarExecuteAlarm.h"
#include "frameworks/QKDataModel/QKCalendarMailAlarm.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/Sound.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

// Builds and runs a group of controls that edits the alarm a theme gives to new events or to new
// tasks. The theme's prototype alarm is the model, and a null prototype means no alarm. The
// handlers look up the current theme when they run, change or replace its prototype and pass it to
// store(), which also saves the theme. In the other direction, transferCalendarAlarmToUI shows an
// alarm in the controls. Call fillSoundPopUp before showTheme, or a stored sound cannot be found
// in the list.
const QString LWDefaultAlarmSoundName = QStringLiteral("alarm-clock-elapsed");

namespace {

QString alarmControlsString(const QString& key)
{
    return platform::localizedString(key, QString());
}

// Opening a file and running a script share one alarm class, so the class name alone does not tell
// them apart; fileURLPointsToScript does. Any other number, such as the -1 of a pop-up without a
// selection, gives a message alarm.
std::shared_ptr<QKCalendarAlarm> defaultAlarmOfKind(int kind)
{
    switch (kind) {
    case LWDefaultAlarmControls::PlaySound:
        return std::make_shared<QKCalendarAudioAlarm>();
    case LWDefaultAlarmControls::SendEmail:
        return std::make_shared<QKCalendarMailAlarm>();
    case LWDefaultAlarmControls::OpenFile:
    case LWDefaultAlarmControls::RunScript:
        return std::make_shared<QKCalendarExecuteAlarm>();
    default:
        return std::make_shared<QKCalendarDisplayAlarm>();
    }
}

// Creates a throwaway alarm just to ask for its class name, so the mapping from kind to class is
// written down once.
QString defaultAlarmClassOfKind(int kind)
{
    return defaultAlarmOfKind(kind)->className();
}

} // namespace

LWDefaultAlarmControls::LWDefaultAlarmControls(Activities activities, QWidget* parent)
    : QObject(parent)
    , _activities(activities)
{
    // The widget is a child of the given parent and not of this object, so Qt destroys it together
    // with that parent.
    _widget = new QWidget(parent);
    auto* layout = new QGridLayout(_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    _box = new QCheckBox(alarmControlsString(activities == Activities::Events
                                 ? QStringLiteral("All new events have an alarm:")
                                 : QStringLiteral("All new tasks have an alarm:")),
        _widget);
    _typePopUp = new QComboBox(_widget);
    // The item index is used directly as a Kind, so this order must match the enum.
    for (const char* title :
        { "Show a message", "Play a sound", "Send e-mail", "Open a file", "Run a script" })
        _typePopUp->addItem(alarmControlsString(QString::fromLatin1(title)));
    _soundPopUp = new QComboBox(_widget);
    _addressesTxt = new QLineEdit(_widget);
    _addressesTxt->setPlaceholderText(alarmControlsString(QStringLiteral("E-mail addresses")));
    _pathControl = new QLabel(_widget);
    _pathChooseButton = new QPushButton(alarmControlsString(QStringLiteral("Choose\u2026")), _widget);
    _relativeTimeTxt = new QLineEdit(_widget);
    _relativeTimePopUp = new QComboBox(_widget);
    // The item index selects the factor in unitFactor and is what unitAndNumberOfOffset returns,
    // so all three must keep the same order.
    for (const char* title :
        { "minutes before", "hours before", "days before", "minutes after", "hours after", "days after" })
        _relativeTimePopUp->addItem(alarmControlsString(QString::fromLatin1(title)));
    layout->addWidget(_box, 0, 0, 1, 3);
    layout->addWidget(_typePopUp, 1, 0);
    // The sound list, the address field and the path with its button share these cells. That works
    // because hideKindControls runs before the controls of one kind are shown.
    layout->addWidget(_soundPopUp, 1, 1, 1, 2);
    layout->addWidget(_addressesTxt, 1, 1, 1, 2);
    layout->addWidget(_pathControl, 1, 1);
    layout->addWidget(_pathChooseButton, 1, 2);
    layout->addWidget(_relativeTimeTxt, 2, 0);
    layout->addWidget(_relativeTimePopUp, 2, 1, 1, 2);

    // The signals clicked, activated and textEdited fire for user actions only, not for
    // setChecked, setCurrentIndex or setText. Showing a theme therefore does not write it back.
    connect(_box, &QCheckBox::clicked, this, [this] { assignAlarmsClicked(); });
    connect(_typePopUp, &QComboBox::activated, this, [this] { alarmTypeChanged(); });
    connect(_soundPopUp, &QComboBox::activated, this, [this] { alarmSoundChanged(); });
    connect(_relativeTimePopUp, &QComboBox::activated, this, [this] { alarmRelativityChanged(); });
    connect(_relativeTimeTxt, &QLineEdit::textEdited, this, [this] { relativeTimeTyped(); });
    connect(_addressesTxt, &QLineEdit::textEdited, this, [this] { addressesTyped(); });
    connect(_pathChooseButton, &QPushButton::clicked, this, [this] { alarmChooseClicked(); });
    setControlsEnabled(false);
    hideKindControls();
}

qint64 LWDefaultAlarmControls::unitFactor(int unitIndex)
{
    static const qint64 factors[] = { -60, -3600, -86400, 60, 3600, 86400 };
    // An index outside the list gives 0, which turns any number into a zero offset.
    return unitIndex >= 0 && unitIndex < 6 ? factors[unitIndex] : 0;
}

// Chooses the largest unit that fits at least once and keeps the fraction: -5400 becomes item 1
// with 1.5, hours before, and 90 becomes item 3 with 1.5, minutes after. Zero counts as 0 minutes
// before. A value entered as 24 hours before is -86400 and so comes back as 1 day before.
std::pair<int, double> LWDefaultAlarmControls::unitAndNumberOfOffset(qint64 seconds)
{
    const double t = double(seconds);
    if (t <= -86400)
        return { 2, std::abs(t / 86400) };
    if (t <= -3600)
        return { 1, std::abs(t / 3600) };
    if (t <= 0)
        return { 0, std::abs(t / 60) };
    if (t < 3600)
        return { 3, t / 60 };
    if (t < 86400)
        return { 4, t / 3600 };
    return { 5, t / 86400 };
}

// Refilling leaves the first sound selected, whatever the alarm uses, so a theme must be shown
// again afterwards.
void LWDefaultAlarmControls::fillSoundPopUp()
{
    _soundPopUp->clear();
    for (const QString& name : platform::Sound::systemSoundNames())
        _soundPopUp->addItem(name);
}

std::shared_ptr<QKCalendarAlarm> LWDefaultAlarmControls::prototype(const LWCalendarTheme& theme) const
{
    return _activities == Activities::Events ? theme.prototypeAlarmForAllNewEvents()
                                             : theme.prototypeAlarmForAllNewTasks();
}

void LWDefaultAlarmControls::store(
    LWCalendarTheme& theme, const std::shared_ptr<QKCalendarAlarm>& alarm) const
{
    if (_activities == Activities::Events)
        theme.setPrototypeAlarmForAllNewEvents(alarm);
    else
        theme.setPrototypeAlarmForAllNewTasks(alarm);
    LWPreferences::sharedPreferences().addOrUpdateCalendarTheme(theme);
}

// The box is left out because it has to stay usable while there is no alarm: ticking it is what
// creates one.
void LWDefaultAlarmControls::setControlsEnabled(bool enabled)
{
    _typePopUp->setEnabled(enabled);
    _relativeTimeTxt->setEnabled(enabled);
    _relativeTimePopUp->setEnabled(enabled);
}

void LWDefaultAlarmControls::hideKindControls()
{
    _soundPopUp->hide();
    _addressesTxt->hide();
    _pathControl->hide();
    _pathChooseButton->hide();
}

// The handlers write to the current theme and not to the one passed here, so the two must be the
// same for edits to land in the theme on display. With boxEnabled false a stored prototype is
// ignored and the group appears switched off.
void LWDefaultAlarmControls::showTheme(const LWCalendarTheme& theme, bool boxEnabled)
{
    _showing = true;
    _box->setEnabled(boxEnabled);
    const auto alarm = boxEnabled ? prototype(theme) : nullptr;
    _box->setChecked(alarm != nullptr);
    setControlsEnabled(alarm != nullptr);
    if (alarm)
        transferCalendarAlarmToUI(*alarm);
    else
        hideKindControls();
    _showing = false;
}

void LWDefaultAlarmControls::disableForMissingDueDates()
{
    _box->setEnabled(false);
    _box->setChecked(false);
    // setChecked does not emit clicked, so the handler is called directly. It finds the box
    // cleared, hides the controls and stores a null prototype in the current theme.
    assignAlarmsClicked();
}

void LWDefaultAlarmControls::transferCalendarAlarmToUI(const QKCalendarAlarm& alarm)
{
    hideKindControls();
    const QString className = alarm.className();
    if (className == QLatin1String("QKCalendarAudioAlarm")) {
        _typePopUp->setCurrentIndex(PlaySound);
        // A sound that is not in the list gives -1, which leaves the pop-up without a selection
        // while the alarm keeps its sound name.
        _soundPopUp->setCurrentIndex(_soundPopUp->findText(alarm.soundName()));
        _soundPopUp->show();
    } else if (className == QLatin1String("QKCalendarDisplayAlarm")) {
        _typePopUp->setCurrentIndex(ShowMessage);
    } else if (className == QLatin1String("QKCalendarMailAlarm")) {
        _typePopUp->setCurrentIndex(SendEmail);
        _addressesTxt->setText(alarm.recipients().join(QStringLiteral(", ")));
        _addressesTxt->show();
    } else if (className == QLatin1String("QKCalendarExecuteAlarm")) {
        _typePopUp->setCurrentIndex(alarm.fileURLPointsToScript() ? RunScript : OpenFile);
        const QUrl file = alarm.file();
        _pathControl->setText(file.isLocalFile() ? file.toLocalFile() : file.toString());
        _pathControl->show();
        _pathChooseButton->show();
    } else {
        // For an unknown class the kind controls stay hidden, and the type, number and unit keep
        // what they showed before.
        platform::logError(QStringLiteral("Error: Unknown calendar alarm class (%1)").arg(className));
        return;
    }
    const auto [unit, number] = unitAndNumberOfOffset(alarm.triggerDuration());
    _relativeTimePopUp->setCurrentIndex(unit);
    // Written in the C locale because setOffsetFromFields parses it that way. Twelve digits are
    // enough to get whole seconds back: 100 seconds show as 1.66666666667 minutes, and times 60
    // that rounds to 100 again.
    _relativeTimeTxt->setText(QLocale::c().toString(number, 'g', 12));
}

void LWDefaultAlarmControls::assignAlarmsClicked()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    if (_box->isChecked()) {
        // Ticking the box starts from a new message alarm. An earlier alarm does not return, since
        // clearing the box replaced it with null.
        auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
        alarm->setRelativity(1);
        setControlsEnabled(true);
        transferCalendarAlarmToUI(*alarm);
        store(*theme, alarm);
    } else {
        setControlsEnabled(false);
        hideKindControls();
        store(*theme, nullptr);
    }
}

void LWDefaultAlarmControls::alarmTypeChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    const auto current = prototype(*theme);
    if (!current)
        return;
    const int kind = _typePopUp->currentIndex();
    std::shared_ptr<QKCalendarAlarm> alarm;
    if (kind == OpenFile || kind == RunScript) {
        const bool script = kind == RunScript;
        // A change of class needs a new object. Only the trigger offset is carried over; a sound
        // or a list of recipients stays behind with the old alarm.
        if (current->className() != QLatin1String("QKCalendarExecuteAlarm")) {
            alarm = defaultAlarmOfKind(kind);
            alarm->setRelativity(1);
            alarm->setTriggerDuration(current->triggerDuration());
            alarm->setFileURLPointsToScript(script);
        } else if (current->fileURLPointsToScript() != script) {
            // The class stays the same, so the alarm is reused, but its file is dropped: a file
            // chosen for opening need not be executable, which fileChosen demands of a script.
            alarm = current;
            alarm->setFile({});
            alarm->setFileURLPointsToScript(script);
        }
    } else if (current->className() != defaultAlarmClassOfKind(kind)) {
        alarm = defaultAlarmOfKind(kind);
        alarm->setRelativity(1);
        alarm->setTriggerDuration(current->triggerDuration());
        // Gives the new alarm a definite sound, which transferCalendarAlarmToUI can then look up
        // in the pop-up.
        if (kind == PlaySound)
            alarm->setSoundName(LWDefaultAlarmSoundName);
    }
    // The kind that was already set has been picked again, so nothing is stored and the controls
    // are just redrawn from the prototype.
    if (!alarm) {
        transferCalendarAlarmToUI(*current);
        return;
    }
    store(*theme, alarm);
    transferCalendarAlarmToUI(*alarm);
}

void LWDefaultAlarmControls::alarmSoundChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    const auto alarm = prototype(*theme);
    // The sound pop-up is shown for sound alarms only, so another class means that controls and
    // theme are out of step; the call is logged and nothing is stored. addressesTyped and
    // fileChosen begin with the same kind of check.
    if (!alarm || alarm->className() != QLatin1String("QKCalendarAudioAlarm")) {
        platform::logError(QStringLiteral(
            "Error: Invalid parameter not satisfying: [alarm isKindOfClass:[QKCalendarAudioAlarm class]]"));
        return;
    }
    const QString name = _soundPopUp->currentText();
    platform::Sound::playSoundNamed(name);
    alarm->setSoundName(name);
    store(*theme, alarm);
}

void LWDefaultAlarmControls::setOffsetFromFields(QKCalendarAlarm& alarm) const
{
    const int unit = _relativeTimePopUp->currentIndex();
    if (unit < 0)
        return;
    // Text that is not a number, an empty field included, parses as 0 and so gives a zero offset.
    const double number = QLocale::c().toDouble(_relativeTimeTxt->text().trimmed());
    // The sign comes from the unit: 1.5 with hours before is 1.5 times -3600, so -5400. A typed
    // minus sign turns the direction round, and -2 minutes before is stored as 120, two minutes
    // after.
    alarm.setTriggerDuration(qint64(std::llround(number * double(unitFactor(unit)))));
}

void LWDefaultAlarmControls::alarmRelativityChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    const auto alarm = prototype(*theme);
    if (!alarm)
        return;
    // The fields are not redrawn afterwards. Typing passes through here at each keystroke, and a
    // redraw could turn 24 hours into 1 day under the user's cursor.
    setOffsetFromFields(*alarm);
    store(*theme, alarm);
}

void LWDefaultAlarmControls::relativeTimeTyped()
{
    if (_showing)
        return;
    alarmRelativityChanged();
}

void LWDefaultAlarmControls::addressesTyped()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    const auto alarm = prototype(*theme);
    if (!alarm || alarm->className() != QLatin1String("QKCalendarMailAlarm")) {
        platform::logError(QStringLiteral(
            "Error: Invalid parameter not satisfying: [alarm isKindOfClass:[QKCalendarMailAlarm class]]"));
        return;
    }
    QStringList recipients;
    // Commas, semicolons and white space all separate, in any run. The text "one, two;" splits
    // into "one", "two" and an empty last part, which is dropped. The parts are not checked for
    // being addresses.
    for (const QString& token : _addressesTxt->text().split(QRegularExpression(QStringLiteral("[,;\\s]+"))))
        if (!token.isEmpty())
            recipients.append(token);
    alarm->setRecipients(recipients);
    store(*theme, alarm);
}

void LWDefaultAlarmControls::alarmChooseClicked()
{
    auto* panel
        = new platform::OpenPanel(_widget->window(), alarmControlsString(QStringLiteral("Choose")), {});
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->begin(this, [this](const QStringList& paths) {
        // An empty list of paths leaves the stored file as it is.
        if (!paths.isEmpty())
            fileChosen(QUrl::fromLocalFile(paths.first()));
    });
}

void LWDefaultAlarmControls::fileChosen(const QUrl& url)
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    const auto alarm = prototype(*theme);
    if (!alarm || alarm->className() != QLatin1String("QKCalendarExecuteAlarm")) {
        platform::logError(QStringLiteral(
            "Error: Invalid parameter not satisfying: [alarm isKindOfClass:[QKCalendarExecuteAlarm class]]"));
        return;
    }
    // A script to run must be a program; a file to open may be anything.
    const QFileInfo file(url.toLocalFile());
    // A refused file changes neither the alarm nor the path shown. A URL that is not local ends
    // here too, because its local path is empty.
    if (!file.isFile() || (alarm->fileURLPointsToScript() && !file.isExecutable()))
        return;
    alarm->setFile(QUrl::fromLocalFile(file.absoluteFilePath()));
    store(*theme, alarm);
    transferCalendarAlarmToUI(*alarm);
}
