// Fills a block stack for an event or task, in one column: the activity
// block (a task block for tasks) first, then alarms, attendees, recurrence
// (not for an occurrence split off from its series), attachments and notes.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"

class LWBlockContentViewActivity;
class QKLibrary;

class LWBlockHolderViewCalendarController : public LWBlockHolderViewController {
    Q_OBJECT
public:
    explicit LWBlockHolderViewCalendarController(LWBlockHolderView* blockHolderView);

    LWCardSettings cardSettings() const override;
    // The calendars the activity block offers.
    void setWritableCalendars(const QKRecordList& calendars) { _calendars = calendars; }
    // Whether the notes block checks spelling while the user types (the user's setting).
    void setContinuousSpellCheckingEnabled(bool enabled) { _spellChecking = enabled; }
    // Builds the blocks for the stack's record, whose sub-records and
    // contacts come from the library.
    void setupBlockViewsWithLibrary(QKLibrary* library);
    // The content of the first block.
    LWBlockContentViewActivity* activityBlock() const;

    void title(QString* title, std::unique_ptr<LWBlockContentViewController>* controller, int* columnsSpanned,
        int blockID) override;

protected:
    // A block whose rows changed asks the stack for a new layout.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool recordIsTask() const;

    QKRecordList _calendars;
    bool _spellChecking = false;
};
