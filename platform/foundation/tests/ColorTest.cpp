/*
 * Checks colour creation, identity, equality, conversion between colour spaces, blending and the
 * exchange with QColor. Component lists end with alpha, and expectColor compares a colour's space
 * and components with the expected ones. Requests that cannot be met, such as an unknown name, a
 * wrong component count or an impossible conversion, are expected to give a null colour.
 */
#include "platform/foundation/Color.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The assertions stop only this helper, not the calling test, but they do keep the loop from
// indexing past a shorter component list. The tolerance absorbs rounding in converted values.
void expectColor(const ColorRef& color, const QString& space, const QList<double>& components)
{
    ASSERT_TRUE(color) << qPrintable(space);
    EXPECT_EQ(color->colorSpaceName(), space);
    ASSERT_EQ(color->components().size(), components.size()) << qPrintable(color->description());
    for (qsizetype i = 0; i < components.size(); ++i)
        EXPECT_NEAR(color->components()[i], components[i], 1e-12) << qPrintable(color->description());
}

} // namespace

TEST(Color, StockColorsAreSharedObjectsWithPlatformValues)
{
    EXPECT_TRUE(Color::isSameObject(Color::blackColor(), Color::blackColor()));
    expectColor(Color::blackColor(), CalibratedWhiteColorSpace, { 0, 1 });
    expectColor(Color::whiteColor(), CalibratedWhiteColorSpace, { 1, 1 });
    expectColor(Color::clearColor(), CalibratedWhiteColorSpace, { 0, 0 });
    expectColor(Color::darkGrayColor(), CalibratedWhiteColorSpace, { 1.0 / 3, 1 });
    expectColor(Color::redColor(), CalibratedRGBColorSpace, { 1, 0, 0, 1 });
    expectColor(Color::orangeColor(), CalibratedRGBColorSpace, { 1, 0.5, 0, 1 });
    expectColor(Color::brownColor(), CalibratedRGBColorSpace, { 0.6, 0.4, 0.2, 1 });

    const ColorRef selected = Color::selectedControlColor();
    EXPECT_EQ(selected->colorSpaceName(), NamedColorSpace);
    EXPECT_EQ(selected->catalogNameComponent(), "System");
    EXPECT_EQ(selected->colorNameComponent(), "selectedControlColor");
    // Looking the colour up by catalogue and name gives the very object the named accessor
    // returns, so identity works for named colours.
    EXPECT_TRUE(Color::isSameObject(selected, Color::colorWithCatalogName("System", "selectedControlColor")));
    EXPECT_FALSE(Color::colorWithCatalogName("System", "noSuchColor"));
    EXPECT_FALSE(Color::colorWithCatalogName("Crayons", "textColor"));
    // A named colour has no fixed components to compare, so it is converted to a component space
    // first.
    expectColor(Color::textColor()->colorUsingColorSpaceName(DeviceRGBColorSpace), DeviceRGBColorSpace,
        { 0, 0, 0, 1 });
}

TEST(Color, IdentityAndValueEquality)
{
    const ColorRef a = Color::colorWithCalibratedRed(0.2, 0.4, 0.6, 1);
    const ColorRef b = Color::colorWithCalibratedRed(0.2, 0.4, 0.6, 1);
    EXPECT_FALSE(Color::isSameObject(a, b));
    EXPECT_TRUE(Color::isEqual(a, b));
    // Equal numbers in different spaces are different colours, and a null colour equals only
    // another null.
    EXPECT_FALSE(Color::isEqual(a, Color::colorWithDeviceRed(0.2, 0.4, 0.6, 1)));
    EXPECT_FALSE(Color::isEqual(a, nullptr));
    EXPECT_TRUE(Color::isEqual(nullptr, nullptr));
}

TEST(Color, ComponentSpacesNeedTheirComponentCount)
{
    // The count includes alpha, so CMYK takes five values and white two. A named colour cannot be
    // made from components at all.
    EXPECT_TRUE(Color::colorWithColorSpaceName(DeviceCMYKColorSpace, { 0, 0, 0, 0, 1 }));
    EXPECT_FALSE(Color::colorWithColorSpaceName(DeviceCMYKColorSpace, { 0, 0, 0, 1 }));
    EXPECT_FALSE(Color::colorWithColorSpaceName(CalibratedWhiteColorSpace, { 0, 0, 1 }));
    EXPECT_FALSE(Color::colorWithColorSpaceName(NamedColorSpace, { 0, 0, 0, 1 }));
    EXPECT_FALSE(Color::colorWithColorSpaceName("NSMadeUpColorSpace", { 0, 1 }));
}

