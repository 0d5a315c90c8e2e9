/*
 * Checks that notes, folders and keywords come back from the file as they were put in. Links
 * between records are made in memory, staged in an awkward order and saved at once, then followed
 * on a second connection. Keywords are an ordered list in which equal texts may stand side by
 * side.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNoteKeyword.h"

using Notes = LibraryFixture;

TEST_F(Notes, RecordsSavedTogetherKeepOwnersAndLinksNamedAmongThem)
{
    // Staged in the order that names records not yet written: each note before its folder,
    // the first note linking to the second.
    auto first = std::make_shared<QKNote>();
    auto second = std::make_shared<QKNote>();
    auto folder = std::make_shared<QKNoteFolder>();
    auto child = std::make_shared<QKNoteFolder>();
    // Adding a note to a folder also makes the folder its owner, which the note reports after
    // reading back.
    folder->addNote(first);
    folder->addNote(second);
    folder->addSubfolder(child);
    first->linkToNote(second);
    for (const QKRecordRef& record : QKRecordList { first, second, child, folder })
        ASSERT_TRUE(library->addRecord(record));
    ASSERT_TRUE(library->save());

    const auto reopened = open();
    const auto readFirst = qkRecordCast<QKNote>(reopened->recordWithUniqueId(first->uniqueId()));
    ASSERT_TRUE(readFirst);
    EXPECT_EQ(readFirst->ownerId(), folder->uniqueId());
    ASSERT_EQ(readFirst->linkedNotes().size(), 1);
    EXPECT_EQ(readFirst->linkedNotes().first()->uniqueId(), second->uniqueId());
    const auto readFolder = qkRecordCast<QKNoteFolder>(reopened->recordWithUniqueId(folder->uniqueId()));
    EXPECT_EQ(readFolder->notes().size(), 2);
    ASSERT_EQ(readFolder->subfolders().size(), 1);
    EXPECT_EQ(readFolder->subfolders().first()->uniqueId(), child->uniqueId());
}

TEST_F(Notes, TheKeywordListKeepsItsOrderAndChangesTheFirstEqualText)
{
    const QString red = library->addKeyword("red");
    library->addKeyword("blue");
    library->addKeyword("red");
    // An empty text is refused with an empty id and adds no entry, so the list below has three.
    EXPECT_TRUE(library->addKeyword("").isEmpty());
    EXPECT_EQ(library->keywords(), (QStringList { "red", "blue", "red" }));
    EXPECT_TRUE(library->replaceKeywordAtIndex(2, "green"));
    // Index 3 is one past the end of three entries and must fail without growing the list.
    EXPECT_FALSE(library->replaceKeywordAtIndex(3, "none"));
    // One given text removes one entry, the first that matches. The other "red" had become "green"
    // before this, so "blue" and "green" are left.
    EXPECT_TRUE(library->removeKeywords({ "red" }));
    EXPECT_FALSE(library->keywordWithUniqueID(red));
    // No save() is called in this test, yet a new connection sees the result: keyword changes
    // reach the file by themselves.
    EXPECT_EQ(open()->keywords(), (QStringList { "blue", "green" }));
}
