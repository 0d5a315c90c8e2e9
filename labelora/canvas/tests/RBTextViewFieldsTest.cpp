// Merge fields in the in-place text view, with real mouse and key events:
// clicks and keyboard selection snap to whole fields, deletion selects a
// field first, and copy, paste and drops carry the field dictionaries.
#include "labelora/canvas/RBFieldPasteboardData.h"
#include "labelora/canvas/RBTextEditorView.h"
#include "labelora/canvas/RBTextView.h"

#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Drag.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using platform::Range;

namespace {

// Runs RBTextView over a small text in which a field is a run of characters carrying a dictionary
// as an attribute; the guillemets are ordinary text and mark nothing. The fixture connects
// storage, layout manager, container, view and an undo manager, so tests act on the view and check
// the storage, the selection and the undo step. A range is a start and a length, so a caret has
// length 0. The general pasteboard and the drag runner are shared by the process: tests fill the
// first before pasting and put the second back.
const QString Text = QStringLiteral("Hi «First» «Last»");
// Covers characters 3 to 9, guillemets included. Character 10 is the space between the fields, and
// the second field runs from 11 to the end at 17.
constexpr Range FirstField { 3, 7 };
constexpr Range LastField { 11, 6 };

// The time stamp is made from the name's length, "5.5" for "First", so that it is the same in each
// run.
QVariantMap field(const QString& name, qint64 format)
{
    return { { QStringLiteral("fieldName"), name }, { QStringLiteral("FormatIndex"), format },
        { QStringLiteral("RBFieldTimeStamp"), QStringLiteral("%1.5").arg(name.size()) } };
}

// The dictionary as it comes back from the pasteboard: every scalar as text.
QVariantMap asText(QVariantMap dictionary)
{
    // The format index 1 becomes the string "1". The dictionary came by value, so the caller's
    // stays as it was.
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
        it.value() = it.value().toString();
    return dictionary;
}

class RBTextViewFieldsTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::TextStorage> text = std::make_shared<platform::TextStorage>(Text);
    std::shared_ptr<platform::LayoutManager> layoutManager = std::make_shared<platform::LayoutManager>();
    std::shared_ptr<platform::TextContainer> container
        = std::make_shared<platform::TextContainer>(QSizeF(400, 100));
    platform::UndoManager undo;
    QWidget canvas;
    // Declared after the canvas and so destroyed before it. The view is also the canvas's child,
    // and the canvas would otherwise delete it a second time.
    std::unique_ptr<RBTextView> view;

    void SetUp() override
    {
        text->addAttribute(ABSFieldAttributeName, field(QStringLiteral("First"), 1), FirstField);
        text->addAttribute(ABSFieldAttributeName, field(QStringLiteral("Last"), 2), LastField);
        text->addLayoutManager(layoutManager);
        layoutManager->addTextContainer(container);
        canvas.resize(420, 120);
        view = std::make_unique<RBTextView>(QRectF(0, 0, 400, 100), container, &canvas);
        view->setAllowsUndo(true);
        view->setUndoManager(&undo);
        // Steps are not grouped by event, so the paste tests open and close a group themselves and
        // know what one undo takes back.
        undo.setGroupsByEvent(false);
        canvas.show();
    }

    QPoint pointOfCharacter(qint64 index)
    {
        // From character to glyph, then to its box in the container, then by the container's
        // origin and the view's transform to widget pixels. The centre of the box keeps a click
        // clear of the boundary with a neighbour.
        const qint64 glyph = layoutManager->glyphIndexForCharacterAtIndex(index);
        const QRectF rect = layoutManager->boundingRectForGlyphRange({ glyph, 1 }, container.get());
        return view->viewToWidgetTransform().map(rect.center() + view->textContainerOrigin()).toPoint();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view.get(), key, modifiers);
    }
    QVariantMap fieldAt(qint64 index, Range* range = nullptr) const
    {
        // The range receives the whole run around the index, searched over the full text. Without
        // a field the map is empty.
        return text->attributeAtIndexLongestEffectiveRange(ABSFieldAttributeName, index, range, { 0, text->length() })
            .toMap();
    }
};

