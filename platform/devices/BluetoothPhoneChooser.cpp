// The Bluetooth phone chooser.
#include "platform/devices/BluetoothPhoneChooser.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace {

bool offersDialing(const QBluetoothDeviceInfo& info)
{
    const QList<QBluetoothUuid> uuids = info.serviceUuids();
    // Devices whose services are not known yet are shown when they are phones.
    return uuids.isEmpty() || uuids.contains(QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort))
        || uuids.contains(QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::DialupNetworking));
}

} // namespace

BluetoothPhoneChooser::BluetoothPhoneChooser(QWidget* parent)
    : QDialog(parent)
    , _agent(new QBluetoothDeviceDiscoveryAgent(this))
    , _list(new QListWidget(this))
{
    setWindowTitle(tr("Select Bluetooth Phone"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Select a phone:"), this));
    layout->addWidget(_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // The list starts empty, so OK starts disabled. The row handler below enables it while a row
    // is current; Qt reports row -1 when there is none.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_list, &QListWidget::currentRowChanged, this,
        [buttons](int row) { buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); });
    connect(_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
        &BluetoothPhoneChooser::deviceDiscovered);
}

BluetoothPhoneChooser::~BluetoothPhoneChooser() = default;

// Discovery can report one device several times. The address kept under Qt::UserRole is the key,
// so a repeated report adds no second row and the row keeps its first text. Names are no key,
// since two phones may share one.
void BluetoothPhoneChooser::deviceDiscovered(const QBluetoothDeviceInfo& info)
{
    if (info.majorDeviceClass() != QBluetoothDeviceInfo::PhoneDevice || !offersDialing(info))
        return;
    const QString address = info.address().toString();
    for (int row = 0; row < _list->count(); ++row) {
        if (_list->item(row)->data(Qt::UserRole).toString() == address)
            return;
    }
    auto* item = new QListWidgetItem(info.name().isEmpty() ? address : info.name(), _list);
    item->setData(Qt::UserRole, address);
}

// Discovery delivers its devices through the event loop that exec() runs, so the list fills while
// the dialog is open. A phone without a name comes back with its address as the name, because the
// row's text is what is returned.
std::optional<BluetoothDevice> BluetoothPhoneChooser::run()
{
    _agent->start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
    const int result = exec();
    _agent->stop();
    const QListWidgetItem* item = _list->currentItem();
    // Acceptance alone is not enough: without a current row there is no address to return, and
    // that counts as a cancel.
    if (result != QDialog::Accepted || !item)
        return std::nullopt;
    return BluetoothDevice { item->data(Qt::UserRole).toString(), item->text() };
}

} // namespace platform
