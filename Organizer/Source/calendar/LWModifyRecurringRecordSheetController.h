// The sheet that asks how far a change of one occurrence of a recurring
// event or task reaches: only this one, this and all future ones, or all.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLabel;
class QRadioButton;

class LWModifyRecurringRecordSheetController : public QDialog {
    Q_OBJECT
public:
    // The answers the caller gets.
    enum Answer : qint64 {
        Cancelled = 0,
        OnlyThisOccurrence = 1000,
        AllFutureOccurrences = 1001,
        AllOccurrences = 1002
    };
    using DidEnd = std::function<void(QDialog* sheet, qint64 answer)>;

    // The record as it was before the change; the answer arrives later, while
    // the sheet is still shown. The sheet deletes itself after that.
    static LWModifyRecurringRecordSheetController* beginSheetWithRecord(
        const QKCalendarActivityRef& record, QWidget* window, DidEnd didEnd);
    // The same question before occurrences are deleted: the answers name how
    // much goes.
    static LWModifyRecurringRecordSheetController* beginDeleteSheetWithRecord(
        const QKCalendarActivityRef& record, QWidget* window, DidEnd didEnd);

    void okClicked();
    void cancelClicked();
    // The row chosen: 0 only this, 1 this and all future, 2 all.
    int selectedRow() const;
    void selectRow(int row);
    QString messageText() const;
    QString informationalText() const;
    QString rowTitle(int row) const;

private:
    LWModifyRecurringRecordSheetController(QWidget* parent, bool deleting);
    static LWModifyRecurringRecordSheetController* begin(
        const QKCalendarActivityRef& record, QWidget* window, DidEnd didEnd, bool deleting);
    void modifyRecurringRecordSheetDidEnd(qint64 returnCode);

    QLabel* _modifyRecurringMessageTxt = nullptr;
    QLabel* _modifyRecurringInformationalTxt = nullptr;
    QButtonGroup* _modifyRecurringChoiceRdo = nullptr;
    QList<QRadioButton*> _rows;
    DidEnd _lwDidEnd;
};
