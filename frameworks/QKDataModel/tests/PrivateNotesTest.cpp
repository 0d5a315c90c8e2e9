// Private notes: sealed contents, passwords, and what reaches the library file;
// file note addresses.
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteCipher.h"
#include "frameworks/QKDataModel/QKNoteFileAddress.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"

#include <QDir>
#include <QFile>

using PrivateNotes = LibraryFixture;

TEST(NoteCipher, OpensWithThePasswordOnlyAndSealsFreshEachTime)
{
    platform::Error error;
    const auto cipher = QKNoteCipher::cipherWithNewPassword("correct horse", &error);
    ASSERT_TRUE(cipher);
    // Sealing the same text twice with one cipher must give different bytes, so sealed contents
    // cannot be compared to find out whether two texts are equal.
    const QByteArray first = cipher->seal("meet at noon");
    EXPECT_NE(first, cipher->seal("meet at noon")) << "every seal takes a new nonce";
    EXPECT_FALSE(first.contains("noon"));

    QByteArray clear;
    EXPECT_TRUE(QKNoteCipher::cipherOpening(first, "correct horse", &clear, &error));
    EXPECT_EQ(clear, "meet at noon");

    // Preset to a marker so that the failed opening can be seen to leave the output alone.
    clear = "unchanged";
    EXPECT_FALSE(QKNoteCipher::cipherOpening(first, "wrong horse", &clear, &error));
    EXPECT_EQ(error.code(), QKNoteCipherWrongPassword);
    EXPECT_EQ(clear, "unchanged");

    // Flips one bit of the last byte; that is enough for the right password to fail.
    QByteArray damaged = first;
    damaged[damaged.size() - 1] = char(damaged.back() ^ 1);
    EXPECT_FALSE(QKNoteCipher::cipherOpening(damaged, "correct horse", &clear, &error));
    // Bytes that were never sealed are reported as damaged data, not as a wrong password.
    EXPECT_FALSE(QKNoteCipher::cipherOpening("plain text", "correct horse", &clear, &error));
    EXPECT_EQ(error.code(), QKNoteCipherDamagedData);
    // An empty password gives no cipher at all.
    EXPECT_FALSE(QKNoteCipher::cipherWithNewPassword("", &error));
    EXPECT_EQ(error.code(), QKNoteCipherEmptyPassword);
}

TEST_F(PrivateNotes, TheClearTextReachesNoFileOfTheLibrary)
{
    const QByteArray secret = "the vault code is 7141";
    platform::Error error;
    const auto cipher = QKNoteCipher::cipherWithNewPassword("pw", &error);
    ASSERT_TRUE(cipher);
    auto note = added<QKNote>(*library);
    note->setTitle("Vault");
    // Sealing stores the sealed bytes as the note's contents and leaves it both private and
    // encrypted, as checked after the save.
    cipher->sealIntoNote(*note, secret);
    ASSERT_TRUE(library->save());
    EXPECT_TRUE(note->isPrivate());
    EXPECT_TRUE(note->isEncrypted());

    // Read every file beside the library (the journal and WAL included) before closing.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("7141")) << name.toStdString();
    }
    const auto reopened = open();
    const auto read = qkRecordCast<QKNote>(reopened->recordWithUniqueId(note->uniqueId()));
    ASSERT_TRUE(read);
    QByteArray clear;
    // The password and the stored contents are enough to open the note; the cipher object that
    // sealed it is not needed.
    ASSERT_TRUE(QKNoteCipher::cipherOpening(read->contents(), "pw", &clear, &error));
    EXPECT_EQ(clear, secret);
}

