// The graphic archive dictionary: value forms, the C locale, old keys,
// malformed values and the factory by class name.
#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/RBValueForms.h"
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "platform/foundation/Archive.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QLocale>
#include <QStringList>

#include <gmock/gmock.h>

#include <clocale>
#include <string>

using graphic_test::TestShape;
using platform::ArchiveKind;
using platform::Color;
using platform::ColorRef;

namespace {

// The factory picks the class by this name. A dictionary without it loads as null, so withClass
// adds it to the hand-written ones.
const QString GraphicClass = QStringLiteral("RBGraphic");

// As a design file holds it: written as old-style text and read back.
QVariantMap throughText(const QVariantMap& d)
{
    // OpenStep text has no number type, so a value such as qint64(7) can't be relied on to come
    // back as a number; the graphic has to read the string form too.
    platform::Error error;
    const QByteArray text = platform::dataFromPropertyList(d, platform::PropertyListFormat::OpenStep, &error);
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. If
    // writing fails, the map comes back without a class, load gives null and the caller's
    // ASSERT_NE ends the test.
    EXPECT_FALSE(text.isEmpty()) << qPrintable(error.localizedDescription());
    return platform::propertyListFromOpenStepData(text, &error).toMap();
}

// Takes the dictionary by value, so the caller's copy stays as it was. A class already in it is
// replaced.
QVariantMap withClass(QVariantMap d)
{
    d.insert(QStringLiteral("Class"), GraphicClass);
    return d;
}

// Gives null when the class can't be made, so callers assert on the result before they use it.
std::shared_ptr<RBGraphic> load(const QVariantMap& d)
{
    return RBGraphic::graphicWithPropertyListRepresentation(d);
}

// A missing colour is archived as null.
QByteArray colorArchive(const ColorRef& color, ArchiveKind kind = ArchiveKind::NonKeyed)
{
    // NonKeyed is the default because the graphic's own colour keys hold that form; the colorData
    // of an effect is held as a keyed archive.
    return platform::archivedDataWithRootObject(
        color ? QVariant::fromValue(color) : QVariant::fromValue(nullptr), kind);
}

// Colours are compared by description because two equal colours can be different objects, and
// comparing the references would tell them apart. A null colour gets a text of its own, so it can
// be compared and printed as well.
std::string colorText(const ColorRef& color)
{
    return color ? color->description().toStdString() : "nil";
}

// Place markers of the form %1 format numbers in the C locale, so the text is the same while
// GermanNumbers is alive: a rectangle at 1, 2 sized 30 by 40 gives "1 2 30 40".
std::string rectText(const QRectF& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A small picture whose every pixel differs.
QImage testPicture(int seed)
{
    // The seed tells the pictures of one graphic apart, so two swapped keys show up. With seeds up
    // to 40 each channel stays within 0 to 255: the largest red is 40 + 40 * 3 = 160. The alpha
    // falls from 255 to 225 across a row, so lost transparency shows too.
    QImage image(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(seed + 40 * x, 60 * y, 200 - seed, 255 - 10 * x));
    }
    return image;
}

// Both sides are brought to one format first, so a decoder that picks another pixel layout makes
// no difference. Two null pictures count as the same; a test that needs a real picture must check
// for null itself.
bool samePicture(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Every setting that has a getter; the rest is compared through the written dictionaries.
void expectSameSettings(const RBGraphic& a, const RBGraphic& b)
{
    // The checks are not fatal, so one run lists every setting that differs. Numbers are compared
    // exactly, which works only for values that survive the rounding of the written form.
    EXPECT_EQ(b.graphicType(), a.graphicType());
    EXPECT_EQ(rectText(b.bounds()), rectText(a.bounds()));
    EXPECT_EQ(b.fillType(), a.fillType());
    EXPECT_EQ(colorText(b.fillColor()), colorText(a.fillColor()));
    EXPECT_EQ(colorText(b.fillColor1()), colorText(a.fillColor1()));
    EXPECT_EQ(colorText(b.strokeColor()), colorText(a.strokeColor()));
    EXPECT_EQ(b.drawsStroke(), a.drawsStroke());
    EXPECT_EQ(b.strokeLineWidth(), a.strokeLineWidth());
    EXPECT_EQ(b.rotation(), a.rotation());
    EXPECT_EQ(b.flippedHorizontally(), a.flippedHorizontally());
    EXPECT_EQ(b.flippedVertically(), a.flippedVertically());
    EXPECT_EQ(b.groupRotation(), a.groupRotation());
    EXPECT_EQ(b.lineDashCount(), a.lineDashCount());
    EXPECT_EQ(b.getLineDashPattern(), a.getLineDashPattern());
    qint64 heightA = 0, radiusA = 0, azimuthA = 0, heightB = 0, radiusB = 0, azimuthB = 0;
    double alphaA = 0, alphaB = 0;
    ColorRef colorA, colorB;
    // Has to run before the five comparisons below, since shadowInfo fills those variables through
    // its pointers as well as returning a value.
    EXPECT_EQ(b.shadowInfo(&heightB, &radiusB, &azimuthB, &alphaB, &colorB),
        a.shadowInfo(&heightA, &radiusA, &azimuthA, &alphaA, &colorA));
    EXPECT_EQ(heightB, heightA);
    EXPECT_EQ(radiusB, radiusA);
    EXPECT_EQ(azimuthB, azimuthA);
    EXPECT_EQ(alphaB, alphaA);
    EXPECT_EQ(colorText(colorB), colorText(colorA));
    EXPECT_EQ(b.graphicAlpha(), a.graphicAlpha());
    // The fill picture is written without its external mask, which the document applies again.
    EXPECT_EQ(b.propertyListRepresentation().value("FillImage"), a.propertyListRepresentation().value("FillImage"));
    // Kind 0 is the fill picture, which was compared just above by its written data.
    for (int type = 1; type < 3; ++type) {
        EXPECT_TRUE(samePicture(b.imageOfType(type), a.imageOfType(type))) << "picture kind " << type;
        EXPECT_EQ(b.imageFilePathOfType(type).toStdString(), a.imageFilePathOfType(type).toStdString());
    }
    EXPECT_TRUE(samePicture(b.maskImage(), a.maskImage()));
    EXPECT_EQ(rectText(b.origCropImageBounds()), rectText(a.origCropImageBounds()));
    EXPECT_EQ(rectText(b.origCropGraphicBounds()), rectText(a.origCropGraphicBounds()));
    EXPECT_EQ(b.fillImageScaling(), a.fillImageScaling());
    EXPECT_EQ(b.fillImageTransparency(), a.fillImageTransparency());
    double rotationA = 0, rotationB = 0;
    bool hA = false, vA = false, hB = false, vB = false;
    a.getFillImageRotation(&rotationA, &hA, &vA);
    b.getFillImageRotation(&rotationB, &hB, &vB);
    EXPECT_EQ(rotationB, rotationA);
    EXPECT_EQ(hB, hA);
    EXPECT_EQ(vB, vA);
    // Reuses the variables of the fill picture's rotation, so the comparisons of the first pair
    // have to come before this call.
    a.getOrigShapeRotation(&rotationA, &hA, &vA);
    b.getOrigShapeRotation(&rotationB, &hB, &vB);
    EXPECT_EQ(rotationB, rotationA);
    EXPECT_EQ(hB, hA);
    EXPECT_EQ(vB, vA);
    EXPECT_EQ(b.gradientAngle(), a.gradientAngle());
    EXPECT_EQ(b.gradientCenter(), a.gradientCenter());
    EXPECT_EQ(b.gradientCenterSize(), a.gradientCenterSize());
    EXPECT_EQ(b.locked(), a.locked());
    EXPECT_EQ(b.isGrouped(), a.isGrouped());
    EXPECT_EQ(b.groupedChildrenCount(), a.groupedChildrenCount());
    EXPECT_EQ(rectText(b.groupBounds()), rectText(a.groupBounds()));
    EXPECT_EQ(b.constrainProportions(), a.constrainProportions());
    EXPECT_EQ(b.isPlaceholder(), a.isPlaceholder());
    EXPECT_EQ(b.drawsPlaceholderText(), a.drawsPlaceholderText());
    EXPECT_EQ(b.placeholderSizeRatio(), a.placeholderSizeRatio());
    EXPECT_EQ(b.placeholderTypeString().toStdString(), a.placeholderTypeString().toStdString());
    EXPECT_EQ(b.placeholderLabel().toStdString(), a.placeholderLabel().toStdString());
    // The text comparison above can't tell a null label from an empty one, as both become an empty
    // std::string. The difference matters: a null label leaves its key out of the dictionary.
    EXPECT_EQ(b.placeholderLabel().isNull(), a.placeholderLabel().isNull());
    EXPECT_EQ(b.placeholderLabelPosition(), a.placeholderLabelPosition());
    EXPECT_EQ(b.placeholderLabelIsVertical(), a.placeholderLabelIsVertical());
    EXPECT_EQ(b.hidePlaceholderOutline(), a.hidePlaceholderOutline());
    EXPECT_EQ(colorText(b.placeholderColor()), colorText(a.placeholderColor()));
    EXPECT_EQ(b.placeholderPatternIndex(), a.placeholderPatternIndex());
    EXPECT_EQ(colorText(b.placeholderLabelColor()), colorText(a.placeholderLabelColor()));
    EXPECT_EQ(b.brightness(), a.brightness());
    EXPECT_EQ(b.contrast(), a.contrast());
    EXPECT_EQ(b.hue(), a.hue());
    EXPECT_EQ(b.saturation(), a.saturation());
    EXPECT_EQ(b.sharpness(), a.sharpness());
    EXPECT_EQ(b.exposure(), a.exposure());
    EXPECT_TRUE(platform::propertyListsEqual(b.effects(), a.effects()));
    // Only the first of the six values given to setColorMaskType is read here; the others show up
    // in the written dictionary.
    EXPECT_EQ(b.colorMaskType(), a.colorMaskType());
}

// A graphic with every base setting away from its default, in values that
// two decimals and single precision hold exactly.
std::shared_ptr<RBGraphic> graphicWithEverySetting()
{
    auto g = std::make_shared<RBGraphic>();
    g->setBounds({ 40.5, 30.25, 120, 80 });
    g->setFillColor(Color::colorWithCalibratedRed(0.2, 0.4, 0.6, 0.8));
    g->setFillColor1(Color::colorWithDeviceWhite(0.3, 1));
    g->setFillType(RBGraphic::RadialGradientFill);
    g->setStrokeColor(Color::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1));
    g->setStrokeLineWidth(2.5);
    // Off although a stroke colour is set, so the flag has to be stored for itself and can't be
    // worked out from the colour when the graphic is read.
    g->setDrawsStroke(false);
    g->setRotation(12.25);
    g->setFlippedHorizontally(true);
    g->setFlippedVertically(true);
    g->setGroupRotation(-30.5);
    // Three of four lengths count. The pattern is written with four numbers whatever the count, so
    // the count needs its own key.
    g->setLineDash({ 2, 1, 0.5, 3 }, 3);
    g->setShadowInfo(1, 5, 7, 45, 0.5, Color::blueColor());
    g->setGraphicAlpha(0.75);
    // The three kinds and the mask get different seeds. The fill picture isn't written as it is
    // set here: the object mask is multiplied into it on writing.
    g->setImage(testPicture(10), 0);
    g->setImage(testPicture(20), 1);
    g->setImage(testPicture(30), 2);
    g->setMaskImage(testPicture(40));
    g->setCropImageBounds({ 1, 2, 30, 40 }, { 3, 4, 50, 60 });
    g->setFillImageScaling(1);
    g->setFillImageTransparency(0.5);
    g->setFillImageRotation(15.5, true, false);
    g->setOrigShapeRotation(45.25, false, true);
    g->setGradientAngle(33.5);
    g->setGradientCenter(0.75);
    g->setGradientCenterSize(0.25);
    g->setLocked(true);
    g->setIsGrouped(true);
    g->setGroupedChildrenCount(2);
    g->setGroupBounds({ 10, 20, 200, 100 });
    g->setConstrainProportions(true);
    g->setIsPlaceholder(true);
    g->setDrawPlaceholderText(true);
    // Also the ratio of the bounds, 120 / 80 = 1.5. The reading case
    // StoredPlaceholderRatioOverrides is the one that tells the stored value from the derived one.
    g->setPlaceholderSizeRatio(1.5);
    g->setPlaceholderTypeString(QStringLiteral("Logo"));
    // The quotes have to be escaped in the text form and restored on reading.
    g->setPlaceholderLabel(QStringLiteral("Drop the photo \"here\""));
    g->setPlaceholderLabelPosition(5);
    g->setPlaceholderLabelIsVertical(true);
    g->setHidePlaceholderOutline(true);
    g->setPlaceholderColor(Color::yellowColor());
    g->setPlaceholderPatternIndex(3);
    g->setPlaceholderLabelColor(Color::greenColor());
    g->setBrightness(0.125);
    g->setContrast(-20.5);
    g->setHue(10.25);
    g->setSaturation(5.5);
    g->setSharpness(-3.75);
    g->setExposure(1.5);
    g->setColorMaskType(1, 2, 3, 4, 5, 6);
    return g;
}

// The user's locale set to one that writes decimal commas, for the life of the object.
class GermanNumbers {
public:
    // Called with a null name, setlocale only reports the current locale. The name is copied into
    // a string because a later setlocale call may overwrite the buffer it points to.
    GermanNumbers()
        : _previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // If the system lacks this locale the call returns null and changes nothing; the Qt
        // default set above is German all the same.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where the system has it
    }
    // The C library gets back the saved locale. Qt's default is set to the C locale, whatever it
    // was before.
    ~GermanNumbers()
    {
        std::setlocale(LC_NUMERIC, _previous.c_str());
        QLocale::setDefault(QLocale::c());
    }

private:
    std::string _previous;
};

