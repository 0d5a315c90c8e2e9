// The note kind views: what they show and report back from the bytes given.
#include "frameworks/QKQTKit/QKAudioBrowserView.h"
#include "frameworks/QKQTKit/QKBookmarkBrowserView.h"
#include "frameworks/QKQTKit/QKFileBrowserView.h"
#include "frameworks/QKQTKit/QKFileWrapper.h"
#include "frameworks/QKQTKit/QKFormView.h"
#include "frameworks/QKQTKit/QKImageBrowserView.h"
#include "frameworks/QKQTKit/QKMovieBrowserView.h"
#include "frameworks/QKQTKit/QKOfflineTextBrowser.h"
#include "frameworks/QKQTKit/QKPDFBrowserView.h"
#include "frameworks/QKQTKit/QKWebArchiveBrowserView.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Feeds each kind of note view small made-up contents and checks what it shows, reports or
// refuses. The two helpers build real PDF and PNG bytes in memory, so no sample files are needed;
// the PDF's pages carry the texts page1, page2 and so on, which lets a test recognise them. Tests
// of linked or imported files write into a temporary folder that goes away with the test. Where
// edits are counted, the signal spy is set up after the view is filled, so only typing is counted.
QByteArray pdfWithPages(int count)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&writer);
    for (int page = 0; page < count; ++page) {
        // The writer starts out with a first page, so three pages take only two newPage() calls.
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(200, 400), QStringLiteral("page%1").arg(page + 1));
    }
    // Ending the painter completes the PDF; without it the bytes returned would lack the
    // document's end.
    painter.end();
    return bytes;
}

QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to tell the format from, so it is named here.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(PDFBrowserView, ShowsPagesAtScaleAndReportsTextAndBytes)
{
    const QByteArray pdf = pdfWithPages(3);
    QKPDFBrowserView view;
    view.setFilename("report.pdf", pdf);
    ASSERT_TRUE(view.hasDocument());
    EXPECT_FALSE(view.isLinked());
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_EQ(view.PDFData(), pdf);
    const QString text = view.PDFText();
    EXPECT_TRUE(text.contains("page1") && text.contains("page3")) << text.toStdString();

    // The width at the view's initial scale is the measure for the checks below, which allow a few
    // pixels for rounding.
    const int width = view.pageLabel()->pixmap().width();
    view.setScale(2);
    EXPECT_NEAR(view.pageLabel()->pixmap().width(), 2 * width, 2);
    view.setDisplayMode(QKPDFBrowserView::TwoUp);
    // The scale is still 2 and two pages now stand side by side, so the image is 2 * 2 = 4 times
    // the first width.
    EXPECT_NEAR(view.pageLabel()->pixmap().width(), 4 * width, 4);
    // The modes run from 0 to 3. An unknown one falls back to the single page instead of keeping
    // the two-up mode set before.
    view.setDisplayMode(9);
    EXPECT_EQ(view.displayMode(), QKPDFBrowserView::SinglePage);
    // Pages count from 0, so the last of three is 2.
    view.setPage(7);
    EXPECT_EQ(view.page(), 2);
    view.setPage(-1);
    EXPECT_EQ(view.page(), 0);
}

TEST(PDFBrowserView, ALinkedFileIsReadFromItsPlaceAndBadBytesShowNothing)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("linked.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdfWithPages(2));
    file.close();
    QKPDFBrowserView view;
    // A path with empty data is what makes the view linked; in the test above, a name with bytes
    // did not.
    view.setFilename(file.fileName(), {});
    EXPECT_TRUE(view.isLinked());
    EXPECT_EQ(view.pageCount(), 2);

    // The same view is used again, so this also shows that the linked document's two pages are
    // gone after the bad bytes.
    view.setFilename("broken.pdf", "%PDF-1.4 nothing here");
    EXPECT_FALSE(view.hasDocument());
    EXPECT_EQ(view.pageCount(), 0);
    EXPECT_TRUE(view.PDFText().isEmpty());
}

TEST(ImageBrowserView, ScalesThePicture)
{
    QKImageBrowserView view;
    view.setFilename("red.png", pngBytes(QSize(40, 20)));
    EXPECT_EQ(view.image().size(), QSize(40, 20));
    view.setScale(0.5);
    EXPECT_EQ(view.scale(), 0.5);
    view.setScale(-3);
    EXPECT_EQ(view.scale(), 0.5) << "a scale of zero or less is refused";
}

TEST(FileBrowserView, NamesTheFileAndWritesACopyToOpenIntoTheTemporaryFolder)
{
    QKFileBrowserView view;
    view.setFilename("notes.txt", "twelve bytes");
    EXPECT_EQ(view.displayName(), "notes.txt");
    EXPECT_EQ(view.fileSize(), 12);
    const QString path = view.pathToOpen();
    ASSERT_FALSE(path.isEmpty());
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "twelve bytes");
    EXPECT_FALSE(path.contains("..")) << path.toStdString();
}