TEST(Color, Conversions)
{
    struct Case {
        ColorRef from;
        QString to;
        QList<double> expected;
    };
    // Red turns into white 0.299, the weight of red in the usual luma sum. For CMYK, black is 1
    // minus the largest of red, green and blue, and is then taken out of the others: 0.4, 0.2, 0.2
    // gives black 0.6 and magenta (1 - 0.2 - 0.6) / 0.4 = 0.5. Pure black would divide by zero
    // there, and must give 0, 0, 0, 1. The way back multiplies: magenta 0.5 with black 0.5 gives
    // green 0.5 * 0.5 = 0.25.
    const Case cases[] = {
        { Color::colorWithCalibratedWhite(0.25, 0.5), CalibratedRGBColorSpace, { 0.25, 0.25, 0.25, 0.5 } },
        { Color::colorWithDeviceWhite(0.25, 0.5), CalibratedWhiteColorSpace, { 0.25, 0.5 } },
        { Color::colorWithCalibratedRed(1, 0, 0, 1), DeviceWhiteColorSpace, { 0.299, 1 } },
        { Color::colorWithCalibratedRed(0.5, 0.5, 0.5, 0.8), CalibratedWhiteColorSpace, { 0.5, 0.8 } },
        { Color::colorWithDeviceRed(0.2, 0.4, 0.6, 1), CalibratedRGBColorSpace, { 0.2, 0.4, 0.6, 1 } },
        { Color::colorWithCalibratedRed(1, 0.5, 0, 1), DeviceCMYKColorSpace, { 0, 0.5, 1, 0, 1 } },
        { Color::colorWithCalibratedRed(0.4, 0.2, 0.2, 1), DeviceCMYKColorSpace, { 0, 0.5, 0.5, 0.6, 1 } },
        { Color::colorWithCalibratedWhite(0, 0.3), DeviceCMYKColorSpace, { 0, 0, 0, 1, 0.3 } },
        { Color::colorWithDeviceCyan(0, 0.5, 1, 0.5, 1), CalibratedRGBColorSpace, { 0.5, 0.25, 0, 1 } },
        { Color::gridColor(), CalibratedRGBColorSpace, { 0.8, 0.8, 0.8, 1 } },
    };
    for (const Case& c : cases)
        expectColor(c.from->colorUsingColorSpaceName(c.to), c.to, c.expected);

    const ColorRef red = Color::redColor();
    // Converting to the space a colour already has returns the same object, not a copy.
    EXPECT_TRUE(Color::isSameObject(red->colorUsingColorSpaceName(CalibratedRGBColorSpace), red));
    EXPECT_FALSE(red->colorUsingColorSpaceName(NamedColorSpace));
    EXPECT_FALSE(Color::textColor()->colorUsingColorSpaceName(PatternColorSpace));
}

TEST(Color, ComponentAccessorsConvert)
{
    const ColorRef gray = Color::colorWithCalibratedWhite(0.6, 0.5);
    EXPECT_DOUBLE_EQ(gray->redComponent(), 0.6);
    EXPECT_DOUBLE_EQ(gray->blueComponent(), 0.6);
    EXPECT_DOUBLE_EQ(gray->whiteComponent(), 0.6);
    // The grey is converted to CMYK for this, giving 1 - 0.6 = 0.4.
    EXPECT_DOUBLE_EQ(gray->blackComponent(), 0.4);
    EXPECT_DOUBLE_EQ(gray->alphaComponent(), 0.5);
    EXPECT_DOUBLE_EQ(Color::selectedControlColor()->blueComponent(), 1.0);
}

TEST(Color, AlphaBlendAndQColor)
{
    const ColorRef half = Color::redColor()->colorWithAlphaComponent(0.5);
    expectColor(half, CalibratedRGBColorSpace, { 1, 0, 0, 0.5 });
    // A named colour cannot carry its own alpha, so the result is a component colour in device
    // RGB.
    expectColor(Color::textColor()->colorWithAlphaComponent(0.25), DeviceRGBColorSpace, { 0, 0, 0, 0.25 });

    // The fraction is the share of the other colour: red becomes 0.75 * 0 + 0.25 * 1 = 0.25.
    expectColor(Color::blackColor()->blendedColorWithFraction(0.25, Color::redColor()),
        CalibratedRGBColorSpace, { 0.25, 0, 0, 1 });
    // A fraction above 1 counts as 1 and gives the other colour entirely. Unlimited, 7 would put
    // alpha at 1 + 7 * (0 - 1) = -6.
    expectColor(Color::blackColor()->blendedColorWithFraction(7, Color::clearColor()),
        CalibratedRGBColorSpace, { 0, 0, 0, 0 });
    EXPECT_FALSE(Color::blackColor()->blendedColorWithFraction(0.5, nullptr));

    // Components outside 0 to 1 are limited on the way to QColor: 1.3 becomes 1 and -0.2 becomes
    // 0.
    EXPECT_EQ(Color::colorWithCalibratedRed(1.3, -0.2, 0.5, 1)->toQColor(), QColor::fromRgbF(1, 0, 0.5f, 1));
    EXPECT_EQ(Color::colorWithDeviceCyan(1, 0, 0, 0, 1)->toQColor(), QColor(0, 255, 255));
    // A fully transparent colour keeps its red, and an invalid QColor gives null rather than
    // black.
    expectColor(Color::fromQColor(QColor(255, 0, 0, 0)), CalibratedRGBColorSpace, { 1, 0, 0, 0 });
    EXPECT_FALSE(Color::fromQColor(QColor()));
}
