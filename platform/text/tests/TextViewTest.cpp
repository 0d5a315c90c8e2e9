/*
 * Drives a text view with synthetic keys, clicks, drops and direct calls, then checks the storage,
 * the selection, the undo steps and the delegate's record. Each test makes its own fixture, which
 * joins an empty text system, a recording delegate and an undo manager to one view. Edits made
 * through the view land in the shared storage, and the undo manager collects them into groups that
 * several tests close by hand. Mouse and drop positions are worked out in view coordinates and
 * mapped to the widget through the view's own transform.
 */
#include "LayoutTestSupport.h"

#include "platform/foundation/Color.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/Font.h"
#include "platform/text/TextView.h"
#include "platform/text/TextViewDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::testing;

namespace {

// Notes each text change the view asks about and can veto it or override a selection, so a test
// steers the view through the public fields.
class RecordingDelegate : public TextViewDelegate {
public:
    bool shouldChangeTextInRange(TextView&, Range range, const std::optional<QString>& replacement) override
    {
        // An attributes-only change has no replacement and is noted as "-", while a deletion has
        // an empty one: removing {4, 1} is noted as "{4, 1} " with nothing after the space.
        asked.append(
            QStringLiteral("%1 %2").arg(stringFromRange(range), replacement.value_or(QStringLiteral("-"))));
        return !refuse;
    }
    Range shouldChangeSelection(TextView&, Range, Range newRange) override
    {
        return forcedSelection.value_or(newRange);
    }
    void textDidChange(TextView&) override { ++changes; }

    bool refuse = false;
    std::optional<Range> forcedSelection;
    QStringList asked;
    int changes = 0;
};

// Member order matters: members are destroyed in reverse, so the view goes before the undo
// manager, the delegate and the text system it works with.
struct ViewFixture {
    ViewFixture()
        : system(QString(), {})
    {
        auto container = std::make_shared<TextContainer>(sizeFor(30, 10));
        system.manager->addTextContainer(container);
        view = std::make_unique<TextView>(QRectF(10, 20, container->containerSize().width(), 100), container);
        view->setDelegate(&delegate);
        view->setUndoManager(&undo);
        view->setAllowsUndo(true);
        view->setTypingAttributes(monospacedAttributes());
    }

    TextSystem system;
    RecordingDelegate delegate;
    UndoManager undo;
    std::unique_ptr<TextView> view;
};

} // namespace

TEST(TextViewTest, TypingInsertsWithTheTypingAttributes)
{
    ViewFixture f;
    QVariantMap red = monospacedAttributes();
    red.insert(ForegroundColorAttributeName, QVariant::fromValue(Color::redColor()));
    f.view->setTypingAttributes(red);
    QTest::keyClicks(f.view.get(), QStringLiteral("abc"));
    QTest::keyClick(f.view.get(), Qt::Key_Return);
    QTest::keyClicks(f.view.get(), QStringLiteral("d"));
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("abc\nd"));
    EXPECT_EQ(f.system.storage->runCount(), 1);
    EXPECT_TRUE(
        Color::isEqual(f.system.storage->attributeAtIndex(ForegroundColorAttributeName, 4).value<ColorRef>(),
            Color::redColor()));
    EXPECT_EQ(f.view->selectedRange(), makeRange(5, 0));
    EXPECT_EQ(f.delegate.changes, 5);

    QTest::keyClick(f.view.get(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(f.view.get(), Qt::Key_Left, Qt::ShiftModifier);
    // Two steps back from 5 select {3, 2}, the line break and the "d", so one Backspace leaves
    // "abc".
    EXPECT_EQ(f.view->selectedRange(), makeRange(3, 2));
    QTest::keyClick(f.view.get(), Qt::Key_Backspace);
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("abc"));
    QTest::keyClick(f.view.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.view->selectedRange(), makeRange(0, 3));
}