TEST(WebArchiveBrowserView, ShowsTheSavedPageOffline)
{
    QKWebArchiveBrowserView view;
    // The word "ran" occurs only in the script, so finding it in the text would mean the script
    // was run or its source was shown.
    const QByteArray html = "<html><body><script>document.write('ran')</script><p>Opening hours</p>"
                            "<img src=\"http://127.0.0.1:9/tracker.png\"></body></html>";
    view.setURL("https://example.com/hours", html);
    EXPECT_EQ(view.URL(), "https://example.com/hours");
    EXPECT_EQ(view.webArchiveData(), html);
    EXPECT_TRUE(view.webArchiveText().contains("Opening hours"));
    EXPECT_FALSE(view.webArchiveText().contains("ran"));
    // Asking the browser for the resource directly checks the refusal itself. An invalid variant
    // means nothing was loaded, for a web address as for a local file.
    EXPECT_FALSE(view.browser()
                     ->loadResource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:9/a.png"))
                     .isValid());
    EXPECT_FALSE(
        view.browser()->loadResource(QTextDocument::ImageResource, QUrl("file:///etc/passwd")).isValid());
}

TEST(BookmarkBrowserView, EditsTheAddressAndOpensOnlyWebAddresses)
{
    QKBookmarkBrowserView view;
    view.setURL("https://example.com");
    QSignalSpy edited(&view, &QKBookmarkBrowserView::contentsEdited);
    QTest::keyClicks(view.addressField(), "/a");
    // Each of the two typed characters reports one edit.
    EXPECT_EQ(edited.count(), 2);
    EXPECT_EQ(view.URL(), "https://example.com/a");
    view.setURL("file:///etc/passwd");
    EXPECT_FALSE(view.openInBrowser());
}

TEST(FormView, FillsItsFieldsAndWritesTheValuesBack)
{
    QKFormView view;
    // Only the first field has a label, and the second asks for three lines. The line edit found
    // further down is the one for "size".
    view.setFormDefinition(
        R"(<fields><field name="size" label="Size"/><field name="notes" lines="3"/></fields>)");
    ASSERT_EQ(view.fields().size(), 2);
    // The definition has no field "gone", yet its value has to come through formContents()
    // unchanged, so that filling in a form loses no stored data.
    view.setFormContents(
        R"(<form><field name="size">XL &amp; tall</field><field name="gone">kept</field></form>)");
    EXPECT_EQ(view.valueForField("size"), "XL & tall");
    QSignalSpy edited(&view, &QKFormView::contentsEdited);
    auto* line = view.findChild<QLineEdit*>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "XL & tall");
    QTest::keyClicks(line, "!");
    EXPECT_EQ(edited.count(), 1);
    const auto values = QKFormView::valuesFromXML(view.formContents());
    EXPECT_EQ(values.value("size"), "XL & tall!");
    EXPECT_EQ(values.value("gone"), "kept");

    // The XML breaks off inside a tag. The two fields defined earlier must not remain after it.
    view.setFormDefinition("<fields><field name=");
    EXPECT_TRUE(view.fields().isEmpty());
    EXPECT_TRUE(QKFormView::valuesFromXML("<other/>").isEmpty());
}

TEST(MediaBrowserViews, PauseWithoutMediaIsHarmless)
{
    QKMovieBrowserView movie;
    QKAudioBrowserView audio;
    // The movie view gets neither name nor bytes, and the audio view four bytes that hold no
    // playable sound.
    movie.setFilename({}, {});
    audio.setFilename("memo.wav", "RIFF");
    movie.pauseMovie();
    audio.pauseAudio();
    EXPECT_FALSE(movie.isPlaying());
    EXPECT_FALSE(audio.isPlaying());
    EXPECT_EQ(audio.data(), "RIFF");
}

TEST(BrowserViewImport, ARecordingIsLinkedByPathOrCopiedAndRenamed)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("Recording-1.m4a"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("sound bytes");
    file.close();

    QKAudioBrowserView linked;
    // The flag has to be set before the import, which follows it: a linked view keeps the path and
    // no bytes, while the unlinked one below reads the bytes in.
    linked.setLinked(true);
    ASSERT_TRUE(linked.importFromFile(file.fileName()));
    EXPECT_TRUE(linked.isLinked());
    EXPECT_EQ(linked.filename(), file.fileName());
    EXPECT_TRUE(linked.data().isEmpty());

    QKAudioBrowserView copied;
    ASSERT_TRUE(copied.importFromFile(file.fileName()));
    // With a name alone the note is renamed and keeps the bytes it imported.
    copied.setFilename(QStringLiteral("Recording"));
    EXPECT_EQ(copied.data(), "sound bytes");
    EXPECT_EQ(copied.filename(), "Recording");
    EXPECT_FALSE(copied.importFromFile(folder.filePath("missing")));

    QKImageBrowserView picture;
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The name given has no suffix; the view adds the one for PNG.
    ASSERT_TRUE(picture.importImage(image, "Picture"));
    EXPECT_EQ(picture.filename(), "Picture.png");
    EXPECT_EQ(picture.image().size(), QSize(8, 4));
}

TEST(FileWrapper, RoundTripsAndTellsBareBytesApart)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("wrapped.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("inside");
    file.close();
    const auto wrapper = QKFileWrapper::wrapperWithPath(file.fileName());
    ASSERT_TRUE(wrapper);
    const QByteArray data = wrapper->serializedRepresentation();
    ASSERT_FALSE(data.isEmpty());
    const auto read = QKFileWrapper::wrapperWithSerializedRepresentation(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->contents, "inside");
    EXPECT_EQ(read->preferredFilename, "wrapped.txt");
    // Plain file contents must be told apart from a serialized wrapper, since both are just bytes.
    EXPECT_FALSE(QKFileWrapper::isWrapper("inside"));
    EXPECT_FALSE(QKFileWrapper::wrapperWithPath(folder.filePath("missing")));
}
