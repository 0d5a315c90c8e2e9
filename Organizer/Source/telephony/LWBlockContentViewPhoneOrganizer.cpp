// The contact card's phone block.
#include "Organizer/Source/telephony/LWBlockContentViewPhoneOrganizer.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWBluetoothSerial.h"
#include "Organizer/Source/telephony/LWModemSerial.h"
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWPhoneCallWindowController.h"
#include "Organizer/Source/telephony/LWSMSSendPanelController.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "Organizer/Source/telephony/LWTextMessageAddress.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringTable.h"

#include <QListWidget>
#include <QVBoxLayout>

// Lists the phone numbers of one contact and starts calls or text messages with the selected one.
// The call commands come down to one method that opens a call window for a serial type. The
// message commands either open a sheet, whose result goes to the serial manager, or hand the
// number to another application. The contact and the table are set together in
// setRepresentedObject, and the commands do nothing while there is no contact or no number. The
// menu asks validateCommand which commands to enable.
LWBlockContentViewPhoneOrganizer::LWBlockContentViewPhoneOrganizer(QWidget* parent)
    : QWidget(parent)
    , _table(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_table);
}

LWBlockContentViewPhoneOrganizer::~LWBlockContentViewPhoneOrganizer() = default;

// Replaces the contact and rebuilds the list from its numbers. A null contact yields an empty
// multi-value, so the table ends up empty and the commands have nothing to act on.
void LWBlockContentViewPhoneOrganizer::setRepresentedObject(const std::shared_ptr<QKPerson>& person)
{
    _person = person;
    _table->clear();
    const auto numbers
        = person ? person->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>() : QKMultiValue();
    for (int i = 0; i < numbers.count(); ++i)
        _table->addItem(numbers.valueAtIndex(i).toString());
}

QString LWBlockContentViewPhoneOrganizer::selectedNumber() const
{
    // The table reports row -1 when nothing is selected, which becomes row 0. In an empty table
    // row 0 is not below the count of 0, so the result is an empty string.
    const int row = std::max(0, _table->currentRow());
    return row < _table->count() ? _table->item(row)->text() : QString();
}

// Opens a new window for each call, so several can be open side by side. The contact, number, line
// and a new note are set before the window is shown.
void LWBlockContentViewPhoneOrganizer::makeNewOutgoingCallWindowUsingSelectionWithSerialType(qint32 type)
{
    if (!_person || _table->count() == 0)
        return;
    auto* window = new LWPhoneCallWindowController;
    window->setContact(_person);
    window->setPhoneNumber(selectedNumber());
    window->setSerialType(type);
    window->setNote(std::make_shared<QKNote>(), true);
    window->show();
    window->raise();
    window->activateWindow();
}

void LWBlockContentViewPhoneOrganizer::callViaDefault()
{
    // The preference holds a serial type, the same value that a menu item carries in its tag, so
    // it is passed on without translation.
    makeNewOutgoingCallWindowUsingSelectionWithSerialType(qint32(LWPreferences::sharedPreferences().defaultDialer()));
}

void LWBlockContentViewPhoneOrganizer::callViaSerialTypeInTag(int tag)
{
    makeNewOutgoingCallWindowUsingSelectionWithSerialType(tag);
}

void LWBlockContentViewPhoneOrganizer::callViaModem()
{
    makeNewOutgoingCallWindowUsingSelectionWithSerialType(LWSerialTypeModem);
}

void LWBlockContentViewPhoneOrganizer::callViaAcoustic()
{
    makeNewOutgoingCallWindowUsingSelectionWithSerialType(LWSerialTypeAcoustic);
}

// Maps the preference to a command: 0 is the Bluetooth phone, 1 the text-message application, 2
// the Skype line. Another value does nothing. validateCommand reads the same numbers, so the two
// must change together.
void LWBlockContentViewPhoneOrganizer::sendSMSUsingDefault()
{
    switch (LWPreferences::sharedPreferences().defaultSMSSender()) {
    case 0:
        sendSMSUsingBluetooth();
        break;
    case 1:
        sendSMSUsingTextApplication();
        break;
    case 2:
        sendSMSUsingSkype();
        break;
    default:
        break;
    }
}

