// The panel tests' scene and the user's ways of changing a control.
#pragma once

#include "labelora/inspector/tests/HUDPanelTestScene.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Stepper.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/ImageResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace panel_test {

// Types the text over the field's contents and presses Return.
inline void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Types the text over the field's contents and leaves the field, as Tab or a
// click elsewhere does, before the typing timer fires.
inline void typeAndLeave(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &leave);
}

// Types the text and lets the typing timer apply it.
inline void typeAndWait(HUDWindowController& inspector, QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    inspector.textTimerFired();
}

// Clicks the upper or the lower half of a stepper.
inline void stepUp(platform::Stepper* stepper, bool up = true)
{
    const QPoint point(stepper->width() / 2, up ? 2 : stepper->height() - 2);
    QTest::mousePress(stepper, Qt::LeftButton, {}, point);
    QTest::mouseRelease(stepper, Qt::LeftButton, {}, point);
}

inline void choose(platform::PopUpButton* popup, qsizetype index)
{
    popup->performItem(popup->items().at(index));
}

inline qsizetype selectedIndex(const platform::PopUpButton* popup)
{
    return popup->items().indexOf(popup->selectedItem());
}

} // namespace panel_test