TEST(NoteFileAddress, CopiedNamesAreEscapedAndNeverLeaveTheirFolder)
{
    // With false, only the last path component is kept and escaped as UTF-8: the colon becomes
    // %3A, ö its two bytes %C3%B6, and the percent sign itself %25. With true, the whole path
    // stays, as a file URL.
    EXPECT_EQ(QKNoteFileAddress::URLForFilename("/home/a/Re: größe 100%.pdf", false),
        "x-varimelfile://Re%3A%20gr%C3%B6%C3%9Fe%20100%25.pdf");
    EXPECT_EQ(QKNoteFileAddress::URLForFilename("/home/a/b c.txt", true), "file:///home/a/b%20c.txt");
    // The first two rows reverse the addresses above. Among the rest, a name that is "..", or that
    // holds a slash, gives an empty string, also when the dots or slashes are escaped, so the
    // check has to hold for the decoded name. An empty name and another scheme give an empty
    // string too.
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        { "x-varimelfile://Re%3A%20gr%C3%B6%C3%9Fe%20100%25.pdf", "Re: größe 100%.pdf" },
        { "file:///home/a/b%20c.txt", "/home/a/b c.txt" },
        { "x-varimelfile://..", "" },
        { "x-varimelfile://%2E%2E", "" },
        { "x-varimelfile://..%2Fetc%2Fpasswd", "" },
        { "x-varimelfile://a/b", "" },
        { "x-varimelfile://", "" },
        { "http://example.com/a.pdf", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QKNoteFileAddress::filenameFromURL(QString::fromUtf8(c.url)), QString::fromUtf8(c.name))
            << c.url;
}

TEST(NoteKinds, ScaleTooLargeMarkerAndUnknownKinds)
{
    QKNote note;
    EXPECT_EQ(note.scale(), 1.0);
    note.setScale(2.5);
    EXPECT_EQ(note.scale(), 2.5);
    // Contents made of this marker text are what flags the note as too large to sync.
    note.setContents("^*$data too large$*^");
    EXPECT_TRUE(note.isTooLargeToSync());
    // A kind the code does not know reads as 0, while the stored number stays 12 and is not lost.
    note.setWindowType(12);
    EXPECT_EQ(note.windowType(), 0);
    EXPECT_EQ(note.storedWindowType(), 12);
}

TEST_F(PrivateNotes, APersonsNotesEventsTasksAndFilesAreFoundByLink)
{
    auto person = added<QKPerson>(*library);
    auto other = added<QKPerson>(*library);
    auto note = added<QKNote>(*library);
    note->linkToPerson(person);
    // A note linked to someone else, so that the count of one below proves the search filters by
    // person.
    added<QKNote>(*library)->linkToPerson(other);
    auto event = added<QKDMCalendarEvent>(*library);
    auto task = added<QKDMCalendarTask>(*library);
    // The casts give both pointers one common type, which the braced list needs; the event and the
    // task can then be filled by the same loop.
    for (const std::shared_ptr<QKCalendarActivity>& activity :
        { std::static_pointer_cast<QKCalendarActivity>(event),
            std::static_pointer_cast<QKCalendarActivity>(task) }) {
        // Each activity gets its own attendee record, and the local record set on it is what ties
        // the activity to the person.
        auto attendee = added<QKCalendarAttendee>(*library);
        attendee->setLocalRecord(person);
        activity->addAttendee(attendee);
    }
    auto file = added<QKPersonFileAttachment>(*library);
    file->setURL("file:///tmp/report.txt");
    // Unlike the note, the file belongs to the person as a child record.
    person->addChild(file);
    ASSERT_TRUE(library->save());

    const auto reopened = open();
    const auto read = reopened->recordWithUniqueId(person->uniqueId());
    EXPECT_EQ(reopened->notesLinkedToPerson(read).size(), 1);
    ASSERT_EQ(reopened->eventsWithPersonAsAttendee(read).size(), 1);
    EXPECT_EQ(reopened->eventsWithPersonAsAttendee(read).first()->uniqueId(), event->uniqueId());
    EXPECT_EQ(reopened->tasksWithPersonAsAttendee(read).size(), 1);
    ASSERT_EQ(qkFileAttachmentsOfPerson(*read).size(), 1);
    EXPECT_EQ(qkRecordCast<QKPersonFileAttachment>(qkFileAttachmentsOfPerson(*read).first())->path(),
        "/tmp/report.txt");

    auto readNote = qkRecordCast<QKNote>(reopened->recordWithUniqueId(note->uniqueId()));
    // Note and person are both objects read from the reopened library, so unlinking cannot depend
    // on the pointers used when linking.
    readNote->unlinkFromPerson(read);
    EXPECT_TRUE(readNote->linkedPeople().isEmpty());
}
