// What an organizer window asks of the controller of each of its tabs: a
// contacts tab or a calendar tab. Controllers report changes of their two
// edited flags, "selectedPersonWasUpdated" and "contentWasEdited", through
// editedStateChanged.
#pragma once

#include <QObject>
#include <QString>

class LWOrganizerWinController;
class QKLibrary;
class QWidget;

extern const QString LWSelectedPersonWasUpdatedKey; // "selectedPersonWasUpdated"
extern const QString LWContentWasEditedKey; // "contentWasEdited"

// View types shared by the window and both kinds of tab.
enum LWViewType : qint32 {
    LWContactCardViewType = 0,
    LWContactListViewType = 1,
    LWCalendarDayViewType = 2,
    LWCalendarWeekViewType = 3,
    LWCalendarMonthViewType = 4,
    LWCalendarYearViewType = 5,
    LWCalendarListViewType = 6,
    LWCalendarJournalViewType = 7,
};

class LWOrganizerViewController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void stopTimers() = 0;
    virtual void disconnectViewDelegates() = 0;
    virtual QKLibrary* selectedLibrary() const = 0;
    virtual QString windowTitle() const = 0;
    // Null for an empty search field.
    virtual QString searchString() const = 0;
    virtual bool shouldDimLabel() const = 0;
    virtual QString labelText() const = 0;
    virtual qint32 viewType() const = 0;
    virtual void print() = 0;
    virtual void goForwardClicked() = 0;
    virtual void goBackwardClicked() = 0;
    virtual void setAuxiliaryViewHidden(bool hidden) = 0;
    virtual bool isAuxiliaryViewHidden() const = 0;
    virtual void removeSelectedObjects() = 0;
    virtual void duplicateSelectedObjects() = 0;
    virtual bool canDuplicateOrRemove() const = 0;
    virtual void selectNext() = 0;
    virtual bool canSelectNext() const = 0;
    virtual void selectPrevious() = 0;
    virtual bool canSelectPrevious() const = 0;
    // The content view of the view type now shown; the tab item shows exactly
    // this view, which pairs the controller with its tab.
    virtual QWidget* view() = 0;
    virtual LWOrganizerWinController* winController() const = 0;
    virtual void setWinController(LWOrganizerWinController* controller) = 0;

signals:
    void editedStateChanged(const QString& key, bool value);
    // The controller now shows another view (its tab item should show it).
    void viewDidChange(QWidget* view);
};
