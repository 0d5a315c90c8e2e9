/*
 * Checks that misspelled words are underlined only while continuous checking is on, first in the
 * notes block of a card and then in the text view by itself. Both tests read the underlines from
 * the text document after the event loop has run, and both are skipped when no dictionary is
 * installed. They also watch for side effects: marking a word must neither report the record as
 * changed nor leave an undo step.
 */
#include "CardFixture.h"

#include "frameworks/QKDataModelGUI/LWBlockContentViewNotes.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWRaisedTextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/text/SpellChecker.h"
#include "testing/SpellingUnderlines.h"

#include <QCoreApplication>

namespace {

using CardSpelling = CardFixture;

// This is a macro because GTEST_SKIP returns from the function it stands in; inside a helper it
// would leave only the helper and the test would go on.
#define REQUIRE_SHARED_DICTIONARY()                                                                          \
    if (!platform::SpellChecker::sharedSpellChecker().hasDictionary())                                       \
    GTEST_SKIP() << "no hunspell dictionary installed (scripts/install-deps installs one)"

} // namespace

TEST_F(CardSpelling, NotesAreCheckedWhileTheSettingIsOnAndNotEdited)
{
    REQUIRE_SHARED_DICTIONARY();
    for (const bool on : { true, false }) {
        controller->testSettings.continuousSpellCheckingEnabled = on;
        auto person = addedPerson();
        person->setValue(QStringLiteral("Met teh team"), QKNotesProperty);
        int updates = 0;
        // The address of the counter serves as the observer's identity, so the same address has to
        // be removed before the counter goes out of scope.
        platform::NotificationCenter::defaultCenter().addObserver(&updates,
            LWBlockViewRecordWasUpdatedNotification, card.get(),
            [&](const platform::Notification&) { ++updates; });
        show(person);
        QCoreApplication::processEvents();
        LWRaisedTextView* text = block<LWBlockContentViewNotes>(LWBlockLabels::NotesBlock)->textView();
        platform::NotificationCenter::defaultCenter().removeObserver(&updates);
        EXPECT_EQ(text->isContinuousSpellCheckingEnabled(), on);
        EXPECT_EQ(testing_support::spellingUnderlinedWords(*text->document()),
            on ? QStringList { "teh" } : QStringList())
            << on;
        EXPECT_EQ(updates, 0) << on;
    }
}

TEST(RaisedTextView, SpellCheckingIsOffUntilTurnedOnAndTurningItOffRemovesTheUnderlines)
{
    REQUIRE_SHARED_DICTIONARY();
    LWRaisedTextView text;
    text.setPlainText(QStringLiteral("teh end"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(text.isContinuousSpellCheckingEnabled());
    EXPECT_TRUE(testing_support::spellingUnderlinedWords(*text.document()).isEmpty());
    text.setContinuousSpellCheckingEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(testing_support::spellingUnderlinedWords(*text.document()), QStringList { "teh" });
    text.setContinuousSpellCheckingEnabled(false);
    // No events are processed before this line, so switching off has to clear the underlines at
    // once.
    EXPECT_TRUE(testing_support::spellingUnderlinedWords(*text.document()).isEmpty());
    EXPECT_FALSE(text.document()->isUndoAvailable());
}
