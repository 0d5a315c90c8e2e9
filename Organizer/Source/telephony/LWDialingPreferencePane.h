// The "Dialing" pane of the preferences: the default line and text-message
// sender, pausing media during calls, incoming-call windows, the Bluetooth
// phone and the modem. Every control writes its setting at once; the pane is
// refilled once for each notice of ports coming or going.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"
#include "platform/devices/SerialPorts.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LWDialingPreferencePane : public QKPreferencePane {
    Q_OBJECT
public:
    // The desktops' Bluetooth settings, tried in order; the first on PATH is used.
    struct SettingsProgram {
        QString name;
        QStringList arguments;
    };
    static const QList<SettingsProgram>& bluetoothSettingsPrograms();
    // Where the pane takes its ports from (nothing: the serial-port library's list).
    using PortList = std::function<QList<platform::SerialPortInfo>()>;
    static void setPortListForTesting(PortList list);

    explicit LWDialingPreferencePane(QWidget* parent = nullptr);
    ~LWDialingPreferencePane() override;

    QString mainNibName() const override { return QStringLiteral("DialingPreferencePane"); }
    int fillCount() const { return _fillCount; }

    QComboBox* defaultPhoneDialerPop() const { return _defaultPhoneDialerPop; }
    QComboBox* defaultSMSSenderPop() const { return _defaultSMSSenderPop; }
    QCheckBox* pauseOnCallCbx() const { return _pauseOnCallCbx; }
    QCheckBox* resumeOnCallCbx() const { return _resumeOnCallCbx; }
    QCheckBox* notifyUserWhenRingingCbx() const { return _notifyUserWhenRingingCbx; }
    QCheckBox* useSpecificBTPhoneCbx() const { return _useSpecificBTPhoneCbx; }
    QLabel* btPhoneNameTxt() const { return _btPhoneNameTxt; }
    QPushButton* chooseBTPhoneButton() const { return _chooseBTPhoneButton; }
    QPushButton* bluetoothSettingsButton() const { return _openBTSettingsButton; }
    QCheckBox* activateBTOnStartupCbx() const { return _activateBTOnStartupCbx; }
    QComboBox* chooseModemPop() const { return _chooseModemPop; }
    QLineEdit* modemInitializationTxt() const { return _modemInitializationTxt; }
    QCheckBox* activateModemOnStartupCbx() const { return _activateModemOnStartupCbx; }

    void openBluetoothSettingsClicked();
    void chooseBTPhoneButtonClicked();

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    void fill();
    void updatePhoneNameTxt();
    void validateItems();

    QComboBox* _defaultPhoneDialerPop = nullptr;
    QComboBox* _defaultSMSSenderPop = nullptr;
    QCheckBox* _pauseOnCallCbx = nullptr;
    QCheckBox* _resumeOnCallCbx = nullptr;
    QCheckBox* _notifyUserWhenRingingCbx = nullptr;
    QCheckBox* _useSpecificBTPhoneCbx = nullptr;
    QLabel* _btPhoneNameTxt = nullptr;
    QPushButton* _chooseBTPhoneButton = nullptr;
    QPushButton* _openBTSettingsButton = nullptr;
    QCheckBox* _activateBTOnStartupCbx = nullptr;
    QComboBox* _chooseModemPop = nullptr;
    QLineEdit* _modemInitializationTxt = nullptr;
    QCheckBox* _activateModemOnStartupCbx = nullptr;
    bool _filling = false;
    int _fillCount = 0;
};
