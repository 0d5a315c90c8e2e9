// Note windows: storing, moving and deleting notes of every kind, the folder
// chooser, read-only folders, the too-large and private placeholders, changes
// from another process, and file notes.
#include "Organizer/Source/notes/LWNoteWindowController.h"
#include "frameworks/QKDataModel/QKFormDefinition.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteCipher.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/DZPasswordWindowController.h"
#include "frameworks/QKQTKit/QKBookmarkBrowserView.h"
#include "frameworks/QKQTKit/QKFileBrowserView.h"
#include "frameworks/QKQTKit/QKFileWrapper.h"
#include "frameworks/QKQTKit/QKFormView.h"
#include "frameworks/QKQTKit/QKImageBrowserView.h"
#include "frameworks/QKQTKit/QKPDFBrowserView.h"
#include "frameworks/QKQTKit/QKWebArchiveBrowserView.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A library whose folders are all closed to writing when asked.
class TestLibrary : public QKLibrary {
public:
    using QKLibrary::QKLibrary;
    // The flag is read at each call, so a test can store its notes with normal access and close
    // the folders afterwards.
    int userAccessLevelForFolder(const QKRecordRef& folder) const override
    {
        return readOnlyFolders ? 0 : QKLibrary::userAccessLevelForFolder(folder);
    }
    bool readOnlyFolders = false;
};

// Gives each test its own library file in a temporary directory with one stored person, Grace.
// Alerts are answered from a queue instead of being shown, and their message texts are recorded in
// the order they came.
class NoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = openLibrary();
        person = std::make_shared<QKPerson>();
        person->setValue(QStringLiteral("Grace"), QKFirstNameProperty);
        ASSERT_TRUE(library->addRecord(person));
        ASSERT_TRUE(library->save());
        previousAlerts = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alertTitles.append(alert.messageText());
            // With no queued answer the first button is taken, so a test that expects the default
            // choice queues nothing.
            return alertAnswers.isEmpty() ? qint64(platform::AlertFirstButtonReturn)
                                          : alertAnswers.takeFirst();
        });
    }
    // The responder is shared by the whole process and the installed one captures this fixture, so
    // it must be put back before the fixture goes away.
    void TearDown() override { platform::Alert::setResponderForTesting(previousAlerts); }

    // Each call opens the same file again. A second library therefore sees what was saved to disk,
    // not the objects the first one holds in memory.
    std::unique_ptr<TestLibrary> openLibrary()
    {
        auto opened = std::make_unique<TestLibrary>(folder.filePath("Notes.qkdb"), QStringLiteral("Test"), 7);
        platform::Error error;
        EXPECT_TRUE(opened->connectWithError(&error)) << error.localizedDescription().toStdString();
        return opened;
    }

    std::shared_ptr<QKNoteFolder> addFolder(
        const QString& name, int type, const QKRecordRef& parent = nullptr)
    {
        auto made = std::make_shared<QKNoteFolder>();
        made->setName(name);
        made->setFolderType(type);
        library->addRecord(made);
        // Without a parent the cast yields nothing and the folder stays at the top level. With
        // one, the parent changes too and has to be updated before the save.
        if (auto parentFolder = qkRecordCast<QKNoteFolder>(parent)) {
            parentFolder->addSubfolder(made);
            library->updateRecord(parentFolder);
        }
        EXPECT_TRUE(library->save());
        return made;
    }

    // Stores a note with the given kind and raw contents, bypassing the window, so that tests can
    // start from contents the window itself would not write. It is owned by the given folder, or
    // by the unfiled one, and linked to Grace.
    std::shared_ptr<QKNote> storedNote(
        int windowType, const QByteArray& contents, const QKRecordRef& in = nullptr)
    {
        auto note = std::make_shared<QKNote>();
        note->setTitle("Stored");
        note->setWindowType(windowType);
        note->setContents(contents);
        library->addRecord(note);
        auto holder = in ? qkRecordCast<QKNoteFolder>(in) : library->unfiledFolder();
        holder->addNote(note);
        // The folder's list of notes changed, so the folder is updated along with the new record.
        library->updateRecord(holder);
        note->linkToPerson(person);
        EXPECT_TRUE(library->save());
        return note;
    }

    std::unique_ptr<LWNoteWindowController> windowFor(const std::shared_ptr<QKNote>& note, bool isNew)
    {
        auto window = std::make_unique<LWNoteWindowController>();
        // The contact goes first: the folder chooser is built from its library, and setNote then
        // has folders to choose from.
        window->setContact(person);
        window->setNote(note, isNew);
        window->show();
        return window;
    }

    // Looks the note up in a freshly opened library and gives null when it is no longer stored.
    // The library stays in `reader` so that tests can ask it about folders; the next call replaces
    // it.
    std::shared_ptr<QKNote> reread(const QKRecordRef& note)
    {
        reader = openLibrary();
        return qkRecordCast<QKNote>(reader->recordWithUniqueId(note->uniqueId()));
    }

    // Declared before the libraries, so it is destroyed after them and the directory is removed
    // once their files are closed.
    QTemporaryDir folder;
    std::unique_ptr<TestLibrary> library;
    std::unique_ptr<TestLibrary> reader;
    std::shared_ptr<QKPerson> person;
    QStringList alertTitles;
    // Used up from the front, one answer for each alert.
    QList<qint64> alertAnswers;
    platform::Alert::Responder previousAlerts;
};