// Collects what is logged while it exists.
class LogCapture {
public:
    // setLogHandler returns the handler it replaces, which is kept for the destructor. The new
    // handler holds a pointer to this object, so it must not stay installed after the object is
    // gone.
    LogCapture()
        : _previous(
            platform::setLogHandler([this](platform::LogLevel, const QString& text) { lines << text; }))
    {
    }
    ~LogCapture() { platform::setLogHandler(_previous); }
    // Declared before _previous, and so built before the initialiser of _previous installs the
    // handler that appends to it.
    QStringList lines;

private:
    platform::LogHandler _previous;
};

} // namespace

// Goes the whole way of a design file: graphic, dictionary, text, dictionary, graphic. The getters
// are compared first, then both dictionaries, which also covers settings without a getter. The
// description has to be the same text as the written dictionary.
TEST(RBGraphicArchive, EverySettingSurvivesTheTextForm)
{
    const std::shared_ptr<RBGraphic> original = graphicWithEverySetting();
    const QVariantMap written = original->propertyListRepresentation();
    const std::shared_ptr<RBGraphic> loaded = load(throughText(written));
    ASSERT_NE(loaded, nullptr);
    expectSameSettings(*original, *loaded);
    EXPECT_TRUE(platform::propertyListsEqual(loaded->propertyListRepresentation(), written));
    EXPECT_EQ(original->description().toUtf8(),
        platform::dataFromPropertyList(written, platform::PropertyListFormat::OpenStep));
}

