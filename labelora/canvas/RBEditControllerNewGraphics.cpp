// New graphics of the design editor: shapes and lines in the style of the
// last single selected shape or line and at the last size of their kind,
// text boxes centred in the visible part of the page, graphics of the
// libraries and drawers, pictures, and moving the selection by a distance.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBEditSheets.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/inspector/RBZoomScrollView.h"
#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBModifiedShape.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Sheet.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/TextAttributes.h"

#include <QLabel>

#include <algorithm>
#include <array>

namespace {

// The last size of each kind of shape, by exact class; a rounded rectangle
// with an alternate shape keeps its own.
struct SizeField {
    const char* className;
    bool alternate;
    QSizeF initial;
};

// The order of the rows is the order of the remembered sizes, as sizeFieldIndex returns a row
// number that is used on both. Keep the count in step with the rows: too many do not compile, and
// too few leave a row with a null name.
constexpr std::array<SizeField, 28> sizeFields { {
    { "RBRectangle", false, { 50, 50 } },
    { "RBCircle", false, { 50, 50 } },
    { "RBTriangle", false, { 50, 50 } },
    { "RBRoundedRect", false, { 50, 50 } },
    { "RBRoundedRect", true, { 50, 20 } },
    { "RBPolygon", false, { 50, 50 } },
    { "RBLine", false, { 50, 50 } },
    { "RBSemiCircle", false, { 50, 25 } },
    { "RBDiamond", false, { 50, 50 } },
    { "RBStar", false, { 50, 50 } },
    { "RBStarPolygon", false, { 50, 50 } },
    { "RBIsocelesTrapezoid", false, { 50, 50 } },
    { "RBWedge", false, { 50, 50 } },
    { "RBCross", false, { 50, 50 } },
    { "RBGear", false, { 50, 50 } },
    { "RBFlowDocument", false, { 50, 50 } },
    { "RBCloud", false, { 50, 50 } },
    { "RBArcEndRect", false, { 50, 50 } },
    { "RBRightTriangle", false, { 50, 50 } },
    { "RBArrowHead", false, { 50, 50 } },
    { "RBArrow", false, { 100, 50 } },
    { "RBOneRoundCorner", false, { 50, 50 } },
    { "RBTwoRoundCorner", false, { 50, 50 } },
    { "RBTwoRoundCorner2", false, { 50, 50 } },
    { "RBThreeRoundCorner", false, { 50, 50 } },
    { "RBReverseTwoRoundCorner", false, { 50, 50 } },
    { "RBReverseRoundedRect", false, { 50, 50 } },
    { "RBSpeechBubble", false, { 0, 0 } },
} };

// The field of the class; only a plain rounded rectangle tells the alternate shape apart.
int sizeFieldIndex(const QString& className, bool alternate)
{
    // A rounded rectangle is found in row 3 when plain and in row 4 with an alternate shape; for
    // other classes the flag is ignored. A class not in the table gives -1.
    const bool rounded = className == QStringLiteral("RBRoundedRect");
    for (size_t i = 0; i < sizeFields.size(); ++i)
        if (className == QLatin1String(sizeFields[i].className)
            && (!rounded || sizeFields[i].alternate == alternate))
            return int(i);
    return -1;
}

double widthOrOne(double width)
{
    // Zero, negative widths and widths from 1000 up become 1, so a new line always has a usable
    // width; 999 is kept.
    return width <= 0 || width >= 1000 ? 1.0 : width;
}

} // namespace

RBEditController::RememberedStyle::RememberedStyle()
    : lineStrokeColor(platform::Color::blackColor())
    , shapeStrokeColor(platform::Color::blackColor())
    , shapeFillColor(platform::Color::blackColor())
    , shapeFillColor1(platform::Color::whiteColor())
{
    // One size per table row, in the same order, so that a row number can index the list without a
    // further check.
    for (const SizeField& field : sizeFields)
        sizes.append(field.initial);
}

