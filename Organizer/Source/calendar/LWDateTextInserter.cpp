#include "Organizer/Source/calendar/LWDateTextInserter.h"

#include "frameworks/RUDazizodazi/DateFormatter.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

QString LWDateTextInserter::dateText(const icu::Calendar* calendar, const QDateTime& moment)
{
    return dateFormatterWithCalendar(calendar, DateFormatterLongStyle, DateFormatterNoStyle)
        .stringFromDate(moment);
}

QString LWDateTextInserter::timeText(const icu::Calendar* calendar, const QDateTime& moment)
{
    return dateFormatterWithCalendar(calendar, DateFormatterNoStyle, DateFormatterShortStyle)
        .stringFromDate(moment);
}

bool LWDateTextInserter::isTextView(const QWidget* widget)
{
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    return false;
}

bool LWDateTextInserter::insertDate(QWidget* textView, const icu::Calendar* calendar, const QDateTime& moment)
{
    return insert(textView, dateText(calendar, moment), true, true);
}

bool LWDateTextInserter::insertTime(QWidget* textView, const icu::Calendar* calendar, const QDateTime& moment)
{
    return insert(textView, timeText(calendar, moment), false, false);
}

bool LWDateTextInserter::insert(
    QWidget* textView, const QString& text, bool replacesSelection, bool withColor)
{
    if (!isTextView(textView))
        return false;
    QTextCursor cursor;
    QTextCharFormat format;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(textView)) {
        cursor = plain->textCursor();
    } else {
        auto* rich = qobject_cast<QTextEdit*>(textView);
        cursor = rich->textCursor();
        // The view's font, and for a date its text colour as well.
        format.setFont(rich->currentFont());
        if (withColor)
            format.setForeground(rich->textColor());
    }
    cursor.beginEditBlock();
    if (replacesSelection) {
        cursor.insertText(text, format);
    } else {
        QTextCursor before(cursor.document());
        before.setPosition(cursor.selectionStart());
        before.insertText(text, format);
    }
    cursor.endEditBlock();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(textView); plain && replacesSelection)
        plain->setTextCursor(cursor);
    else if (auto* rich = qobject_cast<QTextEdit*>(textView); rich && replacesSelection)
        rich->setTextCursor(cursor);
    textView->update();
    return true;
}