TEST(RBGraphicArchive, WritesEachKeyInItsFormInTheCLocale)
{
    // Needs a name to live to the end of the test; a temporary would restore the locale before
    // anything is written. With decimal commas in force, 2.5 must still be written as "2.50".
    const GermanNumbers german;
    RBGraphic g;
    g.setBounds({ 300, 20, 50, 50 });
    // Bounds are written relative to the page origin: x becomes 300 - 280 = 20, and the group's
    // 290 - 280 = 10. The crop rectangles are not shifted, or the zero one below would show -280.
    g.setVisiblePageOrigin({ 280, 0 });
    g.setIsGrouped(true);
    g.setGroupBounds({ 290, 10, 100, 100 });
    g.setStrokeLineWidth(2.5);
    g.setRotation(12.346);
    g.setPlaceholderSizeRatio(1.5);
    g.setBrightness(-0.125);
    g.setLineDash({ 2, 1, 0.5, 3 }, 4);
    g.setPlaceholderPatternIndex(7);
    const QVariantMap d = g.propertyListRepresentation();

    // Most reals are written with two decimals, so 12.346 becomes "12.35", while the placeholder
    // ratio and the brightness have six. Flags are YES or NO and counts are plain integers in
    // strings; the pattern index stays a number.
    const std::pair<const char*, QVariant> expected[] = {
        { "Class", "RBGraphic" },
        { "Bounds", "{{20, 20}, {50, 50}}" },
        { "GroupBounds", "{{10, 10}, {100, 100}}" },
        { "OrigCropImageBounds", "{{0, 0}, {0, 0}}" },
        { "StrokeLineWidth", "2.50" },
        { "Rotation", "12.35" },
        { "GradientCenterSize", "0.01" },
        { "ShadowAlpha", "0.25" },
        { "PlaceholderSizeRatio", "1.500000" },
        { "Brightness", "-0.125000" },
        { "LineDashCount", "4" },
        { "LineDashPattern", "{{2, 1}, {0.5, 3}}" },
        { "ShadowHeight", "3" },
        { "ShadowAzimuth", "90" },
        { "ShadowOn", "NO" },
        { "DrawsStroke", "YES" },
        { "IsGrouped", "YES" },
        { "PlaceholderPatternIndex", qint64(7) },
        { "EffectsArray", QVariantList() },
    };
    for (const auto& [key, value] : expected)
        EXPECT_TRUE(platform::propertyListsEqual(d.value(key), value))
            << key << ": " << qPrintable(d.value(key).toString());

    // Read back and written again, the rounded values stay as they are.
    const std::shared_ptr<RBGraphic> loaded = load(throughText(d));
    ASSERT_NE(loaded, nullptr);
    // The page-relative position is what comes back: the visible page origin is not restored, so x
    // is 20 and not 300.
    EXPECT_EQ(rectText(loaded->bounds()), "20 20 50 50");
    EXPECT_EQ(loaded->strokeLineWidth(), 2.5);
    // Reals are read in single precision and then widened. 12.35f is about 12.3500004, so a
    // comparison with the double 12.35 would fail. 2.5 is exact in both, which is why the line
    // above needs no cast.
    EXPECT_EQ(loaded->rotation(), double(12.35f));
    const QVariantMap again = loaded->propertyListRepresentation();
    EXPECT_EQ(again.value("StrokeLineWidth"), "2.50");
    EXPECT_EQ(again.value("Rotation"), "12.35");
}

