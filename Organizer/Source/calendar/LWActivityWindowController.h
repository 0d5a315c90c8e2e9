// The editor window of one event or task: it edits a copy of the record
// (summary, location, all day, start and end or due date, status, priority,
// calendar, notes) and writes it back only when saved. One window per record
// (an occurrence by its id and start).
#pragma once

#include "Organizer/Source/notes/LWSaveableWindowController.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <QRect>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QKPerson;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class LWActivityWindowController : public LWSaveableWindowController {
    Q_OBJECT
public:
    ~LWActivityWindowController() override;

    // The window of the record, brought forward when one is open; null when a
    // new record has no writable calendar to go to (after an alert saying so).
    static LWActivityWindowController* activityWindowWithRecord(const QKRecordRef& record,
        const std::shared_ptr<QKPerson>& contact, bool isNewRecord, const QRect& recordRect,
        QWidget* parentWindow);
    static LWActivityWindowController* activityWindowWithRecord(const QKRecordRef& record,
        const QList<std::shared_ptr<QKPerson>>& contacts, bool isNewRecord, const QRect& recordRect,
        QWidget* parentWindow);
    // The open window of the record, or null.
    static LWActivityWindowController* openWindowForRecord(const QKRecordRef& record);

    // The edited copy.
    QKCalendarActivityRef record() const { return _record; }
    void setRecord(const QKCalendarActivityRef& record, bool isNewRecord = false);
    // Places the window beside the rectangle (screen coordinates) and attaches it to the parent.
    void setRecordRect(const QRect& recordRect, QWidget* parentWindow);
    QKLibrary* library() const { return _library; }
    void setLibrary(QKLibrary* library) { _library = library; }
    bool keepWindowOpen() const { return _keepWindowOpen; }
    void setKeepWindowOpen(bool keep) { _keepWindowOpen = keep; }
    void setPersonsName(const QString& name) { _personName = name; }

    // Writes the copy into its library: a series first asks how far the
    // change reaches (and saves when answered). A failure shows its error and
    // leaves the window edited. YES when saved now.
    bool saveDocument() override;
    QString localizedSaveChangesConfirmationString() const override;
    // Cancel (tag 1) drops the edits and closes; Done saves an edited window and closes it.
    void cancelOrSaveButtonAction(int tag);
    // A question or an error sheet is open on the window: closing waits for it.
    bool hasPendingSheet() const;

    // The editors, for the window's users and tests.
    QLineEdit* summaryField() const { return _summaryTxt; }
    QLineEdit* locationField() const { return _locationTxt; }
    QDateTimeEdit* startField() const { return _startDate; }
    QDateTimeEdit* endField() const { return _endDate; }
    QCheckBox* allDayBox() const { return _allDayBox; }
    QComboBox* calendarPopUp() const { return _calendarPopUp; }
    QPlainTextEdit* notesView() const { return _notesView; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void windowWillClose() override;

private:
    LWActivityWindowController();
    void buildContent();
    void loadRecordIntoFields();
    void applyFieldsToRecord();
    void updateWindowTitleWithSummary();
    void makeWindowDirty(bool dirty);
    bool isEditable() const;
    bool saveChangedRecord();
    void recurringSaveDidEnd(qint64 answer);
    void afterSave(bool saved);

    QLineEdit* _summaryTxt = nullptr;
    QLineEdit* _locationTxt = nullptr;
    QCheckBox* _allDayBox = nullptr;
    QDateTimeEdit* _startDate = nullptr;
    QDateTimeEdit* _endDate = nullptr;
    QComboBox* _statusPopUp = nullptr;
    QSpinBox* _priorityField = nullptr;
    QComboBox* _calendarPopUp = nullptr;
    QPlainTextEdit* _notesView = nullptr;
    QCheckBox* _keepOpenBox = nullptr;
    QPushButton* _cancelButton = nullptr;
    QPushButton* _doneButton = nullptr;

    QKCalendarActivityRef _record;
    QString _personName;
    QKLibrary* _library = nullptr;
    bool _recordIsRecurring = false;
    QDateTime _recurringRecordOriginalStartDate;
    bool _keepWindowOpen = false;
    bool _loading = false;
    bool _closeAfterSave = false;
    QString _tableKey;
};
