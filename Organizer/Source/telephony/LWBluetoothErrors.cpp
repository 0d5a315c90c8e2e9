// Bluetooth error texts.
#include "Organizer/Source/telephony/LWBluetoothErrors.h"

#include "platform/foundation/StringTable.h"

// Turns a Bluetooth error code into a sentence for the user. Known codes pick a fixed English
// text, which serves as the key into the string table; other codes end in a general sentence that
// shows the number. The constant is a positive 64-bit value, 3758097101, so a code held as a
// negative 32-bit number doesn't match it.
const qint64 LWBluetoothNotOpenError = 0xE00002CD;

namespace {

// The English sentence itself is the key, so a change to its wording also has to be made in the
// table.
QString text(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("BluetoothErrors"));
}

} // namespace

// Doesn't treat 0 as success: it would give the "unknown error" text with 0 in it, so callers
// check for 0 first.
QString bluetoothErrorDescription(qint64 code)
{
    switch (code) {
    case 1:
        return text(QStringLiteral("Unknown HCI command."));
    case 2:
        return text(
            QStringLiteral("The devices are not connected. Try re-establishing a connection and try again."));
    case 3:
        return text(QStringLiteral("The Bluetooth hardware has failed."));
    // Three separate codes share one text, since the advice to the user is the same for each.
    case 4:
    case 8:
    case 16:
        return text(
            QStringLiteral("The operation timed out. Make sure that the remote device is near the "
                           "computer's Bluetooth module and the remote device has Bluetooth enabled."));
    case 5:
        return text(QStringLiteral("Authentication attempt failed."));
    case 6:
        return text(QStringLiteral("A key is missing."));
    case 7:
        return text(QStringLiteral("Out of memory."));
    case 9:
        return text(QStringLiteral("The device has reached its maximum number of incoming connections."));
    case 12:
        return text(QStringLiteral("That command is not allowed on the Bluetooth device."));
    case 13:
        return text(
            QStringLiteral("The host rejected the command because of limited resources on the host side."));
    case 14:
        return text(QStringLiteral("The host rejected the command for security reasons."));
    case 15:
        return text(QStringLiteral("The host rejected the command because the device is personal."));
    case 17:
        return text(QStringLiteral("That feature is not supported on this Bluetooth device."));
    case 18:
        return text(QStringLiteral("Invalid HCI command parameters."));
    case 19:
        return text(QStringLiteral("The user ended the connection on the other device."));
    case 20:
        return text(
            QStringLiteral("The connection on the other device was terminated due to low resources."));
    case 21:
        return text(QStringLiteral("The other device is about to lose power."));
    case 22:
        return text(QStringLiteral("The connection was terminated by the local host."));
    case 24:
        return text(QStringLiteral("Pairing with this device is not allowed."));
    case 26:
        return text(QStringLiteral("This feature is not supported by the remote device."));
    default:
        break;
    }
    // The large code is compared after the small ones and before the general text, which would
    // otherwise show it as the signed number -536870195.
    if (code == LWBluetoothNotOpenError)
        return text(QStringLiteral("The device is not open."));
    // Signed, as the code is shown in other places.
    return text(QStringLiteral("An unknown error has occurred (%d)."))
        .replace(QStringLiteral("%d"), QString::number(qint32(code)));
}
