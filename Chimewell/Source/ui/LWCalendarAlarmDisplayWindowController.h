// The fired-alarm window: a floating panel listing message alarms as they
// fire, each with snooze, show-in-the-organizer and dismiss. Snoozing is the
// one place where the service writes records; it is followed by a sync.
#pragma once

#include "Chimewell/Source/alarms/LWCalendarAlarmManager.h"
#include "Chimewell/Source/ui/LWCalendarAlarmTableView.h"
#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/NotificationCenter.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QKCalendarAlarm;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;

// What the window asks of others; by default the shared alarm manager, the sync
// launcher and the desktop's address handler. Tests put stand-ins in.
struct LWCalendarAlarmDisplayServices {
    std::function<QString(const QKCalendarAlarm& alarm, const QDateTime& timerDate)> timeStringForAlarm;
    std::function<QDateTime(const QKCalendarAlarm& alarm, const QDateTime& timerDate)> recordDateForAlarm;
    std::function<void()> doSync;
    std::function<bool(const QUrl& address)> openURL;

    static LWCalendarAlarmDisplayServices standard();
};

class LWCalendarAlarmDisplayWindowController : public QObject,
                                               public LWCalendarAlarmDisplaying,
                                               public LWCalendarAlarmTableDataSource {
public:
    explicit LWCalendarAlarmDisplayWindowController(
        LWCalendarAlarmDisplayServices services = LWCalendarAlarmDisplayServices::standard());
    ~LWCalendarAlarmDisplayWindowController() override;

    QWidget* window();
    bool isWindowVisible() const;

    // LWCalendarAlarmDisplaying. A null alarm or date is refused (logged).
    void loadWindow() override;
    void addAlarm(const QKRecordRef& alarm, const QDateTime& timerDate) override;
    void showFloatingWindow() override;

    // Table data source.
    int numberOfRowsInTableView(const LWCalendarAlarmTableView* tableView) const override;
    QVariant tableViewObjectValue(
        const LWCalendarAlarmTableView* tableView, const QString& column, int row) const override;
    void tableViewSetObjectValue(
        LWCalendarAlarmTableView* tableView, const QVariant& value, const QString& column, int row) override;

    // The custom snooze sheet.
    void snoozeOKClicked();
    void snoozeCancelClicked();
    void controlTextDidChange();
    // The context is the row the sheet was opened for; rows may come and go meanwhile.
    void customSnoozePanelDidEnd(qint64 returnCode, const QKRecordRef& alarm, const QDateTime& timerDate);

    // Records changed in another process; the window closes.
    void modelDidChange(const platform::Notification& notification);
    void windowWillClose();

    // Makes the alarm absolute at now plus the interval; for a repeating owner
    // on a snoozed copy of that one occurrence. Saves, then asks for a sync.
    void createRepeatAlarmFromAlarm(
        const QKRecordRef& alarm, const QDateTime& timerDate, double repeatTimeInterval);

    // The snooze interval of a choice of the "repeat" column: 0 for none, -1 for the custom sheet.
    static double snoozeIntervalForChoice(qint64 choice);

    LWCalendarAlarmTableView* alarmsTable()
    {
        window();
        return _alarmsTable;
    }
    QMenu* snoozeMenu()
    {
        window();
        return _snoozeMenu;
    }
    QDialog* customSnoozePanel()
    {
        window();
        return _customSnoozePanel;
    }
    QLineEdit* snoozeTimeText()
    {
        window();
        return _snoozeTimeTxt;
    }
    QComboBox* snoozeTimeUnit()
    {
        window();
        return _snoozeTimeUnitCmd;
    }
    QPushButton* snoozeOKButton()
    {
        window();
        return _snoozeOKButton;
    }
    QKRecordRef alarmOfRow(int row) const { return _currentAlarms.at(row).alarm; }
    QDateTime timerDateOfRow(int row) const { return _currentAlarms.at(row).timerDate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QKRecordRef alarm;
        QDateTime timerDate;
    };

    void buildWindow();
    void buildCustomSnoozePanel();
    void removeRow(int row);
    void reload();
    void closeWindow();
    int rowOfAlarm(const QString& uniqueId) const;

    LWCalendarAlarmDisplayServices _services;
    std::unique_ptr<QWidget> _window;
    QScrollArea* _scrollArea = nullptr;
    LWCalendarAlarmTableView* _alarmsTable = nullptr;
    QMenu* _snoozeMenu = nullptr;
    QDialog* _customSnoozePanel = nullptr;
    QLineEdit* _snoozeTimeTxt = nullptr;
    QComboBox* _snoozeTimeUnitCmd = nullptr;
    QPushButton* _snoozeOKButton = nullptr;
    QList<Row> _currentAlarms;
};