TEST(RBGraphicArchive, ColoursAreNonKeyedArchivesOfTheStoredColour)
{
    RBGraphic g;
    const ColorRef fill = Color::colorWithCalibratedRed(1, 0, 0, 0.8);
    g.setFillColor(fill);
    // The opacity of the graphic is mixed in when a colour is asked for, not when it is stored, so
    // the archive below must still hold the alpha of 0.8.
    g.setGraphicAlpha(0.5);
    g.setFillColor1(nullptr);
    g.setStrokeColor(nullptr);
    g.setPlaceholderColor(nullptr);
    g.setShadowInfo(-1, -1, -1, -1, -1, Color::redColor());
    const QVariantMap d = g.propertyListRepresentation();

    const QByteArray data = d.value("FillColor").toByteArray();
    EXPECT_EQ(colorText(platform::unarchiveColor(data, ArchiveKind::NonKeyed)), colorText(fill));
    // The same bytes read as a keyed archive give no colour, which proves the form that was
    // written.
    EXPECT_EQ(platform::unarchiveColor(data, ArchiveKind::Keyed), nullptr);
    // The second fill colour, fillColor1 in the code, has the key FillColor2. It and the stroke
    // colour leave their keys out when null, while the null placeholder colour is archived as null
    // and so comes back as null instead of a default.
    EXPECT_FALSE(d.contains("FillColor2"));
    EXPECT_FALSE(d.contains("StrokeColor"));
    for (const char* key : { "ShadowColor", "PlaceholderColor", "PlaceholderLabelColor" })
        EXPECT_TRUE(d.contains(key)) << key;

    // Left out, a colour reads back as the default; the stroke stays off.
    const std::shared_ptr<RBGraphic> loaded = load(throughText(d));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(colorText(loaded->fillColor()), colorText(g.fillColor()));
    // The default is white, and the getter applies the stored opacity of 0.5 to it.
    EXPECT_EQ(colorText(loaded->fillColor1()), colorText(Color::whiteColor()->colorWithAlphaComponent(0.5)));
    // The stroke colour itself is back at its default, so the stored flag is what keeps the stroke
    // off.
    EXPECT_FALSE(loaded->drawsStroke());
    EXPECT_EQ(loaded->placeholderColor(), nullptr);
    ColorRef shadowColor;
    loaded->shadowInfo(nullptr, nullptr, nullptr, nullptr, &shadowColor);
    EXPECT_EQ(colorText(shadowColor), colorText(Color::redColor()));
}