// Builds a real PDF in memory whose pages read "sheet1", "sheet2" and so on, so a test can tell
// from the extracted text which pages were read.
QByteArray pdfOfPages(int count)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&writer);
    for (int page = 0; page < count; ++page) {
        // The painter already opened the first page; a new one here would leave a blank page in
        // front.
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(100, 300), QStringLiteral("sheet%1").arg(page + 1));
    }
    // Ending the painter finishes the document, so the bytes are complete only after this.
    painter.end();
    return bytes;
}

// Answers the password window from a list for as long as the object lives. Once the list is used
// up it gives a null string, which stands for a user who gives no password.
struct PasswordAnswers {
    explicit PasswordAnswers(QStringList answers)
        : _answers(std::move(answers))
    {
        _previous = DZPasswordWindowController::setResponderForTesting([this](DZPasswordWindowController&) {
            return _answers.isEmpty() ? QString() : _answers.takeFirst();
        });
    }
    // The installed responder captures this object, so the previous one has to return before it is
    // gone.
    ~PasswordAnswers() { DZPasswordWindowController::setResponderForTesting(_previous); }

private:
    QStringList _answers;
    DZPasswordWindowController::Responder _previous;
};

// Searches the raw bytes of each file in the directory, not just the library's own, so clear text
// left in a side file of the database is found too. Subdirectories are not entered.
bool anyFileHolds(const QString& path, const QByteArray& text)
{
    for (const QString& name : QDir(path).entryList(QDir::Files)) {
        QFile file(QDir(path).filePath(name));
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

TEST_F(NoteWindowTest, ANewNoteIsSavedUnfiledAndLinkedWithADynamicTitleWhenCleared)
{
    auto window = windowFor(std::make_shared<QKNote>(), true);
    EXPECT_EQ(window->titleField()->text(), "Untitled Note (Grace)");
    // The "[*]" is Qt's place for the edited mark; Qt replaces it on screen, but windowTitle()
    // returns it as set.
    EXPECT_EQ(window->windowTitle(), "Untitled Note (Grace)[*]");
    QTest::keyClicks(window->noteTextView(), "called back");
    // An empty title is stored as empty with the dynamic title flag on, instead of storing the
    // "Untitled Note (Grace)" shown at first.
    window->titleField()->clear();
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(window->canSave());
    ASSERT_TRUE(window->saveDocument());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(window->isNewNote());

    const auto note = reread(window->note());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->contents(), "called back");
    EXPECT_EQ(note->searchableContents(), "called back");
    EXPECT_TRUE(note->title().isEmpty());
    EXPECT_TRUE(note->dynamicTitle());
    // No folder was chosen, so the save itself has to file the note in the unfiled folder.
    EXPECT_EQ(note->ownerId(), reader->unfiledFolder()->uniqueId());
    EXPECT_EQ(note->memberIds(QKNote::linkedPeopleRelation()), QStringList { person->uniqueId() });
}

TEST_F(NoteWindowTest, TheSheetQuestionNamesTheNoteAndItsContact)
{
    auto window = windowFor(storedNote(0, "x"), false);
    EXPECT_EQ(window->localizedSaveChangesConfirmationString(),
        "Do you want to save changes to \u201CStored\u201D which is attached to Grace?");
    // Without a contact both the default title and the question lose the person: the question has
    // no "attached to" part.
    LWNoteWindowController alone;
    alone.setNote(std::make_shared<QKNote>(), true);
    EXPECT_EQ(alone.localizedSaveChangesConfirmationString(),
        "Do you want to save changes to the note \u201CUntitled Note\u201D?");
}

TEST_F(NoteWindowTest, TheFolderChooserLeavesOutLibraryAndSmartFoldersAndIndentsSubfolders)
{
    const auto work = addFolder("Work", 0);
    addFolder("Projects", 0, work);
    const auto libraryFolder = addFolder("Library", 5);
    // An ordinary folder, left out solely because its parent is: skipping a folder has to skip
    // what lies below it.
    addFolder("Hidden below", 0, libraryFolder);
    addFolder("Smart", 10);
    auto window = windowFor(std::make_shared<QKNote>(), true);
    QStringList titles;
    QList<int> levels;
    for (QAction* item : window->folderPopUp()->items()) {
        // Surrounding spaces are removed so that the comparison does not depend on how the
        // indentation is drawn; the level is read from its own property.
        titles.append(item->text().trimmed());
        levels.append(item->property("indentationLevel").toInt());
    }
    EXPECT_FALSE(titles.contains("Library"));
    EXPECT_FALSE(titles.contains("Hidden below"));
    EXPECT_FALSE(titles.contains("Smart"));
    const qsizetype work_ = titles.indexOf("Work");
    ASSERT_GE(work_, 0);
    // A subfolder must come directly after its parent, one level deeper: "Work" at level 0, then
    // "Projects" at level 1.
    EXPECT_EQ(titles.value(work_ + 1), "Projects");
    EXPECT_EQ(levels.value(work_), 0);
    EXPECT_EQ(levels.value(work_ + 1), 1);
    EXPECT_EQ(window->folderPopUp()->selectedItem()->property("noteFolderId").toString(),
        library->unfiledFolder()->uniqueId())
        << "a new note starts unfiled";
}

TEST_F(NoteWindowTest, ChoosingAnotherFolderAndStoringMovesTheNote)
{
    const auto work = addFolder("Work", 0);
    const auto note = storedNote(0, "text");
    auto window = windowFor(note, false);
    QAction* workItem = nullptr;
    for (QAction* item : window->folderPopUp()->items()) {
        if (item->text() == "Work")
            workItem = item;
    }
    ASSERT_TRUE(workItem);
    // Chooses the item as a user would, so the window's own handler runs and marks the note
    // edited.
    window->folderPopUp()->performItem(workItem);
    EXPECT_TRUE(window->isWindowModified());
    ASSERT_TRUE(window->saveDocument());
    const auto read = reread(note);
    EXPECT_EQ(read->ownerId(), work->uniqueId());
    const auto unfiled = reader->unfiledFolder();
    // A move has two sides. The note names its new owner, and the old folder must also drop it, or
    // it would be listed twice.
    EXPECT_FALSE(unfiled->notes().contains(reader->recordWithUniqueId(note->uniqueId())));
}

TEST_F(NoteWindowTest, ANoteInAReadOnlyFolderShowsItAndANewNoteDoesNot)
{
    const auto note = storedNote(0, "fixed");
    // Set after the note is stored, because the fixture itself has to write into the folder.
    library->readOnlyFolders = true;
    auto window = windowFor(note, false);
    EXPECT_TRUE(window->isReadOnly());
    EXPECT_FALSE(window->readOnlyBadge()->isHidden());
    EXPECT_EQ(window->windowTitle(), "Stored (Read-Only)[*]");
    EXPECT_TRUE(window->noteTextView()->isReadOnly());

    // The folders are still closed here. A note not yet stored has to stay editable, or nothing
    // could be typed into it.
    auto fresh = windowFor(std::make_shared<QKNote>(), true);
    EXPECT_FALSE(fresh->isReadOnly());
    EXPECT_TRUE(fresh->readOnlyBadge()->isHidden());
    EXPECT_FALSE(fresh->windowTitle().contains("Read-Only"));
}

TEST_F(NoteWindowTest, TooLargeContentsAreNeverShownNorOverwritten)
{
    // Covers rich text, PDF and file notes. The marker takes the place of the real contents, so no
    // kind may hand it to its own view.
    for (const int kind : { 0, 3, 9 }) {
        const auto note = storedNote(kind, QKNote::tooLargeMarker());
        auto window = windowFor(note, false);
        EXPECT_TRUE(window->showsTooLargePlaceholder()) << kind;
        // The PDF and file kinds fall back to the text view too, which shows the placeholder
        // read-only.
        ASSERT_TRUE(window->noteTextView()) << kind;
        EXPECT_FALSE(window->noteTextView()->toPlainText().contains("data too large"));
        EXPECT_TRUE(window->noteTextView()->isReadOnly());
        QTest::keyClicks(window->titleField(), " renamed");
        ASSERT_TRUE(window->saveDocument());
        const auto read = reread(note);
        EXPECT_EQ(read->title(), "Stored renamed");
        // The title is saved while the contents stay the marker: neither the placeholder text nor
        // an empty view's contents may replace it.
        EXPECT_EQ(read->contents(), QKNote::tooLargeMarker()) << kind;
    }
}

TEST_F(NoteWindowTest, APDFNoteShowsItsPagesAndStoresACopiedFileAddress)
{
    const QByteArray pdf = pdfOfPages(3);
    const auto note = storedNote(3, pdf);
    // The address carries the file name percent-encoded: "%20" is shown as a space in the view and
    // has to be encoded again on saving.
    note->setURL("x-varimelfile://Quarterly%20report.pdf");
    note->setPage(1);
    note->setScale(1.5);
    library->updateRecord(note);
    ASSERT_TRUE(library->save());
    auto window = windowFor(note, false);
    ASSERT_TRUE(window->pdfBrowserView());
    EXPECT_FALSE(window->noteTextView());
    EXPECT_EQ(window->pdfBrowserView()->pageCount(), 3);
    EXPECT_EQ(window->pdfBrowserView()->page(), 1);
    EXPECT_EQ(window->pdfBrowserView()->filename(), "Quarterly report.pdf");
    // Moves from page 1 to page 2 while the scale is left alone, so the save must pick up the new
    // page and keep 1.5.
    window->pdfBrowserView()->setPage(2);
    window->titleField()->setText("Report");
    ASSERT_TRUE(window->saveDocument());
    const auto read = reread(note);
    EXPECT_EQ(read->page(), 2);
    EXPECT_EQ(read->scale(), 1.5);
    EXPECT_EQ(read->URL(), "x-varimelfile://Quarterly%20report.pdf");
    EXPECT_EQ(read->contents(), pdf);
    // The search text is taken from the pages themselves, up to the last one, and not just from
    // the page shown.
    EXPECT_TRUE(read->searchableContents().contains("sheet3"));
}

TEST_F(NoteWindowTest, AFileNoteWhoseNameWouldLeaveItsFolderShowsNoName)
{
    const auto note = storedNote(9, "bytes");
    // Decodes to "../../.bashrc". A name with folder steps in it would point outside the folder a
    // file is opened from, so the view gets neither a name nor a path.
    note->setURL("x-varimelfile://..%2F..%2F.bashrc");
    library->updateRecord(note);
    ASSERT_TRUE(library->save());
    auto window = windowFor(note, false);
    ASSERT_TRUE(window->fileBrowserView());
    EXPECT_TRUE(window->fileBrowserView()->filename().isEmpty());
    EXPECT_TRUE(window->fileBrowserView()->pathToOpen().isEmpty());
}

TEST_F(NoteWindowTest, NotesOfUnknownKindsStoreOnlyTitleAndFolder)
{
    // Kind 14 has no view in the window. With nothing to read contents from, the save must leave
    // the stored bytes as they are.
    const auto note = storedNote(14, "opaque");
    auto window = windowFor(note, false);
    window->titleField()->setText("Renamed");
    ASSERT_TRUE(window->saveDocument());
    const auto read = reread(note);
    EXPECT_EQ(read->title(), "Renamed");
    EXPECT_EQ(read->contents(), "opaque");
}

TEST_F(NoteWindowTest, APrivateNoteOpensWithItsPasswordOnlyAndIsStoredSealedAgain)
{
    platform::Error error;
    const auto cipher = QKNoteCipher::cipherWithNewPassword("pw", &error);
    const auto note = storedNote(0, {});
    // Seals the text into the note directly, so the window meets a private note it has no key for.
    cipher->sealIntoNote(*note, "bank pin 4417");
    library->updateRecord(note);
    ASSERT_TRUE(library->save());
    // Kept to show later that saving a locked note changes none of these bytes.
    const QByteArray sealed = note->contents();

    auto window = windowFor(note, false);
    EXPECT_TRUE(window->showsPrivatePlaceholder());
    EXPECT_FALSE(window->noteTextView()->toPlainText().contains("4417"));
    QAction view;
    platform::ValidatedItem::setAction(&view, "viewPrivateNote:");
    platform::ValidatedItem item(&view);
    // The command is available only while there is something to unlock; the same item is checked
    // again once the note is open.
    EXPECT_TRUE(window->validateUserInterfaceItem(item));

    // Stored while locked: the contents stay as they were.
    window->titleField()->setText("Bank");
    ASSERT_TRUE(window->saveDocument());
    EXPECT_EQ(reread(note)->contents(), sealed);

    {
        // One wrong answer and then an empty list, so a repeated question would count as giving
        // up. The block's end restores the responder before the next attempt.
        PasswordAnswers answers({ "wrong" });
        window->viewPrivateNote();
    }
    EXPECT_TRUE(window->showsPrivatePlaceholder());
    {
        PasswordAnswers answers({ "pw" });
        window->viewPrivateNote();
    }
    EXPECT_FALSE(window->showsPrivatePlaceholder());
    EXPECT_EQ(window->noteTextView()->toPlainText(), "bank pin 4417");
    EXPECT_FALSE(window->validateUserInterfaceItem(item));

    // append() adds a paragraph, so the stored text gains a line break before the "0".
    window->noteTextView()->append("0");
    ASSERT_TRUE(window->saveDocument());
    // The edited note was sealed again with the key from opening it, without a second password; no
    // file in the library's directory may hold the clear text.
    EXPECT_FALSE(anyFileHolds(folder.path(), "4417"));
    const auto read = reread(note);
    EXPECT_TRUE(read->isEncrypted());
    // Search text is stored unsealed, so for a private note it has to stay empty.
    EXPECT_TRUE(read->searchableContents().isEmpty());
    QByteArray clear;
    ASSERT_TRUE(QKNoteCipher::cipherOpening(read->contents(), "pw", &clear, &error));
    EXPECT_EQ(clear, "bank pin 4417\n0");
}

TEST_F(NoteWindowTest, ANewPrivateNoteAsksForAPasswordAndNeverReachesTheFileInTheClear)
{
    auto note = std::make_shared<QKNote>();
    // Marked private before it was ever stored, so there is no key yet and the first save has to
    // ask for a new password.
    note->setPrivate(true);
    auto window = windowFor(note, true);
    QTest::keyClicks(window->noteTextView(), "diary entry zebra");
    {
        // An empty list means no password is given. The save must then fail as a whole: the window
        // stays edited and the note object gets no clear text that a later library save could
        // write.
        PasswordAnswers answers({});
        EXPECT_FALSE(window->saveDocument()) << "no password, no store";
        EXPECT_TRUE(window->isWindowModified());
        EXPECT_FALSE(note->contents().contains("zebra")) << "the clear text stays in the window";
    }
    PasswordAnswers answers({ "s3cret" });
    ASSERT_TRUE(window->saveDocument());
    EXPECT_FALSE(anyFileHolds(folder.path(), "zebra"));
    const auto read = reread(note);
    QByteArray clear;
    platform::Error error;
    ASSERT_TRUE(QKNoteCipher::cipherOpening(read->contents(), "s3cret", &clear, &error));
    EXPECT_EQ(clear, "diary entry zebra");
    // The stored contents open with the chosen password and with no other tried here, which shows
    // they were really sealed.
    EXPECT_FALSE(QKNoteCipher::cipherOpening(read->contents(), "guess", &clear, &error));
}

TEST_F(NoteWindowTest, AnotherProcessChangingTheNoteReloadsACleanWindowAndAsksAnEditedOne)
{
    const auto note = storedNote(0, "first");
    auto window = windowFor(note, false);
    // Changes the note from a separate process through the test tool, then lets this library read
    // the change in. The window hears of it through the library during refreshLocal, so the
    // results can be checked right after.
    const auto change = [&](const QString& text) {
        QProcess other;
        other.start(NOTE_CHANGE_TOOL, { library->path(), note->uniqueId(), text });
        ASSERT_TRUE(other.waitForFinished(30000));
        ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
        ASSERT_TRUE(library->refreshLocal());
    };

    // The window has no edits, so it reloads without asking.
    change("second");
    EXPECT_EQ(window->noteTextView()->toPlainText(), "second");
    EXPECT_TRUE(alertTitles.isEmpty());

    window->noteTextView()->setPlainText("my edit");
    // The first button keeps the user's text. The window stays edited, since its text now differs
    // from what is stored.
    alertAnswers = { platform::AlertFirstButtonReturn };
    change("third");
    EXPECT_EQ(alertTitles.size(), 1);
    EXPECT_EQ(window->noteTextView()->toPlainText(), "my edit");
    EXPECT_TRUE(window->isWindowModified());

    // The second button drops the edit and loads the other program's text, which also clears the
    // edited mark.
    alertAnswers = { platform::AlertSecondButtonReturn };
    change("fourth");
    EXPECT_EQ(window->noteTextView()->toPlainText(), "fourth");
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(NoteWindowTest, ThreeEditedNoteWindowsAtQuitAreAskedFromTheLastAndCancelAnswersNo)
{
    std::vector<std::unique_ptr<LWNoteWindowController>> windows;
    for (const char* title : { "One", "Two", "Three" }) {
        auto stored = storedNote(0, "x");
        stored->setTitle(title);
        library->updateRecord(stored);
        ASSERT_TRUE(library->save());
        windows.push_back(windowFor(stored, false));
        // The cursor of a fresh text view is at the start, so the stored text becomes "!x".
        QTest::keyClicks(windows.back()->noteTextView(), "!");
    }
    // Save for the first window asked, which is "Three", then Cancel for the second, "Two". The
    // walk ends there and "One" is never asked.
    alertAnswers = { platform::AlertFirstButtonReturn, platform::AlertThirdButtonReturn };
    std::optional<bool> reply;
    LWSaveableWindowController::reviewChangesAndQuit([&](bool terminate) { reply = terminate; });
    // Each answer is handled in zero-delay timers, one nested in the other, so the walk moves on
    // only while events are processed. Twenty passes leave ample room for two windows.
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(*reply);
    ASSERT_EQ(alertTitles.size(), 2);
    EXPECT_TRUE(alertTitles[0].contains("Three"));
    EXPECT_TRUE(alertTitles[1].contains("Two"));
    EXPECT_FALSE(windows[2]->isVisible()) << "saved and closed";
    EXPECT_EQ(reread(windows[2]->note())->contents(), "!x");
    EXPECT_TRUE(windows[1]->isWindowModified());
    EXPECT_TRUE(windows[0]->isWindowModified());
}

TEST_F(NoteWindowTest, DeletingAsksThenTheAnnouncedDeletionClosesTheWindowWithoutASheet)
{
    const auto note = storedNote(0, "gone soon");
    auto window = windowFor(note, false);
    // Makes the window edited, so that closing it would normally bring up the save sheet.
    window->noteTextView()->setPlainText("edited");
    // This alert has Cancel as its second button, unlike the save sheet, where Cancel is the
    // third.
    alertAnswers = { platform::AlertSecondButtonReturn };
    window->deleteNote();
    EXPECT_TRUE(window->isVisible()) << "Cancel keeps the note";
    ASSERT_EQ(alertTitles.size(), 1);
    EXPECT_EQ(alertTitles[0], "Are you sure you want to delete the note \u201CStored\u201D?");

    alertTitles.clear();
    // No answer is queued, so the first button confirms. The window is not closed by this call
    // directly but by the library announcing the deletion, and its edits are dropped without a
    // question.
    window->deleteNote();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(alertTitles.size(), 1) << "no save sheet after the confirmation";
    EXPECT_FALSE(reread(note));
}

TEST_F(NoteWindowTest, DeleteIsDisabledForANoteNeverStored)
{
    auto window = windowFor(std::make_shared<QKNote>(), true);
    QAction remove;
    platform::ValidatedItem::setAction(&remove, "deleteNote:");
    platform::ValidatedItem item(&remove);
    EXPECT_FALSE(window->validateUserInterfaceItem(item));
    // Called despite the disabled command: deleteNote checks for itself and returns before showing
    // an alert.
    window->deleteNote();
    EXPECT_TRUE(alertTitles.isEmpty());
    EXPECT_EQ(window->toolbar()->identifier(), "NoteWindowToolbar");
    EXPECT_EQ(window->toolbar()->itemIdentifiers(),
        (QStringList { "SaveToolbarIdentifier", "DeleteToolbarIdentifier", "ViewToolbarIdentifier" }));
    // An unknown identifier yields no toolbar item, not an empty one.
    EXPECT_FALSE(window->itemForItemIdentifier(window->toolbar(), "Bogus", true));
}

TEST_F(NoteWindowTest, InsertTimeGoesBeforeTheSelectionAndInsertDateReplacesIt)
{
    auto window = windowFor(std::make_shared<QKNote>(), true);
    QTextEdit* text = window->noteTextView();
    text->setPlainText("keep");
    QTextCursor cursor = text->textCursor();
    cursor.select(QTextCursor::Document);
    text->setTextCursor(cursor);
    // With the whole text selected, the time still goes in front and the selection survives:
    // "keep" remains at the end and the text grows beyond its 4 characters.
    window->insertTime();
    EXPECT_TRUE(text->toPlainText().endsWith("keep"));
    EXPECT_GT(text->toPlainText().size(), 4);

    // Selects everything again, now including the time, so that the date has the whole text to
    // replace.
    cursor = text->textCursor();
    cursor.select(QTextCursor::Document);
    text->setTextCursor(cursor);
    window->insertDate();
    EXPECT_FALSE(text->toPlainText().contains("keep"));
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(NoteWindowTest, FileNotesCopyOrLinkEachChosenFile)
{
    QTemporaryDir files;
    // A space and a letter outside ASCII, so both kinds of encoding in the stored address are
    // covered.
    const QString a = files.filePath("a b.txt");
    const QString b = files.filePath("zwölf.bin");
    for (const auto& [path, bytes] :
        { std::pair { a, QByteArray("alpha") }, std::pair { b, QByteArray("beta") } }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Three paths, one of them missing: two notes are added and one alert is shown. The result
    // counts the notes added, not the paths given.
    EXPECT_EQ(LWNoteWindowController::addFileNotes({ a, b, files.filePath("missing") }, person, false), 2);
    EXPECT_EQ(alertTitles.size(), 1) << "the unreadable file is reported; the others are added";
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey("LinkFilesWhenAddingToNote"));
    // The same file once more, now linked. It becomes a second note with a different address, and
    // the remembered choice turns to linking.
    EXPECT_EQ(LWNoteWindowController::addFileNotes({ a }, person, true), 1);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey("LinkFilesWhenAddingToNote"));

    reader = openLibrary();
    // Keyed by address, which tells the two ways apart: a copy has its encoded file name under the
    // note scheme, a link has the file's own URL.
    QMap<QString, QByteArray> byAddress;
    for (const QKRecordRef& record : reader->notes()) {
        const auto note = qkRecordCast<QKNote>(record);
        if (note->windowType() == 9)
            byAddress.insert(note->URL(), note->contents());
    }
    // Copies keep a file wrapper, which the file view reads back to the file's bytes.
    const auto wrapped
        = QKFileWrapper::wrapperWithSerializedRepresentation(byAddress.value("x-varimelfile://a%20b.txt"));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->contents, "alpha");
    EXPECT_EQ(wrapped->preferredFilename, "a b.txt");
    QKFileBrowserView view;
    view.setFilename("zwölf.bin", byAddress.value("x-varimelfile://zw%C3%B6lf.bin"));
    // The view unwraps the stored copy, so it reports the 4 bytes of "beta" and not the larger
    // size of the wrapper around them.
    EXPECT_EQ(view.fileBytes(), "beta");
    EXPECT_EQ(view.fileSize(), 4);
    view.setFilename("dropped.bin", "bare bytes");
    EXPECT_EQ(view.fileBytes(), "bare bytes") << "a drop's bytes are not a wrapper";
    ASSERT_TRUE(byAddress.contains(QUrl::fromLocalFile(a).toString(QUrl::FullyEncoded)));
    // A link stores no bytes; the address is all it has.
    EXPECT_TRUE(byAddress.value(QUrl::fromLocalFile(a).toString(QUrl::FullyEncoded)).isEmpty());
}

TEST_F(NoteWindowTest, ClosingAnEditedNoteWindowAsksWithItsQuestion)
{
    auto window = windowFor(storedNote(0, "x"), false);
    QTest::keyClicks(window->titleField(), "!");
    // The third button of the save sheet is Cancel.
    alertAnswers = { platform::AlertThirdButtonReturn };
    EXPECT_FALSE(window->close());
    // Lets the timers behind the sheet's answer run, so the next check shows that the window is
    // still open after Cancel was handled, not merely before.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(alertTitles.size(), 1);
    // The question uses the title as typed, "Stored!", although the stored title is still
    // "Stored".
    EXPECT_EQ(
        alertTitles[0], "Do you want to save changes to \u201CStored!\u201D which is attached to Grace?");
}

TEST_F(NoteWindowTest, EachKindIsShownByItsViewAndStoredBackFromIt)
{
    QImage picture(6, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The form note needs its definition stored first: the definition names the fields, while the
    // note's contents hold just their values.
    auto form = std::make_shared<QKFormDefinition>();
    form->setName("Intake");
    form->setFieldsXML(R"(<fields><field name="size" label="Size"/></fields>)");
    library->addRecord(form);
    ASSERT_TRUE(library->save());

    {
        const auto note = storedNote(4, png);
        // Set on the record without an update. The window works on this same object, so its save
        // writes these values as well.
        note->setURL("x-varimelfile://green.png");
        note->setScale(2);
        auto window = windowFor(note, false);
        ASSERT_TRUE(window->imageBrowserView());
        EXPECT_EQ(window->imageBrowserView()->image().size(), QSize(6, 3));
        ASSERT_TRUE(window->saveDocument());
        const auto read = reread(note);
        // An unedited picture must come back byte for byte, not encoded anew. Its search text is
        // the file name, as there is no text inside.
        EXPECT_EQ(read->contents(), png);
        EXPECT_EQ(read->URL(), "x-varimelfile://green.png");
        EXPECT_EQ(read->searchableContents(), "green.png");
        EXPECT_EQ(read->scale(), 2);
    }
    {
        const auto note = storedNote(8, {});
        note->setURL("https://example.com/a");
        auto window = windowFor(note, false);
        ASSERT_TRUE(window->bookmarkBrowserView());
        QTest::keyClicks(window->bookmarkBrowserView()->addressField(), "/b");
        EXPECT_TRUE(window->isWindowModified());
        ASSERT_TRUE(window->saveDocument());
        const auto read = reread(note);
        EXPECT_EQ(read->URL(), "https://example.com/a/b");
        EXPECT_EQ(read->searchableContents(), "https://example.com/a/b");
        EXPECT_TRUE(read->contents().isEmpty());
    }
    {
        const auto note = storedNote(6, "<p>Opening <b>hours</b></p>");
        note->setURL("https://example.com/hours");
        auto window = windowFor(note, false);
        ASSERT_TRUE(window->webArchiveBrowserView());
        ASSERT_TRUE(window->saveDocument());
        const auto read = reread(note);
        EXPECT_EQ(read->URL(), "https://example.com/hours");
        // The search text is the page's visible text: the tags are gone and the words around "<b>"
        // keep their single space.
        EXPECT_EQ(read->searchableContents(), "Opening hours");
    }
    {
        const auto note = storedNote(10, R"(<form><field name="size">L</field></form>)");
        note->setFormDefinition(form);
        auto window = windowFor(note, false);
        ASSERT_TRUE(window->formView());
        EXPECT_EQ(window->formView()->valueForField("size"), "L");
        // Changes the value in the view alone; the save has to write it back into the note's form
        // XML, where "L" becomes "XL".
        window->formView()->setValueForField("size", "XL");
        ASSERT_TRUE(window->saveDocument());
        EXPECT_EQ(QKFormView::valuesFromXML(reread(note)->contentsAsFormXML()).value("size"), "XL");
    }
}

TEST_F(NoteWindowTest, NoteWindowsOpenOverTheirWindowAndCascadeInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget organizer;
    // Placed near the screen's corner but not in it, so a window centred here can be told apart
    // from one placed at the corner.
    organizer.setGeometry(QRect(area.topLeft() + QPoint(60, 40), QSize(600, 450)));
    organizer.show();
    QApplication::setActiveWindow(&organizer);
    // Held weakly, because a note window deletes itself when it closes.
    const auto open = [&] {
        auto note = std::make_shared<QKNote>();
        return QPointer<LWNoteWindowController>(
            LWNoteWindowController::noteWindowWithNote(note, person, true));
    };
    const QPointer<LWNoteWindowController> first = open();
    ASSERT_TRUE(first);
    const QRect organizerFrame = platform::windowFrame(&organizer);
    const QRect firstFrame = platform::windowFrame(first);
    // Integer rectangles round their centre, so a pixel of difference in each direction is
    // allowed.
    EXPECT_LE((firstFrame.center() - organizerFrame.center()).manhattanLength(), 2)
        << "centred on the window it came from, at the size it shows at";
    EXPECT_TRUE(area.contains(firstFrame));
    const QPointer<LWNoteWindowController> second = open();
    ASSERT_TRUE(second);
    EXPECT_EQ(platform::windowFrame(second).topLeft(), firstFrame.topLeft() + QPoint(20, 20))
        << "cascaded from the note window opened before";

    // One that would leave the screen starts again at its top left corner.
    second->move(area.bottomRight() - QPoint(second->width() / 2, second->height() / 2));
    // The one before it hangs half its size over the right and bottom edges, so 20 more pixels
    // would leave the screen; the cascade restarts at the top left corner.
    const QPointer<LWNoteWindowController> third = open();
    ASSERT_TRUE(third);
    EXPECT_TRUE(area.contains(platform::windowFrame(third)));
    EXPECT_EQ(platform::windowFrame(third).topLeft(), area.topLeft());
    for (const QPointer<LWNoteWindowController>& window : { first, second, third }) {
        if (window)
            window->close();
    }
    // Closing only schedules the deletion. It is carried out here, while the library and the
    // person the windows refer to still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
