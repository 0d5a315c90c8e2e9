/*
 * Tests the calendar's note page, which shows and stores the note of a day in a text view,
 * together with the note lookups by day and the reader that turns rich text into plain text. The
 * fixture opens a real library in a temporary folder and adds the default folders. The page tests
 * load a date, change the view's text, save, and load again, checking both the view and the stored
 * note. A private note also goes through locked, unlocked and sealed states on the way.
 */
#include "Organizer/Source/calendar/LWCalendarNotePage.h"
#include "Organizer/Source/calendar/LWCVCExtensions.h"
#include "Organizer/Source/calendar/LWRichTextSubsetReader.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteCipher.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Local time, since a day here means the user's calendar day; without an hour it is midnight.
QDateTime localDay(int month, int day, int hour = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, 0));
}

class NotePageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<QKLibrary>(folder.filePath("Local.qkdb"), QStringLiteral("Local"), 7);
        platform::Error error;
        ASSERT_TRUE(library->connectWithError(&error));
        ASSERT_TRUE(library->addDefaultFoldersWithError(&error));
        // value(0) gives null rather than failing when no folder of type 1 exists, so the
        // assertion below can report it.
        daily = qkRecordCast<QKNoteFolder>(library->foldersWithFolderType(1).value(0));
        ASSERT_TRUE(daily);
    }

    // Puts the note in its folder, registers it with the library and saves. The returned pointer
    // is later compared with lookup results, so a lookup must return this same object, not an
    // equal copy.
    std::shared_ptr<QKNote> addNote(
        const std::shared_ptr<QKNoteFolder>& into, const QDateTime& created, const QString& text)
    {
        auto note = std::make_shared<QKNote>();
        note->setCreationDate(created);
        note->setContentsAsString(text);
        into->addNote(note);
        library->addRecord(note);
        EXPECT_TRUE(library->save());
        return note;
    }

    // Declared before the library so that it is destroyed after it: the library is closed before
    // its directory is deleted.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    std::shared_ptr<QKNoteFolder> daily;
};

} // namespace

TEST_F(NotePageTest, TypedTextBecomesTheDaysNoteTitledByTheCustomFormat)
{
    const QString domain = QStringLiteral("com.varimel.Quillane");
    setBool(true, QStringLiteral("DailyNotesUsesCustomTitle"), domain);
    // The quoted part of the format is literal text and the rest is filled from the date, so 10
    // May 2024 gives "Day 2024-05-10".
    setObject(QStringLiteral("'Day' yyyy-MM-dd"), QStringLiteral("DailyNotesCustomTitleFormat"), domain);
    ASSERT_TRUE(synchronizeInApplicationID(domain));

    QTextEdit view;
    LWCalendarNotePage page(LWCalendarNotePage::dailyNotesFolderType, &view);
    const QDateTime tenth = localDay(5, 10);
    page.loadForDate(library.get(), tenth);
    EXPECT_TRUE(page.isNew());
    EXPECT_FALSE(view.isReadOnly());
    EXPECT_TRUE(view.toPlainText().isEmpty());

    // Leaving an untouched day stores nothing.
    page.loadForDate(library.get(), localDay(5, 9));
    EXPECT_TRUE(daily->notes().isEmpty());

    page.loadForDate(library.get(), tenth);
    view.setPlainText(QStringLiteral("Dentist at four"));
    platform::Error error;
    ASSERT_TRUE(page.save(library.get(), tenth,
        LWCalendarNotePage::titleForNewNote(LWCalendarNotePage::dailyNotesFolderType, tenth), &error));
    EXPECT_FALSE(page.isNew());
    // Moving to an empty day clears the view, so the text seen after returning to the tenth must
    // have come from the library.
    page.loadForDate(library.get(), localDay(5, 11));
    EXPECT_TRUE(view.toPlainText().isEmpty());

    const QKRecordList notes = daily->notes();
    ASSERT_EQ(notes.size(), 1);
    const auto stored = qkRecordCast<QKNote>(notes[0]);
    EXPECT_EQ(stored->title(), "Day 2024-05-10");
    EXPECT_EQ(stored->creationDate().date(), QDate(2024, 5, 10));
    // Three in the afternoon finds the note saved for midnight, as only the day counts.
    page.loadForDate(library.get(), localDay(5, 10, 15));
    EXPECT_EQ(view.toPlainText(), "Dentist at four");
    EXPECT_EQ(page.note()->uniqueId(), stored->uniqueId());
    // The setting lives in the application's preferences, not in the temporary folder, so it is
    // switched off again for whatever runs next.
    setBool(false, QStringLiteral("DailyNotesUsesCustomTitle"), domain);
    synchronizeInApplicationID(domain);
}

