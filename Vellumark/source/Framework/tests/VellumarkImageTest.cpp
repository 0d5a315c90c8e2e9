/*
 * Checks an image record from its defaults through display texts, dictionary writing and reading,
 * colour swatches and copying. Most write tests start from writableImage(), change one or two
 * values and look at the map from properties(), which is empty as an optional when a required
 * value is missing. The reading tests feed such a map, sometimes altered by hand, back into the
 * constructor. Together they pin one rule: kind-specific values may sit in a record of any kind,
 * but are written and read only for the kind they belong to.
 */
#include "Vellumark/source/Framework/VellumarkImage.h"
#include "Vellumark/source/Framework/VellumarkConstants.h"

#include "frameworks/RUDazizodazi/ColorExtensions.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

using platform::Color;

namespace {

// A record that holds every value the image dictionary needs.
std::shared_ptr<VellumarkImage> writableImage(const QString& type)
{
    // These values suffice for a frame or an embellishment. VKPaper also needs a paper style and
    // VKQuickPage a number of pictures before properties() returns a map.
    auto image = std::make_shared<VellumarkImage>();
    image->setName(QStringLiteral("Leaf"));
    image->setType(type);
    image->setFilename(QStringLiteral("leaf.png"));
    image->setOrientation(VKPortrait);
    image->setThumbnailFilename(QStringLiteral("leaf_thumbnail.png"));
    return image;
}

TEST(VellumarkImageTest, NewRecordDefaults)
{
    const VellumarkImage image;
    // Type and primary colour start with real values, while the orientation starts unset and
    // therefore reads as "None".
    EXPECT_EQ(image.type(), VKAlbumTemplate);
    EXPECT_EQ(image.primaryColorName(), VKBlack);
    EXPECT_TRUE(Color::isEqual(image.primaryColor(), Color::blackColor()));
    EXPECT_TRUE(image.tags().isEmpty());
    EXPECT_TRUE(image.secondaryColors().isEmpty());
    EXPECT_EQ(image.typeAsString(), QStringLiteral("Album Template"));
    EXPECT_EQ(image.orientationAsString(), QStringLiteral("None"));
}

TEST(VellumarkImageTest, DisplayTextOfVocabularyValues)
{
    // The "VK" prefix goes and a space is put before each later capital, so "VK12x12KitSize"
    // becomes "12x12 Kit Size" with digits and the small x kept together. Runs of capitals are
    // split too, giving "U R L". The accented case shows that capitals outside ASCII count as
    // well, and a null string gives "None".
    const std::pair<QString, QString> cases[] = {
        { VK12x12KitSize, QStringLiteral("12x12 Kit Size") },
        { VKLetterKitSize, QStringLiteral("Letter Kit Size") },
        { VKWiggleEyes, QStringLiteral("Wiggle Eyes") },
        { VKWordArt, QStringLiteral("Word Art") },
        { VKRicRac, QStringLiteral("Ric Rac") },
        { VKBottleCap, QStringLiteral("Bottle Cap") },
        { VKURL, QStringLiteral("U R L") },
        { QStringLiteral("VKÉtoileDorée"), QStringLiteral("Étoile Dorée") },
        { QString(), QStringLiteral("None") },
    };
    // The raw value is streamed into the failure message, since the loop would otherwise not show
    // which case failed.
    for (const auto& [value, display] : cases)
        EXPECT_EQ(VellumarkImage::convertValueStringToDisplayString(value), display) << value.toStdString();
}

TEST(VellumarkImageTest, TypeTextNamesTheSubkind)
{
    // One record passes through all the kinds, so values set earlier stay in it. The photo corner
    // subtype is still set when the type becomes VKPaper, yet the text then names only the paper
    // style.
    VellumarkImage image;
    image.setType(VKEmbellishment);
    EXPECT_EQ(image.typeAsString(), QStringLiteral("Embellishment\u2014None"));
    image.setSubtype(VKPhotoCorner);
    EXPECT_EQ(image.typeAsString(), QStringLiteral("Embellishment\u2014Photo Corner"));
    image.setType(VKPaper);
    image.setPaperType(VKPlaid);
    EXPECT_EQ(image.typeAsString(), QStringLiteral("Paper\u2014Plaid"));
    image.setType(VKQuickPage);
    image.setNumberOfPictures(3);
    EXPECT_EQ(image.typeAsString(), QStringLiteral("Quick Page\u20143 pictures"));
    image.setType(VKFrame);
    EXPECT_EQ(image.typeAsString(), QStringLiteral("Frame"));
}

TEST(VellumarkImageTest, PropertiesWriteOptionalKeysOnlyWhereTheyBelong)
{
    auto embellishment = writableImage(VKEmbellishment);
    std::optional<QVariantMap> properties = embellishment->properties();
    // ASSERT leaves the test at once, which keeps the lines below from dereferencing an empty
    // optional.
    ASSERT_TRUE(properties);
    // A missing subtype only leaves its key out; it does not stop the embellishment from being
    // written.
    EXPECT_FALSE(properties->contains(VKSubType));
    EXPECT_FALSE(properties->contains(VKSecondaryColors));
    EXPECT_FALSE(properties->contains(VKDetailThumbnailFilename));
    EXPECT_FALSE(properties->contains(VKPaperType));
    EXPECT_FALSE(properties->contains(VKNumberOfPictures));
    // toList() on an absent key is empty too, so this line holds whether or not the tags key is
    // written.
    EXPECT_TRUE(properties->value(VKTags).toList().isEmpty());
    EXPECT_EQ(properties->value(VKPrimaryColor).toString(), VKBlack);
    EXPECT_EQ(colorWithVarimelStringRepresentation(properties->value(VKPrimaryColorActual).toString())
                  ->description(),
        Color::blackColor()->description());

    embellishment->setSubtype(VKRibbon);
    embellishment->setDetailThumbnailFilename(QStringLiteral("leaf_detail.png"));
    // The map is a snapshot, so it has to be fetched again after the setters.
    properties = embellishment->properties();
    EXPECT_EQ(properties->value(VKSubType).toString(), VKRibbon);
    EXPECT_EQ(properties->value(VKDetailThumbnailFilename).toString(), QStringLiteral("leaf_detail.png"));

    // The setters accept a subtype and a paper style on a frame; the filtering happens when the
    // map is built.
    auto frame = writableImage(VKFrame);
    frame->setSubtype(VKRibbon);
    frame->setPaperType(VKSolid);
    EXPECT_FALSE(frame->properties()->contains(VKSubType));
    EXPECT_FALSE(frame->properties()->contains(VKPaperType));
}

TEST(VellumarkImageTest, MissingRequiredValuesWriteNothing)
{
    auto paper = writableImage(VKPaper);
    EXPECT_FALSE(paper->properties()); // no paper style
    paper->setPaperType(VKSolid);
    EXPECT_TRUE(paper->properties());

    auto quickPage = writableImage(VKQuickPage);
    EXPECT_FALSE(quickPage->properties()); // no number of pictures
    quickPage->setNumberOfPictures(2);
    EXPECT_EQ(quickPage->properties()->value(VKNumberOfPictures).toLongLong(), 2);

    EXPECT_FALSE(VellumarkImage().properties()); // no name, file name, orientation, thumbnail
    // A null colour is accepted by the setter and shows only on writing, where properties()
    // returns no map.
    auto noColor = writableImage(VKFrame);
    noColor->setPrimaryColor(nullptr);
    EXPECT_FALSE(noColor->properties());
}

TEST(VellumarkImageTest, ReadingTakesKindSpecificKeysOnlyForTheirKind)
{
    auto paper = writableImage(VKPaper);
    paper->setPaperType(VKStriped);
    paper->setSecondaryColors({ { VKRed, Color::redColor() }, { VKBlue, Color::blueColor() } });
    const VellumarkImage readPaper(*paper->properties());
    EXPECT_EQ(readPaper.paperType(), VKStriped);
    // The size is asserted first because the next lines index element 1. That element must be
    // blue, so the order of the colours survives the round trip.
    ASSERT_EQ(readPaper.secondaryColors().size(), 2);
    EXPECT_EQ(readPaper.secondaryColors()[1].name, VKBlue);
    EXPECT_TRUE(Color::isEqual(readPaper.secondaryColors()[1].color, Color::blueColor()));

    // properties() leaves these two keys out for a frame, so they are put into the map by hand to
    // show that reading ignores them as well.
    QVariantMap frame = *writableImage(VKFrame)->properties();
    frame.insert(VKPaperType, VKStriped);
    frame.insert(VKSubType, VKBow);
    frame.remove(VKPrimaryColor);
    const VellumarkImage readFrame(frame);
    EXPECT_TRUE(readFrame.paperType().isNull());
    EXPECT_TRUE(readFrame.subtype().isNull());
    // A missing colour name reads as null and does not fall back to the black of a new record.
    EXPECT_TRUE(readFrame.primaryColorName().isNull());
    EXPECT_TRUE(readFrame.secondaryColors().isEmpty());
    EXPECT_TRUE(readFrame.detailThumbnailFilename().isNull());

    // Text that cannot be parsed as a colour gives a null pointer, so callers of primaryColor()
    // must allow for null.
    frame.insert(VKPrimaryColorActual, QStringLiteral("not a colour"));
    EXPECT_EQ(VellumarkImage(frame).primaryColor(), nullptr);
}

TEST(VellumarkImageTest, ColourTextListsNamesWithSwatches)
{
    const std::unique_ptr<QTextDocument> text
        = VellumarkImage::colorsAsString({ { VKRed, Color::redColor() }, { VKBlue, Color::blueColor() } });
    // U+FFFC is the object replacement character, which stands for one inline image in the plain
    // text.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Red \uFFFC, Blue \uFFFC"));
    int swatches = 0;
    // This walks the fragments of the first block. A fragment is a run with one character format,
    // so the ", " between the swatches keeps them apart and each is counted.
    for (auto fragment = text->begin().begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().charFormat().isImageFormat())
            ++swatches;
    }
    EXPECT_EQ(swatches, 2);
    EXPECT_EQ(VellumarkImage().primaryColorAsString()->toPlainText(), QStringLiteral("Black \uFFFC"));
    EXPECT_TRUE(VellumarkImage().secondaryColorsAsString()->isEmpty());
}

