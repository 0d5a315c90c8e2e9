// Note windows: saving a new note into the local library, and the question
// when an edited window closes.
#include "Organizer/Source/notes/LWNoteWindowController.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Alert.h"

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

QKLibrary& local()
{
    QKLibrary& library = *QKLibraryManager::sharedManager().localLibrary();
    if (!library.isConnected()) {
        platform::Error error;
        EXPECT_TRUE(library.connectWithError(&error));
    }
    return library;
}

TEST(NoteWindow, ANewNoteIsSavedUnfiledAndLinkedToTheContact)
{
    QKLibrary& library = local();
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("Grace"), QKFirstNameProperty);
    ASSERT_TRUE(library.addRecord(person));
    ASSERT_TRUE(library.save());

    LWNoteWindowController window;
    window.setContact(person);
    window.setNote(std::make_shared<QKNote>(), true);
    EXPECT_EQ(window.titleField()->text(), "Untitled Note (Grace)");
    QTest::keyClicks(window.noteTextView(), "called back");
    EXPECT_TRUE(window.isWindowModified());
    ASSERT_TRUE(window.saveDocument());
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_FALSE(window.isNewNote());

    QKLibrary reader(library.path(), QStringLiteral("Reader"), QKNotesModelMask);
    platform::Error error;
    ASSERT_TRUE(reader.connectWithError(&error));
    const auto note = qkRecordCast<QKNote>(reader.recordWithUniqueId(window.note()->uniqueId()));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->contents(), "called back");
    EXPECT_EQ(note->memberIds(QKNote::linkedPeopleRelation()), QStringList { person->uniqueId() });
    EXPECT_TRUE(reader.unfiledFolder()->memberIds(QStringLiteral("notes")).contains(note->uniqueId()));
}

TEST(NoteWindow, ClosingAnEditedWindowAsksFirst)
{
    local();
    const struct {
        qint64 answer;
        bool closes;
        bool saved;
    } cases[] = { { platform::AlertSecondButtonReturn, false, false },
        { platform::AlertThirdButtonReturn, true, false }, { platform::AlertFirstButtonReturn, true, true } };
    for (const auto& c : cases) {
        int asked = 0;
        const auto previous = platform::Alert::setResponderForTesting([&](platform::Alert&) {
            ++asked;
            return c.answer;
        });
        auto* window = new LWNoteWindowController;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setNote(std::make_shared<QKNote>(), true);
        window->show();
        EXPECT_TRUE(window->close()) << "an unedited window closes without asking";
        EXPECT_EQ(asked, 0);

        window = new LWNoteWindowController;
        window->setNote(std::make_shared<QKNote>(), true);
        window->show();
        QTest::keyClicks(window->titleField(), "x");
        EXPECT_EQ(window->close(), c.closes) << c.answer;
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(!window->note()->library(), !c.saved) << c.answer;
        delete window;
        platform::Alert::setResponderForTesting(previous);
    }
}

} // namespace
