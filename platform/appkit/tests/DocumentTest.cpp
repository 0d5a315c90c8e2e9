/*
 * Checks how documents are saved, opened, reverted and tracked as edited, and how the controller
 * keeps the list of open and recent ones. A small document class writes real packages into a
 * temporary folder, and its hook can look at or break a save halfway. Changes are recorded through
 * the undo manager, which drives the change count. The controller tests use their own controller
 * or the shared one, and both see the same recent files.
 */
#include "platform/appkit/Document.h"

#include "platform/appkit/DocumentController.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace platform;

namespace {

// A file that cannot be opened reads as empty, so the tests compare with texts that are not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. A short write counts as a failure.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A document whose contents are one text, kept as a package folder holding
// the text in "text" and a second file "extra".
class TextDocument : public Document {
public:
    // The whole contents. Tests set it directly, which does not mark the document as edited;
    // recordChange does that.
    QByteArray text;
    // Called after the first file of a save is written; false makes the write fail there.
    std::function<bool(const QString& path)> midWrite;

    // Both types can be read, but the last flag is false for the viewer type, so saving as .tview
    // is refused.
    std::vector<DocumentType> documentTypes() const override
    {
        return { { "Text Package", { "tpkg" }, true, true }, { "Text Viewer", { "tview" }, true, false } };
    }

    // The text is assigned only once the file is open, so a failed read leaves the old contents in
    // place. The revert test depends on that.
    bool readFromFile(const QString& path, const QString&, Error* error) override
    {
        QFile file(path + "/text");
        if (!file.open(QIODevice::ReadOnly)) {
            setError(error, Error::withDescription("TestDomain", 1, "no text in " + path));
            return false;
        }
        text = file.readAll();
        return true;
    }

