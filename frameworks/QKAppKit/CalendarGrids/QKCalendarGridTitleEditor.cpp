#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridTitleEditor.h"

#include <QFocusEvent>
#include <QKeyEvent>

QKCalendarGridTitleEditor::QKCalendarGridTitleEditor(QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("QKCalendarGridTitleEditor"));
    setFrame(false);
}

void QKCalendarGridTitleEditor::commit()
{
    if (_ended)
        return;
    _ended = true;
    emit committed(text());
}

void QKCalendarGridTitleEditor::cancel()
{
    if (_ended)
        return;
    _ended = true;
    emit cancelled();
}

void QKCalendarGridTitleEditor::keyPressEvent(QKeyEvent* event)
{
    // Taken here, so that the grid below never sees the key that ended editing.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        commit();
        return;
    case Qt::Key_Escape:
        event->accept();
        cancel();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void QKCalendarGridTitleEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The field's own menu and a trip to another window keep it editing.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    commit();
}
