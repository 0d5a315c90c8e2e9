/*
 * Checks two helpers that need neither a library nor a window. The first computes size, side and
 * anchor point of the preview beside a grid cell from plain rectangles; the second turns stored
 * kit values into display texts and decides which typed addresses may be opened. Both are mostly
 * tested through tables of cases, whose own text is printed when a case fails.
 */
#include "vellumark-gui/YTKitInfoTexts.h"
#include "vellumark-gui/YTPreviewGeometry.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"

#include <gtest/gtest.h>

namespace {

TEST(YTPreviewGeometry, ThePreviewFitsThePictureAndTheScreen)
{
    const QRectF screen(10, 10, 1900, 1060);
    // Its right edge is at 610, so a preview 440 wide fits on neither side of the cells used with
    // it. In both narrow cases the preview ends up 50 inside the edge: from 60 to 500 on the left,
    // from 120 to 560 on the right.
    const QRectF narrow(10, 10, 600, 1060);
    struct Case {
        const char* what;
        QRectF visible;
        QRectF cell;
        double imageHeight;
        QSizeF size;
        // The x is the preview's edge next to the cell, its right edge when onLeft is set, and the
        // y is its vertical middle. For the cell at the top, 10 + 560 / 2 gives 290, so the
        // preview starts at the screen's top edge.
        QPointF point;
        bool onLeft;
    };
    // The preview view is 420 × 560 with a picture view 400 high.
    const Case cases[] = {
        { "left edge: right of the cell", screen, { 20, 300, 100, 100 }, 400, { 440, 560 }, { 120, 350 },
            false },
        { "right edge: left of the cell", screen, { 1800, 300, 100, 100 }, 400, { 440, 560 }, { 1800, 350 },
            true },
        { "no room either side: shifted right", narrow, { 400, 300, 100, 100 }, 400, { 440, 560 },
            { 500, 350 }, true },
        { "right, pulled back by the shortfall", narrow, { 100, 300, 100, 100 }, 400, { 440, 560 },
            { 120, 350 }, false },
        { "top: the point moves down", screen, { 1800, 0, 100, 40 }, 400, { 440, 560 }, { 1800, 290 }, true },
        { "tall picture: 90 percent of the screen", screen, { 1800, 500, 100, 100 }, 1000,
            { 400 * 0.9 * 1060 / 560 + 40, 0.9 * 1060 }, { 1800, 550 }, true },
    };
    // In the tall case the height is 0.9 × 1060 = 954, and the width follows as 400 × 954 / 560 +
    // 40, about 721.4.
    for (const Case& c : cases) {
        const YTPreviewPlacement placed
            = YTPlacePreview(c.visible, QSizeF(420, 560), 400, c.cell, QPointF(0, 0), c.imageHeight);
        EXPECT_NEAR(placed.previewSize.width(), c.size.width(), 0.01) << c.what;
        EXPECT_NEAR(placed.previewSize.height(), c.size.height(), 0.01) << c.what;
        EXPECT_EQ(placed.onLeft, c.onLeft) << c.what;
        EXPECT_NEAR(placed.point.x(), c.point.x(), 0.01) << c.what;
        EXPECT_NEAR(placed.point.y(), c.point.y(), 0.6) << c.what;
        // This point stays at the middle of the cell's left edge, whichever side is taken and
        // however far the preview is shifted.
        EXPECT_EQ(placed.origPoint, QPointF(c.cell.left(), c.cell.center().y())) << c.what;
    }
}

TEST(YTKitInfoTexts, LicencesSizesTagsAndKinds)
{
    EXPECT_EQ(YTKitInfoTexts::licenseText(VKCommercialLicense), "Commercial");
    EXPECT_EQ(YTKitInfoTexts::licenseText(VKPublicDomainLicense), "Public Domain");
    EXPECT_EQ(YTKitInfoTexts::licenseText(VKCommercialExclusiveLicense), "Commercial, exclusive");
    EXPECT_EQ(YTKitInfoTexts::licenseText(VKCommercialNonExclusiveLicense), "Commercial, non-exclusive");
    EXPECT_EQ(YTKitInfoTexts::licenseText(QString()), QString()) << "no licence is not public domain";
    EXPECT_EQ(YTKitInfoTexts::sizeText(VK4x6KitSize), "4x6 inches (brag)");
    EXPECT_EQ(YTKitInfoTexts::kindAndSize("Complete Kit", YTKitInfoTexts::sizeText(VK12x12KitSize)),
        "Complete Kit, 12x12 inches");
    // A size without a text gives an empty string, and then the comma must go too.
    EXPECT_EQ(YTKitInfoTexts::kindAndSize("Complete Kit", YTKitInfoTexts::sizeText("VK5x7KitSize")),
        "Complete Kit");
    EXPECT_EQ(YTKitInfoTexts::kindAndSize(QString(), "4x6 inches (brag)"), "4x6 inches (brag)");
    EXPECT_EQ(YTKitInfoTexts::joinedTagString("leaf|fall|red"), "leaf, fall, red");
    EXPECT_EQ(YTKitInfoTexts::joinedTagString(QString()), QString());
}

TEST(YTKitInfoTexts, OnlyWebAndMailAddressesOpen)
{
    struct Case {
        const char* text;
        const char* opened; // empty: refused
    };
    // An address without a scheme gets http, surrounding spaces are dropped and the scheme is
    // lowered. A web scheme without a host is refused like the foreign schemes.
    const Case cases[] = {
        { "https://kits.example.org/ann", "https://kits.example.org/ann" },
        { "http://example.org", "http://example.org" },
        { "example.org/kits", "http://example.org/kits" },
        { "  www.example.org  ", "http://www.example.org" },
        { "mailto:ann@example.org", "mailto:ann@example.org" },
        { "HTTPS://example.org", "https://example.org" },
        { "file:///etc/passwd", "" },
        { "javascript:alert(1)", "" },
        { "ftp://example.org", "" },
        { "smb://server/share", "" },
        { "", "" },
        { "http://", "" },
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> address = YTKitInfoTexts::openableAddress(QString::fromUtf8(c.text));
        // An empty expectation stands for refusal. In the other branch a refused address becomes
        // an empty URL, so the case fails with a readable difference.
        if (QByteArray(c.opened).isEmpty())
            EXPECT_FALSE(address) << c.text;
        else
            EXPECT_EQ(address.value_or(QUrl()).toString(), QString::fromUtf8(c.opened)) << c.text;
    }
}

} // namespace
