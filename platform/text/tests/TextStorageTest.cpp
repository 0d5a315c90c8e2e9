/*
 * Checks how a text storage reports its edits: which mask, range and length change it gives, how
 * nested brackets merge edits, and when layout managers and observers hear of them. Each test
 * builds a storage, attaches a recording delegate or a scoped observer, edits the text and
 * compares what was heard. The edit state is read inside the callback, since the storage's mask is
 * back at 0 once an edit has been processed. The last test also follows a layout manager from one
 * storage to another.
 */
#include "platform/text/TextStorage.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/LayoutManagerDelegate.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageDelegate.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Edit {
    unsigned mask;
    Range range;
    qint64 delta;
    friend bool operator==(const Edit&, const Edit&) = default;
};

// Records the edits a storage reports after processing them.
class EditRecorder : public TextStorageDelegate {
public:
    void textStorageDidProcessEditing(TextStorage& storage) override
    {
        edits.push_back({ storage.editedMask(), storage.editedRange(), storage.changeInLength() });
    }
    std::vector<Edit> edits;
};

} // namespace

TEST(TextStorageTest, ReportsEachEditWithMaskRangeAndChangeInLength)
{
    auto storage = std::make_shared<TextStorage>(QStringLiteral("hello world"));
    EditRecorder recorder;
    storage->setDelegate(&recorder);

    storage->replaceCharactersInRange({ 6, 5 }, QStringLiteral("there!"));
    storage->addAttribute(KernAttributeName, 1.0, { 0, 5 });
    storage->deleteCharactersInRange({ 0, 6 });

    const unsigned both = TextStorageEditedCharacters | TextStorageEditedAttributes;
    // Ranges are in the text after the edit: five characters at 6 become six, giving {6, 6} and
    // +1, while deleting six at the start leaves the empty range {0, 0} and -6. An attribute
    // change keeps the length, so its delta is 0.
    const std::vector<Edit> expected {
        { both, { 6, 6 }, 1 },
        { TextStorageEditedAttributes, { 0, 5 }, 0 },
        { both, { 0, 0 }, -6 },
    };
    EXPECT_EQ(recorder.edits, expected);
    EXPECT_EQ(storage->editedMask(), 0u);
}

TEST(TextStorageTest, EditsInsideABracketAreProcessedOnceAsTheirUnion)
{
    auto storage = std::make_shared<TextStorage>(QStringLiteral("abcdefgh"));
    EditRecorder recorder;
    storage->setDelegate(&recorder);
    int notices = 0;
    ScopedObserver observer;
    observer.observe(
        TextStorageDidProcessEditingNotification, storage.get(), [&](const Notification&) { ++notices; });

    storage->beginEditing();
    storage->beginEditing();
    storage->replaceCharactersInRange({ 1, 1 }, QStringLiteral("XYZ"));
    // The inner end only closes the nested bracket, so nothing is reported until the outer one
    // ends.
    storage->endEditing();
    EXPECT_TRUE(recorder.edits.empty());
    storage->addAttribute(KernAttributeName, 2.0, { 6, 2 });
    storage->endEditing();

    // The replacement turns {1, 1} into {1, 3} and adds 2; the attribute covers 6 up to 8. Their
    // union runs from 1 up to 8, which is {1, 7}.
    ASSERT_EQ(recorder.edits.size(), 1u);
    EXPECT_EQ(
        recorder.edits[0], (Edit { TextStorageEditedCharacters | TextStorageEditedAttributes, { 1, 7 }, 2 }));
    EXPECT_EQ(notices, 1);
}

TEST(TextStorageTest, AnEditMadeWhileAnotherIsProcessedFollowsIt)
{
    auto storage = std::make_shared<TextStorage>(QStringLiteral("abc"));
    EditRecorder recorder;
    storage->setDelegate(&recorder);
    ScopedObserver observer;
    bool once = false;
    observer.observe(TextStorageDidProcessEditingNotification, storage.get(), [&](const Notification&) {
        // The flag is set before the nested edit, so the notification which that edit itself posts
        // does not insert again.
        if (!std::exchange(once, true))
            storage->replaceCharactersInRange({ 0, 0 }, QStringLiteral(">"));
    });
    storage->replaceCharactersInRange({ 3, 0 }, QStringLiteral("d"));
    EXPECT_EQ(storage->string(), QStringLiteral(">abcd"));
    ASSERT_EQ(recorder.edits.size(), 2u);
    EXPECT_EQ(recorder.edits[0].range, makeRange(3, 1));
    EXPECT_EQ(recorder.edits[1].range, makeRange(0, 1));
}

TEST(TextStorageTest, LayoutManagersAreInvalidatedBeforeObserversHearOfTheEdit)
{
    auto storage = std::make_shared<TextStorage>(QStringLiteral("one"));
    auto manager = std::make_shared<LayoutManager>();
    manager->setBackgroundLayoutEnabled(false);
    auto container = std::make_shared<TextContainer>(QSizeF(200, 200));
    manager->addTextContainer(container);
    storage->addLayoutManager(manager);
    // Asking now gives the manager a layout of three glyphs, so a stale answer after the edit
    // would show as {0, 3} instead of {0, 7}.
    EXPECT_EQ(manager->glyphRangeForTextContainer(container.get()), makeRange(0, 3));

    Range seen;
    ScopedObserver observer;
    observer.observe(TextStorageDidProcessEditingNotification, storage.get(),
        [&](const Notification&) { seen = manager->glyphRangeForTextContainer(container.get()); });
    storage->replaceCharactersInRange({ 3, 0 }, QStringLiteral(" two"));
    EXPECT_EQ(seen, makeRange(0, 7));

    // A layout manager on one storage at a time; a destroyed storage lets go of it.
    auto other = std::make_shared<TextStorage>(QStringLiteral("x"));
    other->addLayoutManager(manager);
    EXPECT_TRUE(storage->layoutManagers().empty());
    EXPECT_EQ(manager->textStorage(), other.get());
    other.reset();
    EXPECT_EQ(manager->textStorage(), nullptr);
    EXPECT_EQ(manager->glyphRangeForTextContainer(container.get()), makeRange(0, 0));
}
