// The editor window of one event or task: the summary above a stack of
// blocks that edit a copy of the record (dates, calendar, alarms, attendees,
// recurrence, attachments, notes); the copy and its sub-records are written
// back only when saved. One window per record (an occurrence by its id and
// start).
#pragma once

#include "Organizer/Source/notes/LWSaveableWindowController.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "platform/appkit/Responder.h"

#include <QRect>

#include <unicode/calendar.h>

#include <memory>

class LWBlockContentViewActivity;
class LWBlockHolderView;
class LWBlockHolderViewCalendarController;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QKPerson;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

class LWActivityWindowController : public LWSaveableWindowController, public platform::Responder {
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
    // The close box: an edited window saves and closes, or says that it has
    // no calendar to be saved in and closes only when told to.
    bool windowShouldClose() override;
    // Cancel (tag 1) drops the edits and closes; Done saves an edited window and closes it.
    void cancelOrSaveButtonAction(int tag);
    // A question or an error sheet is open on the window: closing waits for it.
    bool hasPendingSheet() const;

    // The editors, for the window's users and tests.
    QLineEdit* summaryField() const { return _summaryTxt; }
    LWBlockHolderView* blockHolderView() const { return _blockHolderView; }
    // The first block: dates, calendar, and the sub-records being edited.
    LWBlockContentViewActivity* activityBlock() const { return _nonretainedRecordController; }
    QLineEdit* locationField() const;
    QDateTimeEdit* startField() const;
    QDateTimeEdit* endField() const;
    // Null for a task.
    QCheckBox* allDayBox() const;
    QComboBox* calendarPopUp() const;
    QPlainTextEdit* notesView() const;
    // The present date (long style) or time (short style), named in the
    // record's calendar system, into the text view that has the focus.
    void insertDate();
    void insertTime();
    // Insert date and time only while a text view has the focus.
    bool validateUserInterfaceItem(platform::ValidatedItem& item) override;

    // Whether the task block shows the recurring symbol (tasks only).
    bool displaysRecurringStatusSymbol() const;
    void setDisplaysRecurringStatusSymbol(bool displays);

protected:
    void closeEvent(QCloseEvent* event) override;
    void windowWillClose() override;

private:
    LWActivityWindowController();
    void buildContent();
    // The block stack for the record, made anew.
    void buildBlocks();
    // Stages the sub-records: new ones added, edited ones updated, removed ones removed.
    void stageSubRecords();
    void updateWindowTitleWithSummary();
    void makeWindowDirty(bool dirty);
    bool isEditable() const;
    // The record's calendar system, or none for the user's.
    std::unique_ptr<icu::Calendar> recordCalendarSystem() const;
    bool saveChangedRecord();
    void recurringSaveDidEnd(qint64 answer);
    void afterSave(bool saved);

    QLineEdit* _summaryTxt = nullptr;
    QScrollArea* _blockHolderScrollViewView = nullptr;
    LWBlockHolderView* _blockHolderView = nullptr;
    LWBlockHolderViewCalendarController* _bhvController = nullptr;
    LWBlockContentViewActivity* _nonretainedRecordController = nullptr;
    QCheckBox* _keepOpenBox = nullptr;
    QPushButton* _cancelButton = nullptr;
    QPushButton* _doneButton = nullptr;

    QKCalendarActivityRef _record;
    QString _personName;
    QKLibrary* _library = nullptr;
    bool _recordIsRecurring = false;
    QDateTime _recurringRecordOriginalStartDate;
    bool _keepWindowOpen = false;
    bool _closeAfterSave = false;
    QString _tableKey;
};
