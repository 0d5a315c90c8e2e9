/*
 * Runs print operations that write PDFs into a temporary folder, then reads the result back
 * through Poppler or compares the file's bytes. The fixture gives an operation a renderer that
 * paints its pages blue, so the placement of a page can be read from pixels, and shares with it
 * the list of drawn page indexes. It holds the latest renderer weakly, which lets a test see when
 * the operation lets go of it. One test opens the print panel on a window and rejects it instead,
 * and the last one uses a renderer with document hooks and text.
 */
#include "platform/appkit/PrintOperation.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

using namespace platform;

namespace {

// Fills every page blue and notes which pages it drew.
class BlueRenderer : public PageRenderer {
public:
    // The list is shared with the fixture, so the drawn indexes can still be read after the
    // renderer is destroyed.
    BlueRenderer(QList<QRectF> pages, std::shared_ptr<QList<int>> drawn)
        : _pages(std::move(pages))
        , _drawn(std::move(drawn))
    {
    }

    int pageCount() const override { return int(_pages.size()); }
    // QList::value answers an index outside the list with an empty rectangle instead of asserting.
    QRectF pageRect(int index) const override { return _pages.value(index); }
    void drawPage(int index, QPainter& painter, const QRectF& rect) override
    {
        _drawn->append(index);
        // Paper outside this rectangle stays bare, and the placement test depends on that
        // contrast.
        painter.fillRect(rect, Qt::blue);
    }

private:
    QList<QRectF> _pages;
    std::shared_ptr<QList<int>> _drawn;
};

const QRectF Letter(0, 0, 612, 792);

class PrintOperationTest : public testing::Test {
protected:
    // The caller gets the sole strong reference, so released expires as soon as the operation
    // drops its own. Each call overwrites released, which therefore follows the latest renderer.
    std::shared_ptr<PageRenderer> renderer(QList<QRectF> pages)
    {
        auto made = std::make_shared<BlueRenderer>(std::move(pages), drawn);
        released = made;
        return made;
    }

    PrintInfoRef zeroMargins() const
    {
        // Callers rely on the paper of a fresh PrintInfo being 612 by 792 points, the size of
        // Letter above.
        auto info = std::make_shared<PrintInfo>();
        info->removeMargins();
        return info;
    }

    // A failed run is recorded without ending the test, and the load is tried anyway, so callers
    // must assert the returned document before using it.
    std::unique_ptr<Poppler::Document> writePDF(QList<QRectF> pages, const PrintInfoRef& info)
    {
        Error error;
        EXPECT_TRUE(
            PrintOperation::pdfOperation(renderer(std::move(pages)), path, info)->runOperation(&error))
            << error.localizedDescription().toStdString();
        return Poppler::Document::load(path);
    }

    static QImage pageImage(Poppler::Document& document, int index)
    {
        // At 72 dots an inch one pixel is one point, so the tests can give positions in points
        // from the top left corner.
        return document.page(index)->renderToImage(72, 72);
    }

    static bool isBlue(const QImage& image, int x, int y)
    {
        // White paper is high in blue as well, so it is the low red that tells a painted pixel
        // from a bare one. The limits leave room for colour rounding.
        const QColor color = image.pixelColor(x, y);
        return color.blue() > 200 && color.red() < 60;
    }

    QTemporaryDir folder;
    // Members are initialised in the order they are declared, so folder has to stay above this
    // one.
    QString path = folder.filePath("out.pdf");
    std::shared_ptr<QList<int>> drawn = std::make_shared<QList<int>>();
    std::weak_ptr<PageRenderer> released;
};

} // namespace

TEST_F(PrintOperationTest, PDFHasOnePageAtThePaperSizePerRenderedPage)
{
    const auto document = writePDF({ Letter, Letter }, zeroMargins());
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 2);
    for (int i = 0; i < 2; ++i) {
        const QSizeF size = document->page(i)->pageSizeF();
        EXPECT_NEAR(size.width(), 612, 0.5);
        EXPECT_NEAR(size.height(), 792, 0.5);
    }
    EXPECT_EQ(*drawn, QList<int>({ 0, 1 }));
    // The operation was a temporary inside writePDF and is gone as well, so this shows just that
    // nothing else kept the renderer. The failure test checks the release with the operation still
    // alive.
    EXPECT_TRUE(released.expired());
}

TEST_F(PrintOperationTest, LandscapeTurnsThePDFPages)
{
    const PrintInfoRef info = zeroMargins();
    info->setPaperName("A4");
    info->setOrientation(PaperOrientation::Landscape);
    const auto document = writePDF({ QRectF(0, 0, 842, 595), QRectF(0, 0, 842, 595) }, info);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 2);
    // Upright A4 is 595.28 by 841.89 points, and landscape swaps the two. Looking at the second
    // page shows that the turn holds beyond the first.
    const QSizeF size = document->page(1)->pageSizeF();
    EXPECT_NEAR(size.width(), 841.89, 1);
    EXPECT_NEAR(size.height(), 595.28, 1);
}