TEST_F(RBTextViewFieldsTest, AClickInsideAFieldSelectsItAndABoundaryStaysACaret)
{
    // Character 5 is the "i" of "First", well inside the field.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, pointOfCharacter(5));
    EXPECT_EQ(view->selectedRange(), FirstField);

    // 3 and 10 are the field's two ends. A caret there touches the field without being in it, and
    // so must stay.
    view->setSelectedRange({ 3, 0 });
    EXPECT_EQ(view->selectedRange(), (Range { 3, 0 }));
    view->setSelectedRange({ 10, 0 });
    EXPECT_EQ(view->selectedRange(), (Range { 10, 0 }));
}

TEST_F(RBTextViewFieldsTest, ShiftArrowsCoverWholeFieldsAndShrinkingDropsThem)
{
    view->setSelectedRange({ 3, 0 });
    // The key alone would select character 3; since that cuts into the field, the selection grows
    // to all 7 characters.
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedRange(), FirstField);

    // The end moved back into the last field ends the selection at its start.
    view->setSelectedRange({ 0, 17 });
    // The end would move from 17 to 16, inside the last field. As the selection is shrinking, the
    // field is dropped, not taken back in whole.
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedRange(), (Range { 0, 11 }));
}

TEST_F(RBTextViewFieldsTest, AdjustingRangesFollowsTheFieldRules)
{
    // Old is the selection before the change. In the third case 2 to 5 cuts the first field, so
    // the end moves to 10, giving length 8. In the fourth, 5 to 13 cuts both: the start goes back
    // to 3 and the end on to 17, giving length 14.
    struct Case {
        Range proposed, old;
        Range expected;
    } const cases[] = {
        { { 1, 0 }, { 0, 0 }, { 1, 0 } }, // no field
        { { 4, 0 }, { 0, 0 }, FirstField }, // caret strictly inside
        { { 2, 3 }, { 2, 0 }, { 2, 8 } }, // partly over the first field
        { { 5, 8 }, { 5, 0 }, { 3, 14 } }, // from inside the first into the last
        { { 0, 10 }, { 0, 10 }, { 0, 10 } }, // whole field
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->adjustRangeToFieldBoundaries(c.proposed, c.old), c.expected)
            << c.proposed.location << "," << c.proposed.length;
}

TEST_F(RBTextViewFieldsTest, DeleteAfterAFieldSelectsItAndTheSecondDeleteRemovesIt)
{
    view->setSelectedRange({ 17, 0 });
    key(Qt::Key_Backspace);
    // The first key leaves the text alone and shows what the next one will remove.
    EXPECT_EQ(text->string(), Text);
    EXPECT_EQ(view->selectedRange(), LastField);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text->string(), QStringLiteral("Hi «First» "));

    // A one-character field goes with one Delete.
    text->addAttribute(ABSFieldAttributeName, field(QStringLiteral("X"), 3), { 0, 1 });
    // "H" alone now carries a field, so selecting it first would gain nothing.
    view->setSelectedRange({ 1, 0 });
    key(Qt::Key_Backspace);
    EXPECT_EQ(text->string(), QStringLiteral("i «First» "));
}

TEST_F(RBTextViewFieldsTest, TypingAfterAFieldLeavesTheFieldAlone)
{
    // The caret stands right behind the field. Typed text commonly takes the attributes of the
    // character before it, which would stretch the field over the new characters.
    view->setSelectedRange({ 10, 0 });
    QTest::keyClicks(view.get(), QStringLiteral("!!"));
    Range range;
    fieldAt(3, &range);
    EXPECT_EQ(range, FirstField);
    // Character 10 is now the first "!".
    EXPECT_FALSE(text->attributeAtIndex(ABSFieldAttributeName, 10).isValid());
}