QSizeF RBEditController::selectedSizeOfClass(const QString& className, qint64 alternateShape) const
{
    // Any alternate shape other than 0 counts as the same one for the size. Classes without a row
    // get an empty size.
    const int index = sizeFieldIndex(className, alternateShape != 0);
    return index < 0 ? QSizeF(0, 0) : _style.sizes[index];
}

// Called by windowDidUpdate after the inspectors are refreshed, so the style follows both a new
// selection and the edits seen at that time; createShapeOfClass reads it back.
void RBEditController::rememberStyleOfSelection()
{
    if (!_selectedGraphicView)
        return;
    const QList<RBGraphicRef> selection = _selectedGraphicView->selectedGraphics(false);
    // An empty or multiple selection has no single style to take, so the last one stays.
    if (selection.size() != 1)
        return;
    const RBGraphic& graphic = *selection.first();
    const QSizeF size = graphic.bounds().size();
    // 1.
    if (dynamic_cast<const RBLine*>(&graphic)) {
        _style.lineStrokeWidth = graphic.strokeLineWidth();
        _style.lineStrokeColor = graphic.strokeColor();
        return;
    }
    // 2.
    if (dynamic_cast<const RBImage*>(&graphic) || graphic.isTextBox())
        return;
    // 3.
    _style.shapeFillType = graphic.fillType();
    _style.shapeStrokeWidth = graphic.strokeLineWidth();
    _style.shapeStrokeOn = graphic.drawsStroke();
    _style.shapeStrokeColor = graphic.strokeColor();
    _style.shapeFillColor = graphic.fillColor();
    _style.shapeFillColor1 = graphic.fillColor1();
    // 4.
    const auto* modified = dynamic_cast<const RBModifiedShape*>(&graphic);
    // Only a modified shape can have an alternate form; the rest look up the plain row. An
    // alternate rounded rectangle of 80 by 30 therefore changes row 4 and leaves the plain size in
    // row 3.
    const int index = sizeFieldIndex(graphic.graphicType(), modified && modified->alternateShape() != 0);
    if (index >= 0 && graphic.graphicType() != QStringLiteral("RBLine"))
        _style.sizes[index] = size;
}

// Builds a graphic that is in no document yet; it is inserted separately through insertGraphic,
// which also selects it.
RBGraphicRef RBEditController::createShapeOfClass(const QString& className, qint64 alternateShape) const
{
    // 1.
    const RBGraphicRef graphic = RBGraphicFactory::makeGraphic(className);
    if (!graphic)
        return nullptr;
    // The class must support alternate shapes for the number to be applied; otherwise it is
    // ignored here.
    if (alternateShape != 0)
        if (auto* modified = dynamic_cast<RBModifiedShape*>(graphic.get()))
            modified->setAlternateShape(alternateShape);
    QSizeF size;
    const QString exact = graphic->graphicType();
    // The type name is compared exactly, so a class derived from a line but with another name
    // would take the shape style below.
    if (exact == QStringLiteral("RBLine") || exact == QStringLiteral("RBCurvedLine")) {
        // 2.
        graphic->setStrokeLineWidth(widthOrOne(_style.lineStrokeWidth));
        graphic->setStrokeColor(_style.lineStrokeColor);
        // A line has nothing but its stroke to show, so the remembered outline switch of shapes
        // plays no part.
        graphic->setDrawsStroke(true);
        size = selectedSizeOfClass(QStringLiteral("RBLine"), 0);
        if (auto* curve = dynamic_cast<RBCurvedLine*>(graphic.get())) {
            // A curve starts with one control point at its origin and a small box of 8 by 8 in
            // place of the line size; insertGraphic then opens it for editing so the user can add
            // the rest.
            curve->addControlPointAndModifiersAtPoint(QPointF(0, 0));
            size = QSizeF(8, 8);
        }
    } else {
        // 3. A shape without fill always shows its outline.
        const qint64 fill = _style.shapeFillType;
        graphic->setStrokeLineWidth(_style.shapeStrokeWidth);
        graphic->setStrokeColor(_style.shapeStrokeColor);
        // With the remembered outline off and fill type 0 the stroke is turned on here, or the new
        // shape would be invisible. With fill type 1 the outline stays off.
        graphic->setDrawsStroke(_style.shapeStrokeOn || fill == 0);
        graphic->setFillColor(_style.shapeFillColor);
        graphic->setFillType(fill);
        // The second colour is handed over only for fill types above 1; types 0 and 1 leave the
        // graphic's own.
        if (fill > 1)
            graphic->setFillColor1(_style.shapeFillColor1);
        size = selectedSizeOfClass(exact, alternateShape);
    }
    // 4.
    graphic->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), size));
    graphic->setZoomFactor(zoomFactor());
    return graphic;
}

