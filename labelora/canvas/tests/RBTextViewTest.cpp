// The in-place text editor: merge fields stay whole, and the text area hears
// of the user's changes.
#include "labelora/canvas/RBTextView.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

#include <QWidget>

using platform::Range;

namespace {

// Each test starts from "Dear Name,", in which the characters 5 to 8, "Name", carry the field
// attribute and the comma stands at index 9.
class RBTextViewTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::TextStorage> text
        = std::make_shared<platform::TextStorage>(QStringLiteral("Dear Name,"));
    std::shared_ptr<platform::LayoutManager> layoutManager = std::make_shared<platform::LayoutManager>();
    std::shared_ptr<platform::TextContainer> container
        = std::make_shared<platform::TextContainer>(QSizeF(300, 100));
    std::unique_ptr<RBTextView> view;

    void SetUp() override
    {
        text->addAttribute(ABSFieldAttributeName,
            QVariantMap { { QStringLiteral("Property"), QStringLiteral("Name") } }, { 5, 4 });
        attach(*text);
    }
    // Storage, layout manager and container have to be joined before the view is built on the
    // container. A test may call this again with another storage: the container is added only
    // once, while the view is replaced, so settings made on the old view are lost.
    void attach(platform::TextStorage& storage)
    {
        storage.addLayoutManager(layoutManager);
        if (layoutManager->textContainers().empty())
            layoutManager->addTextContainer(container);
        view = std::make_unique<RBTextView>(QRectF(0, 0, 300, 100), container);
    }
    Range fieldRange() const
    {
        Range field;
        // The limit is the whole text, so the range found is the field's full extent and would
        // show any growth or split.
        text->attributeAtIndexLongestEffectiveRange(ABSFieldAttributeName, 5, &field, { 0, text->length() });
        return field;
    }
};

TEST_F(RBTextViewTest, TypingAfterAFieldDoesNotExtendIt)
{
    // Index 9 is directly behind the field's last character, where inserted text could pick up the
    // attributes of the character before it.
    view->setSelectedRange({ 9, 0 });
    view->insertText(QStringLiteral("ly"));
    EXPECT_EQ(text->string(), "Dear Namely,");
    // Index 9 now holds the "l" of "ly".
    EXPECT_FALSE(text->attributeAtIndex(ABSFieldAttributeName, 9).isValid());
    EXPECT_EQ(fieldRange(), (Range { 5, 4 }));
}

TEST_F(RBTextViewTest, DeletingOneCharacterOfAFieldSelectsTheFieldFirst)
{
    view->setSelectedRange({ 9, 0 });
    view->deleteBackward();
    EXPECT_EQ(text->string(), "Dear Name,");
    // The first delete only selects the four characters; the second removes them together.
    EXPECT_EQ(view->selectedRange(), (Range { 5, 4 }));
    view->deleteBackward();
    EXPECT_EQ(text->string(), "Dear ,");

    // In "Dear ,", index 6 is behind the comma, which is plain text and goes with a single delete.
    view->setSelectedRange({ 6, 0 });
    view->deleteBackward();
    EXPECT_EQ(text->string(), "Dear ");
}

TEST_F(RBTextViewTest, TheTextAreaHearsOfChangesAndSelections)
{
    RBTextArea area;
    area.setContents(QStringLiteral("Your text"));
    area.setPlaceholderTypeString(RBTextArea::RegularTextPlaceholderType);
    area.setIsPlaceholder(true);
    attach(*area.contents());
    view->setDelegate(&area);
    EXPECT_EQ(view->textArea(), &area);

    view->setSelectedRange({ 3, 0 });
    // The caret asked for at 3 becomes the whole of "Your text", nine characters, because a
    // placeholder is selected as one piece.
    EXPECT_EQ(view->selectedRange(), (Range { 0, 9 }));
    const double height = area.bounds().height();
    view->insertText(QStringLiteral("A much longer text that needs more room"));
    EXPECT_FALSE(area.isPlaceholder());
    EXPECT_GT(area.bounds().height(), height);
    // The area is local to this test but the view belongs to the fixture and outlives it, so the
    // delegate is cleared first.
    view->setDelegate(nullptr);
}

TEST_F(RBTextViewTest, EditorOperations)
{
    QWidget canvas;
    view->setParent(&canvas);
    // The calls go through the interface that the text area uses, and the results are read back
    // from the view itself.
    RBTextArea::TextEditor& editor = *view;
    editor.setFont(platform::Font::fontWithName(QStringLiteral("Courier"), 20).attributeValue());
    EXPECT_EQ(view->font().pointSize(), 20);
    editor.setImportsGraphics(true);
    editor.setAutoresizingMask(45);
    EXPECT_TRUE(view->importsGraphics());
    EXPECT_EQ(view->autoresizingMask(), 45u);
    EXPECT_EQ(editor.layoutManager(), layoutManager.get());
    EXPECT_EQ(editor.textContainer(), container.get());
    // The view must leave the canvas before the test ends: a QWidget deletes its children, and the
    // fixture's unique_ptr would then delete the view a second time.
    editor.removeFromSuperview();
    EXPECT_EQ(view->parentWidget(), nullptr);
}

} // namespace
