// Lines, curves, parametric shapes and barcodes written into a design package
// or into graphics data and read back keep every key and value, and curves
// their point strings exactly.
#include "RBDocumentTestSupport.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBLine.h"
#include "labelora/model/RBParametricShapes.h"
#include "labelora/model/RBRoundedRects.h"

#include "platform/foundation/PropertyList.h"

#include <functional>

using document_test::DocumentFolderTest;

namespace {

// name is also the graphicType expected after reading, so it must match the class name exactly.
struct Made {
    const char* name;
    std::function<RBGraphicRef()> make;
};

// The variant goes in before the modifiers, as choosing one can settle a modifier: variant 1 of a
// rounded rectangle reads 0.5 without any setModifier1 call.
template <typename T> RBGraphicRef modified(double m1, double m2, qint64 variant = 0)
{
    auto s = std::make_shared<T>();
    s->setBounds(QRectF(12.5, 30, 140, 70));
    s->setAlternateShape(variant);
    s->setModifier1(m1);
    s->setModifier2(m2);
    s->setRotation(15);
    return s;
}

// The two arrows differ in type and size, so values swapped between the ends would be noticed.
RBGraphicRef line()
{
    auto l = std::make_shared<RBLine>();
    l->setBounds(QRectF(5, 6, 70, 80));
    l->setAngle(45);
    l->setStartsAtLowerLeft(true);
    l->setArrow1Type(3);
    l->setArrow2Type(9);
    l->setArrow1Size(0.75);
    l->setArrow2Size(1.3);
    return l;
}

RBGraphicRef curve()
{
    auto c = std::make_shared<RBCurvedLine>();
    c->setBounds(QRectF(0, 0, 10, 10));
    // Fractions such as 173.3 have no exact binary form, which makes them a real test of whether
    // the point strings survive unchanged.
    for (const QPointF& p : { QPointF(100, 100), QPointF(173.3, 150.7), QPointF(300, 90) })
        c->addControlPointAndModifiersAtPoint(p);
    // The points must exist before a modifier can be moved. The move gives the stored rectangles a
    // value that adding the points alone would not.
    c->moveModifier(1, 1, { 201.1, 133.3 }, true);
    c->setClosedPath(true);
    c->setArrow1Type(1);
    return c;
}

RBGraphicRef barcode()
{
    auto b = std::make_shared<RBBarcodeImage>(RBBarcodeImage::POSTNET);
    b->setBarcodeDataSource(RBBarcodeImage::AddressBookFieldDataSource);
    b->setAddressBookFieldIndex(3);
    b->setImportFieldIndex(9);
    b->setBarcodeDataString(QStringLiteral("12345-6789"));
    // The size comes from the barcode itself, so this call follows the data string.
    b->setBounds(QRectF(QPointF(40, 50), b->barcodeImageSize()));
    return b;
}

// The order is part of the contract with expectSameGraphics, which looks for the curve at index 1,
// the star at index 3 and the barcode at the end. New entries belong between the star and the
// barcode.
std::vector<Made> newClasses()
{
    return {
        { "RBLine", line },
        { "RBCurvedLine", curve },
        { "RBPolygon", [] { return modified<RBPolygon>(7, 0); } },
        { "RBStarPolygon", [] { return modified<RBStarPolygon>(7, 0.3, 1); } },
        { "RBGear", [] { return modified<RBGear>(12, 0.7); } },
        { "RBWedge", [] { return modified<RBWedge>(200, 45); } },
        { "RBCross", [] { return modified<RBCross>(0.3, 0); } },
        { "RBIsocelesTrapezoid", [] { return modified<RBIsocelesTrapezoid>(0.1, 0); } },
        { "RBArcEndRect", [] { return modified<RBArcEndRect>(0.4, 0); } },
        { "RBArrowHead",
            [] {
                // modified returns the base reference, so a cast is needed to reach setAngle; h
                // still refers to the same object.
                auto h = modified<RBArrowHead>(0.6, 0);
                std::static_pointer_cast<RBArrowHead>(h)->setAngle(270);
                return h;
            } },
        { "RBArrow", [] { return modified<RBArrow>(0.7, 0.2, 1); } },
        { "RBRoundedRect", [] { return modified<RBRoundedRect>(0.3, 0, 1); } },
        { "RBReverseRoundedRect", [] { return modified<RBReverseRoundedRect>(0.2, 0); } },
        { "RBOneRoundCorner", [] { return modified<RBOneRoundCorner>(0.9, 0); } },
        { "RBTwoRoundCorner", [] { return modified<RBTwoRoundCorner>(0.2, 0); } },
        { "RBTwoRoundCorner2", [] { return modified<RBTwoRoundCorner2>(0.8, 0); } },
        { "RBThreeRoundCorner", [] { return modified<RBThreeRoundCorner>(0.4, 0); } },
        { "RBReverseTwoRoundCorner", [] { return modified<RBReverseTwoRoundCorner>(0.6, 0); } },
        { "RBBarcodeImage", barcode },
    };
}

// The graphics read back have the written classes, keys and values, the
// curve's point strings and the star's stored points.
void expectSameGraphics(
    const std::vector<Made>& made, const std::vector<QVariantMap>& written, const RBLayer& layer)
{
    // The loop below indexes the layer by position in made, so a lost graphic has to end the check
    // here.
    ASSERT_EQ(layer.size(), static_cast<qsizetype>(made.size()));
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i].name);
        const RBGraphicRef& g = layer[static_cast<qsizetype>(i)];
        EXPECT_EQ(g->graphicType(), made[i].name);
        const QVariantMap back = g->propertyListRepresentation();
        // Comparing the keys first catches entries that were added as well as lost; the loop below
        // walks just the written ones. A map keeps its keys sorted, so the order of insertion does
        // not matter.
        EXPECT_EQ(back.keys(), written[i].keys());
        for (auto it = written[i].begin(); it != written[i].end(); ++it)
            EXPECT_TRUE(platform::propertyListsEqual(it.value(), back.value(it.key())))
                << it.key().toStdString();
    }
    const auto c = std::dynamic_pointer_cast<RBCurvedLine>(layer[1]);
    ASSERT_TRUE(c);
    // The strings are compared as text, with no tolerance, so a point that is parsed and printed
    // again must give the same digits.
    EXPECT_EQ(c->controlPoints(), written[1].value("ControlPoints").toStringList());
    EXPECT_EQ(c->modifierRects(), written[1].value("ModifierRects").toStringList());
    EXPECT_TRUE(c->closedPath());
    const auto star = std::dynamic_pointer_cast<RBStarPolygon>(layer[3]);
    ASSERT_TRUE(star);
    // 7 is the first modifier that newClasses gives the star.
    EXPECT_EQ(star->modifier1(), 7);
    const auto b = std::dynamic_pointer_cast<RBBarcodeImage>(layer.back());
    ASSERT_TRUE(b);
    // The hyphen of "12345-6789" is dropped and the nine digits remain.
    EXPECT_EQ(b->barcodeDataString(), "123456789");
    EXPECT_TRUE(b->isValidBarcode());
}

