/*
 * Builds a dialog with three radio buttons and turns the checked one into an answer for the
 * caller. Both public starters lead to begin, which adapts the texts, checks the first row, stores
 * the callback and opens the sheet. The buttons end it through accept or reject, after which
 * modifyRecurringRecordSheetDidEnd calls back and disposes of the sheet. One row number serves as
 * button id, as index into _rows and as the key to the answer.
 */
#include "Organizer/Source/calendar/LWModifyRecurringRecordSheetController.h"

#include "Organizer/Source/calendar/LWActivityStrings.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/appkit/Sheet.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

LWModifyRecurringRecordSheetController::LWModifyRecurringRecordSheetController(QWidget* parent, bool deleting)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LWModifyRecurringRecordSheet"));
    auto* layout = new QVBoxLayout(this);
    // This text and the titles below are general ones; begin replaces some of them when it knows
    // the record's kind.
    _modifyRecurringMessageTxt = new QLabel(activityString(QStringLiteral("Modify recurring item")), this);
    QFont bold = _modifyRecurringMessageTxt->font();
    bold.setBold(true);
    _modifyRecurringMessageTxt->setFont(bold);
    _modifyRecurringInformationalTxt = new QLabel(this);
    _modifyRecurringInformationalTxt->setWordWrap(true);
    layout->addWidget(_modifyRecurringMessageTxt);
    layout->addWidget(_modifyRecurringInformationalTxt);
    _modifyRecurringChoiceRdo = new QButtonGroup(this);
    const QStringList titles = deleting
        ? QStringList { activityString(QStringLiteral("Delete only this occurrence")),
              activityString(QStringLiteral("Delete this and all future occurrences")),
              activityString(QStringLiteral("Delete all occurrences")) }
        : QStringList { activityString(QStringLiteral("Modify only this occurrence")),
              activityString(QStringLiteral("Modify this and all future occurrences")),
              activityString(QStringLiteral("Modify all occurrences")) };
    for (int row = 0; row < titles.size(); ++row) {
        auto* button = new QRadioButton(titles.at(row), this);
        // The row is passed as the id so that checkedId gives it back directly; without it the
        // group would hand out negative ids.
        _modifyRecurringChoiceRdo->addButton(button, row);
        _rows.append(button);
        layout->addWidget(button);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(activityString(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    QPushButton* cancel
        = buttons->addButton(activityString(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &LWModifyRecurringRecordSheetController::okClicked);
    connect(cancel, &QPushButton::clicked, this, &LWModifyRecurringRecordSheetController::cancelClicked);
    layout->addWidget(buttons);
}

LWModifyRecurringRecordSheetController* LWModifyRecurringRecordSheetController::beginSheetWithRecord(
    const QKCalendarActivityRef& record, QWidget* window, DidEnd didEnd)
{
    return begin(record, window, std::move(didEnd), false);
}

LWModifyRecurringRecordSheetController* LWModifyRecurringRecordSheetController::beginDeleteSheetWithRecord(
    const QKCalendarActivityRef& record, QWidget* window, DidEnd didEnd)
{
    return begin(record, window, std::move(didEnd), true);
}

LWModifyRecurringRecordSheetController* LWModifyRecurringRecordSheetController::begin(
    const QKCalendarActivityRef& record, QWidget* window, DidEnd didEnd, bool deleting)
{
    const DateFormatter formatter
        = dateFormatterWithCalendar(nullptr, DateFormatterShortStyle, DateFormatterNoStyle);
    auto* sheet = new LWModifyRecurringRecordSheetController(window, deleting);
    const QString summary = record ? record->summary() : QString();
    const QString day = record ? formatter.stringFromDate(record->startDate()) : QString();
    // Class names are compared exactly. A null record or another class leaves both flags false,
    // and the sheet then keeps its general texts with an empty informational label.
    const bool isEvent = record && record->className() == QLatin1String("QKDMCalendarEvent");
    const bool isTask = record && record->className() == QLatin1String("QKDMCalendarTask");
    if (isEvent || isTask) {
        const QString kind = isEvent ? QStringLiteral("event") : QStringLiteral("task");
        const QString verb = deleting ? QStringLiteral("delete") : QStringLiteral("modify");
        const QString Verb = deleting ? QStringLiteral("Delete") : QStringLiteral("Modify");
        sheet->_modifyRecurringMessageTxt->setText(activityString(Verb + QLatin1Char(' ') + kind));
        // The two-argument arg fills every %1 and %2 in one pass, giving "is a recurring event"
        // for an event, and leaves %@ alone for the summary. As the summary comes in afterwards, a
        // %1 inside it is not replaced by arg.
        sheet->_modifyRecurringInformationalTxt->setText(activityString(
            QStringLiteral(
                "The %1 \u201C%@\u201D is a recurring %1. Would you like to %2 this and all future "
                "occurrences of this %1, only the selected occurrence, or all occurrences? This operation "
                "cannot be undone.")
                .arg(kind, verb),
            { summary }));
        // Only row 0 names a day, the start date of the record; the other two titles stay as the
        // constructor set them.
        sheet->_rows.at(0)->setText(
            activityString(Verb + QStringLiteral(" only this occurrence (%@)"), { day }));
    }
    // With a row checked from the start, OK cannot meet an empty choice, for which checkedId would
    // be -1.
    sheet->selectRow(0);
    // Stored before the sheet begins, because the end handler reads it.
    sheet->_lwDidEnd = std::move(didEnd);
    platform::Sheet::beginSheet(
        sheet, window, [sheet](qint64 returnCode) { sheet->modifyRecurringRecordSheetDidEnd(returnCode); });
    return sheet;
}

// The sheet ends with OK when accepted and Cancel otherwise, as a sheet or run modally.
void LWModifyRecurringRecordSheetController::okClicked()
{
    accept();
}

void LWModifyRecurringRecordSheetController::cancelClicked()
{
    reject();
}

int LWModifyRecurringRecordSheetController::selectedRow() const
{
    // The id is the row given to addButton, or -1 while no button is checked.
    return _modifyRecurringChoiceRdo->checkedId();
}

void LWModifyRecurringRecordSheetController::selectRow(int row)
{
    // Rows out of range are ignored and leave the choice as it is. Checking one button unchecks
    // the others, since a button group is exclusive by default.
    if (row >= 0 && row < _rows.size())
        _rows.at(row)->setChecked(true);
}

QString LWModifyRecurringRecordSheetController::messageText() const
{
    return _modifyRecurringMessageTxt->text();
}

QString LWModifyRecurringRecordSheetController::informationalText() const
{
    return _modifyRecurringInformationalTxt->text();
}

QString LWModifyRecurringRecordSheetController::rowTitle(int row) const
{
    return row >= 0 && row < _rows.size() ? _rows.at(row)->text() : QString();
}

void LWModifyRecurringRecordSheetController::modifyRecurringRecordSheetDidEnd(qint64 returnCode)
{
    // Any return code other than OK keeps this value, so each other way of ending the sheet counts
    // as cancelled.
    qint64 answer = Cancelled;
    if (returnCode == platform::ModalResponseOK) {
        const int row = selectedRow();
        // Row 1 gives 1001 and row 2 gives 1002. Everything else, even -1, falls back to 1000, the
        // answer that reaches least far.
        answer = row == 1 ? AllFutureOccurrences : row == 2 ? AllOccurrences : OnlyThisOccurrence;
    }
    // The callback may be empty. It runs before the sheet is hidden, so it can still use the sheet
    // it is given.
    if (_lwDidEnd)
        _lwDidEnd(this, answer);
    hide();
    // Deletion waits for the event loop because this method is itself running on the sheet; a
    // direct delete would destroy the object, and the stored callback, in the middle of the call.
    deleteLater();
}
