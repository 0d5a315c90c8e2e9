// What the panel tests share: a design page on a real canvas followed by a
// stand-alone inspector that shows one panel, and the user's ways of changing
// a control.
#pragma once

#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/HUDWindowController.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Stepper.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/ImageResources.h"

#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace panel_test {

inline void useResources()
{
    platform::ImageResources::sharedResources().setResourceFolder(
        QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
}

struct PanelScene : canvas_test::CanvasScene<> {
    explicit PanelScene(qint64 tag)
        : inspector(HUDWindowController::StandaloneMode)
    {
        useResources();
        inspector.setStandaloneToolTag(tag, QPointF(100, 100));
    }

    template <class Graphic>
    std::shared_ptr<Graphic> add(std::shared_ptr<Graphic> graphic, const QRectF& bounds)
    {
        graphic->setBounds(bounds);
        document.insertGraphic(graphic, 0, 0, 0);
        graphic->setDocument(&document);
        return graphic;
    }
    std::shared_ptr<RBRectangle> addRectangle(const QRectF& bounds = QRectF(10, 10, 40, 30))
    {
        return add(std::make_shared<RBRectangle>(), bounds);
    }

    // Selects the graphics, forgets the history so far and lets the inspector follow.
    void select(const QList<RBGraphicRef>& graphics)
    {
        view.clearSelection();
        for (const RBGraphicRef& graphic : graphics)
            view.selectGraphic(graphic);
        startFresh();
        inspector.updateFromGraphicView(&view);
    }
    // The name of the step the panel made; empty when it made none.
    QString undoName()
    {
        undo().closeAutomaticGroup();
        return undo().canUndo() ? undo().undoActionName() : QString();
    }
    void undoLastStep()
    {
        undo().closeAutomaticGroup();
        undo().undo();
    }
    // The panel's height: the window's less the title bar.
    double panelHeight()
    {
        return inspector.hudWindow()->frame().height() - HUDWindowController::titleBarHeight;
    }

    HUDWindowController inspector;
};

// Types the text over the field's contents and presses Return.
inline void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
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
