/*
 * Follows a picture held in text as an attachment through layout, drawing, measuring and
 * archiving. The helpers build a text in which the picture takes the single character at index 2,
 * after "ab", and the tests use that index for glyphs and attributes alike. The picture is plain
 * red and of known size, so pixels and line heights can be worked out from the font's metrics.
 */
#include "LayoutTestSupport.h"

#include "platform/foundation/Archive.h"
#include "platform/graphics/Image.h"
#include "platform/text/StringDrawing.h"
#include "platform/text/TextArchiving.h"
#include "platform/text/TextAttachment.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::testing;

namespace {

// The bitmap's pixels count as points: 40 by 30 pixels take up 40 by 30 points in the text.
constexpr double PictureWidth = 40;
constexpr double PictureHeight = 30;
// Advances are whole 64ths of a point.
constexpr double Tolerance = 1.0 / 32;

// The ending of the name decides the format of the file contents: TIFF data for image.tif, PDF
// data for image.pdf.
TextAttachmentRef redPicture(const QString& name = QStringLiteral("image.tif"))
{
    QImage bitmap(static_cast<int>(PictureWidth), static_cast<int>(PictureHeight), QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    return std::make_shared<TextAttachment>(Image::imageWithBitmap(bitmap), name);
}

// "ab", the picture, then after.
std::shared_ptr<TextStorage> textWithPicture(const QString& after = QStringLiteral("cd"))
{
    auto storage = std::make_shared<TextStorage>(QStringLiteral("ab"), monospacedAttributes());
    AttributedString picture = attributedStringWithAttachment(redPicture());
    // Adds the font to the attachment's one character and keeps the attachment itself, so the
    // picture is measured against the same font as the text around it.
    picture.addAttributes(monospacedAttributes(), { 0, 1 });
    storage->appendAttributedString(picture);
    storage->appendAttributedString(AttributedString(after, monospacedAttributes()));
    return storage;
}

} // namespace

TEST(TextAttachmentTest, APictureTakesItsWidthAndStandsOnTheBaseline)
{
    TextSystem system(QString(), { QSizeF(500, 500) });
    // Replaces the contents of the system's own storage, which stays tied to its layout manager;
    // TextSystem itself is built from plain characters only.
    system.storage->setAttributedString(*textWithPicture());

    // The picture's advance is its width; the text after it moves on by that much.
    const QRectF picture = system.manager->boundingRectForGlyphRange({ 2, 1 }, system.container(0));
    EXPECT_NEAR(picture.width(), PictureWidth, Tolerance);
    // Glyph 3 is the "c". The 5 is the container's padding on one side, so with an advance of 6
    // the glyph would start at 5 + 12 + 40 = 57.
    EXPECT_NEAR(
        system.manager->locationForGlyphAtIndex(3).x(), 5 + 2 * characterAdvance() + PictureWidth, Tolerance);

    // The line grows by what the picture stands above the font's ascender.
    TextSystem plain(QStringLiteral("abcd"), { QSizeF(500, 500) });
    // With an ascender of 9 the growth would be 21. Line height and baseline both move by this
    // amount, as the space below the baseline stays the same.
    const double growth = PictureHeight - monospacedFont().ascender();
    const QRectF line = system.manager->lineFragmentRectForGlyphAtIndex(0);
    EXPECT_NEAR(line.height(), plain.manager->lineFragmentRectForGlyphAtIndex(0).height() + growth, 0.01);
    const double baseline = system.manager->locationForGlyphAtIndex(0).y();
    EXPECT_NEAR(baseline, plain.manager->locationForGlyphAtIndex(0).y() + growth, 0.01);

    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        system.manager->drawGlyphsForGlyphRange({ 0, system.storage->length() }, QPointF(), painter);
    }
    const double left = 5 + 2 * characterAdvance();
    // Two pixels above the baseline, in the middle of the picture, is red and two below it is
    // white, so the picture's foot stands on the baseline.
    EXPECT_EQ(image.pixelColor(static_cast<int>(left + PictureWidth / 2), static_cast<int>(baseline - 2)),
        QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(static_cast<int>(left + PictureWidth / 2), static_cast<int>(baseline + 2)),
        QColor(Qt::white));
    // Half the picture's height lies above the top of the "b", so this point stays white unless
    // the picture reaches too far left.
    EXPECT_EQ(image.pixelColor(static_cast<int>(left - 2), static_cast<int>(baseline - PictureHeight / 2)),
        QColor(Qt::white));
}

