// The Dialing preference pane.
#include "Organizer/Source/telephony/LWDialingPreferencePane.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWBluetoothSerial.h"
#include "platform/devices/BluetoothStack.h"
#include "platform/devices/SerialPorts.h"
#include "platform/foundation/StringTable.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>

namespace {

// The English wording is itself the lookup key, so editing a label in this file also changes the
// key that is looked up.
QString dialingPaneString(const QString& key)
{
    return platform::localizedString(key, QString());
}

// A tag that no item carries makes findData return -1, which leaves the box with nothing selected.
void selectItemWithTag(QComboBox* pop, qint64 tag)
{
    pop->setCurrentIndex(pop->findData(tag));
}

// An unknown tag yields no item and is ignored. Disabling an item stops the user from picking it
// but does not deselect it if it is already current.
void setItemEnabled(QComboBox* pop, int tag, bool enabled)
{
    auto* model = qobject_cast<QStandardItemModel*>(pop->model());
    if (QStandardItem* item = model ? model->item(pop->findData(tag)) : nullptr)
        item->setEnabled(enabled);
}

// The first program in list order that is found on the path wins. The arguments are written only
// on a hit; an empty result means none is installed.
QString firstBluetoothSettingsProgram(QStringList* arguments)
{
    for (const auto& program : LWDialingPreferencePane::bluetoothSettingsPrograms()) {
        if (!platform::DesktopLauncher::programOnPath(program.name).isEmpty()) {
            *arguments = program.arguments;
            return program.name;
        }
    }
    return {};
}

// One list function for the whole process, created on first use. While it is empty, fill() asks
// the real serial ports.
LWDialingPreferencePane::PortList& portListOverride()
{
    static LWDialingPreferencePane::PortList list;
    return list;
}

} // namespace

// Only stores the function, so a pane already on screen shows the new list at its next fill().
// Passing an empty function brings the real ports back.
void LWDialingPreferencePane::setPortListForTesting(PortList list)
{
    portListOverride() = std::move(list);
}

// The order is the order of preference, since the search stops at the first program found. The
// arguments are handed over unchanged at launch.
const QList<LWDialingPreferencePane::SettingsProgram>& LWDialingPreferencePane::bluetoothSettingsPrograms()
{
    static const QList<SettingsProgram> programs {
        { QStringLiteral("gnome-control-center"), { QStringLiteral("bluetooth") } },
        { QStringLiteral("systemsettings"), { QStringLiteral("kcm_bluetooth") } },
        { QStringLiteral("blueman-manager"), {} },
    };
    return programs;
}

LWDialingPreferencePane::LWDialingPreferencePane(QWidget* parent)
    : QKPreferencePane(parent)
{
}

LWDialingPreferencePane::~LWDialingPreferencePane() = default;