TEST(VellumarkImageTest, SwatchIsTheColourInsideARoundedShape)
{
    const QImage swatch = VellumarkImage::createColorSwatch(Color::redColor());
    EXPECT_EQ(swatch.size(), QSize(20, 11));
    // Columns run 0 to 19 and rows 0 to 10, so (10, 5) lies in the middle. QColor built from a
    // QRgb ignores alpha, so only the colour is compared here.
    EXPECT_EQ(QColor(swatch.pixel(10, 5)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(swatch.pixel(0, 0)), 0); // outside the rounded corner
}

TEST(VellumarkImageTest, CopySharesValuesAndAnnouncesDerivedTexts)
{
    auto source = writableImage(VKQuickPage);
    source->setNumberOfPictures(4);
    source->setTags({ QStringLiteral("fall") });
    source->setSecondaryColors({ { VKGold, VellumarkImage::goldColor() } });
    source->setImageChanged(true);
    source->setOriginalPath(QStringLiteral("/pictures/leaf.png"));

    VellumarkImage target;
    QStringList announced;
    QObject::connect(&target, &VellumarkImage::typeAsStringChanged, [&] { announced.append("type"); });
    QObject::connect(
        &target, &VellumarkImage::primaryColorAsStringChanged, [&] { announced.append("primary"); });
    QObject::connect(
        &target, &VellumarkImage::secondaryColorsAsStringChanged, [&] { announced.append("secondary"); });
    QObject::connect(
        &target, &VellumarkImage::orientationAsStringChanged, [&] { announced.append("orientation"); });
    target.takeValuesFrom(*source);
    // Comparing the whole list requires each signal exactly once and in this order from a single
    // takeValuesFrom() call.
    EXPECT_EQ(announced, (QStringList { "type", "primary", "secondary", "orientation" }));
    EXPECT_EQ(target.typeAsString(), QStringLiteral("Quick Page\u20144 pictures"));

    const std::shared_ptr<VellumarkImage> copy = source->copy();
    EXPECT_EQ(copy->properties(), source->properties());
    EXPECT_TRUE(copy->imageChanged());
    EXPECT_EQ(copy->originalPath(), source->originalPath());
    // The copy refers to the same colour object, not to an equal one.
    EXPECT_EQ(copy->secondaryColors()[0].color, source->secondaryColors()[0].color);
    // The list itself belongs to each record, so emptying the copy's list leaves the source with
    // its one colour.
    copy->setSecondaryColors({});
    EXPECT_EQ(source->secondaryColors().size(), 1);
}

} // namespace
