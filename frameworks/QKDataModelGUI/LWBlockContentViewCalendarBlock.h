// The base of the activity window's blocks: each edits one part of the
// activity shown by the block stack and tells the window of every edit.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"

#include <functional>

class LWBlockContentViewActivity;
class QBoxLayout;
class QLayout;
class QPushButton;
class QVBoxLayout;

// Posted by the activity block when the chosen calendar changed (object: the block).
extern const QString LWBlockContentViewCalendarWasUpdatedNotification;
// Posted by the activity block when one of its controls changed (object: the block).
extern const QString LWBlockContentViewControlChangedNotification;

// Block identifiers of the activity window's stack.
namespace LWCalendarBlockID {
enum : int {
    Activity = 20,
    Alarms = 21,
    Attendees = 22,
    Recurrence = 15,
    Attachments = 23,
    Notes = 24,
};
}

class LWBlockContentViewCalendarBlock : public LWBlockContentViewController {
    Q_OBJECT
public:
    explicit LWBlockContentViewCalendarBlock(QObject* parent = nullptr);

    QKCalendarActivityRef activity() const;
    bool isTask() const;
    // The first block of the stack, which keeps the removed sub-records.
    LWBlockContentViewActivity* activityBlock() const;

    // Combo boxes, spin boxes and date editors follow the editable state too.
    void setEditable(bool editable) override;
    void setEnabled(bool enabled) override;

    // The text for the key in the framework's calendar table.
    static QString blockString(const QString& key);

protected:
    // Edits arrive only while the block may edit and is not loading.
    bool acceptsEdits() const;
    // Tells the window the record changed.
    void recordChanged(const QString& property);
    // Re-derives the enabled state of controls that depend on others.
    virtual void updateDependentControls() { }
    // The stack lays its blocks out again (after rows were added or removed).
    void relayoutStack();
    // Deletes the rows of a list.
    static void clearRows(QLayout* rows);
    // A row of a list: its text and a remove button that calls back.
    QWidget* addRemovableRow(QLayout* rows, QWidget* holder, const QString& text, const QString& toolTip,
        std::function<void()> remove);
    // The small "−" button of a row.
    static QPushButton* newRemoveButton(QWidget* parent);
    // Adds the holder of a list's rows (_rowsHolder, laid out by _rowsLayout) to the view's layout.
    void addRowsHolder(QWidget* view, QBoxLayout* layout);
    bool _loading = false;
    QWidget* _rowsHolder = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;

private:
    void applyControlState();
};