// Creates, lays out and connects the controls but loads no settings into them; fill() does that.
// It has to run before mainViewDidLoad(), because fill() uses these pointers unchecked. The pane
// is the parent of each control and deletes it.
void LWDialingPreferencePane::buildMainView()
{
    // The handlers below capture this reference and run long after this function has returned, so
    // the shared preferences object must outlive their connections.
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    _defaultPhoneDialerPop = new QComboBox(this);
    // The second value is the tag that is stored in the preferences, not a position. The two boxes
    // number their choices separately: 2 is Speakers here but Skype for text messages. Renumbering
    // would change the meaning of settings already saved, and of the fixed tags used in fill() and
    // validateItems().
    const std::pair<const char*, int> dialers[] = { { "Bluetooth phone", 0 }, { "Modem", 1 }, { "Speakers", 2 },
        { "Skype", 3 } };
    for (const auto& [title, tag] : dialers)
        _defaultPhoneDialerPop->addItem(dialingPaneString(QString::fromUtf8(title)), tag);
    _defaultSMSSenderPop = new QComboBox(this);
    const std::pair<const char*, int> senders[] = { { "Bluetooth phone", 0 }, { "Chat application", 1 },
        { "Skype", 2 } };
    for (const auto& [title, tag] : senders)
        _defaultSMSSenderPop->addItem(dialingPaneString(QString::fromUtf8(title)), tag);
    _pauseOnCallCbx = new QCheckBox(dialingPaneString(QStringLiteral("Pause playing media during calls")), this);
    _resumeOnCallCbx = new QCheckBox(dialingPaneString(QStringLiteral("Resume it after the call")), this);
    _notifyUserWhenRingingCbx
        = new QCheckBox(dialingPaneString(QStringLiteral("Don\u2019t show a window when a line rings")), this);
    _useSpecificBTPhoneCbx = new QCheckBox(dialingPaneString(QStringLiteral("Always use this phone:")), this);
    _btPhoneNameTxt = new QLabel(this);
    // The name comes from the phone, and a label left to detect the format itself would render
    // markup in it.
    _btPhoneNameTxt->setTextFormat(Qt::PlainText);
    _chooseBTPhoneButton = new QPushButton(dialingPaneString(QStringLiteral("Choose Phone\u2026")), this);
    _openBTSettingsButton = new QPushButton(dialingPaneString(QStringLiteral("Bluetooth Settings\u2026")), this);
    _activateBTOnStartupCbx = new QCheckBox(dialingPaneString(QStringLiteral("Connect the phone at start-up")), this);
    _chooseModemPop = new QComboBox(this);
    _modemInitializationTxt = new QLineEdit(this);
    _activateModemOnStartupCbx = new QCheckBox(dialingPaneString(QStringLiteral("Connect the modem at start-up")), this);

    auto* phoneRow = new QHBoxLayout;
    phoneRow->addWidget(_useSpecificBTPhoneCbx);
    // The stretch of 1 gives the name the spare width of the row.
    phoneRow->addWidget(_btPhoneNameTxt, 1);
    phoneRow->addWidget(_chooseBTPhoneButton);
    auto* form = new QFormLayout(this);
    form->addRow(dialingPaneString(QStringLiteral("Dial with:")), _defaultPhoneDialerPop);
    form->addRow(dialingPaneString(QStringLiteral("Send text messages with:")), _defaultSMSSenderPop);
    form->addRow(_pauseOnCallCbx);
    form->addRow(_resumeOnCallCbx);
    form->addRow(_notifyUserWhenRingingCbx);
    form->addRow(phoneRow);
    form->addRow(_activateBTOnStartupCbx);
    form->addRow(_openBTSettingsButton);
    form->addRow(dialingPaneString(QStringLiteral("Modem:")), _chooseModemPop);
    form->addRow(dialingPaneString(QStringLiteral("Initialization:")), _modemInitializationTxt);
    form->addRow(_activateModemOnStartupCbx);

    // Every control writes its setting at once.
    connect(_defaultPhoneDialerPop, &QComboBox::activated, this, [this, &preferences] {
        preferences.setDefaultDialer(_defaultPhoneDialerPop->currentData().toLongLong());
    });
    connect(_defaultSMSSenderPop, &QComboBox::activated, this, [this, &preferences] {
        preferences.setDefaultSMSSender(_defaultSMSSenderPop->currentData().toLongLong());
    });
    connect(_pauseOnCallCbx, &QCheckBox::clicked, this, [this, &preferences](bool on) {
        preferences.setShouldPauseExternalApplicationsOnCall(on);
        // Follows the same rule as fill(): resuming can only be chosen while pausing is on. The
        // stored resume setting is left as it was.
        _resumeOnCallCbx->setEnabled(on);
    });
    connect(_resumeOnCallCbx, &QCheckBox::clicked, this,
        [&preferences](bool on) { preferences.setShouldResumeExternalApplicationsOnCall(on); });
    // The label is worded in the negative and the setting in the positive, so a checked box stores
    // false. fill() inverts it again when loading.
    connect(_notifyUserWhenRingingCbx, &QCheckBox::clicked, this,
        [&preferences](bool on) { preferences.setShouldNotifyUserWhenLineIsRinging(!on); });
    connect(_useSpecificBTPhoneCbx, &QCheckBox::clicked, this,
        [&preferences](bool on) { preferences.setShouldUseBluetoothPhone(on); });
    connect(_activateBTOnStartupCbx, &QCheckBox::clicked, this,
        [&preferences](bool on) { preferences.setShouldActivateBluetoothOnStartup(on); });
    connect(_activateModemOnStartupCbx, &QCheckBox::clicked, this,
        [&preferences](bool on) { preferences.setShouldActivateModemOnStartup(on); });
    connect(_chooseModemPop, &QComboBox::activated, this, [this, &preferences] {
        // The stand-in item of no ports has no data and does nothing.
        if (_chooseModemPop->currentData().toBool())
            preferences.setSerialPortName(_chooseModemPop->currentText());
    });
    // Emitted on Return or when the field loses focus, so the text is stored once per edit and not
    // per keystroke.
    connect(_modemInitializationTxt, &QLineEdit::editingFinished, this,
        [this, &preferences] { preferences.setModemInitString(_modemInitializationTxt->text()); });
    connect(_chooseBTPhoneButton, &QPushButton::clicked, this, [this] { chooseBTPhoneButtonClicked(); });
    connect(_openBTSettingsButton, &QPushButton::clicked, this, [this] { openBluetoothSettingsClicked(); });
}

