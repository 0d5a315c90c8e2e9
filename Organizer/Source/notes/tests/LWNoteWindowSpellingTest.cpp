// The note window's text view checks spelling while the setting is on,
// follows the setting while open, and leaves read-only text alone.
#include "Organizer/Source/notes/LWNoteWindowController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/text/SpellChecker.h"
#include "testing/SpellingUnderlines.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// A library whose folders are all closed to writing when asked.
class ReadOnlyCapableLibrary : public QKLibrary {
public:
    using QKLibrary::QKLibrary;
    // Level 0 makes a folder count as closed to writing. The flag is read on each call, so
    // changing it affects a library that is already open.
    int userAccessLevelForFolder(const QKRecordRef& folder) const override
    {
        return readOnlyFolders ? 0 : QKLibrary::userAccessLevelForFolder(folder);
    }
    // Stays false while SetUp() adds and saves the records. A test sets it before openWindow(), so
    // that the window meets closed folders when it takes the note.
    bool readOnlyFolders = false;
};

// Each test gets its own database in a temporary folder, holding one person and one linked note
// whose text has a single misspelling, "teh".
class NoteWindowSpelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a dictionary no word would be underlined and the tests that expect "teh" would
        // fail. A skip in SetUp() also keeps the test body from running.
        if (!platform::SpellChecker::sharedSpellChecker().hasDictionary())
            GTEST_SKIP() << "no hunspell dictionary installed (scripts/install-deps installs one)";
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<ReadOnlyCapableLibrary>(
            folder.filePath("Notes.qkdb"), QStringLiteral("Test"), 7);
        platform::Error error;
        ASSERT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
        person = std::make_shared<QKPerson>();
        person->setValue(QStringLiteral("Grace"), QKFirstNameProperty);
        ASSERT_TRUE(library->addRecord(person));
        note = std::make_shared<QKNote>();
        note->setTitle("Stored");
        note->setContents("Call teh office");
        library->addRecord(note);
        library->unfiledFolder()->addNote(note);
        library->updateRecord(library->unfiledFolder());
        note->linkToPerson(person);
        ASSERT_TRUE(library->save());
    }
    // The preferences object is shared by the whole process, so the setting must not leak into the
    // next test. GoogleTest calls this after a skipped or failed SetUp() too.
    void TearDown() override { LWPreferences::sharedPreferences().setContinuousSpellCheckingEnabled(false); }

    // Runs the event loop once after showing the window, so that queued work is done before a test
    // looks at the text. The caller owns the window and drops it before the fixture's library
    // goes.
    std::unique_ptr<LWNoteWindowController> openWindow()
    {
        auto window = std::make_unique<LWNoteWindowController>();
        window->setContact(person);
        window->setNote(note, false);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    // Declared first and so destroyed last: the directory outlives the library that keeps its file
    // there.
    QTemporaryDir folder;
    std::unique_ptr<ReadOnlyCapableLibrary> library;
    std::shared_ptr<QKPerson> person;
    std::shared_ptr<QKNote> note;
};

} // namespace

TEST_F(NoteWindowSpelling, FollowsTheSettingWhileOpenWithoutMarkingTheNoteEdited)
{
    LWPreferences::sharedPreferences().setContinuousSpellCheckingEnabled(true);
    auto window = openWindow();
    ASSERT_TRUE(window->noteTextView());
    EXPECT_EQ(
        testing_support::spellingUnderlinedWords(*window->noteTextView()->document()), QStringList { "teh" });

    // The check that follows runs without processing events, so the underlines have to vanish
    // within this call. Switching on again is given one pass of the event loop.
    LWPreferences::sharedPreferences().setContinuousSpellCheckingEnabled(false);
    EXPECT_TRUE(testing_support::spellingUnderlinedWords(*window->noteTextView()->document()).isEmpty());

    LWPreferences::sharedPreferences().setContinuousSpellCheckingEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(
        testing_support::spellingUnderlinedWords(*window->noteTextView()->document()), QStringList { "teh" });
    // Underlines are formatting and not an edit, so two rounds of checking must leave the window
    // unmodified.
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(NoteWindowSpelling, IsOffWhileTheSettingIsOff)
{
    LWPreferences::sharedPreferences().setContinuousSpellCheckingEnabled(false);
    auto window = openWindow();
    ASSERT_TRUE(window->noteTextView());
    EXPECT_TRUE(testing_support::spellingUnderlinedWords(*window->noteTextView()->document()).isEmpty());
}

TEST_F(NoteWindowSpelling, ReadOnlyTextIsNotChecked)
{
    LWPreferences::sharedPreferences().setContinuousSpellCheckingEnabled(true);
    library->readOnlyFolders = true;
    auto window = openWindow();
    ASSERT_TRUE(window->isReadOnly());
    ASSERT_TRUE(window->noteTextView());
    // Shows that the misspelled text did reach the view, so the empty result below cannot come
    // from an empty document.
    EXPECT_EQ(window->noteTextView()->toPlainText(), "Call teh office");
    EXPECT_TRUE(testing_support::spellingUnderlinedWords(*window->noteTextView()->document()).isEmpty());
}