class RBShapesPackageTest : public DocumentFolderTest { };

TEST_F(RBShapesPackageTest, EveryNewClassRoundTripsThroughADesignPackage)
{
    const std::vector<Made> made = newClasses();
    RBDocument original;
    std::vector<QVariantMap> written;
    // The property list is taken before the graphic enters the document, so a value changed by
    // inserting, saving or loading shows up as a difference. The rising index keeps the graphics
    // in table order.
    for (std::size_t i = 0; i < made.size(); ++i) {
        const RBGraphicRef g = made[i].make();
        written.push_back(g->propertyListRepresentation());
        original.insertGraphic(g, static_cast<qint64>(i), 0, 0);
    }
    platform::Error error;
    ASSERT_TRUE(original.saveDocumentAs(path("shapes.quomlb"), {}, &error))
        << error.localizedDescription().toStdString();

    // Reading into a second document means the values can come from the package alone and not from
    // objects still in memory.
    RBDocument reopened;
    ASSERT_TRUE(reopened.initWithContentsOfFile(path("shapes.quomlb"), {}, &error))
        << error.localizedDescription().toStdString();
    expectSameGraphics(made, written, (*reopened.graphicsOnPage(0))[0]);
}

TEST(RBShapesGraphicsDataTest, EveryNewClassRoundTripsThroughGraphicsData)
{
    const std::vector<Made> made = newClasses();
    RBLayer graphics;
    std::vector<QVariantMap> written;
    // Appending and recording in the same pass keeps written[i] in step with graphics[i].
    for (const Made& m : made) {
        graphics.append(m.make());
        written.push_back(graphics.back()->propertyListRepresentation());
    }
    const RBGraphicsList back
        = RBGraphicsPasteboardData::graphicsForData(RBGraphicsPasteboardData::dataForGraphics(graphics));
    // The result has to be marked flat, because the comparison reads back.graphics as a single
    // layer.
    ASSERT_TRUE(back.isFlat);
    expectSameGraphics(made, written, back.graphics);
}

} // namespace