// Plugging in or removing a port reloads the whole pane, not just the modem list. Having the pane
// as context ends both connections when it is destroyed.
void LWDialingPreferencePane::mainViewDidLoad()
{
    fill();
    platform::SerialPorts& ports = platform::SerialPorts::shared();
    connect(&ports, &platform::SerialPorts::portsAdded, this, [this] { fill(); });
    connect(&ports, &platform::SerialPorts::portsRemoved, this, [this] { fill(); });
}

// Brings each control in line with the preferences and the devices present, and may run any number
// of times. The order matters at the end: validateItems() reads an enabled state that step 5 sets.
void LWDialingPreferencePane::fill()
{
    ++_fillCount;
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // 1.
    const bool bluetooth = LWBluetoothSerial::isBluetoothAvailable();
    _useSpecificBTPhoneCbx->setEnabled(bluetooth);
    _chooseBTPhoneButton->setEnabled(bluetooth);
    _activateBTOnStartupCbx->setEnabled(bluetooth);
    QStringList arguments;
    // Only whether a program was found matters here; the arguments are looked up again on the
    // click.
    _openBTSettingsButton->setVisible(!firstBluetoothSettingsProgram(&arguments).isEmpty());
    // 2.
    selectItemWithTag(_defaultPhoneDialerPop, preferences.defaultDialer());
    selectItemWithTag(_defaultSMSSenderPop, preferences.defaultSMSSender());
    // 3.
    const bool pausing = preferences.shouldPauseExternalApplicationsOnCall();
    _pauseOnCallCbx->setChecked(pausing);
    _resumeOnCallCbx->setEnabled(pausing);
    _resumeOnCallCbx->setChecked(preferences.shouldResumeExternalApplicationsOnCall());
    _notifyUserWhenRingingCbx->setChecked(!preferences.shouldNotifyUserWhenLineIsRinging());
    _useSpecificBTPhoneCbx->setChecked(preferences.shouldUseBluetoothPhone());
    updatePhoneNameTxt();
    _activateBTOnStartupCbx->setChecked(preferences.shouldActivateBluetoothOnStartup());
    // 4. Bluetooth serial ports are the phone's business, never the modem's.
    _chooseModemPop->clear();
    // The box has just been emptied, so repeated fills do not pile up duplicate ports.
    const QList<platform::SerialPortInfo> ports
        = portListOverride() ? portListOverride()() : platform::SerialPorts::shared().ports();
    for (const platform::SerialPortInfo& port : ports) {
        // The stored true marks a real port, which the selection handler checks before saving a
        // name. A port called ttyUSB0 is listed, while rfcomm0 is left out.
        if (!port.name.contains(QLatin1String("Bluetooth")) && !port.name.startsWith(QLatin1String("rfcomm")))
            _chooseModemPop->addItem(port.name, true);
    }
    // 5.
    const bool havePorts = _chooseModemPop->count() > 0;
    if (havePorts) {
        _chooseModemPop->setCurrentIndex(_chooseModemPop->findText(preferences.serialPortName()));
    } else {
        _chooseModemPop->addItem(dialingPaneString(QStringLiteral("No serial ports available")));
        // With no port left, a dialer setting of 1 (Modem) is changed to 2 (Speakers). This is
        // stored, not just shown, so a port that returns later does not bring the modem choice
        // back.
        if (preferences.defaultDialer() == 1) {
            preferences.setDefaultDialer(2);
            selectItemWithTag(_defaultPhoneDialerPop, 2);
        }
    }
    // This enabled state also serves validateItems() as the record of whether there are ports.
    _modemInitializationTxt->setEnabled(havePorts);
    _activateModemOnStartupCbx->setEnabled(havePorts);
    // 6.
    _modemInitializationTxt->setText(preferences.modemInitString());
    _activateModemOnStartupCbx->setChecked(preferences.shouldActivateModemOnStartup());
    validateItems();
}

