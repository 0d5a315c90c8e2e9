// Editing a text area in place from the canvas: the editor laid over it,
// typing into it, ending, undo, and a canvas closed while editing.
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBTextView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBTextArea.h"

#include "platform/foundation/UndoManager.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using canvas_test::Controller;

// Puts a canvas, its in-place editor, the edited area and the undo manager through each stage of
// an editing session and checks that they agree. The fixture inserts and selects one area, then
// calls startFresh() before a test acts. Keys go to the editor with sendEvent(), so each has been
// handled when type() returns, with no event loop and no need for an active window.
void type(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        // The key code is 0, so the character reaches the editor through the event's text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
    }
}

class RBGraphicViewTextEditingTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    RBGraphicViewTextEditingTest()
    {
        area->setBounds(QRectF(20, 30, 120, 40));
        area->setContents(QStringLiteral("Hello"));
        document.insertGraphic(area, 0, 0, 0);
        view.selectGraphic(area);
        startFresh();
    }

    // Null without an editor, or with one of another class, so tests assert on it before using it.
    RBTextView* editor() const { return dynamic_cast<RBTextView*>(view.editorView()); }
    QString text() const { return area->contents()->string(); }

    // Declared below the constructor but initialised before its body runs, which already inserts
    // the area.
    std::shared_ptr<RBTextArea> area = std::make_shared<RBTextArea>();
};

TEST_F(RBGraphicViewTextEditingTest, AnEditorLiesOverTheAreaTakesTheTypingAndGoesAtTheEnd)
{
    // Zoom 2 doubles page coordinates: the bounds (20, 30, 120, 40) must become the widget
    // rectangle (40, 60, 240, 80).
    controller.zoom = 2;
    view.startEditingGraphic(area, nullptr, true);

    RBTextView* textView = editor();
    ASSERT_NE(textView, nullptr);
    EXPECT_EQ(view.editingGraphic(), area.get());
    EXPECT_EQ(textView->parentWidget(), &view);
    EXPECT_EQ(textView->textArea(), area.get());
    // The canvas shows the page zoomed; so does the editor.
    EXPECT_EQ(textView->geometry(), QRect(40, 60, 240, 80));
    EXPECT_EQ(view.focusWidget(), textView);

    // The test makes no selection, yet the first letter replaces all of "Hello" and the other two
    // follow it.
    type(textView, QStringLiteral("Bye"));
    EXPECT_EQ(text(), "Bye");

    view.endEditing();
    EXPECT_EQ(view.editingGraphic(), nullptr);
    EXPECT_EQ(view.editorView(), nullptr);
    // Looks among the canvas's children too, because a cleared pointer could still leave the
    // widget lying there.
    EXPECT_TRUE(view.findChildren<RBTextView*>().isEmpty());
    EXPECT_EQ(area->textEditor(), nullptr);
    EXPECT_EQ(text(), "Bye");
}

TEST_F(RBGraphicViewTextEditingTest, TheEditorFollowsTheAreaWhenThePageMovesAtAZoom)
{
    controller.zoom = 2;
    view.startEditingGraphic(area, nullptr, false);
    ASSERT_NE(editor(), nullptr);
    // The area's bounds include the page origin, so they move by (10, 5) to (30, 35); doubled,
    // that puts the editor at (60, 70).
    view.setVisiblePageRect(QRectF(20, 10, 400, 400)); // page origin (10, 5)
    EXPECT_EQ(area->bounds(), QRectF(30, 35, 120, 40));
    EXPECT_EQ(editor()->geometry(), QRect(60, 70, 240, 80));
}

TEST_F(RBGraphicViewTextEditingTest, StartingAndEndingAreUndoStepsThatUndoEachOther)
{
    view.startEditingGraphic(area, nullptr, false);
    // No event loop runs here to end the undo group, so it is closed by hand.
    undo().closeAutomaticGroup();
    EXPECT_EQ(undo().undoActionName(), "Start Editing");
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(view.editingGraphic(), nullptr);
    EXPECT_TRUE(view.findChildren<RBTextView*>().isEmpty());
    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(view.editingGraphic(), area.get());
    ASSERT_NE(editor(), nullptr);

    startFresh();
    view.endEditing();
    undo().closeAutomaticGroup();
    EXPECT_EQ(undo().undoActionName(), "End Editing");
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(view.editingGraphic(), area.get());
    ASSERT_NE(editor(), nullptr);
    // The editor that undo brings back must be a child of the canvas, or Qt would treat it as a
    // window.
    EXPECT_EQ(editor()->parentWidget(), &view);
}

TEST_F(RBGraphicViewTextEditingTest, DeselectingTheEditedGraphicEndsTheEditingFirst)
{
    view.startEditingGraphic(area, nullptr, false);
    ASSERT_NE(editor(), nullptr);
    view.deselectGraphic(area);
    EXPECT_FALSE(view.graphicIsSelected(area.get()));
    EXPECT_EQ(view.editingGraphic(), nullptr);
    EXPECT_TRUE(view.findChildren<RBTextView*>().isEmpty());
}

TEST_F(RBGraphicViewTextEditingTest, ACanvasClosedWhileEditingLeavesTheEditorUsableByTheNext)
{
    auto first = std::make_unique<RBGraphicView>();
    first->setWindowController(&controller);
    first->startEditingGraphic(area, nullptr, false);
    ASSERT_NE(first->editorView(), nullptr);
    // Destroyed without endEditing(), while the area lives on and must not keep a pointer to the
    // dead editor.
    first.reset();
    EXPECT_EQ(area->textEditor(), nullptr);

    view.startEditingGraphic(area, nullptr, false);
    ASSERT_NE(editor(), nullptr);
    // A caret at 5 stands after the last letter of "Hello".
    editor()->setSelectedRange({ 5, 0 });
    type(editor(), QStringLiteral("!"));
    EXPECT_EQ(text(), "Hello!");
    view.endEditing();
}

} // namespace
