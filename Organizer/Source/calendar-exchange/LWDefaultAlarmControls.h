// One group of the Calendars pane's default-alarm controls: the alarm that
// every new event, or every new task, receives. Each action starts from the
// current theme's stored prototype, changes a copy and stores the theme.
#pragma once

#include <QObject>
#include <QUrl>

#include <memory>

class LWCalendarTheme;
class QCheckBox;
class QComboBox;
class QKCalendarAlarm;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The sound a new sound alarm plays: a theme sound that Chimewell plays too.
extern const QString LWDefaultAlarmSoundName; // "alarm-clock-elapsed"

class LWDefaultAlarmControls : public QObject {
public:
    enum class Activities { Events, Tasks };
    // Kind pop-up items.
    enum Kind { ShowMessage = 0, PlaySound = 1, SendEmail = 2, OpenFile = 3, RunScript = 4 };

    LWDefaultAlarmControls(Activities activities, QWidget* parent);

    // The seconds of one unit of the unit pop-up's item (negative: before).
    static qint64 unitFactor(int unitIndex);
    // The unit item and the number shown for a trigger offset.
    static std::pair<int, double> unitAndNumberOfOffset(qint64 seconds);

    void fillSoundPopUp();
    // Shows the theme's prototype; the task group's box is usable only while
    // new tasks get due dates.
    void showTheme(const LWCalendarTheme& theme, bool boxEnabled);
    // New tasks lost their due dates: the box is cleared and disabled, the
    // controls hidden (the theme has dropped the prototype itself).
    void disableForMissingDueDates();

    void assignAlarmsClicked();
    void alarmTypeChanged();
    void alarmSoundChanged();
    void alarmRelativityChanged();
    void relativeTimeTyped();
    void addressesTyped();
    void alarmChooseClicked();
    // The open panel's choice.
    void fileChosen(const QUrl& url);

    QWidget* widget() const { return _widget; }
    QCheckBox* box() const { return _box; }
    QComboBox* typePopUp() const { return _typePopUp; }
    QComboBox* soundPopUp() const { return _soundPopUp; }
    QLineEdit* addressesTxt() const { return _addressesTxt; }
    QLabel* pathControl() const { return _pathControl; }
    QPushButton* pathChooseButton() const { return _pathChooseButton; }
    QLineEdit* relativeTimeTxt() const { return _relativeTimeTxt; }
    QComboBox* relativeTimePopUp() const { return _relativeTimePopUp; }

private:
    std::shared_ptr<QKCalendarAlarm> prototype(const LWCalendarTheme& theme) const;
    void store(LWCalendarTheme& theme, const std::shared_ptr<QKCalendarAlarm>& alarm) const;
    void transferCalendarAlarmToUI(const QKCalendarAlarm& alarm);
    void setControlsEnabled(bool enabled);
    void hideKindControls();
    void setOffsetFromFields(QKCalendarAlarm& alarm) const;

    Activities _activities;
    QWidget* _widget = nullptr;
    QCheckBox* _box = nullptr;
    QComboBox* _typePopUp = nullptr;
    QComboBox* _soundPopUp = nullptr;
    QLineEdit* _addressesTxt = nullptr;
    QLabel* _pathControl = nullptr;
    QPushButton* _pathChooseButton = nullptr;
    QLineEdit* _relativeTimeTxt = nullptr;
    QComboBox* _relativeTimePopUp = nullptr;
    bool _showing = false;
};