// Each case loads a dictionary and checks keys of what the graphic writes
// again; an invalid expected value means the key is left out.
struct ReadCase {
    // Becomes the name of the test, so it has to be unique and made of letters, digits and
    // underscores only.
    const char* name;
    // Holds no class; the test adds it.
    QVariantMap input;
    // Needs only the keys a case is about, as other keys in the written dictionary are not looked
    // at.
    QVariantMap expected;
};

class RBGraphicArchiveReading : public testing::TestWithParam<ReadCase> { };

// Checks reading by what is written afterwards, so an expected value is in written form, after
// defaults, limits and rounding: an input of "abc" for a real is expected as "0.00".
TEST_P(RBGraphicArchiveReading, ReadsTheValue)
{
    const std::shared_ptr<RBGraphic> g = load(withClass(GetParam().input));
    ASSERT_NE(g, nullptr);
    const QVariantMap written = g->propertyListRepresentation();
    for (auto it = GetParam().expected.cbegin(); it != GetParam().expected.cend(); ++it) {
        // The key itself is tested here, because value() gives an invalid variant for an absent
        // key and for a key that holds one.
        if (!it->isValid())
            EXPECT_FALSE(written.contains(it.key())) << qPrintable(it.key());
        else
            EXPECT_TRUE(platform::propertyListsEqual(written.value(it.key()), *it))
                << qPrintable(it.key()) << ": " << qPrintable(written.value(it.key()).toString());
    }
}