void LWBlockContentViewPhoneOrganizer::sendSMSUsingBluetooth()
{
    if (!_person || _table->count() == 0)
        return;
    // Asked before the sheet opens, so the user doesn't write a message that the phone has no
    // means to send.
    if (!LWSerialManager::defaultManager().canSendSMSMessageUsingDevice(LWSerialTypeBluetooth)) {
        platform::Alert alert;
        // The placeholder is filled after the lookup, so the key stays the same whatever the
        // application is called.
        alert.setMessageText(platform::fillPlaceholders(
            platform::localizedString(
                QStringLiteral("Your Bluetooth phone does not have an interface that %@ can use to send SMS messages."),
                QString()),
            { platform::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString() }));
        alert.setInformativeText(platform::localizedString(QStringLiteral("Please try using a different phone."), QString()));
        alert.runModal();
        return;
    }
    sendSMSUsingSheet(LWSerialTypeBluetooth);
}

void LWBlockContentViewPhoneOrganizer::sendSMSUsingSkype()
{
    if (!_person || _table->count() == 0)
        return;
    sendSMSUsingSheet(LWSerialTypeSkype);
}

// Needs no line of its own and no sheet; the message is written in the other application.
void LWBlockContentViewPhoneOrganizer::sendSMSUsingTextApplication()
{
    if (!_person || _table->count() == 0)
        return;
    LWTextMessageAddress::openForNumber(selectedNumber());
}

// Shows the message sheet and returns; the sending happens in the callback once the user has
// decided. The line is captured by value because this call is over by then.
void LWBlockContentViewPhoneOrganizer::sendSMSUsingSheet(qint32 type)
{
    auto* sheet = new LWSMSSendPanelController;
    // The sheet has no owner here. It deletes itself when the callback closes it, both after
    // sending and after cancelling.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->runSheetInWindow(window(), _person, selectedNumber(), [sheet, type](int returnCode) {
        if (returnCode == LWSMSSendPanelController::sendReturnCode)
            LWSerialManager::defaultManager().sendSMSMessage(sheet->smsMessage(), type);
        // Closing comes last, since the message is read from the sheet and closing gives the sheet
        // up for deletion.
        sheet->close();
    });
}

// Messages over a device need it connected, while calls need just the hardware to be there.
// Commands without a case of their own are enabled.
bool LWBlockContentViewPhoneOrganizer::validateCommand(Command command, int tag) const
{
    LWSerialManager& manager = LWSerialManager::defaultManager();
    switch (command) {
    case Command::SendSMSUsingBluetooth:
        return manager.isDeviceConnected(LWSerialTypeBluetooth);
    case Command::SendSMSUsingSkype:
        return manager.isDeviceConnected(LWSerialTypeSkype);
    case Command::SendSMSUsingDefault:
        // The default command is as available as the one it leads to: 0 and 2 depend on their
        // device, whereas 1 uses another application and needs none.
        switch (LWPreferences::sharedPreferences().defaultSMSSender()) {
        case 0:
            return manager.isDeviceConnected(LWSerialTypeBluetooth);
        case 2:
            return manager.isDeviceConnected(LWSerialTypeSkype);
        default:
            return true;
        }
    // The tag is a serial type. Bluetooth and the modem depend on the computer's hardware, the
    // acoustic and Skype lines are offered regardless, and an unknown type is disabled.
    case Command::CallViaSerialTypeInTag:
        switch (tag) {
        case LWSerialTypeBluetooth:
            return LWBluetoothSerial::isBluetoothAvailable();
        case LWSerialTypeModem:
            return LWModemSerial::isSerialPortAvailable();
        case LWSerialTypeAcoustic:
        case LWSerialTypeSkype:
            return true;
        default:
            return false;
        }
    case Command::CallViaDefault:
        return LWPreferences::sharedPreferences().defaultDialer() <= 3;
    default:
        return true;
    }
}
