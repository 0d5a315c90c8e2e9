// The registry of graphic classes by class name.
#include "labelora/model/RBGraphicFactory.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBLine.h"
#include "labelora/model/RBParametricShapes.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBRoundedRects.h"
#include "labelora/model/RBTextArea.h"

#include <QHash>

namespace {

// Makes graphics from class names through one table of maker functions. The table is filled with
// the built-in classes on first use; registration writes to that same table, and makeGraphic looks
// a name up and runs the maker it finds. A type listed here needs a default constructor and must
// derive from RBGraphic, or its pointer would not convert to the maker's result. The table has no
// lock, so registrations belong before other threads start making graphics.
template <typename T> RBGraphicFactory::Maker maker()
{
    return [] { return std::make_shared<T>(); };
}

// The built-in classes are listed here rather than registering themselves from
// static initialisers, which a static library's linker may leave out.
QHash<QString, RBGraphicFactory::Maker>& registry()
{
    // Being local to the function, the table is complete before the first caller gets it. A
    // registration made from another file's static initialiser therefore finds the built-in
    // entries present and can replace one.
    static QHash<QString, RBGraphicFactory::Maker> makers {
        { QStringLiteral("RBGraphic"), maker<RBGraphic>() },
        { QStringLiteral("RBTextArea"), maker<RBTextArea>() },
        { QStringLiteral("RBImage"), maker<RBImage>() },
        { QStringLiteral("RBBarcodeImage"), maker<RBBarcodeImage>() },
        { QStringLiteral("RBRectangle"), maker<RBRectangle>() },
        { QStringLiteral("RBCircle"), maker<RBCircle>() },
        { QStringLiteral("RBDiamond"), maker<RBDiamond>() },
        { QStringLiteral("RBSemiCircle"), maker<RBSemiCircle>() },
        { QStringLiteral("RBFlowDocument"), maker<RBFlowDocument>() },
        { QStringLiteral("RBStar"), maker<RBStar>() },
        { QStringLiteral("RBCloud"), maker<RBCloud>() },
        { QStringLiteral("RBSpeechBubble"), maker<RBSpeechBubble>() },
        { QStringLiteral("RBTriangle"), maker<RBTriangle>() },
        { QStringLiteral("RBRightTriangle"), maker<RBRightTriangle>() },
        { QStringLiteral("RBLine"), maker<RBLine>() },
        { QStringLiteral("RBCurvedLine"), maker<RBCurvedLine>() },
        { QStringLiteral("RBModifiedShape"), maker<RBModifiedShape>() },
        { QStringLiteral("RBPolygon"), maker<RBPolygon>() },
        { QStringLiteral("RBStarPolygon"), maker<RBStarPolygon>() },
        { QStringLiteral("RBGear"), maker<RBGear>() },
        { QStringLiteral("RBWedge"), maker<RBWedge>() },
        { QStringLiteral("RBCross"), maker<RBCross>() },
        { QStringLiteral("RBIsocelesTrapezoid"), maker<RBIsocelesTrapezoid>() },
        { QStringLiteral("RBArcEndRect"), maker<RBArcEndRect>() },
        { QStringLiteral("RBArrowHead"), maker<RBArrowHead>() },
        { QStringLiteral("RBArrow"), maker<RBArrow>() },
        { QStringLiteral("RBRoundedRect"), maker<RBRoundedRect>() },
        { QStringLiteral("RBReverseRoundedRect"), maker<RBReverseRoundedRect>() },
        { QStringLiteral("RBOneRoundCorner"), maker<RBOneRoundCorner>() },
        { QStringLiteral("RBTwoRoundCorner"), maker<RBTwoRoundCorner>() },
        { QStringLiteral("RBTwoRoundCorner2"), maker<RBTwoRoundCorner2>() },
        { QStringLiteral("RBThreeRoundCorner"), maker<RBThreeRoundCorner>() },
        { QStringLiteral("RBReverseTwoRoundCorner"), maker<RBReverseTwoRoundCorner>() },
    };
    return makers;
}

} // namespace

void RBGraphicFactory::registerClass(const QString& className, Maker make)
{
    // The maker must not be empty, as makeGraphic calls it without a test and an empty
    // std::function throws.
    registry().insert(className, std::move(make));
}

std::shared_ptr<RBGraphic> RBGraphicFactory::makeGraphic(const QString& className)
{
    const QHash<QString, Maker>& makers = registry();
    auto found = makers.constFind(className);
    // The exact name is tried first, so a class registered as "Circle" would win over "RBCircle";
    // without one, "Circle" leads to "RBCircle". The comparison is case-sensitive.
    if (found == makers.constEnd())
        found = makers.constFind(QStringLiteral("RB") + className);
    // The maker runs on each call, so two calls with one name give separate objects.
    return found == makers.constEnd() ? nullptr : (*found)();
}