TEST(TextViewTest, TheDelegateCanRefuseAChangeOrAdjustTheSelection)
{
    ViewFixture f;
    f.view->insertText(QStringLiteral("hello"));
    f.delegate.refuse = true;
    QTest::keyClicks(f.view.get(), QStringLiteral("x"));
    QTest::keyClick(f.view.get(), Qt::Key_Backspace);
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("hello"));
    // The first question came from inserting "hello" and is skipped. Backspace at caret 5 asks
    // about the character before it, {4, 1}.
    EXPECT_EQ(f.delegate.asked.mid(1), QStringList({ "{5, 0} x", "{4, 1} " }));
    // Refused changes leave no undo step.
    f.undo.closeAutomaticGroup();
    f.delegate.refuse = false;
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.system.storage->string(), QString());
    EXPECT_FALSE(f.undo.canUndo());
    f.undo.redo();
    // Sets a known caret at 5 before the selection is forced, so the notification has {5, 0} to
    // report as the old range.
    f.view->setSelectedRange({ 5, 0 });

    f.delegate.forcedSelection = makeRange(0, 5);
    int notices = 0;
    QString old;
    ScopedObserver observer;
    observer.observe(TextViewDidChangeSelectionNotification, f.view.get(), [&](const Notification& n) {
        ++notices;
        old = n.userInfo.value(OldSelectedCharacterRangeKey).toString();
    });
    f.view->setSelectedRange({ 2, 0 });
    EXPECT_EQ(f.view->selectedRange(), makeRange(0, 5));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(old, QStringLiteral("{5, 0}"));
}

TEST(TextViewTest, UndoRestoresTheTextAndRedoRepeatsIt)
{
    ViewFixture f;
    // Typing runs on over several events as one step, until the caret moves.
    f.view->insertText(QStringLiteral("one"));
    f.undo.closeAutomaticGroup();
    QTest::keyClicks(f.view.get(), QStringLiteral(" two"));
    f.undo.closeAutomaticGroup();
    // Selecting ends the typing run, so the replacement below is a step of its own. The first undo
    // therefore brings back "one", and the second removes "one" and " two" together, though their
    // groups were closed separately.
    f.view->setSelectedRange({ 0, 3 });
    f.view->insertText(AttributedString(QStringLiteral("ONE"), monospacedAttributes()));
    f.undo.closeAutomaticGroup();
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("ONE two"));

    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("one two"));
    EXPECT_EQ(f.view->selectedRange(), makeRange(0, 3));
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.system.storage->string(), QString());
    EXPECT_FALSE(f.undo.canUndo());
    ASSERT_TRUE(f.undo.redo());
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("one two"));
    ASSERT_TRUE(f.undo.redo());
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("ONE two"));

    // The steps outlive the view: they act on the storage.
    f.view.reset();
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("one two"));
}

TEST(TextViewTest, AChangeOfferedAndAnnouncedByTheCallerIsOneUndoStep)
{
    ViewFixture f;
    f.view->insertText(QStringLiteral("abc"));
    f.undo.closeAutomaticGroup();
    const Range range { 1, 2 };
    // A caller that edits the storage itself brackets the edit with this question and
    // didChangeText; a missing replacement says that only attributes change.
    ASSERT_TRUE(f.view->shouldChangeTextInRange(range, std::nullopt));
    f.system.storage->addAttribute(
        ForegroundColorAttributeName, QVariant::fromValue(Color::greenColor()), range);
    f.view->didChangeText();
    // Named while its group is still open; after the undo the step below it shows its own name,
    // "Typing".
    f.undo.setActionName(QStringLiteral("Set Color"));
    f.undo.closeAutomaticGroup();
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Set Color"));
    ASSERT_TRUE(f.undo.undo());
    EXPECT_FALSE(f.system.storage->attributesAtIndex(2).contains(ForegroundColorAttributeName));
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("abc"));
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Typing"));
}

TEST(TextViewTest, CopyAndPasteCarryTheAttributes)
{
    ViewFixture f;
    QVariantMap blue = monospacedAttributes();
    blue.insert(ForegroundColorAttributeName, QVariant::fromValue(Color::blueColor()));
    f.view->insertText(AttributedString(QStringLiteral("blue"), blue));
    f.view->selectAll();
    f.view->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("blue"));
    // Collapses the selection to the end; with all of it still selected the paste would replace
    // the text instead of adding to it.
    f.view->setSelectedRange({ 4, 0 });
    f.view->paste();
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("blueblue"));
    EXPECT_TRUE(
        Color::isEqual(f.system.storage->attributeAtIndex(ForegroundColorAttributeName, 6).value<ColorRef>(),
            Color::blueColor()));
    f.view->pasteAndMatchStyle();
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("blueblueblue"));
}