TEST_F(RBTextViewFieldsTest, CopyAndPasteElsewhereRestoreBothFields)
{
    view->setSelectedRange({ 0, 17 });
    view->copy();
    platform::Pasteboard& general = platform::Pasteboard::generalPasteboard();
    ASSERT_GE(general.types().size(), 2);
    // Field data comes first and rich text second; other types may follow.
    EXPECT_EQ(general.types().mid(0, 2), (QStringList { ABSFieldPboardType, platform::RTFDPboardType }));

    // With the caret at the end, the copy goes in behind the original and its fields land 17
    // further on, at 20 and 28.
    view->setSelectedRange({ 17, 0 });
    undo.beginUndoGrouping();
    view->paste();
    undo.endUndoGrouping();
    EXPECT_EQ(text->string(), Text + Text);
    Range first;
    Range last;
    EXPECT_EQ(fieldAt(20, &first), asText(field(QStringLiteral("First"), 1)));
    EXPECT_EQ(fieldAt(28, &last), asText(field(QStringLiteral("Last"), 2)));
    EXPECT_EQ(first, (Range { 20, 7 }));
    EXPECT_EQ(last, (Range { 28, 6 }));
    // The caret ends up behind the pasted text, at 17 + 17.
    EXPECT_EQ(view->selectedRange(), (Range { 34, 0 }));

    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Paste"));
    undo.undo();
    EXPECT_EQ(text->string(), Text);
}

TEST_F(RBTextViewFieldsTest, CopyingAPartOfTheTextCountsRangesFromItsStart)
{
    // Characters 1 to 9, ending exactly with the first field. The field starts at 3, which is 2
    // from the start of the copied part.
    view->setSelectedRange({ 1, 9 });
    const QList<RBFieldRun> runs
        = fieldRunsFromPasteboardData(view->fieldRangeDataForPasteboard(), view->selectedRange().length);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().range, (Range { 2, 7 }));

    view->setSelectedRange({ 0, 2 });
    // Without a field in the selection there is no data, and copy() must not declare the type
    // either.
    EXPECT_TRUE(view->fieldRangeDataForPasteboard().isEmpty());
    view->copy();
    EXPECT_FALSE(platform::Pasteboard::generalPasteboard().types().contains(ABSFieldPboardType));
}

TEST_F(RBTextViewFieldsTest, FieldDataWithoutRichTextPastesNothing)
{
    platform::Pasteboard& general = platform::Pasteboard::generalPasteboard();
    general.declareTypes({ ABSFieldPboardType, platform::StringPboardType });
    // Field ranges and plain text, but no rich text: paste() then does nothing, unlike a drop,
    // which accepts plain text with the fields.
    general.setData(fieldPasteboardData({ { { 0, 2 }, field(QStringLiteral("A"), 1) } }), ABSFieldPboardType);
    general.setString(QStringLiteral("ab"), platform::StringPboardType);
    view->setSelectedRange({ 0, 0 });
    view->paste();
    EXPECT_EQ(text->string(), Text);
}

TEST_F(RBTextViewFieldsTest, PasteAndMatchStyleTakesThePlainTextAndIsEnabledOnlyWithText)
{
    QAction item;
    // Validation goes by the action name attached to the menu item.
    platform::ValidatedItem::setAction(&item, QStringLiteral("pasteAndMatchStyle:"));
    platform::Pasteboard& general = platform::Pasteboard::generalPasteboard();
    general.declareTypes({ platform::PNGPboardType });
    EXPECT_FALSE(view->validateMenuItem(platform::ValidatedItem(&item)));

    general.declareTypes({ platform::StringPboardType });
    general.setString(QStringLiteral("Yo "), platform::StringPboardType);
    EXPECT_TRUE(view->validateMenuItem(platform::ValidatedItem(&item)));
    // Replaces "Hi " with text of the same length, leaving both fields untouched behind it.
    view->setSelectedRange({ 0, 3 });
    undo.beginUndoGrouping();
    view->pasteAndMatchStyle();
    undo.endUndoGrouping();
    EXPECT_EQ(text->string(), QStringLiteral("Yo «First» «Last»"));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Paste"));

    // The editor view without field handling answers the same command, reading the same
    // pasteboard.
    RBTextEditorView editor(QRectF(0, 0, 100, 40));
    editor.setSelectedRange({ 0, 0 });
    editor.pasteAndMatchStyle();
    EXPECT_EQ(editor.string(), QStringLiteral("Yo "));
}