// Some results need working out. 16777217 is 2^24 + 1, which single precision rounds to 16777216,
// and 0.005 becomes slightly less than 0.005, so two decimals give "0.00". A real out of range,
// "1e999", reads as 0, and so does a dash count that is negative or too large. Bounds get a width
// and height of at least 1, but a crop rectangle may stay empty. A missing ratio is width by
// height, 60 / 30 = 2.
INSTANTIATE_TEST_SUITE_P(Values, RBGraphicArchiveReading,
    testing::Values(ReadCase { "FlagsAreYesOnlyForExactlyYes",
                        { { "DrawsStroke", "yes" }, { "Locked", "YES " }, { "IsGrouped", QByteArray("YES") },
                            { "IsPlaceholder", true }, { "ConstrainProportions", "YES" } },
                        { { "DrawsStroke", "NO" }, { "Locked", "NO" }, { "IsGrouped", "NO" },
                            { "IsPlaceholder", "NO" }, { "ConstrainProportions", "YES" } } },
        ReadCase { "RealsTakeTheLeadingNumber",
            { { "Rotation", " 12.5 degrees" }, { "GroupRotation", "-7.125e1" }, { "StrokeLineWidth", "abc" },
                { "GradientAngle", "1e999" }, { "GradientCenter", ".5" } },
            { { "Rotation", "12.50" }, { "GroupRotation", "-71.25" }, { "StrokeLineWidth", "0.00" },
                { "GradientAngle", "0.00" }, { "GradientCenter", "0.50" } } },
        ReadCase { "RealsAreReadInSinglePrecision", { { "Brightness", "16777217" }, { "Rotation", "0.005" } },
            { { "Brightness", "16777216.000000" }, { "Rotation", "0.00" } } },
        ReadCase { "IntegersTakeTheLeadingInteger",
            { { "FillType", "2.9" }, { "ShadowOn", "YES" }, { "ShadowRadius", "+4px" },
                { "FillImageScaling", "1" }, { "PlaceholderLabelPosition", QVariant(qint64(6)) },
                { "PlaceholderPatternIndex", "7" } },
            { { "FillType", "2" }, { "ShadowRadius", "4" }, { "FillImageScaling", "1" },
                { "PlaceholderLabelPosition", "6" }, { "PlaceholderPatternIndex", qint64(7) } } },
        ReadCase { "ValuesOfTheWrongKindKeepTheDefault",
            { { "StrokeLineWidth", QByteArray("2.50") }, { "Bounds", QVariantList { "{{1, 2}, {3, 4}}" } },
                { "FillImageScaling", QVariantMap() }, { "StrokeColor", "black" },
                { "PlaceholderLabel", qint64(3) } },
            { { "StrokeLineWidth", "1.00" }, { "Bounds", "{{0, 0}, {1, 1}}" }, { "FillImageScaling", "2" },
                { "DrawsStroke", "YES" }, { "StrokeColor", colorArchive(Color::blackColor()) },
                { "PlaceholderLabel", QVariant() } } },
        ReadCase { "DashCountsBeyondTheFourLengthsReadAsSolid",
            { { "LineDashCount", "99999999999999999999" }, { "LineDashPattern", "{{1, 2}, {3, 4}}" } },
            { { "LineDashCount", "0" }, { "LineDashPattern", "{{1, 2}, {3, 4}}" } } },
        ReadCase {
            "NegativeDashCountReadsAsSolid", { { "LineDashCount", "-1" } }, { { "LineDashCount", "0" } } },
        ReadCase { "DashPatternKeepsItsCount",
            { { "LineDashCount", "3" }, { "LineDashPattern", "{{1, 2}, {3.5}}" } },
            { { "LineDashCount", "3" }, { "LineDashPattern", "{{1, 2}, {3.5, 0}}" } } },
        ReadCase { "RectanglesFillMissingNumbersWithZero",
            { { "Bounds", "{{5, 6}}" }, { "OrigCropImageBounds", "garbage" } },
            { { "Bounds", "{{5, 6}, {1, 1}}" }, { "OrigCropImageBounds", "{{0, 0}, {0, 0}}" } } },
        ReadCase {
            "ZeroOpacityLoadsAsOpaque", { { "GraphicAlpha", "0.00" } }, { { "GraphicAlpha", "1.00" } } },
        ReadCase { "CentreSizeIsAtLeastOneHundredth", { { "GradientCenterSize", "0.00" } },
            { { "GradientCenterSize", "0.01" } } },
        ReadCase { "ShadowValuesAreTakenWithoutTheShadow",
            { { "ShadowOn", "NO" }, { "ShadowHeight", "5" }, { "ShadowRadius", "6" },
                { "ShadowAzimuth", "45" }, { "ShadowAlpha", "0.50" } },
            { { "ShadowOn", "NO" }, { "ShadowHeight", "5" }, { "ShadowRadius", "6" },
                { "ShadowAzimuth", "45" }, { "ShadowAlpha", "0.50" } } },
        ReadCase { "ShadowKeysMissingBesideShadowOnReadAsZero",
            { { "ShadowOn", "YES" }, { "ShadowColor", QByteArray("\x01\x02", 2) } },
            { { "ShadowOn", "YES" }, { "ShadowHeight", "0" }, { "ShadowRadius", "0" },
                { "ShadowAzimuth", "0" }, { "ShadowAlpha", "0.00" },
                { "ShadowColor", colorArchive(Color::blackColor()) } } },
        ReadCase { "ShapeRotationFallsBackToThePictureRotation",
            { { "FillImageRotation", "30.00" }, { "FillImageFlippedHorizontally", "YES" } },
            { { "OrigShapeRotation", "30.00" }, { "OrigShapeFlippedHorizontally", "YES" },
                { "OrigShapeFlippedVertically", "NO" } } },
        ReadCase { "StoredShapeRotationWins",
            { { "FillImageRotation", "30.00" }, { "OrigShapeRotation", "10.00" },
                { "OrigShapeFlippedVertically", "YES" } },
            { { "FillImageRotation", "30.00" }, { "OrigShapeRotation", "10.00" },
                { "OrigShapeFlippedVertically", "YES" } } },
        ReadCase { "PlaceholderRatioComesFromTheBoundsUnlessStored",
            { { "Bounds", "{{0, 0}, {60, 30}}" }, { "IsPlaceholder", "YES" } },
            { { "PlaceholderSizeRatio", "2.000000" } } },
        ReadCase { "StoredPlaceholderRatioOverrides",
            { { "Bounds", "{{0, 0}, {60, 30}}" }, { "IsPlaceholder", "YES" },
                { "PlaceholderSizeRatio", "0.500000" } },
            { { "PlaceholderSizeRatio", "0.500000" } } },
        ReadCase { "UndecodableColourDataGivesNoColour",
            { { "StrokeColor", QByteArray("not an archive") }, { "FillColor", QByteArray() },
                { "PlaceholderColor", colorArchive(Color::redColor(), ArchiveKind::Keyed) } },
            { { "StrokeColor", QVariant() }, { "DrawsStroke", "NO" }, { "FillColor", QVariant() },
                { "PlaceholderColor", colorArchive(nullptr) } } },
        ReadCase { "StoredStrokeFlagFollowsTheStrokeColour",
            { { "StrokeColor", QByteArray("bad") }, { "DrawsStroke", "YES" } },
            { { "StrokeColor", QVariant() }, { "DrawsStroke", "YES" } } },
        ReadCase { "PicturePathsAreKept",
            { { "FillImageFilePath", "Pictures/1.png" }, { "ObjectMaskFilePath", "Pictures/2.png" },
                { "ImageMask", QByteArray("no picture") } },
            { { "FillImageFilePath", "Pictures/1.png" }, { "FillImage", QVariant() },
                { "ObjectMaskFilePath", "Pictures/2.png" }, { "ImageMask", QVariant() } } },
        ReadCase { "ColourMaskIsStoredAsRead",
            { { "RBColorMaskType", "2" }, { "RBColorMaskSize", "-1" }, { "RBColorMaskAngle", "270" } },
            { { "RBColorMaskType", "2" }, { "RBColorMaskSize", "-1" }, { "RBColorMaskAngle", "270" } } }),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The old tint keys turn into an effect of kind 3 placed before the stored ones. Of the four array
// entries the string is dropped, which leaves 1 + 3 = 4 effects.
TEST(RBGraphicArchive, LegacyTintComesBeforeTheStoredEffects)
{
    const ColorRef blue = Color::colorWithCalibratedRed(0, 0, 1, 1);
    const ColorRef green = Color::colorWithCalibratedRed(0, 1, 0, 1);
    // The entries mix strings and numbers on purpose, as both forms must be read. TintColor is a
    // non-keyed archive, but the effect made from it must hold a keyed one.
    const QVariantMap d = withClass({
        { "TintOn", "YES" },
        { "TintSaturation", "0.50" },
        { "TintColor", colorArchive(blue) },
        { "EffectsArray",
            QVariantList {
                QVariantMap { { "effect", "2" }, { "modifier0", "80" } },
                "not an effect",
                QVariantMap { { "effect", qint64(8) }, { "location0", "{0.25, 0.75}" },
                    { "modifier1", qint64(-60) }, { "colorData", colorArchive(green, ArchiveKind::Keyed) } },
                QVariantMap { { "effect", "5" }, { "colorData", colorArchive(green) } },
            } },
    });
    const std::shared_ptr<RBGraphic> g = load(d);
    ASSERT_NE(g, nullptr);
    const QVariantList effects = g->effects();
    ASSERT_EQ(effects.size(), 4);
    const auto effect = [&](int i) { return effects[i].toMap(); };
    // Decodes as keyed only, so a colour left in the old form would show as "nil" and fail the
    // comparison.
    const auto colorOf = [&](int i) {
        return colorText(
            platform::unarchiveColor(effect(i).value("colorData").toByteArray(), ArchiveKind::Keyed));
    };

    EXPECT_EQ(effect(0).value("effect"), 3);
    // The saturation 0.50 is a fraction and the modifier a percentage: 0.50 * 100 = 50.
    EXPECT_EQ(effect(0).value("modifier0"), 50);
    EXPECT_EQ(colorOf(0), colorText(blue));
    EXPECT_EQ(effect(1).value("effect"), 2);
    EXPECT_EQ(effect(1).value("modifier0"), 80);
    EXPECT_FALSE(effect(1).contains("modifier5")) << "an effect keeps the keys of its kind";
    EXPECT_FALSE(effect(1).contains("location3"));
    EXPECT_FALSE(effect(1).contains("colorData"));
    EXPECT_EQ(effect(2).value("effect"), 8);
    EXPECT_EQ(effect(2).value("modifier1"), -60);
    EXPECT_EQ(effect(2).value("location0"), "{0.25, 0.75}");
    EXPECT_FALSE(effect(2).contains("colorData")) << "a bump has no colour";
    // This entry came without a location, and its kind has one, so the middle is filled in.
    EXPECT_EQ(effect(3).value("location0"), "{0.5, 0.5}");

    // The stack is written as it is held and reads back the same.
    const std::shared_ptr<RBGraphic> again = load(throughText(g->propertyListRepresentation()));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(platform::propertyListsEqual(again->effects(), effects));
}

TEST(RBGraphicArchive, TintSaturationIsReadInSinglePrecisionAndTruncated)
{
    // In single precision 0.45 is about 0.44999999. Times 100 that is just below 45, and cutting
    // off the fraction gives 44; rounding would give 45. Without the key the saturation is 0, but
    // the tint is still added.
    const std::pair<QVariant, int> cases[]
        = { { "0.50", 50 }, { "0.45", 44 }, { "1", 100 }, { QVariant(), 0 } };
    for (const auto& [saturation, modifier] : cases) {
        QVariantMap d = withClass({ { "TintOn", "YES" } });
        if (saturation.isValid())
            d.insert("TintSaturation", saturation);
        const std::shared_ptr<RBGraphic> g = load(d);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->effects().size(), 1);
        EXPECT_EQ(g->effects()[0].toMap().value("modifier0"), modifier) << qPrintable(saturation.toString());
    }
    // The flag counts only as exactly YES, so "yes" adds no tint even with a saturation present.
    for (const char* off : { "NO", "yes" }) {
        const std::shared_ptr<RBGraphic> g
            = load(withClass({ { "TintOn", off }, { "TintSaturation", "0.50" } }));
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->effects().isEmpty()) << off;
    }
}