// A drop as another program makes it: enter, move and drop at the widget point.
bool dropText(TextView& view, const QMimeData& data, const QPointF& at)
{
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    // A widget that did not accept the move gets no drop, as in a real drag, and the caller sees a
    // refusal.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    return drop.isAccepted();
}

TEST(TextViewTest, DroppedTextGoesInAtThePointerAsOneUndoStep)
{
    ViewFixture f;
    f.view->insertText(QStringLiteral("abcdefgh"));
    f.undo.closeAutomaticGroup();
    const double a = characterAdvance();
    // One unit past three character widths from the text's left edge at 5, so the nearest boundary
    // is the one between "c" and "d", index 3.
    const QPointF between3And4 = f.view->viewToWidgetTransform().map(QPointF(5 + 3 * a + 1, 5));
    QMimeData plain;
    plain.setText(QStringLiteral("XY"));
    ASSERT_TRUE(dropText(*f.view, plain, between3And4));
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("abcXYdefgh"));
    EXPECT_EQ(f.view->selectedRange(), makeRange(3, 2)) << "the dropped text is selected";
    f.undo.closeAutomaticGroup();
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Drag"));

    QMimeData html;
    html.setHtml(QStringLiteral("<i>it</i>"));
    // Only the text "it" goes in, without its tags, at the very start.
    ASSERT_TRUE(dropText(*f.view, html, f.view->viewToWidgetTransform().map(QPointF(5, 5))));
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("itabcXYdefgh"));

    ASSERT_TRUE(f.undo.undo());
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.system.storage->string(), QStringLiteral("abcdefgh"));

    f.view->setEditable(false);
    EXPECT_FALSE(dropText(*f.view, plain, between3And4)) << "a view that is not editable takes no drop";
    // Holds image data alone, so the refusal comes from the type and not from the editable state,
    // which is switched on again first.
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), "png");
    f.view->setEditable(true);
    EXPECT_FALSE(dropText(*f.view, picture, between3And4));
}

TEST(TextViewTest, AClickInsideTheSelectionThatDragsNothingPlacesTheCaret)
{
    ViewFixture f;
    f.view->insertText(QStringLiteral("abcdefgh"));
    f.view->setSelectedRange({ 1, 6 });
    // The point lies at index 3, inside the selected {1, 6}, where a press could be the start of
    // dragging the text; only a release without movement shows that it was a click.
    const QPointF inView(5 + 3 * characterAdvance() + 1, 5);
    QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, f.view->viewToWidgetTransform().map(inView).toPoint());
    EXPECT_EQ(f.view->selectedRange(), makeRange(3, 0));
}

TEST(TextViewTest, ClicksPlaceTheCaretThroughTheRotation)
{
    ViewFixture f;
    f.view->insertText(QStringLiteral("abcdefgh"));
    const double a = characterAdvance();
    const QPointF inView(5 + 3 * a + 1, 5);
    for (double rotation : { 0.0, 90.0, 180.0, 270.0 }) {
        f.view->setFrameRotation(rotation);
        const QPointF inWidget = f.view->viewToWidgetTransform().map(inView);
        // Clears the caret from the last round, so that 3 can only come from this click.
        f.view->setSelectedRange({ 0, 0 });
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, inWidget.toPoint());
        EXPECT_EQ(f.view->selectedRange(), makeRange(3, 0)) << rotation;
    }
    // QRect's right() is left plus width minus 1, so a right edge at x = 10 reads as 9.
    f.view->setFrameRotation(90);
    // Turned about the frame origin (10, 20): the view now lies to its left.
    EXPECT_EQ(f.view->geometry().right(), 10 - 1);
    EXPECT_EQ(f.view->geometry().top(), 20);
    // On a parent zoomed to 200 % the same point of the text is twice as far out.
    f.view->setScale(2);
    EXPECT_EQ(f.view->geometry().top(), 40);
    f.view->setSelectedRange({ 0, 0 });
    QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, f.view->viewToWidgetTransform().map(inView).toPoint());
    EXPECT_EQ(f.view->selectedRange(), makeRange(3, 0));

    QTest::mouseDClick(
        f.view.get(), Qt::LeftButton, {}, f.view->viewToWidgetTransform().map(inView).toPoint());
    EXPECT_EQ(f.view->selectedRange(), makeRange(0, 8));
}