// Tag 1 makes a plain text box and tag 2 a curved one; the tag also picks the starting text and
// the undo name.
void RBEditController::createTextBoxAction(qint64 tag)
{
    // 1.
    const QString text = platform::localizedString(
        tag == 1 ? QStringLiteral("Text") : QStringLiteral("Curved Text"), QStringLiteral("Miscellaneous"));
    QVariantMap attributes;
    // Without an editing host or a valid font the attributes stay empty and the text box uses its
    // defaults.
    if (RBTextArea::EditingHost* host = RBTextArea::editingHost())
        if (const QVariant font = host->selectedFont(); font.isValid())
            attributes.insert(platform::FontAttributeName, font);
    // 2.
    auto box = std::make_shared<RBTextArea>();
    // The contents go in before requiredSize is asked, because the box is sized from its text.
    box->setContents(platform::AttributedString(text, attributes));
    box->setZoomFactor(zoomFactor());
    if (tag == 2) {
        box->setConstrainProportions(true);
        box->setIsCurved(true);
    }
    // 3. A curved text box starts as a square as wide as its text.
    const QSizeF needed = box->requiredSize(1000000);
    // Text needing 40 by 16 gives a plain box of 100 by 32, with room to type on, and a curved one
    // of 40 by 40.
    box->setBoundsNoOtherChanges(tag == 1 ? QRectF(0, 0, 2.5 * needed.width(), 2 * needed.height())
                                          : QRectF(0, 0, needed.width(), needed.width()));
    // 4.
    insertNewTextBox(box);
    if (RBDocument* doc = document())
        doc->undoManager()->setActionName(platform::localizedString(
            tag == 1 ? QStringLiteral("Insert Text Box") : QStringLiteral("Insert Curved Text Box"),
            QStringLiteral("UndoStrings")));
}

void RBEditController::insertNewTextBox(const std::shared_ptr<RBTextArea>& box)
{
    RBDocument* doc = document();
    RBGraphicView* view = _selectedGraphicView;
    if (!doc || !view || !box)
        return;
    // 1. and 2.
    const QRectF visible = view->visiblePartOfPage();
    const QRectF b = box->bounds();
    // The free space is halved on each side: with 400 visible from 100, a box 100 wide at 0 lands
    // at 100 + 150 = 250. A box larger than the visible part sticks out equally on both sides.
    box->setBounds(QRectF(b.x() + visible.x() + (visible.width() - b.width()) / 2,
        b.y() + visible.y() + (visible.height() - b.height()) / 2, b.width(), b.height()));
    box->setVisiblePageOrigin(view->visiblePageRect().topLeft());
    // 3. to 5.
    setTextMode(false);
    view->clearSelection();
    // The box goes into the selected layer and onto the page of the selected canvas; selecting it
    // comes after, once it is part of the document.
    doc->insertGraphic(box, 0, doc->selectedLayerIndex(), view->multitextPageNum());
    view->selectGraphic(box);
    makeFirstResponder(view);
}

