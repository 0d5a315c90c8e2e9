/*
 * Exercises a spell checker attached to a text view: which words it underlines, what its context
 * menu offers and what it leaves in the undo history. The typed cases run with QTextEdit and again
 * with QPlainTextEdit, on a fresh view holding "hello teh world". Switching the checker on takes
 * effect when the event loop turns, so a case that expects the first underlines calls
 * processEvents() before it looks; typing and switching off are checked at once. Underlines are
 * read back as character ranges of the document.
 */
#include "platform/text/ContinuousSpellChecker.h"
#include "platform/text/SpellChecker.h"
#include "testing/SpellingUnderlines.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace platform;

namespace {

// A dictionary of "hello", "world" and "the".
SpellChecker& fixtureChecker()
{
    // Built on the first call and then shared by the typed cases, so it outlives the views that a
    // single case creates.
    static SpellChecker checker(
        QStringLiteral("en_US"), { QStringLiteral(SUITE_TEST_DATA_DIR "/spelling/en_US") });
    return checker;
}

QList<Range> underlinedRanges(const QTextDocument& document)
{
    QList<Range> ranges;
    for (const testing_support::SpellingUnderline& underline : testing_support::spellingUnderlines(document))
        ranges.append(makeRange(underline.position, underline.length));
    return ranges;
}

template <typename View> class ContinuousSpellCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<View>();
        view->setPlainText(QStringLiteral("hello teh world"));
        view->document()->setModified(false);
        // Attached once the text is in place, so a case starts with a checker that is off over a
        // document that already holds a misspelling.
        checker = new ContinuousSpellChecker(view.get(), fixtureChecker());
    }

    QPoint pointOfCharacter(int position)
    {
        // Position 7 is the gap between "t" and "e", inside the misspelled word at 6 to 8;
        // position 2 lies inside "hello".
        QTextCursor cursor(view->document());
        cursor.setPosition(position);
        return view->cursorRect(cursor).center();
    }

    std::unique_ptr<View> view;
    ContinuousSpellChecker* checker = nullptr;
};

using TextViews = ::testing::Types<QTextEdit, QPlainTextEdit>;
TYPED_TEST_SUITE(ContinuousSpellCheckerTest, TextViews);

} // namespace

TYPED_TEST(ContinuousSpellCheckerTest, UnderlinesOnlyMisspelledWordsWhileOn)
{
    // Members are reached through this-> because the fixture is a template base that depends on
    // TypeParam. The spy would also count underlining if the view signalled it as a text change.
    QSignalSpy edits(this->view.get(), &TypeParam::textChanged);
    EXPECT_FALSE(this->checker->isEnabled());
    EXPECT_TRUE(underlinedRanges(*this->view->document()).isEmpty());

    this->checker->setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(underlinedRanges(*this->view->document()), QList<Range> { makeRange(6, 3) });

    QTextCursor typing(this->view->document());
    typing.movePosition(QTextCursor::End);
    // The text is 15 characters long, so the newline lands at 15, "the" at 16 and "wrold" at 20
    // with five letters.
    typing.insertText(QStringLiteral("\nthe wrold"));
    // The parentheses keep the comma between the two ranges from splitting the macro's argument.
    EXPECT_EQ(
        underlinedRanges(*this->view->document()), (QList<Range> { makeRange(6, 3), makeRange(20, 5) }));

    this->checker->setEnabled(false);
    EXPECT_TRUE(underlinedRanges(*this->view->document()).isEmpty());
    // Turned off before the event loop turned: nothing is underlined later.
    this->checker->setEnabled(true);
    this->checker->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(underlinedRanges(*this->view->document()).isEmpty());

    // Only the typing was an edit.
    EXPECT_EQ(edits.count(), 1);
    // One undo takes back the typing and leaves nothing further to undo, so underlining has added
    // no step of its own.
    this->view->document()->undo();
    EXPECT_EQ(this->view->toPlainText(), QStringLiteral("hello teh world"));
    EXPECT_FALSE(this->view->document()->isUndoAvailable());
}

TYPED_TEST(ContinuousSpellCheckerTest, ContextMenuSuggestionReplacesTheWordAsOneEdit)
{
    this->view->resize(400, 200);
    this->view->show();
    this->checker->setEnabled(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(underlinedRanges(*this->view->document()), QList<Range> { makeRange(6, 3) });

    // The caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(this->checker->contextMenuForPosition(this->pointOfCharacter(7)));
    ASSERT_FALSE(menu->actions().isEmpty());
    QAction* suggestion = menu->actions().first();
    EXPECT_EQ(suggestion->text(), QStringLiteral("the"));
    const auto separator = std::find_if(menu->actions().cbegin(), menu->actions().cend(),
        [](const QAction* action) { return action->isSeparator(); });
    EXPECT_LE(separator - menu->actions().cbegin(), 5);
    // The underline is gone right after the replacement, without another turn of the event loop.
    suggestion->trigger();
    EXPECT_EQ(this->view->toPlainText(), QStringLiteral("hello the world"));
    EXPECT_TRUE(underlinedRanges(*this->view->document()).isEmpty());

    // Removing "teh" and inserting "the" must form a single undo step.
    this->view->document()->undo();
    EXPECT_EQ(this->view->toPlainText(), QStringLiteral("hello teh world"));
    EXPECT_FALSE(this->view->document()->isUndoAvailable());
}

TYPED_TEST(ContinuousSpellCheckerTest, ContextMenuIsStandardOverRightWordsAndWhileOff)
{
    this->view->resize(400, 200);
    this->view->show();
    std::unique_ptr<QMenu> standard(this->view->createStandardContextMenu());
    const qsizetype standardCount = standard->actions().size();

    // The point lies on the misspelled word, yet a checker that is off adds no entries to the
    // standard menu.
    std::unique_ptr<QMenu> off(this->checker->contextMenuForPosition(this->pointOfCharacter(7)));
    EXPECT_EQ(off->actions().size(), standardCount);

    this->checker->setEnabled(true);
    std::unique_ptr<QMenu> right(this->checker->contextMenuForPosition(this->pointOfCharacter(2)));
    EXPECT_EQ(right->actions().size(), standardCount);
}

TEST(ContinuousSpellChecker, WithoutDictionaryTurnsOnAndUnderlinesNothing)
{
    SpellChecker none(QStringLiteral("fr_FR"), { QStringLiteral(SUITE_TEST_DATA_DIR "/spelling/missing") });
    QTextEdit view;
    view.setPlainText(QStringLiteral("qzxv"));
    ContinuousSpellChecker checker(&view, none);
    // Having no dictionary does not refuse the switch: the checker reports itself as on, but has
    // nothing to judge "qzxv" by.
    checker.setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(checker.isEnabled());
    EXPECT_TRUE(underlinedRanges(*view.document()).isEmpty());
    std::unique_ptr<QMenu> menu(checker.contextMenuForPosition(QPoint(2, 2)));
    EXPECT_NE(menu, nullptr);
}