TEST(TextAttachmentTest, MeasuredTextCountsThePicture)
{
    const QSizeF alone = attributedStringSize(*textWithPicture(QString()));
    EXPECT_NEAR(alone.width(), 2 * characterAdvance() + PictureWidth, Tolerance);
    // Only a lower bound, as the line also has room below the baseline.
    EXPECT_GE(alone.height(), PictureHeight);

    // A line too narrow for the text and the picture breaks after the picture.
    const QRectF wrapped = boundingRectWithSize(*textWithPicture(QStringLiteral("cccc")),
        QSizeF(10 + 2 * characterAdvance() + PictureWidth + 1, 0), StringDrawingUsesLineFragmentOrigin);
    // At most 11 points are left after the picture, too few for "cccc", and the break needs no
    // space. The first line grows by the picture and the second is plain: with an ascender of 9
    // and a line height of 12, 21 + 24 = 45.
    EXPECT_NEAR(wrapped.height(), PictureHeight - monospacedFont().ascender() + 2 * lineHeight(), 0.01);
}

TEST(TextAttachmentTest, AttachmentsGoThroughArchivesWithTheirFiles)
{
    // Comes before any archiving, as the codecs have to be known both when the text is written and
    // when it is read.
    registerTextArchiveCodecs();
    const auto original = textWithPicture();
    Error error;
    // The storage is first turned into a plain AttributedString, the type the check after reading
    // expects.
    const QByteArray data = archivedDataWithRootObject(
        QVariant::fromValue(AttributedString(*original)), ArchiveKind::Keyed, &error);
    ASSERT_FALSE(data.isEmpty()) << error.localizedDescription().toStdString();
    const QVariant read = unarchiveObjectWithData(data, ArchiveKind::Keyed, &error);
    ASSERT_EQ(read.metaType(), QMetaType::fromType<AttributedString>())
        << error.localizedDescription().toStdString();
    const auto back = read.value<AttributedString>();
    EXPECT_EQ(back.string(), original->string());
    const TextAttachmentRef attachment = attachmentOfAttributes(back.attributeSetAtIndex(2));
    ASSERT_TRUE(attachment);
    EXPECT_EQ(attachment->preferredFilename(), QStringLiteral("image.tif"));
    // TIFF data starts with II or MM according to its byte order, and either is accepted.
    EXPECT_TRUE(attachment->fileContents().startsWith("II*") || attachment->fileContents().startsWith("MM"));
    EXPECT_EQ(attachment->size(), QSizeF(PictureWidth, PictureHeight));
    EXPECT_EQ(attachment->image()->bitmap().pixelColor(5, 5), QColor(Qt::red));

    // A file that holds no picture reads back as an attachment that draws nothing.
    const auto broken
        = TextAttachment::attachmentWithFileContents("not a picture", QStringLiteral("image.tif"));
    // The contents decide, not the name: the .tif ending does not make a picture of them, and the
    // size is empty, so no space is asked for.
    EXPECT_FALSE(broken->image());
    EXPECT_EQ(broken->size(), QSizeF());
}

TEST(TextAttachmentTest, APDFNamedAttachmentHoldsPDFData)
{
    const QByteArray pdf = redPicture(QStringLiteral("image.pdf"))->fileContents();
    // Stops here if the data is not PDF, as the size checks below would then say nothing about the
    // format.
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const auto image = Image::imageWithData(pdf);
    ASSERT_TRUE(image);
    // Half a point of slack leaves room for rounding of the page size in the PDF.
    EXPECT_NEAR(image->size().width(), PictureWidth, 0.5);
    EXPECT_NEAR(image->size().height(), PictureHeight, 0.5);
}