void RBEditController::insertGraphic(const RBGraphicRef& graphic, bool originatedInShapesMatrix)
{
    RBGraphicView* view = _selectedGraphicView;
    if (!view || !graphic)
        return;
    view->insertGraphic(graphic, QPointF(-1, -1), originatedInShapesMatrix, 1);
    // A kit paper or quick page waiting for the user's answer is not in yet.
    if (const RBDocument* doc = document(); doc && graphic->document() == doc)
        nameUndoAction(QStringLiteral("Insert Graphic"));
    if (auto* curve = dynamic_cast<RBCurvedLine*>(graphic.get())) {
        if (_windowController)
            _windowController->setBezierMode(true);
        // A curve goes straight into point editing instead of being selected, and the window is
        // switched to Bezier mode to match.
        view->setEditingBezierGraphic(curve);
    } else {
        view->selectGraphic(graphic);
    }
}

void RBEditController::insertGraphics(const RBLayer& graphics, bool originatedInShapesMatrix)
{
    if (!_selectedGraphicView)
        return;
    _selectedGraphicView->insertGraphics(graphics, QPointF(-1, -1), originatedInShapesMatrix);
    const RBDocument* doc = document();
    // Counts the graphics that belong to this document after the call. Of three with two still
    // waiting for an answer, one is counted and the singular name is used; with none counted the
    // undo name is left alone.
    const auto inserted = std::count_if(graphics.begin(), graphics.end(),
        [doc](const RBGraphicRef& graphic) { return doc && graphic->document() == doc; });
    if (inserted > 0)
        nameUndoAction(inserted == 1 ? QStringLiteral("Insert Graphic") : QStringLiteral("Insert Graphics"));
}

void RBEditController::insertImageAtPath(const QString& path)
{
    RBGraphicView* view = _selectedGraphicView;
    if (!view)
        return;
    // A selected photo placeholder takes the picture.
    const QList<RBGraphicRef> selected = view->selectedGraphics(false);
    // The count is tested first, since taking the front of an empty list is not allowed.
    if (selected.size() == 1 && selected.front()->isPlaceholder()
        && selected.front()->placeholderTypeString() == QLatin1String("Photo")) {
        view->replacePlaceholderGraphic(selected.front(), QImage(), path, view->visiblePartOfPage().center());
        // Stops here, or the picture would also be inserted a second time as a new image.
        return;
    }
    view->makeNewImageFromContentsOfFile(path, QPointF(-1, -1), QSizeF(-1, -1));
}

QString RBEditController::moveGraphicsUnitsLabel()
{
    // The cases must agree with the factors in moveGraphicsButtonAction, or the sheet would show
    // one unit and move by another.
    switch (platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Units Type"))) {
    case 0:
        return QStringLiteral("in");
    case 1:
        return QStringLiteral("cm");
    default:
        return QStringLiteral("pt");
    }
}

void RBEditController::moveGraphicsAction()
{
    RBEditSheets* sheets = editSheets();
    const QString units = moveGraphicsUnitsLabel();
    // Set each time the sheet opens, because the units preference may have changed since the last
    // time.
    sheets->_moveGraphicsXUnitsText->setText(units);
    sheets->_moveGraphicsYUnitsText->setText(units);
    platform::Sheet::beginSheet(sheets->_moveGraphicsSheet,
        _windowController ? _windowController->window() : _scrollView->window(), {});
}

void RBEditController::moveGraphicsButtonAction(qint64 tag, double dx, double dy)
{
    // The sheet is ended for every button, while only tag 1 goes on to move the graphics. The test
    // also allows a call when the sheets were never made.
    if (_editSheets && _editSheets->isIntact())
        platform::Sheet::endSheet(_editSheets->_moveGraphicsSheet, tag);
    if (tag != 1 || !_selectedGraphicView)
        return;
    // Distances are typed in the preferred unit and moved in points: 1 inch is 72 points, 2
    // centimetres are about 56.69, and other settings are taken as points already.
    double factor = 1;
    switch (platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Units Type"))) {
    case 0:
        factor = 72;
        break;
    case 1:
        factor = 28.3464567;
        break;
    default:
        break;
    }
    _selectedGraphicView->moveSelectedGraphicsByPoint(QPointF(dx * factor, dy * factor));
}