TEST_F(PrintOperationTest, PagesArePlacedBetweenTheMargins)
{
    struct Case {
        const char* what;
        QRectF page;
        std::function<void(PrintInfo&)> setUp;
        // The blue point must be painted and the white one must not. A negative x in white skips
        // the second check, for a page that leaves no bare paper.
        QPoint blue, white;
    };
    // On the 612 by 792 sheet a centred 306 by 396 page covers 153 to 459 across and 198 to 594
    // down, so (306, 396) is blue and (100, 100) is not. Letter scaled by 0.5 gives the same box.
    // Fitting a width of 1224 halves that page to 612 by 396, again starting 198 down. A bottom
    // margin of 100 ends the painting at 792 - 100 = 692, so 750 stays bare although the page is
    // taller.
    const Case cases[] = {
        { "full page without margins", Letter, [](PrintInfo&) {}, QPoint(3, 3), QPoint(-1, -1) },
        { "half page centred", QRectF(100, 100, 306, 396), [](PrintInfo&) {}, QPoint(306, 396),
            QPoint(100, 100) },
        { "left margin, not centred", Letter,
            [](PrintInfo& info) {
                // Without centring the page starts at the margin, so x 80 is painted and x 60 is
                // not.
                info.setLeftMargin(72);
                info.setHorizontallyCentered(false);
            },
            QPoint(80, 400), QPoint(60, 400) },
        { "twice as wide, fitted and centred", QRectF(0, 0, 1224, 792),
            [](PrintInfo& info) { info.setHorizontalPagination(PrintingPaginationMode::Fit); },
            QPoint(600, 396), QPoint(300, 100) },
        { "twice the paper, clipped", QRectF(0, 0, 1224, 1584),
            [](PrintInfo& info) { info.setBottomMargin(100); }, QPoint(300, 600), QPoint(300, 750) },
        { "scaled to half", Letter, [](PrintInfo& info) { info.setScalingFactor(0.5); }, QPoint(306, 396),
            QPoint(100, 100) },
    };
    for (const Case& c : cases) {
        // Fresh settings for each case keep one case's margins and scaling out of the next.
        const PrintInfoRef info = zeroMargins();
        c.setUp(*info);
        const auto document = writePDF({ c.page }, info);
        ASSERT_TRUE(document) << c.what;
        const QImage image = pageImage(*document, 0);
        EXPECT_TRUE(isBlue(image, c.blue.x(), c.blue.y())) << c.what;
        if (c.white.x() >= 0)
            EXPECT_FALSE(isBlue(image, c.white.x(), c.white.y())) << c.what;
    }
}

TEST_F(PrintOperationTest, PageRangeOfTheSettingsIsPrinted)
{
    const PrintInfoRef info = zeroMargins();
    info->dictionary().insert(PrintAllPages, false);
    // The settings count pages from 1 and the renderer from 0. Pages 2 to 9 of a three-page
    // document are cut to 2 and 3, which are drawn as indexes 1 and 2.
    info->dictionary().insert(PrintFirstPage, 2);
    info->dictionary().insert(PrintLastPage, 9);
    const auto document = writePDF({ Letter, Letter, Letter }, info);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->numPages(), 2);
    EXPECT_EQ(*drawn, QList<int>({ 1, 2 }));
}

TEST_F(PrintOperationTest, FailuresKeepTheFileThatWasThere)
{
    struct Case {
        const char* what;
        QList<QRectF> pages;
        double leftMargin;
        PrintErrorCode code;
    };
    // One bad page fails the run even when a good one precedes it, as in the second case. In the
    // last case the left margin of 612 takes the whole paper width and leaves 0 for the page.
    const Case cases[] = {
        { "no pages", {}, 0, PrintNothingToPrintError },
        { "empty page", { Letter, QRectF(0, 0, 0, 10) }, 0, PrintInvalidPageError },
        { "page of no finite size", { QRectF(0, 0, qInf(), 10) }, 0, PrintInvalidPageError },
        { "margins wider than the paper", { Letter }, 612, PrintNoRoomError },
    };
    for (const Case& c : cases) {
        {
            // The inner scope destroys this QFile, which flushes and closes it before the
            // operation gets the path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        const PrintInfoRef info = zeroMargins();
        info->setLeftMargin(c.leftMargin);
        // The operation is kept in a variable so that its own error can be read afterwards, and so
        // that the expired renderer below proves the run itself released it.
        const auto operation = PrintOperation::pdfOperation(renderer(c.pages), path, info);
        Error error;
        EXPECT_FALSE(operation->runOperation(&error)) << c.what;
        EXPECT_EQ(error.domain(), PrintErrorDomain) << c.what;
        EXPECT_EQ(error.code(), c.code) << c.what;
        EXPECT_EQ(operation->error().code(), c.code) << c.what;
        EXPECT_TRUE(released.expired()) << c.what;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "earlier") << c.what;
    }
}