// Greys out the choices whose device is missing. It relies on fill() having set the state of the
// initialization field first; the Speakers, Skype and chat choices are left alone.
void LWDialingPreferencePane::validateItems()
{
    const bool bluetooth = LWBluetoothSerial::isBluetoothAvailable();
    setItemEnabled(_defaultPhoneDialerPop, 0, bluetooth);
    setItemEnabled(_defaultPhoneDialerPop, 1, _modemInitializationTxt->isEnabled());
    setItemEnabled(_defaultSMSSenderPop, 0, bluetooth);
}

void LWDialingPreferencePane::updatePhoneNameTxt()
{
    // Six pairs of hex digits separated by colons, in either case. The expression is static so
    // that it is built only once.
    static const QRegularExpression deviceAddress(QStringLiteral("^([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$"));
    const QString address = LWPreferences::sharedPreferences().bluetoothPhoneAddress();
    QString text;
    if (address.isEmpty()) {
        text = dialingPaneString(QStringLiteral("(none)"));
    } else if (!deviceAddress.match(address).hasMatch()) {
        text = dialingPaneString(QStringLiteral("(please choose new phone)"));
    } else {
        // A well-formed address may still belong to a device the stack does not know or has no
        // name for. Only the label shows that; the stored address is kept.
        const auto device = platform::BluetoothStack::shared().deviceWithAddress(address);
        text = device && !device->name.isEmpty() ? device->name
                                                 : dialingPaneString(QStringLiteral("(Unable to get phone name)"));
    }
    _btPhoneNameTxt->setText(text);
}

void LWDialingPreferencePane::openBluetoothSettingsClicked()
{
    QStringList arguments;
    // Searched anew on each click, so a program removed since the last fill() makes the click do
    // nothing.
    const QString program = firstBluetoothSettingsProgram(&arguments);
    if (!program.isEmpty())
        platform::DesktopLauncher::sharedLauncher().launchProgramOnPath(program, arguments);
}

void LWDialingPreferencePane::chooseBTPhoneButtonClicked()
{
    // No phone chosen leaves the stored address and the label as they were.
    if (const auto phone = LWBluetoothSerial::runPhoneSelector()) {
        // Stored first, because updatePhoneNameTxt() reads the address back from the preferences.
        // The check box for using this phone is not touched.
        LWPreferences::sharedPreferences().setBluetoothPhoneAddress(phone->address);
        updatePhoneNameTxt();
    }
}
