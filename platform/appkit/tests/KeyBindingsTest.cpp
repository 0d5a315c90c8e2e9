/*
 * Feeds key events to platform::actionForKeyEvent and compares the names of the actions it
 * returns. The events are built in memory and never sent to a widget, so neither focus nor an
 * event loop plays a part.
 */
#include "platform/appkit/KeyBindings.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

QString actionFor(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    return platform::actionForKeyEvent(event);
}

TEST(KeyBindingsTest, KeysMapToTheirActions)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        const char* action;
    };
    // Backspace, Escape and Return carry text of their own, yet must give their commands and not
    // insertText:, so text alone doesn't decide. The same holds for Control with A, whose text is
    // a control character. Enter on the keypad comes with KeypadModifier, which must not hide it.
    const Case cases[] = {
        { Qt::Key_Left, Qt::NoModifier, {}, "moveLeft:" },
        { Qt::Key_Down, Qt::NoModifier, {}, "moveDown:" },
        { Qt::Key_Right, Qt::ShiftModifier, {}, "moveRightAndModifySelection:" },
        { Qt::Key_Up, Qt::ShiftModifier, {}, "moveUpAndModifySelection:" },
        { Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), "deleteBackward:" },
        { Qt::Key_Delete, Qt::NoModifier, {}, "deleteForward:" },
        { Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), "cancelOperation:" },
        { Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), "insertNewline:" },
        { Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), "insertNewline:" },
        { Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), "insertText:" },
        { Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), "insertText:" },
        // Shortcuts and lone modifiers are no typing.
        { Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), "" },
        { Qt::Key_Shift, Qt::ShiftModifier, {}, "" },
        { Qt::Key_F5, Qt::NoModifier, {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // An empty name means that the key has no action.
        EXPECT_EQ(actionFor(c.key, c.modifiers, c.text), QString::fromLatin1(c.action));
    }
}

} // namespace