TEST(TextViewTest, AResizableViewGrowsWithItsText)
{
    ViewFixture f;
    // Starting at height 1 with a minimum of 1 leaves the text as the only thing that sets the
    // height.
    f.view->setFrameSize(QSizeF(f.view->frame().width(), 1));
    f.view->setVerticallyResizable(true);
    f.view->setMinSize(QSizeF(1, 1));
    f.view->insertText(QStringLiteral("one\ntwo\nthree"));
    EXPECT_NEAR(f.view->frame().height(), 3 * lineHeight(), 0.01);
    f.view->setTextContainerInset(QSizeF(2, 3));
    // The inset counts at the top and the bottom, so a height of 3 adds 6.
    f.view->sizeToFit();
    EXPECT_NEAR(f.view->frame().height(), 3 * lineHeight() + 6, 0.01);
}

TEST(TextViewTest, KerningStepsBySizeOverSeventyTwoAndStandardKerningRemovesIt)
{
    ViewFixture f;
    // At size 36 one kerning step is 36 / 72 = 0.5.
    QVariantMap big { { FontAttributeName,
        Font::fontWithName(QStringLiteral("DejaVuSans"), 36).attributeValue() } };
    f.view->setTypingAttributes(big);
    f.view->insertText(QStringLiteral("abcd"));
    f.system.storage->addAttribute(KernAttributeName, 2.0, { 2, 2 });
    f.undo.closeAutomaticGroup();

    f.view->setSelectedRange({ 1, 3 });
    f.view->loosenKerning();
    // Unset kerning counts as 0 and becomes 0.5, while the 2.0 at index 3 becomes 2.5: the step is
    // added to each character's own value. Index 0 is outside the selection and stays unset.
    EXPECT_DOUBLE_EQ(f.system.storage->attributeAtIndex(KernAttributeName, 1).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(f.system.storage->attributeAtIndex(KernAttributeName, 3).toDouble(), 2.5);
    EXPECT_FALSE(f.system.storage->attributeAtIndex(KernAttributeName, 0).isValid());
    f.view->tightenKerning();
    f.view->tightenKerning();
    EXPECT_DOUBLE_EQ(f.system.storage->attributeAtIndex(KernAttributeName, 1).toDouble(), -0.5);
    f.undo.closeAutomaticGroup();
    // One undo takes back all three kerning commands, since they ran in the same open group, and
    // restores unset at 1 and 2.0 at 3.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_FALSE(f.system.storage->attributeAtIndex(KernAttributeName, 1).isValid());
    EXPECT_DOUBLE_EQ(f.system.storage->attributeAtIndex(KernAttributeName, 3).toDouble(), 2.0);

    f.view->setSelectedRange({ 3, 1 });
    // Standard kerning removes the attribute rather than storing 0, and only in the selection, so
    // index 2 keeps its 2.0.
    f.view->useStandardKerning();
    EXPECT_FALSE(f.system.storage->attributeAtIndex(KernAttributeName, 3).isValid());
    EXPECT_DOUBLE_EQ(f.system.storage->attributeAtIndex(KernAttributeName, 2).toDouble(), 2.0);

    // A caret changes only what is typed next.
    f.view->setSelectedRange({ 4, 0 });
    f.view->loosenKerning();
    EXPECT_DOUBLE_EQ(f.view->typingAttributes().value(KernAttributeName).toDouble(), 0.5);
    EXPECT_FALSE(f.system.storage->attributeAtIndex(KernAttributeName, 3).isValid());
}
