// The phone block of a contact card: the contact's numbers, and commands to
// call the selected one on a line or send it a text message through the
// Bluetooth phone, the proxy line or the desktop's text-message application.
#pragma once

#include <QWidget>

#include <memory>

class QKPerson;
class QListWidget;

class LWBlockContentViewPhoneOrganizer : public QWidget {
    Q_OBJECT
public:
    enum class Command {
        CallViaDefault,
        CallViaSerialTypeInTag,
        CallViaModem,
        CallViaAcoustic,
        SendSMSUsingDefault,
        SendSMSUsingBluetooth,
        SendSMSUsingSkype,
        SendSMSUsingTextApplication,
    };

    explicit LWBlockContentViewPhoneOrganizer(QWidget* parent = nullptr);
    ~LWBlockContentViewPhoneOrganizer() override;

    void setRepresentedObject(const std::shared_ptr<QKPerson>& person);
    QListWidget* numberTable() const { return _table; }
    // The number of the table's selected row (the first when none is selected).
    QString selectedNumber() const;

    void callViaDefault();
    void callViaSerialTypeInTag(int tag);
    void callViaModem();
    void callViaAcoustic();
    void sendSMSUsingDefault();
    void sendSMSUsingBluetooth();
    void sendSMSUsingSkype();
    void sendSMSUsingTextApplication();

    // Whether the command's menu item is enabled (tag: the item's serial type).
    bool validateCommand(Command command, int tag = 0) const;

private:
    void makeNewOutgoingCallWindowUsingSelectionWithSerialType(qint32 type);
    void sendSMSUsingSheet(qint32 type);

    std::shared_ptr<QKPerson> _person;
    QListWidget* _table;
};