    bool writeToFile(const QString& path, const QString&, Error* error) override
    {
        // mkdir fails if the folder exists already or its parent is missing, so each save has to
        // be given a fresh path. This way out sets no error, which leaves the base class to supply
        // one.
        if (!QDir().mkdir(path) || !writeFile(path + "/text", text))
            return false;
        // Stopping here leaves a half-written package, with the text but without the second file,
        // for the save to clear away.
        if (midWrite && !midWrite(path)) {
            setError(error, Error::withDescription("TestDomain", 2, "the disk is full"));
            return false;
        }
        return writeFile(path + "/extra", "extra");
    }
};

// Stands in for a window. It writes the edited state through a pointer it does not own, because
// the test gives the controller away to the document and can then still read the flag.
class EditedMark : public WindowController {
public:
    explicit EditedMark(bool* edited)
        : _edited(edited)
    {
    }
    void setDocumentEdited(bool edited) override { *_edited = edited; }

private:
    bool* _edited;
};

// Each test gets a fresh temporary folder, which is deleted with the fixture.
class DocumentTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString path(const QString& name) const { return folder.filePath(name); }
    // The names in the folder, hidden ones too.
    QStringList folderEntries() const
    {
        // Hidden names count so that temporary files left behind by a save are noticed.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// An undoable change whose inverse registers its own inverse, so it can be redone.
void registerChange(Document& document)
{
    // While undo runs this closure, the new registration goes to the redo side; while redo runs
    // it, back to the undo side. The document is held by reference and must outlive its undo
    // manager's actions.
    document.undoManager()->registerUndo(&document, [&document] { registerChange(document); });
}

// Closes the group that the registration opened, so the change counts at once and the tests need
// no event loop.
void recordChange(Document& document)
{
    registerChange(document);
    document.undoManager()->closeAutomaticGroup();
}

// The count goes 1, 0, 1 over change, undo and redo, and the window controller is told each time.
TEST_F(DocumentTest, ChangeCountFollowsTheUndoManager)
{
    TextDocument document;
    bool windowEdited = false;
    document.addWindowController(std::make_unique<EditedMark>(&windowEdited));

    recordChange(document);
    EXPECT_EQ(document.changeCount(), 1);
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_TRUE(windowEdited);

    document.undoManager()->undo();
    EXPECT_EQ(document.changeCount(), 0);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(windowEdited);

    document.undoManager()->redo();
    EXPECT_EQ(document.changeCount(), 1);
    EXPECT_TRUE(windowEdited);
}

// Opening and closing a group with nothing registered in it must not mark the document as edited.
TEST_F(DocumentTest, AnEmptyGroupIsNoChange)
{
    TextDocument document;
    document.undoManager()->beginUndoGrouping();
    document.undoManager()->endUndoGrouping();
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(DocumentTest, SaveAsTakesTheFileAndClearsTheChangeCount)
{
    TextDocument document;
    document.text = "first";
    recordChange(document);

    Error error;
    ASSERT_TRUE(document.saveDocumentAs(path("a.tpkg"), {}, &error))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(document.fileName(), QFileInfo(path("a.tpkg")).absoluteFilePath());
    // No type was passed, so it comes from the extension .tpkg. The display name drops that
    // extension.
    EXPECT_EQ(document.fileType(), "Text Package");
    EXPECT_EQ(document.displayName(), "a");
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_EQ(readAll(path("a.tpkg/text")), "first");
    // Nothing else may remain in the folder, such as a temporary package.
    EXPECT_EQ(folderEntries(), QStringList { "a.tpkg" });
}

TEST_F(DocumentTest, SavingReplacesTheOldPackageWhole)
{
    TextDocument document;
    document.text = "old";
    ASSERT_TRUE(document.saveDocumentAs(path("a.tpkg"), {}, nullptr));
    // A file that the document knows nothing about. It would survive if the save wrote into the
    // old package instead of replacing it.
    ASSERT_TRUE(writeFile(path("a.tpkg/stale"), "left from the old package"));

    document.text = "new";
    QByteArray seenDuringWrite;
    // Runs in the middle of the second save. The package being written must lie at another path
    // than the final one, and the old package must still be readable there, so a crash at this
    // point would lose nothing.
    document.midWrite = [&](const QString& writing) {
        EXPECT_NE(QFileInfo(writing).absoluteFilePath(), document.fileName());
        seenDuringWrite = readAll(path("a.tpkg/text"));
        return true;
    };
    recordChange(document);
    ASSERT_TRUE(document.saveDocument(nullptr));

    EXPECT_EQ(seenDuringWrite, "old");
    EXPECT_EQ(readAll(path("a.tpkg/text")), "new");
    EXPECT_EQ(readAll(path("a.tpkg/extra")), "extra");
    EXPECT_FALSE(QFileInfo::exists(path("a.tpkg/stale")));
    EXPECT_EQ(folderEntries(), QStringList { "a.tpkg" });
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileAndTheEditedState)
{
    TextDocument document;
    document.text = "old";
    ASSERT_TRUE(document.saveDocumentAs(path("a.tpkg"), {}, nullptr));

    document.text = "new";
    // Fails after the text is written and before the second file, the point where a save in place
    // would already have ruined the old package.
    document.midWrite = [](const QString&) { return false; };
    recordChange(document);
    Error error;
    EXPECT_FALSE(document.saveDocument(&error));

    EXPECT_EQ(error.domain(), "TestDomain");
    EXPECT_EQ(error.localizedDescription(), "the disk is full");
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_EQ(readAll(path("a.tpkg/text")), "old");
    EXPECT_EQ(readAll(path("a.tpkg/extra")), "extra");
    // The half-written package is gone too.
    EXPECT_EQ(folderEntries(), QStringList { "a.tpkg" });
}

TEST_F(DocumentTest, AWriteThatFailsSilentlyStillReportsAnError)
{
    TextDocument document;
    recordChange(document);

    Error error;
    // The folder "missing" does not exist, so mkdir fails and writeToFile returns false without an
    // error. The document then reports its own write error, which names the file.
    EXPECT_FALSE(document.saveDocumentAs(path("missing/a.tpkg"), {}, &error));
    EXPECT_EQ(error.domain(), DocumentErrorDomain);
    EXPECT_EQ(error.code(), DocumentWriteError);
    EXPECT_TRUE(error.localizedDescription().contains("a.tpkg"));
    // A failed first save must not give the document a file name, or a later plain save would go
    // to a file that was never written.
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(DocumentTest, SaveRefusesTypesItCannotWriteAndUntitledDocuments)
{
    TextDocument document;
    recordChange(document);
    Error error;
    // A plain save needs a file from an earlier save or open; this document has none.
    EXPECT_FALSE(document.saveDocument(&error));
    EXPECT_EQ(error.code(), DocumentNoFileError);
    // A type that can be read but not written gives the same error as an extension nobody knows.
    EXPECT_FALSE(document.saveDocumentAs(path("a.tview"), {}, &error));
    EXPECT_EQ(error.code(), DocumentUnknownTypeError);
    EXPECT_FALSE(document.saveDocumentAs(path("a.unknown"), {}, &error));
    EXPECT_EQ(error.code(), DocumentUnknownTypeError);
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_TRUE(document.isDocumentEdited());
}

// Unlike saving as, the copy neither becomes the document's file nor clears the edited state.
TEST_F(DocumentTest, SaveToWritesACopyAndChangesNothing)
{
    TextDocument document;
    document.text = "copy";
    recordChange(document);
    ASSERT_TRUE(document.saveDocumentTo(path("copy.tpkg"), {}, nullptr));
    EXPECT_EQ(readAll(path("copy.tpkg/text")), "copy");
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST_F(DocumentTest, SavingThroughALinkReplacesTheFileItLeadsTo)
{
    TextDocument document;
    document.text = "old";
    ASSERT_TRUE(document.saveDocumentAs(path("real.tpkg"), {}, nullptr));
    ASSERT_TRUE(QFile::link(path("real.tpkg"), path("link.tpkg")));

    document.text = "new";
    ASSERT_TRUE(document.saveDocumentAs(path("link.tpkg"), {}, nullptr));
    // The link must still be a link: a save that put the new package at the path as given would
    // replace the link and leave the old text in real.tpkg.
    EXPECT_TRUE(QFileInfo(path("link.tpkg")).isSymLink());
    EXPECT_EQ(readAll(path("real.tpkg/text")), "new");
}

TEST_F(DocumentTest, OpeningAndReverting)
{
    ASSERT_TRUE(QDir().mkdir(path("a.tpkg")));
    ASSERT_TRUE(writeFile(path("a.tpkg/text"), "saved"));

    TextDocument document;
    ASSERT_TRUE(document.initWithContentsOfFile(path("a.tpkg"), {}, nullptr));
    EXPECT_EQ(document.fileType(), "Text Package");
    EXPECT_FALSE(document.isDocumentEdited());

    document.text = "edited";
    recordChange(document);
    ASSERT_TRUE(document.revertDocumentToSaved(nullptr));
    EXPECT_EQ(document.text, "saved");
    EXPECT_FALSE(document.isDocumentEdited());
    // The recorded actions belong to the contents just thrown away, so a revert empties the undo
    // stack as well.
    EXPECT_FALSE(document.undoManager()->canUndo());

    // A revert that cannot read the file changes nothing.
    document.text = "edited again";
    recordChange(document);
    // Removes just the text and leaves the package folder, so the failure comes from readFromFile
    // and its message carries the document's own path.
    ASSERT_TRUE(QFile::remove(path("a.tpkg/text")));
    Error error;
    EXPECT_FALSE(document.revertDocumentToSaved(&error));
    EXPECT_EQ(error.localizedDescription(), "no text in " + document.fileName());
    EXPECT_EQ(document.text, "edited again");
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST_F(DocumentTest, OpeningAFileOfNoKnownTypeFails)
{
    TextDocument document;
    Error error;
    // The file does not exist either, but the type is looked up first, so the error is about the
    // type and not about reading.
    EXPECT_FALSE(document.initWithContentsOfFile(path("a.zip"), {}, &error));
    EXPECT_EQ(error.code(), DocumentUnknownTypeError);
    EXPECT_TRUE(document.fileName().isEmpty());
}

TEST(Beep, GoesToTheHandler)
{
    int beeps = 0;
    // The handler counts in a local variable, so the previous one has to be put back before the
    // test ends.
    const BeepHandler previous = setBeepHandler([&] { ++beeps; });
    beep();
    setBeepHandler(previous);
    EXPECT_EQ(beeps, 1);
}

// The document controller.

class DocumentControllerTest : public DocumentTest {
protected:
    DocumentController controller;
    void SetUp() override
    {
        // A throwaway document supplies the type list, so the controller and the documents agree
        // on it. The factory makes the same class for each type.
        controller.setDocumentTypes(TextDocument().documentTypes());
        controller.setDocumentFactory([](const QString&) { return std::make_shared<TextDocument>(); });
        ASSERT_TRUE(QDir().mkdir(path("a.tpkg")));
        ASSERT_TRUE(writeFile(path("a.tpkg/text"), "a"));
    }
};

TEST_F(DocumentControllerTest, AFileOpenAlreadyIsNotOpenedAgain)
{
    Error error;
    const auto first = controller.openDocumentWithContentsOfFile(path("a.tpkg"), false, &error);
    ASSERT_TRUE(first) << error.localizedDescription().toStdString();
    ASSERT_TRUE(QFile::link(path("a.tpkg"), path("b.tpkg")));
    // Another name for the same package, through a link and a "/./" in the path. Paths have to be
    // resolved before they are compared, or the file would be opened twice.
    const auto again = controller.openDocumentWithContentsOfFile(folder.path() + "/./b.tpkg", false, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(controller.documentForPath(path("a.tpkg")), first.get());
    EXPECT_EQ(controller.documentForPath(path("missing.tpkg")), nullptr);
}

TEST_F(DocumentControllerTest, RemovingTheCurrentDocumentLeavesNone)
{
    const auto document = controller.openDocumentWithContentsOfFile(path("a.tpkg"), false, nullptr);
    ASSERT_TRUE(document);
    controller.setCurrentDocument(document.get());
    EXPECT_EQ(controller.currentDocument(), document.get());
    controller.removeDocument(document.get());
    EXPECT_EQ(controller.currentDocument(), nullptr);
    EXPECT_TRUE(controller.documents().empty());

    TextDocument notOpen;
    // A document that is not in the list cannot become the current one.
    controller.setCurrentDocument(&notOpen);
    EXPECT_EQ(controller.currentDocument(), nullptr);
}

TEST_F(DocumentControllerTest, AFileThatCannotBeReadGivesNoDocument)
{
    Error error;
    // The extension is a known type, so the document is made and fails in its own read. It must
    // not stay in the list.
    EXPECT_FALSE(controller.openDocumentWithContentsOfFile(path("missing.tpkg"), false, &error));
    EXPECT_EQ(error.domain(), "TestDomain");
    EXPECT_TRUE(controller.documents().empty());
}

TEST(SharedDocumentController, ClosingADocumentRemovesIt)
{
    DocumentController& shared = DocumentController::sharedDocumentController();
    auto document = std::make_shared<TextDocument>();
    bool edited = false;
    document->addWindowController(std::make_unique<EditedMark>(&edited));
    shared.addDocument(document);
    shared.setCurrentDocument(document.get());
    std::weak_ptr<Document> weak = document;
    // Now the controller holds the last lasting reference.
    document.reset();

    // The locked pointer keeps the document alive until close has returned. It goes at the end of
    // this statement, so the weak pointer expires if the controller has let go.
    weak.lock()->close();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(shared.currentDocument(), nullptr);
}

TEST_F(DocumentControllerTest, SavedAndOpenedFilesAreRecentNewestFirst)
{
    // The recent list is shared between controllers, so entries from elsewhere are cleared first.
    controller.clearRecentDocuments();
    TextDocument document;
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(document.saveDocumentAs(path(QString("d%1.tpkg").arg(i)), {}, nullptr));
    // The documents were saved without either controller being told, and the shared one lists them
    // all the same. Twelve saves fill the list up to its maximum, with d11 in front as the last
    // one.
    const QStringList recent = DocumentController::sharedDocumentController().recentDocumentPaths();
    ASSERT_EQ(recent.size(), DocumentController::maximumRecentDocumentCount);
    EXPECT_EQ(recent.first(), path("d11.tpkg"));
    // Noting a path again moves it to the front and must not leave a second entry further down.
    controller.noteNewRecentDocumentPath(path("d5.tpkg"));
    EXPECT_EQ(controller.recentDocumentPaths().first(), path("d5.tpkg"));
    EXPECT_EQ(controller.recentDocumentPaths().count(path("d5.tpkg")), 1) << "once only";
    ASSERT_TRUE(document.saveDocumentTo(path("copy.tpkg"), {}, nullptr));
    EXPECT_FALSE(controller.recentDocumentPaths().contains(path("copy.tpkg")))
        << "a copy is no recent design";
    controller.clearRecentDocuments();
    EXPECT_TRUE(controller.recentDocumentPaths().isEmpty());
}

TEST(SharedDocumentController, ClosingAllDocumentsEmptiesTheList)
{
    DocumentController& shared = DocumentController::sharedDocumentController();
    for (int i = 0; i < 2; ++i)
        shared.addDocument(std::make_shared<TextDocument>());
    // Closing a document takes it out of the list, so closing all has to cope with a list that
    // shrinks on the way. Two documents are the fewest that show this.
    shared.closeAllDocuments();
    EXPECT_TRUE(shared.documents().empty());
}

} // namespace