TEST_F(PrintOperationTest, UnwritablePDFPathIsAnError)
{
    Error error;
    EXPECT_FALSE(PrintOperation::pdfOperation(renderer({ Letter }), folder.filePath("missing/out.pdf"))
                     ->runOperation(&error));
    EXPECT_EQ(error.code(), PrintOutputError);
    // The output has to fail before the first page is drawn.
    EXPECT_TRUE(drawn->isEmpty());
}

TEST_F(PrintOperationTest, SheetWithoutPanelRunsAtOnceAndReleasesTheRendererAfterTheCallback)
{
    QWidget window;
    const auto operation = PrintOperation::pdfOperation(renderer({ Letter }), path, zeroMargins());
    int calls = 0;
    // No event loop runs here, so the callback must come before this call returns. The renderer is
    // still there inside the callback and gone after it.
    operation->runOperationModalForWindow(&window, [&](bool success) {
        ++calls;
        EXPECT_TRUE(success);
        EXPECT_TRUE(operation->renderer());
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(released.expired());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(PrintOperationTest, CancelledPrintPanelOnAWindowEndsTheOperation)
{
    QWidget window;
    std::optional<bool> outcome;
    // A weak reference, so that after the block below just the open panel's side can be keeping
    // the operation alive.
    std::weak_ptr<PrintOperation> operation;
    {
        const auto made = PrintOperation::printOperation(renderer({ Letter }), zeroMargins());
        operation = made;
        made->runOperationModalForWindow(&window, [&](bool success) { outcome = success; });
    }
    auto* dialog = window.findChild<QPrintDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(operation.expired());
    // This asks whether the optional is empty, that is, whether the callback has not run yet. A
    // stored false would fail here.
    EXPECT_FALSE(outcome);

    dialog->reject();
    EXPECT_EQ(outcome, false);
    ASSERT_FALSE(operation.expired());
    EXPECT_EQ(operation.lock()->error().code(), PrintCancelledError);
    EXPECT_TRUE(released.expired());
    EXPECT_TRUE(drawn->isEmpty());
    // The operation survives the rejection, so its error can still be read, and goes with a
    // deferred deletion. Without a running event loop that deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(operation.expired());
}

namespace {

// Notes the document hooks around its pages, draws one text line per page.
class TitledRenderer : public PageRenderer {
public:
    explicit TitledRenderer(QStringList* events)
        : _events(events)
    {
    }

    int pageCount() const override { return 2; }
    QRectF pageRect(int) const override { return Letter; }
    void drawPage(int index, QPainter& painter, const QRectF&) override
    {
        _events->append(QStringLiteral("page %1").arg(index));
        QFont font;
        font.setPointSizeF(20);
        painter.setFont(font);
        painter.drawText(QPointF(72, 72), QStringLiteral("Probe"));
    }
    void beginDocument() override { _events->append(QStringLiteral("begin")); }
    void endDocument() override { _events->append(QStringLiteral("end")); }
    QString jobTitle() const override { return QStringLiteral("Daymora Month"); }
    // Its text is set in a font of a point size.
    int outputResolution() const override { return 72; }

private:
    // Borrowed from the test, which must keep the list alive until the run has ended.
    QStringList* _events;
};

} // namespace

TEST_F(PrintOperationTest, DocumentHooksSurroundThePagesAndTheJobTitleNamesThePDF)
{
    QStringList events;
    ASSERT_TRUE(PrintOperation::pdfOperation(std::make_shared<TitledRenderer>(&events), path, zeroMargins())
                    ->runOperation());
    EXPECT_EQ(events, QStringList({ "begin", "page 0", "page 1", "end" }));
    const auto document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->info(QStringLiteral("Title")), QStringLiteral("Daymora Month"));
    // A 20 point font stays 20 points on the page of a renderer asking for 72 units an inch.
    const auto boxes = document->page(0)->textList();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front()->text(), QStringLiteral("Probe"));
    // The box height follows the ascent and descent of whichever font is installed, hence the wide
    // tolerance.
    EXPECT_NEAR(boxes.front()->boundingBox().height(), 20, 6);
}
