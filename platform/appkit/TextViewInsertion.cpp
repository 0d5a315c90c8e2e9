/*
 * Edits a text view's document through a QTextCursor, with the same steps for plain and rich views
 * except for the character format, which stays empty for a plain one.
 */
#include "platform/appkit/TextViewInsertion.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace platform {

bool isEditableTextView(const QWidget* widget)
{
    // The two view classes do not derive from each other, so each needs its own cast; a null
    // widget fails both and gives false.
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    return false;
}

bool insertTextIntoView(QWidget* textView, const QString& text, TextInsertion where, bool withColour)
{
    if (!isEditableTextView(textView))
        return false;
    auto* plain = qobject_cast<QPlainTextEdit*>(textView);
    auto* rich = qobject_cast<QTextEdit*>(textView);
    QTextCursor cursor = plain ? plain->textCursor() : rich->textCursor();
    QTextCharFormat format;
    if (rich) {
        QFont font = rich->currentFont();
        if (font.family().isEmpty()) {
            font = QFont();
            font.setPointSize(12);
        }
        format.setFont(font);
        if (withColour)
            format.setForeground(rich->textColor());
    }
    cursor.beginEditBlock();
    if (where == TextInsertion::ReplacingSelection) {
        cursor.insertText(text, format);
    } else {
        // A second cursor leaves the selection alone, and Qt shifts it past the new text: with 5
        // to 9 selected, three characters put in at 5 leave 8 to 12 selected.
        QTextCursor before(cursor.document());
        before.setPosition(cursor.selectionStart());
        before.insertText(text, format);
    }
    cursor.endEditBlock();
    if (where == TextInsertion::ReplacingSelection) {
        if (plain)
            plain->setTextCursor(cursor);
        else
            rich->setTextCursor(cursor);
    }
    textView->update();
    return true;
}

} // namespace platform
