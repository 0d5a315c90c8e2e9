/*
 * Turns a key press into the name of an editing action: the table of keys is searched first, then
 * printable text counts as typing, and anything else gives an empty string.
 */
#include "platform/appkit/KeyBindings.h"

#include <QKeyEvent>

namespace platform {

namespace {

struct Binding {
    int key;
    const char* action;
    // Each row fills this in, repeating the plain action where shift changes nothing, so the
    // lookup needs no fallback.
    const char* shiftAction;
};

const Binding bindings[] = {
    { Qt::Key_Left, "moveLeft:", "moveLeftAndModifySelection:" },
    { Qt::Key_Right, "moveRight:", "moveRightAndModifySelection:" },
    { Qt::Key_Up, "moveUp:", "moveUpAndModifySelection:" },
    { Qt::Key_Down, "moveDown:", "moveDownAndModifySelection:" },
    { Qt::Key_Backspace, "deleteBackward:", "deleteBackward:" },
    { Qt::Key_Delete, "deleteForward:", "deleteForward:" },
    { Qt::Key_Escape, "cancelOperation:", "cancelOperation:" },
    { Qt::Key_Return, "insertNewline:", "insertNewline:" },
    { Qt::Key_Enter, "insertNewline:", "insertNewline:" },
    { Qt::Key_Tab, "insertTab:", "insertTab:" },
    { Qt::Key_Backtab, "insertBacktab:", "insertBacktab:" },
};

} // namespace

QString actionForKeyEvent(const QKeyEvent& event)
{
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    for (const Binding& binding : bindings) {
        if (event.key() == binding.key)
            return QString::fromLatin1(shift ? binding.shiftAction : binding.action);
    }
    // Typing: printable text without the command modifiers.
    const QString text = event.text();
    // Only the first character is tested. Shift is allowed, so a capital letter still types, while
    // Ctrl or Meta with a letter gives no action.
    if (!text.isEmpty() && text.at(0).isPrint()
        && !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return QStringLiteral("insertText:");
    return {};
}

} // namespace platform