TEST_F(NotePageTest, DayLookupsSearchSubfoldersAndSkipEmptyDays)
{
    auto sub = std::make_shared<QKNoteFolder>();
    sub->setFolderType(0);
    library->addRecord(sub);
    daily->addSubfolder(sub);
    library->updateRecord(daily);
    ASSERT_TRUE(library->save());
    // The 14:00 note is added before the 9:00 one, so the lookup has to go by creation time and
    // not by order of insertion.
    const auto later = addNote(daily, localDay(5, 10, 14), "later");
    const auto earlier = addNote(sub, localDay(5, 10, 9), "earlier");
    const auto before = addNote(sub, localDay(5, 3, 9), "before");
    const auto after = addNote(daily, localDay(5, 20, 9), "after");
    addNote(daily, localDay(5, 25, 9), "much later");

    // The last argument decides whether subfolders are searched: with it the 9:00 note in the
    // subfolder wins, without it the 14:00 note in the folder itself.
    EXPECT_EQ(firstNoteCreatedOnDay(*library, localDay(5, 10, 12), daily, true), earlier);
    EXPECT_EQ(firstNoteCreatedOnDay(*library, localDay(5, 10, 12), daily, false), later);
    EXPECT_EQ(firstNoteCreatedBeforeDay(*library, localDay(5, 10), daily, true), before);
    EXPECT_FALSE(firstNoteCreatedBeforeDay(*library, localDay(5, 10), daily, false));
    // The nearest later day wins, so 20 May is found and not 25 May.
    EXPECT_EQ(firstNoteCreatedAfterDay(*library, localDay(5, 10), daily, true), after);
    // The given day itself doesn't count: the note of 25 May isn't after 25 May.
    EXPECT_FALSE(firstNoteCreatedAfterDay(*library, localDay(5, 25), daily, true));
    EXPECT_FALSE(firstNoteCreatedOnDay(*library, localDay(5, 10), nullptr, true));
}

TEST_F(NotePageTest, PrivateNoteShowsLockedUntilOpenedAndIsStoredSealed)
{
    platform::Error error;
    auto cipher = QKNoteCipher::cipherWithNewPassword(QStringLiteral("secret"), &error);
    ASSERT_TRUE(cipher);
    auto note = std::make_shared<QKNote>();
    note->setPrivate(true);
    note->setCreationDate(localDay(5, 10, 8));
    // The note holds only sealed contents from here on; the clear text has to be recovered with
    // the password.
    cipher->sealIntoNote(*note, QByteArray("hidden words"));
    daily->addNote(note);
    library->addRecord(note);
    ASSERT_TRUE(library->save());

    QTextEdit view;
    view.resize(400, 300);
    LWCalendarNotePage page(LWCalendarNotePage::dailyNotesFolderType, &view);
    page.loadForDate(library.get(), localDay(5, 10));
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_FALSE(view.toPlainText().contains("hidden"));
    ASSERT_TRUE(page.viewButton());
    // The button is centred across the 400 wide view: (400 - 70) / 2 = 165. The fixed size set
    // above is what makes these numbers hold.
    EXPECT_EQ(page.viewButton()->geometry(), QRect(165, 180, 70, 25));

    QByteArray clear;
    auto opened = QKNoteCipher::cipherOpening(note->contents(), QStringLiteral("secret"), &clear, &error);
    // The page takes over the opened cipher and needs it to seal the text again on saving.
    // Unlocking comes first, then display() puts the clear text in the view.
    ASSERT_TRUE(page.unlock(std::move(opened), clear));
    page.display(library.get());
    EXPECT_EQ(view.toPlainText(), "hidden words");
    EXPECT_FALSE(page.viewButton()->isVisible());
    view.setPlainText(QStringLiteral("new hidden words"));
    ASSERT_TRUE(page.save(library.get(), localDay(5, 10), {}, &error));
    // Saving an unlocked note must not leave its text readable in the library: the contents are
    // still sealed and the clear words don't occur in them.
    EXPECT_TRUE(QKNoteCipher::isSealed(note->contents()));
    EXPECT_FALSE(note->contents().contains("hidden"));

    // Another day locks it again.
    page.loadForDate(library.get(), localDay(5, 11));
    page.loadForDate(library.get(), localDay(5, 10));
    EXPECT_FALSE(page.isUnlocked());
    EXPECT_FALSE(view.toPlainText().contains("hidden"));
}

TEST(LWRichTextSubsetReader, ReadsTheTextOfOurResources)
{
    EXPECT_EQ(
        LWRichTextSubsetReader::plainText(
            "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}{\\*\\generator x;}\\f0 Too \\'e9large\\par\nsecond "
            "\\{line\\}\\u8212?}"),
        QString::fromUtf8("Too \u00e9large\nsecond {line}\u2014"));
    EXPECT_EQ(
        LWRichTextSubsetReader::plainTextOfFile(QStringLiteral(DAYMORA_RESOURCES "/NoteIsPrivate.rtfd")),
        "This note is private.\nClick View and give its password to read it.");
    EXPECT_FALSE(
        LWRichTextSubsetReader::plainTextOfFile(QStringLiteral(DAYMORA_RESOURCES "/NoteTooLargeToSync.rtf"))
            .isEmpty());
}

TEST(LWCalendarNotePage, WithoutItsFolderNothingIsTypedOrStored)
{
    QTemporaryDir folder;
    // The default folders aren't added here, so the page finds no journal folder to put a note in.
    QKLibrary library(folder.filePath("Bare.qkdb"), QStringLiteral("Bare"), 7);
    ASSERT_TRUE(library.connectWithError(nullptr));
    QTextEdit view;
    LWCalendarNotePage page(LWCalendarNotePage::journalFolderType, &view);
    page.loadForDate(&library, localDay(5, 10));
    EXPECT_TRUE(view.isReadOnly());
    // Read-only stops the user's typing but not setPlainText, so the view does hold text and
    // save() itself has to refuse it.
    view.setPlainText(QStringLiteral("typed anyway"));
    platform::Error error;
    EXPECT_FALSE(page.save(&library, localDay(5, 10), {}, &error));
    EXPECT_TRUE(page.isNew());
    EXPECT_TRUE(library.notes().isEmpty());
}