// Ties the defaults of the reader to those of the constructor. A default changed in only one of
// the two places makes this fail.
TEST(RBGraphicArchive, DictionaryWithOnlyTheClassGivesTheDefaults)
{
    const std::shared_ptr<RBGraphic> g = load(withClass({}));
    ASSERT_NE(g, nullptr);
    const RBGraphic fresh;
    expectSameSettings(fresh, *g);
    EXPECT_TRUE(
        platform::propertyListsEqual(g->propertyListRepresentation(), fresh.propertyListRepresentation()));
}

TEST(RBGraphicArchive, FactoryMakesRegisteredClassesWithOrWithoutThePrefix)
{
    // Adds to the factory's own table, which outlives this test, so the name should stay clear of
    // those other tests use.
    RBGraphicFactory::registerClass<TestShape>(QStringLiteral("RBArchiveTestShape"));
    // The second name lacks the RB in front; the factory has to find the class that was registered
    // with it.
    for (const char* name : { "RBArchiveTestShape", "ArchiveTestShape" }) {
        const std::shared_ptr<RBGraphic> g = load({ { "Class", name }, { "Bounds", "{{1, 2}, {30, 40}}" } });
        // The cast gives null for a null graphic as well as for one of another class, so this one
        // check covers both.
        ASSERT_NE(dynamic_cast<TestShape*>(g.get()), nullptr) << name;
        EXPECT_EQ(rectText(g->bounds()), "1 2 30 40");
    }
}

