/*
 * Exercises the recovery copies of a design: when one is written, what it holds, what replaces it
 * and when it goes. The tests do not wait for the timer but call saveTemporaryFileIfDirty or
 * forceSaveTemporaryFile themselves, then look at the folder through autoRecoverEntries. The
 * interval is kept in the user defaults, shared by the whole process, and a document hears of a
 * change through a notification; the fixture therefore sets five minutes before each test and
 * removes the key afterwards.
 */
#include "RBDocumentTestSupport.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QFileInfo>

using namespace document_test;

namespace {

const QString IntervalKey = QStringLiteral("AutoRecover Save Interval");

class RBDocumentAutoRecoverTest : public DocumentFolderTest {
protected:
    void SetUp() override
    {
        DocumentFolderTest::SetUp();
        setInterval(5);
    }
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(IntervalKey);
        DocumentFolderTest::TearDown();
    }
    static void setInterval(qint64 minutes)
    {
        // The value is stored before the notification goes out, since a document that reacts at
        // once has to find the new one.
        platform::UserDefaults::standardUserDefaults().setInteger(minutes, IntervalKey);
        platform::NotificationCenter::defaultCenter().postNotification(RBAutoRecoverIntervalChanged);
    }
    static void edit(RBDocument& document, const QString& actionName = QStringLiteral("Move"))
    {
        document.insertGraphic(graphicAt(1), 0, 1, 0);
        // The action name matters: an edit named "Selection Change" does not count as a change
        // worth copying, whatever it did to the design.
        document.undoManager()->setActionName(actionName);
        document.undoManager()->closeAutomaticGroup();
    }
};

TEST_F(RBDocumentAutoRecoverTest, TheIntervalSettingArmsTheTimer)
{
    RBDocument document;
    // The setting is in minutes and the timer in seconds: 5 * 60 = 300.
    EXPECT_EQ(document.tempFileTimerInterval(), 300);
    // The document already exists here, so this shows the notification reaching it. With an
    // interval of 0 even a forced copy is not written.
    setInterval(0);
    EXPECT_EQ(document.tempFileTimerInterval(), 0);
    edit(document);
    document.forceSaveTemporaryFile();
    EXPECT_TRUE(autoRecoverEntries().isEmpty());
    EXPECT_FALSE(document.temporaryFileExists());
}

TEST_F(RBDocumentAutoRecoverTest, OnlyAnEditedDesignIsCopied)
{
    RBDocument document;
    document.saveTemporaryFileIfDirty();
    // This is true although the folder is empty, so a true answer on an unedited design does not
    // mean that a copy lies on disk.
    EXPECT_TRUE(document.temporaryFileExists());
    EXPECT_TRUE(autoRecoverEntries().isEmpty());

    edit(document, "Selection Change");
    document.saveTemporaryFileIfDirty();
    EXPECT_TRUE(autoRecoverEntries().isEmpty()) << "a selection change alone is no edit";

    edit(document);
    document.saveTemporaryFileIfDirty();
    const QString copy = document.temporaryFilePath();
    EXPECT_TRUE(copy.startsWith(path("AutoRecover/")));
    EXPECT_TRUE(copy.endsWith(".quomlb"));
    EXPECT_TRUE(QFileInfo::exists(copy + "/Contents.quomd"));
    // A recovery copy holds the contents but no previews, QuickLook folder or Spotlight entry,
    // unlike a normal save.
    for (const char* preview : { "Preview.jpg", "Preview120.jpg", "QuickLook", "Spotlight" })
        EXPECT_FALSE(QFileInfo::exists(copy + "/" + preview)) << preview;
    // Writing a copy is no save: the design gets no file name and stays edited.
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_TRUE(document.isDocumentEdited());

    // Unchanged since: no new copy.
    document.saveTemporaryFileIfDirty();
    EXPECT_EQ(document.temporaryFilePath(), copy);
}

TEST_F(RBDocumentAutoRecoverTest, EachCopyHasANewNameAndReplacesThePreviousOne)
{
    RBDocument document;
    edit(document);
    document.saveTemporaryFileIfDirty();
    const QString first = document.temporaryFilePath();
    edit(document);
    document.saveTemporaryFileIfDirty();
    EXPECT_NE(document.temporaryFilePath(), first);
    // Comparing the whole list also shows that the first copy is gone, not just that a second one
    // exists.
    EXPECT_EQ(autoRecoverEntries(), QStringList { QFileInfo(document.temporaryFilePath()).fileName() });
}

TEST_F(RBDocumentAutoRecoverTest, AFailedCopyKeepsThePreviousOne)
{
    RBDocument document;
    edit(document);
    document.saveTemporaryFileIfDirty();
    const QString previous = document.temporaryFilePath();

    edit(document);
    // A hook that returns false breaks off the writing of the package, which stands in for a full
    // or failing disk.
    document.setPackageWriteHook([](const QString&) { return false; });
    // The failure is expected, so its log messages are swallowed; the handler returned here is put
    // back right after the call.
    const platform::LogHandler quiet = platform::setLogHandler([](platform::LogLevel, const QString&) {});
    document.saveTemporaryFileIfDirty();
    platform::setLogHandler(quiet);
    EXPECT_EQ(document.temporaryFilePath(), previous);
    EXPECT_TRUE(QFileInfo::exists(previous + "/Contents.quomd"));
    EXPECT_EQ(autoRecoverEntries(), QStringList { QFileInfo(previous).fileName() });

    // The changes are still waiting: the next run writes them.
    document.setPackageWriteHook({});
    document.saveTemporaryFileIfDirty();
    EXPECT_NE(document.temporaryFilePath(), previous);
    EXPECT_EQ(autoRecoverEntries(), QStringList { QFileInfo(document.temporaryFilePath()).fileName() });
}

TEST_F(RBDocumentAutoRecoverTest, AForcedCopyIsWrittenWhileTheTimerRuns)
{
    RBDocument document;
    // Forcing writes a copy of a design without any edit, where saveTemporaryFileIfDirty would
    // write none.
    document.forceSaveTemporaryFile();
    EXPECT_TRUE(document.temporaryFileExists());
    EXPECT_TRUE(QFileInfo::exists(document.temporaryFilePath() + "/Contents.quomd"));
}

TEST_F(RBDocumentAutoRecoverTest, TheCopyGoesWithTheDocument)
{
    QString copy;
    {
        RBDocument document;
        document.forceSaveTemporaryFile();
        copy = document.temporaryFilePath();
        ASSERT_TRUE(QFileInfo::exists(copy));
        document.close();
        // close() stops the timer, so no further copy is due. The copy itself is looked for after
        // the block, when the document is destroyed too.
        EXPECT_EQ(document.tempFileTimerInterval(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(autoRecoverEntries().isEmpty());
}

TEST_F(RBDocumentAutoRecoverTest, ACopyOpensAsTheDesign)
{
    RBDocument document;
    edit(document);
    document.setLabelRepeatCount(6);
    document.saveTemporaryFileIfDirty();
    RBDocument recovered;
    // The first document has to be alive while its copy is read, because the copy is removed with
    // it.
    ASSERT_TRUE(recovered.initWithContentsOfFile(document.temporaryFilePath(), {}, nullptr));
    EXPECT_EQ(recovered.labelRepeatCount(), 6);
    EXPECT_EQ((*recovered.graphicsOnPage(0))[1].size(), 1);
}

} // namespace
