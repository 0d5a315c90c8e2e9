/*
 * Checks how colours are written to text and read back in two forms, a colour space name with
 * hexadecimal floats and the #RRGGBB[AA] form, and then comparison, highlights, random colours and
 * menu images. Most tests run a table of cases through one function. Readers answer bad text with
 * a null colour, and writers answer a null colour with an empty string. Components pass through
 * single precision on the way, so expected values are rounded to float before an exact comparison.
 */
#include "frameworks/RUDazizodazi/ColorExtensions.h"

#include "frameworks/RUDazizodazi/MersenneTwister.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::ColorRef;
using platform::ComparisonResult;

namespace {

// A null colour becomes an empty list, so a failed creation shows up as an unequal comparison and
// not as a null dereference.
QList<double> componentsOf(const ColorRef& color)
{
    return color ? color->components() : QList<double> {};
}

double single(double v)
{
    return double(float(v));
}

} // namespace

TEST(ColorExtensions, WritesTheColorStringForm)
{
    struct Case {
        ColorRef color;
        const char* text;
    };
    // Between the colons stand eight hexadecimal digits per component, the bits of a float with
    // the high byte first, and the last field is the component count with alpha included. So 1 is
    // 3F800000 and 0.5 is 3F000000. The -2 is written as C0000000, which shows that values outside
    // 0 to 1 are not clamped.
    const Case cases[] = {
        { Color::clearColor(), "NSCalibratedWhiteColorSpace:0000000000000000:2" },
        { Color::colorWithCalibratedRed(1, 0.5, 0, 1),
            "NSCalibratedRGBColorSpace:3F8000003F000000000000003F800000:4" },
        { Color::colorWithDeviceWhite(-2, 0.25), "NSDeviceWhiteColorSpace:C00000003E800000:2" },
        { Color::colorWithDeviceCyan(0, 0, 0, 1, 1),
            "NSDeviceCMYKColorSpace:000000000000000000000000"
            "3F8000003F800000:5" },
        { Color::textBackgroundColor(), "NSDeviceRGBColorSpace:3F8000003F8000003F8000003F800000:4" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(varimelStringRepresentation(c.color), c.text);
    EXPECT_EQ(varimelStringRepresentation(nullptr), "");
}

TEST(ColorExtensions, ReadsTheColorStringForm)
{
    struct Case {
        const char* text;
        const char* space; // nullptr: no colour
        QList<double> components;
    };
    // The count must fit the colour space and the digits must number eight times the count: white
    // needs 2 and 16 digits. Lower-case digits, a further field after the count, and a count with
    // leading space, plus sign or trailing words are accepted. A missing, negative or huge count
    // is refused, as are named and pattern spaces.
    const Case cases[] = {
        { "NSCalibratedWhiteColorSpace:0000000000000000:2", "NSCalibratedWhiteColorSpace", { 0, 0 } },
        { "NSCalibratedWhiteColorSpace:0000000000000000:4", nullptr, {} },
        { "NSCalibratedRGBColorSpace:3f8000003f000000000000003F800000:4", "NSCalibratedRGBColorSpace",
            { 1, 0.5, 0, 1 } },
        { "NSDeviceWhiteColorSpace:3F8000003F8000003F800000:2:extra", "NSDeviceWhiteColorSpace", { 1, 1 } },
        { "NSDeviceWhiteColorSpace:3F8000003F800000: +2 apples", "NSDeviceWhiteColorSpace", { 1, 1 } },
        { "NSCalibratedWhiteColorSpace:0000000000000000", nullptr, {} },
        { "NSCalibratedWhiteColorSpace", nullptr, {} },
        { "", nullptr, {} },
        { "NSNamedColorSpace:0000000000000000:2", nullptr, {} },
        { "NSPatternColorSpace:0000000000000000:2", nullptr, {} },
        { "NSCalibratedWhiteColorSpace:00000000:2", nullptr, {} },
        { "NSCalibratedWhiteColorSpace:0000000000000000:", nullptr, {} },
        { "NSCalibratedWhiteColorSpace:0000000000000000:-2", nullptr, {} },
        { "NSCalibratedWhiteColorSpace:0000000000000000:99999999999999999999", nullptr, {} },
        { "NSCalibratedWhiteColorSpace:000000000000000:2", nullptr, {} },
        { "NSCalibratedWhiteColorSpace:00000000000000G0:2", nullptr, {} },
    };
    for (const Case& c : cases) {
        const ColorRef color = colorWithVarimelStringRepresentation(QString::fromLatin1(c.text));
        if (!c.space) {
            EXPECT_FALSE(color) << c.text;
            // A refused text has no colour to look into, so the checks below would dereference
            // null.
            continue;
        }
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(color->colorSpaceName(), c.space);
        EXPECT_EQ(color->components(), c.components) << c.text;
    }
}

TEST(ColorExtensions, ColorStringFormRoundTripsInSinglePrecision)
{
    // Besides common fractions there is a very small number, one far above 1 and a negative zero,
    // so the trip must neither clamp nor cut to fixed decimals.
    const ColorRef colors[] = {
        Color::colorWithCalibratedRed(0.1, 0.2, 0.3, 0.4),
        Color::colorWithDeviceRed(1e-30, 123.456, -0.0, 1),
        Color::colorWithDeviceCyan(0.9, 0.8, 0.7, 0.6, 0.5),
        Color::colorWithCalibratedWhite(1.0 / 3, 1),
    };
    for (const ColorRef& color : colors) {
        const ColorRef back = colorWithVarimelStringRepresentation(varimelStringRepresentation(color));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->colorSpaceName(), color->colorSpaceName());
        QList<double> rounded;
        // The text holds floats, so the colour that comes back equals the rounded components and
        // not the original doubles.
        for (double c : color->components())
            rounded.append(single(c));
        EXPECT_EQ(back->components(), rounded);
    }
}

TEST(ColorExtensions, ColorSpaceNameWithFloats)
{
    // Four inks and alpha make five values for CMYK. The count has to match the space exactly:
    // four are too few for CMYK and five too many for RGB. A null array is refused even with the
    // right count.
    const float five[] = { 0.5f, 0.25f, 0, 0, 1 };
    EXPECT_EQ(componentsOf(colorWithColorSpaceName("NSDeviceCMYKColorSpace", five, 5)),
        (QList<double> { 0.5, 0.25, 0, 0, 1 }));
    EXPECT_FALSE(colorWithColorSpaceName("NSDeviceCMYKColorSpace", five, 4));
    EXPECT_FALSE(colorWithColorSpaceName("NSDeviceRGBColorSpace", five, 5));
    EXPECT_FALSE(colorWithColorSpaceName("NSNamedColorSpace", five, 4));
    EXPECT_FALSE(colorWithColorSpaceName("NSDeviceWhiteColorSpace", nullptr, 2));
}

TEST(ColorExtensions, RGBColorString)
{
    // Halves go to the even byte: 0.5 is 127.5 of 255 and becomes 128, or 80, while 2.5 becomes 02
    // and 3.5 becomes 04.
    EXPECT_EQ(rgbColorString(Color::colorWithCalibratedRed(0.5, 0.5, 0.5, 0.5)), "#80808080");
    EXPECT_EQ(rgbColorString(Color::colorWithCalibratedRed(2.5 / 255, 3.5 / 255, 1, 1)), "#0204FFFF");
    EXPECT_EQ(rgbColorString(Color::colorWithCalibratedWhite(1, 0)), "#FFFFFF00");
    // Unlike the float form, this one has one byte per component, so 1.3 is cut to FF and -0.2 to
    // 00.
    EXPECT_EQ(rgbColorString(Color::colorWithCalibratedRed(1.3, -0.2, 0, 1)), "#FF0000FF");
    EXPECT_EQ(rgbColorString(nullptr), "");

    struct Case {
        const char* text;
        bool valid;
        QList<double> components;
    };
    // A leading # and exactly six or eight digits are required, and without the last two alpha is
    // 1. "#FF 000" has the right length but fails on the space. Hexadecimal 80 is 128, so it reads
    // as 128/255 in single precision and not as 0.5.
    const Case cases[] = {
        { "#FF0000", true, { 1, 0, 0, 1 } },
        { "#FF000080", true, { 1, 0, 0, single(128.0 / 255) } },
        { "#ff00ff80", true, { 1, 0, 1, single(128.0 / 255) } },
        { "#0A141E", true, { single(10.0 / 255), single(20.0 / 255), single(30.0 / 255), 1 } },
        { "FF0000", false, {} },
        { "#FF00", false, {} },
        { "#FF00000", false, {} },
        { "#FF0000800", false, {} },
        { "#GG0000", false, {} },
        { "#FF 000", false, {} },
        { "", false, {} },
    };
    for (const Case& c : cases) {
        const ColorRef color = colorWithRGBColorString(QString::fromLatin1(c.text));
        EXPECT_EQ(bool(color), c.valid) << c.text;
        if (color) {
            EXPECT_EQ(color->colorSpaceName(), platform::CalibratedRGBColorSpace);
            EXPECT_EQ(color->components(), c.components) << c.text;
        }
    }
    EXPECT_FALSE(colorWithRGBColorString(QString()));
}

TEST(ColorExtensions, CompareSumsTheRGBDifferences)
{
    const auto rgb = [](double r, double g, double b, double a = 1) {
        return Color::colorWithCalibratedRed(r, g, b, a);
    };
    struct Case {
        ColorRef a, b;
        ComparisonResult expected;
    };
    // The first pair differs in alpha alone and must compare as the same. In the second the
    // differences are 0.25, -0.25 and 0, which cancel out, yet the expected answer is Descending
    // and not Same.
    const Case cases[] = {
        { rgb(0.5, 0.5, 0.5, 1), rgb(0.5, 0.5, 0.5, 0.2), ComparisonResult::Same },
        { rgb(0.5, 0.5, 0.5), rgb(0.25, 0.75, 0.5), ComparisonResult::Descending },
        { rgb(0.25, 0.5, 0.5), rgb(0.5, 0.5, 0.5), ComparisonResult::Ascending },
        { rgb(0.5, 0.5, 0.5), rgb(0.25, 0.5, 0.5), ComparisonResult::Descending },
        { Color::whiteColor(), rgb(1, 1, 1), ComparisonResult::Same },
        { Color::blackColor(), Color::textColor(), ComparisonResult::Same },
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare(c.a, c.b), c.expected)
            << qPrintable(c.a->description() + " / " + c.b->description());
}

TEST(ColorExtensions, HilightsAndStockColors)
{
    // A grey input comes back as RGB with its alpha unchanged. The factor is a float: 1 becomes
    // the float nearest to 1.3, above the usual range and not clamped.
    const ColorRef light = lightHilight(Color::colorWithCalibratedWhite(1, 0.5));
    EXPECT_EQ(light->colorSpaceName(), platform::CalibratedRGBColorSpace);
    EXPECT_EQ(light->components(),
        (QList<double> { 1.2999999523162842, 1.2999999523162842, 1.2999999523162842, 0.5 }));
    // Red falls from 1 to the float nearest to 0.7, while the two zero components stay at 0.
    EXPECT_EQ(darkHilight(Color::redColor())->components(),
        (QList<double> { 0.699999988079071044921875, 0, 0, 1 }));
    EXPECT_FALSE(lightHilight(nullptr));

    // The expected divisions are done in float and then widened; dividing as doubles would give
    // slightly different numbers and fail the exact comparison.
    EXPECT_EQ(darkGreenColor()->components(),
        (QList<double> { double(48.0f / 255.0f), double(161.0f / 255.0f), double(20.0f / 255.0f), 1 }));
}

TEST(ColorExtensions, RandomColorDrawsBlueThenGreenThenRed)
{
    // The shared generator and the reference start from the same seed and so yield the same
    // sequence. The three draws stand in separate statements because their order is what is
    // tested: blue takes the first number, although components are listed from red.
    init_genrand(42);
    MersenneTwister reference(42);
    const double blue = reference.real2();
    const double green = reference.real2();
    const double red = reference.real2();
    EXPECT_EQ(randomRGBColor()->components(), (QList<double> { red, green, blue, 1 }));
}

TEST(ColorExtensions, MenuImages)
{
    struct Case {
        int controlSize;
        int height;
    };
    // Control sizes 0 and 1 have their own heights; 2 and the unknown -1 both end at 12. The width
    // stays 24.
    for (const Case c : { Case { 0, 14 }, Case { 1, 13 }, Case { 2, 12 }, Case { -1, 12 } }) {
        const QImage image = menuImageWithSize(Color::redColor(), c.controlSize);
        EXPECT_EQ(image.size(), QSize(24, c.height));
    }
    const QImage image = menuImage(Color::blueColor());
    // The middle shows the plain colour, and two opposite corners must be fully transparent.
    EXPECT_EQ(image.pixelColor(12, 7), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(23, 13).alpha(), 0);
    // The shadow falls below the swatch, not above it.
    EXPECT_GT(image.pixelColor(12, 12).alpha(), 0);
    EXPECT_EQ(image.pixelColor(12, 0).alpha(), 0);
    EXPECT_GT(image.pixelColor(12, 12).alpha(), image.pixelColor(12, 1).alpha());

    // A scale of 2 doubles the pixels, but the image also carries the ratio, so it is still laid
    // out as 24 by 14.
    const QImage retina = menuImageWithSize(Color::redColor(), 0, 2);
    EXPECT_EQ(retina.size(), QSize(48, 28));
    EXPECT_EQ(retina.deviceIndependentSize(), QSizeF(24, 14));
}