TEST(RBGraphicArchive, UnknownClassesAreLeftOutWithAWarning)
{
    // In turn an unknown name, an empty one, the right name as data instead of a string, and no
    // name at all. The third shows that data is not converted to a string.
    const QVariant names[] = { "NoSuchGraphic", "", QByteArray("RBGraphic"), QVariant() };
    for (const QVariant& name : names) {
        // Made anew for each name, so the count of one line below belongs to a single load.
        const LogCapture log;
        QVariantMap d { { "Bounds", "{{1, 2}, {30, 40}}" } };
        if (name.isValid())
            d.insert("Class", name);
        EXPECT_EQ(load(d), nullptr) << qPrintable(name.toString());
        // Fatal, since the next line reads the first entry.
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].startsWith("Warning:")) << qPrintable(log.lines[0]);
    }
}

// An empty label and no label are different settings. The text form must keep the key with an
// empty string, so that reading gives a label that is empty but not null.
TEST(RBGraphicArchive, EmptyPlaceholderLabelSurvivesTheTextForm)
{
    RBGraphic g;
    g.setPlaceholderLabel(QStringLiteral(""));
    const std::shared_ptr<RBGraphic> loaded = load(throughText(g.propertyListRepresentation()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->placeholderLabel().isNull());
    EXPECT_TRUE(loaded->placeholderLabel().isEmpty());
}

TEST(RBGraphicArchive, PicturesReadBackAndBadPictureDataLeavesNone)
{
    const std::shared_ptr<RBGraphic> g
        = load(throughText(graphicWithEverySetting()->propertyListRepresentation()));
    ASSERT_NE(g, nullptr);
    // The fill picture as written: with the object mask multiplied in.
    const QImage fill = rbvalues::rasterPicture(
        graphicWithEverySetting()->propertyListRepresentation().value("FillImage").toByteArray());
    // samePicture takes two null pictures as equal, so without this check the comparison below
    // would also pass if neither could be decoded.
    ASSERT_FALSE(fill.isNull());
    EXPECT_TRUE(samePicture(g->imageOfType(0), fill));
    // The mask has its own key and comes back unchanged, separate from the object mask that went
    // into the fill picture.
    EXPECT_TRUE(samePicture(g->maskImage(), testPicture(40)));

    // A vector picture could draw in other files, so only raster pictures are read.
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                           "<rect width='4' height='4' fill='red'/></svg>";
    // Three kinds of bad input: data that starts with the PNG signature but has no picture behind
    // it, a vector picture, and a string where data belongs. None of them stops the graphic from
    // loading.
    const std::shared_ptr<RBGraphic> bad
        = load(withClass({ { "FillImage", QByteArray("\x89PNG\r\n\x1a\n broken", 16) }, { "ObjectMask", svg },
            { "MaskImage", "a string" } }));
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->imageOfType(0).isNull());
    EXPECT_TRUE(bad->imageOfType(1).isNull());
    EXPECT_TRUE(bad->maskImage().isNull());
    // A picture that could not be read leaves no key behind when the graphic is written again.
    EXPECT_FALSE(bad->propertyListRepresentation().contains("FillImage"));

    // The picture's file wins over the picture itself.
    const QByteArray png
        = graphicWithEverySetting()->propertyListRepresentation().value("FillImage").toByteArray();
    const std::shared_ptr<RBGraphic> both
        = load(withClass({ { "FillImageFilePath", "Pictures/1.png" }, { "FillImage", png } }));
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(samePicture(both->imageOfType(0), fill));
    // With a path and a picture both stored, the picture is used in memory, but writing keeps just
    // the path and leaves the picture data out.
    const QVariantMap written = both->propertyListRepresentation();
    EXPECT_EQ(written.value("FillImageFilePath"), "Pictures/1.png");
    EXPECT_FALSE(written.contains("FillImage"));
}