TEST_F(RBTextViewFieldsTest, ADroppedTextKeepsItsFieldsAndStaysSelected)
{
    platform::Pasteboard carried;
    platform::TextStorage source(QStringLiteral("to «Name»"));
    source.addAttribute(ABSFieldAttributeName, field(QStringLiteral("Name"), 4), { 3, 6 });
    carried.declareTypes({ ABSFieldPboardType, platform::StringPboardType });
    carried.setData(fieldPasteboardData(fieldRunsForRange(source, { 0, source.length() })), ABSFieldPboardType);
    carried.setString(source.string(), platform::StringPboardType);

    // Dropped at index 2, between "Hi" and the space.
    view->concludeDragOperation(*carried.copyMimeData(), 2);
    EXPECT_EQ(text->string(), QStringLiteral("Hito «Name» «First» «Last»"));
    // The nine dropped characters stay selected. The field started at 3 in the source, so it now
    // starts at 5.
    EXPECT_EQ(view->selectedRange(), (Range { 2, 9 }));
    Range range;
    EXPECT_EQ(fieldAt(6, &range), asText(field(QStringLiteral("Name"), 4)));
    EXPECT_EQ(range, (Range { 5, 6 }));

    // Field data with neither rich nor plain text drops nothing.
    platform::Pasteboard bare;
    bare.declareTypes({ ABSFieldPboardType });
    bare.setData(fieldPasteboardData({}), ABSFieldPboardType);
    view->concludeDragOperation(*bare.copyMimeData(), 0);
    EXPECT_EQ(text->string(), QStringLiteral("Hito «Name» «First» «Last»"));
}

TEST_F(RBTextViewFieldsTest, DraggingTextOutCarriesTheFieldsAndTellsTheCanvas)
{
    QStringList told;
    platform::ScopedObserver started;
    platform::ScopedObserver ended;
    started.observe(RBDragStartedInTextViewNotification, view.get(), [&](const auto&) { told << "started"; });
    ended.observe(RBDragEndedInTextViewNotification, view.get(), [&](const auto&) { told << "ended"; });
    QStringList dragged;
    // Stands in for the real drag loop, which would wait for mouse input. It notes what the drag
    // carries, reports a copy and returns at once.
    const platform::DragSession::Runner previous = platform::DragSession::setRunner([&](platform::DragSession& session) {
        dragged = platform::Pasteboard::dragPasteboard().types();
        EXPECT_TRUE(session.mimeData().hasFormat(platform::mimeTypeForPasteboardType(ABSFieldPboardType)));
        return platform::DragOperations(platform::DragOperationCopy);
    });
    // The press at character 5 must fall within a selection; elsewhere it would start a new
    // selection and not a drag.
    view->setSelectedRange({ 0, 10 });
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, pointOfCharacter(5));
    // Built by hand so that it reports the left button as held, and 40 pixels away so that it
    // counts as a drag and not as a shaky click.
    QMouseEvent move(QEvent::MouseMove, QPointF(pointOfCharacter(5) + QPoint(40, 0)),
        QPointF(view->mapToGlobal(pointOfCharacter(5) + QPoint(40, 0))), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(view.get(), &move);
    // Restored before the checks, because the runner refers to variables of this test.
    platform::DragSession::setRunner(previous);
    // Both notices have come by the time sendEvent() returns, since the drag runs to its end
    // inside the mouse move.
    EXPECT_EQ(told, (QStringList { "started", "ended" }));
    ASSERT_GE(dragged.size(), 2);
    EXPECT_EQ(dragged.mid(0, 2), (QStringList { ABSFieldPboardType, platform::RTFDPboardType }));
}

} // namespace
