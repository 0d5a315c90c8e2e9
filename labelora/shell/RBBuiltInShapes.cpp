/*
 * Turns a built-in shape's type number into a ready graphic. A table gives each type its class
 * name and a flag for the alternate form, and the caller's make function creates the object from
 * those two. A switch on the type then sets what the class alone does not settle, such as angles,
 * arrow ends or a polygon's modifier. The table's order and the switch's case numbers depend on
 * each other, so neither can be changed alone.
 */
#include "labelora/shell/RBBuiltInShapes.h"

#include "labelora/shell/RBLibraryModel.h"

#include "labelora/model/RBLine.h"
#include "labelora/model/RBModifiedShape.h"
#include "labelora/model/RBParametricShapes.h"
#include "labelora/model/RBPlainShapes.h"

const QList<RBBuiltInShape>& RBBuiltInShapes()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const QList<RBBuiltInShape> shapes = [] {
        // The position in this list is the type: entry i becomes RBFirstBuiltInShape + i.
        // Inserting or reordering a row shifts every later type away from its case below. Repeated
        // classes are separate shapes, told apart by the flag or by the switch.
        const QList<QPair<QString, bool>> classes = {
            { QStringLiteral("RBRectangle"), false },
            { QStringLiteral("RBCircle"), false },
            { QStringLiteral("RBLine"), false },
            { QStringLiteral("RBLine"), false },
            { QStringLiteral("RBLine"), false },
            { QStringLiteral("RBLine"), false },
            { QStringLiteral("RBTriangle"), false },
            { QStringLiteral("RBTriangle"), false },
            { QStringLiteral("RBTriangle"), false },
            { QStringLiteral("RBTriangle"), false },
            { QStringLiteral("RBDiamond"), false },
            { QStringLiteral("RBPolygon"), false },
            { QStringLiteral("RBPolygon"), false },
            { QStringLiteral("RBRoundedRect"), false },
            { QStringLiteral("RBRoundedRect"), true },
            { QStringLiteral("RBSemiCircle"), false },
            { QStringLiteral("RBWedge"), false },
            { QStringLiteral("RBStarPolygon"), true },
            { QStringLiteral("RBStar"), false },
            { QStringLiteral("RBStarPolygon"), false },
            { QStringLiteral("RBGear"), false },
            { QStringLiteral("RBCross"), false },
            { QStringLiteral("RBIsocelesTrapezoid"), false },
            { QStringLiteral("RBArcEndRect"), false },
            { QStringLiteral("RBFlowDocument"), false },
            { QStringLiteral("RBCloud"), false },
            { QStringLiteral("RBRightTriangle"), false },
            { QStringLiteral("RBArrowHead"), false },
            { QStringLiteral("RBLine"), false },
            { QStringLiteral("RBLine"), false },
            { QStringLiteral("RBArrow"), false },
            { QStringLiteral("RBArrow"), true },
            { QStringLiteral("RBCurvedLine"), false },
            { QStringLiteral("RBOneRoundCorner"), false },
            { QStringLiteral("RBTwoRoundCorner"), false },
            { QStringLiteral("RBTwoRoundCorner2"), false },
            { QStringLiteral("RBThreeRoundCorner"), false },
            { QStringLiteral("RBReverseTwoRoundCorner"), false },
            { QStringLiteral("RBReverseRoundedRect"), false },
        };
        QList<RBBuiltInShape> list;
        for (qsizetype i = 0; i < classes.size(); ++i)
            list.append({ RBFirstBuiltInShape + i, classes.at(i).first, classes.at(i).second });
        return list;
    }();
    return shapes;
}

RBGraphicRef RBMakeBuiltInShape(
    qint64 type, const std::function<RBGraphicRef(const QString& className, qint64 alternateShape)>& make)
{
    // This range is what keeps the lookup below inside the table, so RBLastBuiltInShape has to
    // move along with the number of rows.
    if (type < RBFirstBuiltInShape || type > RBLastBuiltInShape)
        return nullptr;
    // The cases fit the table when the first type is 9999: 10005 - 9999 = 6, the first RBTriangle
    // row.
    const RBBuiltInShape& recipe = RBBuiltInShapes().at(type - RBFirstBuiltInShape);
    const RBGraphicRef graphic = make(recipe.className, recipe.alternateShape ? 1 : 0);
    if (!graphic)
        return nullptr;
    // The casts guard against a make function that returns another class: the setting is then
    // skipped and the graphic is still returned as made.
    auto lineAngle = [&](qint64 angle) {
        if (auto* line = dynamic_cast<RBLine*>(graphic.get()))
            line->setAngle(angle);
    };
    auto quarterTurn = [&](qint64 angle) {
        if (auto* shape = dynamic_cast<RBQuarterTurnShape*>(graphic.get()))
            shape->setAngle(angle);
    };
    // Types without a case, such as the first RBPolygon row, keep the settings make gave them.
    switch (type) {
    case 10001:
        lineAngle(90);
        break;
    case 10002:
        lineAngle(0);
        break;
    case 10003:
        lineAngle(135);
        break;
    case 10004:
        lineAngle(45);
        break;
    case 10005:
        quarterTurn(0);
        break;
    case 10006:
        quarterTurn(180);
        break;
    case 10007:
        quarterTurn(90);
        break;
    case 10008:
        quarterTurn(270);
        break;
    // The second of the two RBPolygon rows; this modifier is all that sets it apart from the
    // first.
    case 10011:
        if (auto* polygon = dynamic_cast<RBModifiedShape*>(graphic.get()))
            polygon->setModifier1(8);
        break;
    case 10025:
        quarterTurn(180);
        break;
    case 10026:
        if (auto* head = dynamic_cast<RBArrowHead*>(graphic.get()))
            head->setAngle(270);
        break;
    // Both types share the width, angle and first arrow. The second arrow's size is set for both,
    // but only 10028 gives that end a type here.
    case 10027:
    case 10028:
        if (auto* line = dynamic_cast<RBLine*>(graphic.get())) {
            line->setStrokeLineWidth(2.0);
            line->setAngle(135);
            line->setArrow1Type(3);
            line->setArrow1Size(0.75);
            line->setArrow2Size(0.75);
            if (type == 10028)
                line->setArrow2Type(3);
        }
        break;
    }
    return graphic;
}
