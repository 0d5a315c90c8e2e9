// The decorations the document window draws over a page on screen: the fold
// lines and guides of media labels and an envelope's postal regions.
#include "labelora/output/tests/RBMergeTestSupport.h"

#include "platform/graphics/GraphicsContext.h"

#include <QImage>
#include <QPainter>

using namespace merge_test;

namespace {

// A window whose canvas shows an envelope's postal guidelines.
class PostalServer : public TestServer {
public:
    using TestServer::TestServer;
    bool drawsPostalRegions() const override { return postal; }
    bool postal = true;
};

class Decorations : public MergeTest {
protected:
    // The overlay of the page (612 x 792 points) at a pixel a point.
    QImage overlay(RBContactServer& window)
    {
        QImage image(612, 792, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Screen);
        window.drawOverlay(QRectF(0, 0, 612, 792), QRectF(0, 0, 612, 792), false);
        return image;
    }
    static int darkPixelsInRow(const QImage& image, int y, int from, int to)
    {
        int dark = 0;
        for (int x = from; x < to; ++x)
            dark += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
        return dark;
    }
    // One entry of a media layout, 100 x 200 millimetres at the sheet's origin.
    void mediaLayout(const QString& type)
    {
        document.dimensionInfo() = QVariantMap { { "documentType", 1 },
            { "labels",
                QVariantList { QVariantMap { { "labelType", type }, { "x", 0.0 }, { "y", 0.0 },
                    { "width", 100.0 }, { "height", 200.0 } } } } };
    }
};

} // namespace

TEST_F(Decorations, MediaLabelsShowTheirFoldLinesOnScreen)
{
    // 200 millimetres are 566.93 points: the spine runs 21.22 points either side of 283.46.
    mediaLayout("DVDCover");
    const QImage cover = overlay(server());
    EXPECT_GT(darkPixelsInRow(cover, 262, 20, 260), 20);
    EXPECT_GT(darkPixelsInRow(cover, 304, 20, 260), 20);
    EXPECT_EQ(darkPixelsInRow(cover, 283, 20, 260), 0);
    EXPECT_EQ(darkPixelsInRow(cover, 150, 20, 260), 0);

    // Some kinds have their shape and no guide.
    mediaLayout("PappaFullShort");
    const QImage plain = overlay(server());
    for (const int y : { 262, 283, 304 })
        EXPECT_EQ(darkPixelsInRow(plain, y, 20, 260), 0) << y;
    // Beside the label the sheet is shaded.
    EXPECT_LT(qGray(plain.pixel(400, 100)), 230);
}

TEST_F(Decorations, AnEnvelopeShowsItsPostalRegionsWhenTheCanvasAsks)
{
    platform::ABAddressBook book(cardsFolder());
    platform::CalCalendarStore store(calendarsFolder());
    PostalServer window(&book, &store, environment());
    window.setDocument(&document);
    document.dimensionInfo()
        = QVariantMap { { "documentType", 1 }, { "labelWidth", 612.0 }, { "labelHeight", 300.0 } };
    const QImage regions = overlay(window);
    // The recipient region (36, 100, 540, 155) and the sender region (0, 0, 306, 98) stay clear.
    EXPECT_EQ(regions.pixel(300, 180), qRgb(255, 255, 255));
    EXPECT_EQ(regions.pixel(100, 40), qRgb(255, 255, 255));
    for (const QPoint shaded : { QPoint(20, 180), QPoint(400, 40), QPoint(300, 280) })
        EXPECT_NEAR(qGray(regions.pixel(shaded)), 166, 4) << shaded.x() << "," << shaded.y();

    window.postal = false;
    const QImage none = overlay(window);
    EXPECT_EQ(none.pixel(20, 180), qRgb(255, 255, 255));
}
