// The hidden test-data window: fills a calendar of a chosen library with the
// records the activity maker makes, saves them and closes.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QKLibrary;

class LWActivityMakerWindowController : public QDialog {
    Q_OBJECT
public:
    explicit LWActivityMakerWindowController(QWidget* parent = nullptr);
    ~LWActivityMakerWindowController() override;

    const QKDMCalendarRef& calendar() const { return _cal; }
    // A given calendar fixes the library; without one the library may be chosen.
    void setCalendar(const QKDMCalendarRef& calendar);
    QKLibrary* selectedLibrary() const;
    void selectLibrary(QKLibrary* library);

    void createAction();
    void cancelAction();

    QCheckBox* singleDayEventsCbx() const { return _singleDayEventsCbx; }
    QLineEdit* singleDayEventsPrefixTxt() const { return _singleDayEventsPrefixTxt; }
    QLineEdit* singleDayEventsYearTxt() const { return _singleDayEventsYearTxt; }
    QCheckBox* singleDayTasksCbx() const { return _singleDayTasksCbx; }
    QLineEdit* singleDayTasksPrefixTxt() const { return _singleDayTasksPrefixTxt; }
    QLineEdit* singleDayTasksYearTxt() const { return _singleDayTasksYearTxt; }
    QCheckBox* randomRepeatingEventsCbx() const { return _randomRepeatingEventsCbx; }
    QLineEdit* randomRepeatingEventsNumberTxt() const { return _randomRepeatingEventsNumberTxt; }
    QLineEdit* randomRepeatingEventsPrefixTxt() const { return _randomRepeatingEventsPrefixTxt; }
    QLineEdit* randomRepeatingEventsYearTxt() const { return _randomRepeatingEventsYearTxt; }
    QComboBox* libraryPopUp() const { return _libraryPopUp; }

private:
    void awakeFromNib();
    // Ends the sheet or the modal run the window is shown in.
    void finish(qint64 code);

    QComboBox* _libraryPopUp;
    QCheckBox* _singleDayEventsCbx;
    QLineEdit* _singleDayEventsPrefixTxt;
    QLineEdit* _singleDayEventsYearTxt;
    QCheckBox* _singleDayTasksCbx;
    QLineEdit* _singleDayTasksPrefixTxt;
    QLineEdit* _singleDayTasksYearTxt;
    QCheckBox* _randomRepeatingEventsCbx;
    QLineEdit* _randomRepeatingEventsNumberTxt;
    QLineEdit* _randomRepeatingEventsPrefixTxt;
    QLineEdit* _randomRepeatingEventsYearTxt;
    QLabel* _message;
    QProgressBar* _progress;
    QKDMCalendarRef _cal;
};
