// Cropping on the canvas: an image graphic is cropped by a temporary frame or
// by the user's shape or text, moved and zoomed under its mask, and committed
// into the mask as its fill picture; an image crop turns back into an image
// graphic, or is cropped again. A whole crop is one undo step.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBPlainShapes.h"

#include "platform/appkit/MouseTracking.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

namespace {

bool isImageGraphic(const RBGraphic& graphic)
{
    return dynamic_cast<const RBImage*>(&graphic) != nullptr;
}

// A closed outline that can take a picture.
bool canMaskPicture(const RBGraphic& graphic)
{
    // Text boxes are left out because cropWithShapeCommandType reports them separately, as type 2.
    return !isImageGraphic(graphic) && !graphic.isTextBox() && !RBGraphicView::isOpenLine(graphic);
}

// Adds one full turn at most, so -90 becomes 270 while 270 stays as it is. Angles below -360 would
// still come out negative.
double positiveAngle(double degrees)
{
    return degrees < 0 ? degrees + 360 : degrees;
}

// The pictures of kinds 0 to 2 go from one graphic to another: by their file
// when they have one, else the picture itself when there is one.
void transferPictures(const RBGraphic& from, RBGraphic& to)
{
    // The file path is tried first, and the picture in memory fills in when the target still has
    // none. Kind 0 is handed over even when it is null, whereas kinds 1 and 2 are set only when
    // the source has a picture.
    for (int kind = 0; kind <= 2; ++kind) {
        const QString path = from.imageFilePathOfType(kind);
        if (!path.isEmpty())
            to.setImageFilePath(path, true, false, kind);
        // A file that no longer reads keeps the picture in hand.
        if (to.imageOfType(kind).isNull() && (kind == 0 || !from.imageOfType(kind).isNull()))
            to.setImage(from.imageOfType(kind), kind);
    }
}

// Used in both directions, by finishCroppingImage from picture to mask and by uncrop from shape to
// picture. An adjustment added to only one side of this list would be lost on a crop and uncrop
// round trip.
void transferAdjustments(const RBGraphic& from, RBGraphic& to)
{
    to.setBrightness(from.brightness());
    to.setContrast(from.contrast());
    to.setHue(from.hue());
    to.setSaturation(from.saturation());
    to.setSharpness(from.sharpness());
    to.setExposure(from.exposure());
    to.copyImageEffectsFromGraphic(from);
}

} // namespace

// A line that is not a curve counts as open; a curve is open until its path is closed. Graphics
// that are no lines at all give false, and so may serve as masks.
bool RBGraphicView::isOpenLine(const RBGraphic& graphic)
{
    if (dynamic_cast<const RBLine*>(&graphic) == nullptr)
        return false;
    const auto* curve = dynamic_cast<const RBCurvedLine*>(&graphic);
    return !curve || !curve->closedPath();
}

// The view holds the crop graphics weakly, so this is null between crops and also once the picture
// has been destroyed. The plain pointer keeps nothing alive; code that removes the graphic from
// the page locks the weak pointer itself and holds on to it.
RBImage* RBGraphicView::croppingImage() const
{
    return _imageGraphicForCrop.lock().get();
}

RBGraphic* RBGraphicView::croppingShape() const
{
    return _shapeGraphicForCrop.lock().get();
}

// Command states.

qint64 RBGraphicView::cropUncropCommandType() const
{
    // Returns 0 for no command, 1 for crop and 2 for uncrop. The test for an existing image crop
    // comes first and so decides when both could apply.
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    if (selected.size() != 1)
        return 0;
    if (selected.front()->isImageCrop())
        return 2;
    return isImageGraphic(*selected.front()) ? 1 : 0;
}

qint64 RBGraphicView::cropWithShapeCommandType() const
{
    // Returns 0 for no command, 1 for a picture with a closed shape and 2 for a picture with a
    // text box, in either order of selection. Two plain pictures give 0, since a picture cannot
    // mask another.
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    if (selected.size() != 2)
        return 0;
    const RBGraphic& a = *selected[0];
    const RBGraphic& b = *selected[1];
    if ((isImageGraphic(a) && canMaskPicture(b)) || (isImageGraphic(b) && canMaskPicture(a)))
        return 1;
    if ((isImageGraphic(a) && b.isTextBox()) || (isImageGraphic(b) && a.isTextBox()))
        return 2;
    return 0;
}

// Undo groups of a crop.

void RBGraphicView::beginCropUndoGroup(bool revertsHere)
{
    RBDocument* doc = document();
    if (!doc)
        return;
    // The mark is taken after the group opens, so reverting to it stays inside the group. An
    // earlier mark is kept: recrop() opens a group with a mark, then cropWithShape() opens a
    // second one within it, and the counter stands at 2.
    platform::UndoManager* undo = doc->undoManager();
    undo->beginUndoGrouping();
    ++_cropUndoGroups;
    if (revertsHere && !_cropRevertMark)
        _cropRevertMark = undo->mark();
}

void RBGraphicView::endCropUndoGroups(const QString& actionName)
{
    RBDocument* doc = document();
    platform::UndoManager* undo = doc ? doc->undoManager() : nullptr;
    // Closes as many groups as beginCropUndoGroup opened. The counter runs down to zero even when
    // the undo manager is gone or has no group open, so the next crop starts from a clean count.
    for (; _cropUndoGroups > 0; --_cropUndoGroups) {
        // An undo in the middle of the crop may have closed the group already.
        if (!undo || undo->groupingLevel() == 0)
            continue;
        // The name is given while the group is still open. Cancelling and abandoning pass an empty
        // name and leave the naming alone.
        if (!actionName.isEmpty())
            nameUndoAction(actionName);
        undo->endUndoGrouping();
    }
    _cropRevertMark.reset();
}

RBGraphicView::CropSession::~CropSession()
{
    // A canvas that goes away in the middle of a crop leaves no group open.
    view->_postCropGroupedGraphics.reset();
    // Works through the view pointer on the view's own members, so the session has to be destroyed
    // while those members still exist.
    view->endCropUndoGroups(QString());
}

// Recording the crop state.

void RBGraphicView::setImageGraphicForCrop(const std::shared_ptr<RBImage>& image, const RBGraphicRef& shape,
    qint64 shapeFillType, bool usingShapeOrText)
{
    // The old state is captured before the members change. Undo calls this same method with it,
    // which registers the opposite step, and so redo works without code of its own. The captured
    // pointers are weak: the undo stack does not keep the graphics alive, and one that has died
    // comes back as null.
    if (RBDocument* doc = document()) {
        doc->undoManager()->registerUndo(this,
            [this, oldImage = _imageGraphicForCrop, oldShape = _shapeGraphicForCrop,
                oldFill = _origShapeGraphicForCropFillType, oldUsing = _croppingWithShapeOrText] {
                setImageGraphicForCrop(oldImage.lock(), oldShape.lock(), oldFill, oldUsing);
            });
    }
    _imageGraphicForCrop = image;
    _shapeGraphicForCrop = shape;
    _origShapeGraphicForCropFillType = shapeFillType;
    _croppingWithShapeOrText = usingShapeOrText;
}

// Starting a crop.

void RBGraphicView::cropUncrop()
{
    switch (cropUncropCommandType()) {
    case 1:
        crop(false);
        break;
    case 2:
        uncrop(false);
        break;
    default:
        break;
    }
}

void RBGraphicView::crop(bool)
{
    RBDocument* doc = document();
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    const auto image = selected.isEmpty() ? nullptr : std::dynamic_pointer_cast<RBImage>(selected.front());
    // All refusals come before beginCropUndoGroup, so that no group is left open by a crop that
    // never started.
    if (!doc || !image || croppingImage())
        return;
    // 1.-3.
    beginCropUndoGroup(false);
    // The view's own reference is weak, so this local pointer is what keeps the frame alive until
    // it is inserted in the document.
    const auto frame = std::make_shared<RBRectangle>();
    // Set before the insertion, so that croppingImage() and croppingShape() already answer for
    // this crop when the insert notification goes out. cropImage() sets it again with the frame's
    // real fill type.
    setImageGraphicForCrop(image, frame, 0, false);
    // 4. Two thirds of the picture, centred on it.
    frame->setDrawsStroke(false);
    frame->setZoomFactor(zoomFactor());
    // A picture of 300 by 150 at (0, 0) gets a frame of 200 by 100 at (50, 25).
    const QRectF b = image->bounds();
    frame->setBounds(QRectF(
        b.x() + (b.width() - b.width() / 1.5) / 2, b.y() + (b.height() - b.height() / 1.5) / 2, b.width() / 1.5,
        b.height() / 1.5));
    // 5.
    const qint64 n = indexInSelectedLayer(image.get());
    frame->setDocument(doc);
    frame->setVisiblePageOrigin(_visiblePageRect.topLeft());
    frame->setZoomFactor(zoomFactor());
    doc->insertGraphic(frame, n > 0 ? n - 1 : 0, selectedLayerIndex(), _multitextPageNum);
    platform::NotificationCenter::defaultCenter().postNotification(RBInsertGraphicNotification, frame.get());
    // 6.
    cropImage(image, frame, false);
}

void RBGraphicView::cropWithShape()
{
    RBDocument* doc = document();
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    // recrop() also comes through here, with the shape and the picture that uncrop(true) has left
    // selected.
    if (!doc || selected.size() < 2 || croppingImage())
        return;
    // 2.
    const bool firstIsImage = isImageGraphic(*selected[0]);
    // Null when neither of the two is a picture. That case returns before an undo group is opened,
    // which is how recrop() learns that no crop began.
    const auto image = std::dynamic_pointer_cast<RBImage>(firstIsImage ? selected[0] : selected[1]);
    const RBGraphicRef mask = firstIsImage ? selected[1] : selected[0];
    if (!image)
        return;
    // 1.
    beginCropUndoGroup(false);
    // 3. A placeholder of its own kind takes the picture into its frame, turned
    // a quarter when their orientations differ.
    const QString type = mask->placeholderTypeString();
    if (mask->isPlaceholder() && !type.isEmpty() && type != QLatin1String("Photo")
        && type != QLatin1String("Paper") && type != QLatin1String("Alphabet")) {
        // Released before the bounds change, because the picture is about to take the mask's
        // proportions instead of its own. Its former bounds are saved for
        // constrainCropImageProportions.
        image->setConstrainProportions(false);
        _origPlaceholderImageBounds = image->bounds();
        const QRectF m = mask->bounds();
        const QRectF i = image->bounds();
        // Only a frame longer than 1.3 times its other side calls for a turn; a nearly square one
        // takes the picture upright.
        const bool elongated = m.width() / m.height() > 1.3 || m.height() / m.width() > 1.3;
        if (elongated && (m.width() > m.height()) != (i.width() > i.height())) {
            // The bounds are those before rotation, so width and height are swapped about the
            // mask's centre. For a mask of 400 by 200 at (0, 0) the picture gets 200 by 400 at
            // (100, -100); both are centred on (200, 100), and after the quarter turn they
            // coincide.
            image->setRotation(mask->rotation() - 90);
            image->setBounds(QRectF(m.x() + m.width() / 2 - m.height() / 2, m.y() + m.height() / 2 - m.width() / 2,
                m.height(), m.width()));
        } else {
            image->setBounds(m);
        }
    }
    // 4.
    if (type == QLatin1String("Alphabet"))
        image->setConstrainProportions(true);
    else if (type == QLatin1String("Paper"))
        image->setConstrainProportions(false);
    // 5.
    cropImage(image, mask, true);
}

void RBGraphicView::cropImage(const std::shared_ptr<RBImage>& image, const RBGraphicRef& shape, bool usingShapeOrText)
{
    RBDocument* doc = document();
    if (!doc || !image || !shape)
        return;
    // 1.-2. The mask shows no fill while cropping.
    setImageGraphicForCrop(image, shape, shape->fillType(), usingShapeOrText);
    // The fill type has to be recorded by the call above before it is cleared here.
    // finishCroppingImage and cancelCrop put the recorded value back.
    shape->setFillType(RBGraphic::NoFill);
    // 3. Just in front of the picture.
    doc->moveGraphic(shape, std::max<qint64>(indexInSelectedLayer(image.get()), 0), selectedLayerIndex(),
        _multitextPageNum);
    // 4.
    image->setTemporaryCropGraphic(shape.get());
    invalidateGraphic(image);
    // 5. The picture is selected, the mask is not.
    selectGraphic(_recropping ? RBGraphicRef(image) : shape);
    deselectGraphic(shape);
    // 6.
    if (RBSmartInspectorController)
        RBSmartInspectorController->forceSelectCropTools(true, !_recropping);
}

// Moving the picture or the mask.

void RBGraphicView::dragCroppingImageOrShape(const QMouseEvent& event)
{
    const QList<RBGraphicRef> ordered = orderedSelectedGraphics();
    if (ordered.isEmpty())
        return;
    const RBGraphicRef graphic = ordered.front();
    const QPointF down = canvasPointFromWidget(event.position());
    // Each move is worked out from the place at mouse down, not from the last move, so rounding
    // does not add up. An origin of (20, 20) dragged from (100, 100) to (130, 90) ends at (50,
    // 10).
    const QPointF origin = graphic->bounds().topLeft();
    platform::trackMouse(this, [this, graphic, down, origin](const QMouseEvent& e) {
        const QPointF point = canvasPointFromWidget(e.position());
        // Invalidated both before and after the change, since the old place and the new one must
        // be redrawn.
        invalidateGraphic(graphic);
        graphic->setBounds(QRectF(origin + (point - down), graphic->bounds().size()));
        invalidateGraphic(graphic);
    });
}

// Crop tools.

void RBGraphicView::zoomCroppedImageToWidth(double width)
{
    RBImage* image = croppingImage();
    if (!image || width <= 0)
        return;
    const QRectF b = image->bounds();
    // Keeps the present proportions and the centre. A picture of 200 by 100 at (50, 50) zoomed to
    // a width of 300 becomes 300 by 150 at (0, 25).
    const double height = width * b.height() / b.width();
    image->setBounds(QRectF(b.x() - (width - b.width()) / 2, b.y() - (height - b.height()) / 2, width, height));
}

void RBGraphicView::rotateCroppedImageByDegrees(double degrees)
{
    const std::shared_ptr<RBImage> image = _imageGraphicForCrop.lock();
    if (!image)
        return;
    invalidateGraphic(image);
    // The angle replaces the present one; it is not added to it.
    image->setRotation(degrees);
}

void RBGraphicView::constrainCropImageProportions(bool constrain)
{
    RBImage* image = croppingImage();
    RBGraphic* mask = croppingShape();
    if (!image || !mask)
        return;
    image->setConstrainProportions(constrain);
    const QString type = mask->placeholderTypeString();
    if (constrain && mask->isPlaceholder() && !type.isEmpty() && type != QLatin1String("Photo")
        && !mask->isTextBox())
        image->setBounds(_origPlaceholderImageBounds);
}

void RBGraphicView::constrainCropProportionsToRatio(double ratio)
{
    RBImage* image = croppingImage();
    RBGraphic* mask = croppingShape();
    if (!image || !mask)
        return;
    // A ratio of 0 means free proportions: the mask keeps its bounds and is only released from its
    // constraint below.
    if (ratio != 0) {
        const QRectF b = image->bounds();
        // The ratio follows the picture's orientation.
        const double q = b.width() < b.height() ? 1 / ratio : ratio;
        // Picks the largest frame of the ratio that fits in the picture, centred on the spare
        // side. With a ratio of 1.5, a picture of 600 by 300 gives 450 by 300, moved in by 75. One
        // of 300 by 600 gives 300 by 450, moved down by 75.
        if (b.height() < b.width() / q)
            mask->setBounds(QRectF(b.x() + (b.width() - q * b.height()) / 2, b.y(), q * b.height(), b.height()));
        else
            mask->setBounds(QRectF(b.x(), b.y() + (b.height() - b.width() / q) / 2, b.width(), b.width() / q));
    }
    mask->setConstrainProportions(ratio != 0);
}

void RBGraphicView::tileCroppedImage(bool tile)
{
    RBImage* image = croppingImage();
    RBGraphic* mask = croppingShape();
    // Kept for finishCroppingImage, which turns it into the fill scaling: 1 when tiled, 2
    // otherwise.
    _tileCroppedImage = tile;
    if (!tile || !image || !mask)
        return;
    // The mask grows to the picture only when the picture is larger in both directions. A picture
    // already smaller on one side leaves the mask alone.
    if (image->bounds().width() > mask->bounds().width() && image->bounds().height() > mask->bounds().height())
        mask->setBounds(image->bounds());
}

void RBGraphicView::maskImage()
{
    if (!RBSmartInspectorController)
        return;
    RBSmartInspectorController->forceSelectMaskTools(true);
    RBSmartInspectorController->updateFromGraphicView(this);
}

// Committing.

void RBGraphicView::finishCroppingImage()
{
    RBDocument* doc = document();
    // Locked for the whole commit, because the picture is taken off the page halfway through. If
    // either graphic is already gone there is nothing to commit, and the state is only cleared.
    const std::shared_ptr<RBImage> image = _imageGraphicForCrop.lock();
    const RBGraphicRef mask = _shapeGraphicForCrop.lock();
    if (!doc || !image || !mask) {
        abandonCrop();
        return;
    }
    // 1.-2.
    mask->setCropImageBounds(image->bounds(), mask->bounds());
    // Everything the mask takes over must be read before the crop state is cleared below; the
    // bounds recorded above are what uncrop() later uses to find the picture's place.
    transferAdjustments(*image, *mask);
    // 3.
    transferPictures(*image, *mask);
    // 4.-5.
    mask->setFillImageScaling(_tileCroppedImage ? 1 : 2);
    // The choice holds for one crop; the next one starts untiled.
    _tileCroppedImage = false;
    mask->setConstrainProportions(image->constrainProportions());
    mask->setFillImageTransparency(image->graphicAlpha());
    // 6.
    mask->setFillImageRotation(
        positiveAngle(image->rotation()), image->flippedHorizontally(), image->flippedVertically());
    // The mask's angle and flips at this moment are kept beside those of the picture, so that
    // uncrop() can tell how far the shape has turned since.
    mask->setOrigShapeRotation(
        positiveAngle(mask->rotation()), mask->flippedHorizontally(), mask->flippedVertically());
    // 7.
    mask->setFillType(_origShapeGraphicForCropFillType);
    // 8.
    const bool hideOutline = image->isPlaceholder() && image->hidePlaceholderOutline();
    if (image->isPlaceholder()) {
        mask->setIsPlaceholder(true);
        // Only a true value is carried over. When the picture draws no placeholder text, the mask
        // keeps its own setting.
        if (image->drawsPlaceholderText())
            mask->setDrawPlaceholderText(true);
        mask->setPlaceholderSizeRatio(image->placeholderSizeRatio());
        mask->setPlaceholderColor(image->placeholderColor());
        mask->setPlaceholderPatternIndex(image->placeholderPatternIndex());
        mask->setPlaceholderLabelColor(image->placeholderLabelColor());
    }
    // 9.
    image->setTemporaryCropGraphic(nullptr);
    image->setDownsampleFillImage(false);
    // The local pointer still holds the picture after this, up to the end of the method.
    removeGraphicFromPage(image);
    // 10.
    setImageGraphicForCrop(nullptr, nullptr, 0, false);
    if (RBSmartInspectorController)
        RBSmartInspectorController->forceSelectCropTools(false, false);
    // 11.
    deselectGraphic(mask);
    // The crop state is already cleared, so a selection change that reaches
    // finishCropUnlessCropGraphic finds no crop and does not commit a second time.
    selectGraphic(mask);
    if (hideOutline)
        mask->setDrawsStroke(false);
    // 12.-13. A group taken apart for the crop is whole again in the same step.
    _recropping = false;
    // The exchange empties the member before group() runs, so the list is used once. Members no
    // longer in the layer are passed over.
    if (const std::optional<QList<RBGraphicRef>> members = std::exchange(_postCropGroupedGraphics, std::nullopt)) {
        for (const RBGraphicRef& member : *members) {
            if (indexInSelectedLayer(member.get()) >= 0)
                selectGraphic(member);
        }
        group();
    }
    endCropUndoGroups(QStringLiteral("Crop"));
    // 14.
    regroupWaitingGraphics();
}

// Cancelling.

void RBGraphicView::cancelCrop()
{
    RBDocument* doc = document();
    if (!croppingImage() || !doc)
        return;
    // A second crop is cancelled by rolling back to the mark recrop() took before it uncropped.
    // abandonCrop() then clears what crop state is left and closes the groups.
    if (_recropping) {
        // Everything since the crop was taken apart goes back as it was; no earlier step is touched.
        if (_cropRevertMark)
            doc->undoManager()->revertToMark(*_cropRevertMark);
        abandonCrop();
        return;
    }
    const std::shared_ptr<RBImage> image = _imageGraphicForCrop.lock();
    const RBGraphicRef mask = _shapeGraphicForCrop.lock();
    if (RBSmartInspectorController)
        RBSmartInspectorController->forceSelectCropTools(false, false);
    if (mask) {
        // The user's own shape stays when it would still show something: text, a stroke or its
        // former fill. A bare shape is removed, and so is the temporary frame of a plain crop in
        // every case.
        const bool hasContent
            = mask->isTextBox() || mask->drawsStroke() || _origShapeGraphicForCropFillType != RBGraphic::NoFill;
        if (_croppingWithShapeOrText && hasContent) {
            mask->setFillType(_origShapeGraphicForCropFillType);
            selectGraphic(mask);
        } else {
            removeGraphicFromPage(mask);
        }
    }
    // cropImage() gave the picture a plain pointer to the mask, which may just have been removed,
    // so it is cleared before the picture is drawn again.
    image->setTemporaryCropGraphic(nullptr);
    invalidateGraphic(image);
    selectGraphic(image);
    setImageGraphicForCrop(nullptr, nullptr, 0, false);
    endCropUndoGroups(QString());
    _recropping = false;
    _tileCroppedImage = false;
}

void RBGraphicView::abandonCrop()
{
    // Must work when either graphic, or both, no longer exist, since finishCroppingImage comes
    // here in just that case.
    if (const std::shared_ptr<RBImage> image = _imageGraphicForCrop.lock()) {
        image->setTemporaryCropGraphic(nullptr);
        invalidateGraphic(image);
    }
    // An undo step is registered only while one of the graphics is alive. The resets below then
    // clear pointers that have expired without adding a step.
    if (croppingImage() || croppingShape())
        setImageGraphicForCrop(nullptr, nullptr, 0, false);
    _imageGraphicForCrop.reset();
    _shapeGraphicForCrop.reset();
    if (RBSmartInspectorController)
        RBSmartInspectorController->forceSelectCropTools(false, false);
    _postCropGroupedGraphics.reset();
    // Closed after the state change, so that its undo step falls inside the group.
    endCropUndoGroups(QString());
    _recropping = false;
    _tileCroppedImage = false;
}

// Uncropping and cropping again.

void RBGraphicView::uncrop(bool keepShape)
{
    RBDocument* doc = document();
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    if (!doc || selected.size() != 1 || !selected.front()->isImageCrop())
        return;
    const RBGraphicRef shape = selected.front();
    // 1.
    platform::UndoManager* undo = doc->undoManager();
    // A group of its own, nested in the one from recrop() when that is the caller.
    undo->beginUndoGrouping();
    const auto image = std::make_shared<RBImage>();
    // 2. The picture's frame at its place relative to where the shape is now.
    const QRectF ib = shape->origCropImageBounds();
    const QRectF sb = shape->origCropGraphicBounds();
    const QRectF s = shape->bounds();
    // The offset between shape and picture at crop time is applied to the shape's present corner.
    // With the picture at (0, 0) and the mask at (50, 40) then, a shape now at (150, 40) puts the
    // picture at (100, 0). The size is the recorded one.
    const QRectF frame(s.x() - (sb.x() - ib.x()), s.y() - (sb.y() - ib.y()), ib.width(), ib.height());
    // 3.
    transferPictures(*shape, *image);
    // The shape gives up its file, and further down its picture, only after transferPictures has
    // copied them to the new image.
    if (!shape->imageFilePathOfType(0).isEmpty())
        shape->setImageFilePath(QString(), false, false, 0);
    // 4.
    transferAdjustments(*shape, *image);
    shape->setImage(QImage(), 0);
    // 5.
    double fr = 0, sr = 0;
    bool fh = false, fv = false, sh = false, sv = false;
    shape->getFillImageRotation(&fr, &fh, &fv);
    shape->getOrigShapeRotation(&sr, &sh, &sv);
    // The picture turns by as much as the shape has since the crop. A picture at 30 degrees in a
    // mask at 0 that now stands at 45 comes out at 45 + 30 - 0 = 75.
    image->setRotation(shape->rotation() + fr - sr);
    // The chained comparisons are true when an odd number of the three flips is set. A picture
    // flipped at the crop, in a shape flipped only afterwards, comes out unflipped.
    image->setFlippedHorizontally(fh != shape->flippedHorizontally() != sh);
    image->setFlippedVertically(fv != shape->flippedVertically() != sv);
    image->setGraphicAlpha(shape->fillImageTransparency());
    // 6.
    if (shape->isPlaceholder()) {
        image->setIsPlaceholder(true);
        if (shape->drawsPlaceholderText())
            image->setDrawPlaceholderText(true);
        image->setPlaceholderSizeRatio(shape->placeholderSizeRatio());
        image->setHidePlaceholderOutline(shape->hidePlaceholderOutline());
        image->setPlaceholderColor(shape->placeholderColor());
        image->setPlaceholderPatternIndex(shape->placeholderPatternIndex());
        image->setPlaceholderLabelColor(shape->placeholderLabelColor());
    }
    // 7. Just behind the shape, or in its place when a bare shape goes.
    qint64 index = indexInSelectedLayer(shape.get()) + 1;
    if (!keepShape && !shape->isTextBox() && !shape->drawsStroke() && shape->fillType() == RBGraphic::NoFill) {
        removeGraphicFromPage(shape);
        // Removing the shape moves everything behind it up by one. For a shape at index 2 the
        // picture would have gone to 3, and now takes 2.
        --index;
    }
    // 8.
    image->setBounds(frame);
    image->setDocument(doc);
    image->setZoomFactor(zoomFactor());
    image->setVisiblePageOrigin(_visiblePageRect.topLeft());
    image->setZoomFactor(zoomFactor());
    doc->insertGraphic(image, index, selectedLayerIndex(), _multitextPageNum);
    platform::NotificationCenter::defaultCenter().postNotification(RBInsertGraphicNotification, image.get());
    // Joins a kept shape in the selection; cropWithShape(), called next by recrop(), needs both
    // selected.
    selectGraphic(image);
    // 9.
    undo->endUndoGrouping();
    nameUndoAction(QStringLiteral("Uncrop"));
}

void RBGraphicView::recrop()
{
    if (croppingImage())
        return;
    // Set first, because cropImage() and a later cancelCrop() behave differently for a second
    // crop.
    _recropping = true;
    // The mark must be taken before uncrop(), or reverting would leave the image crop taken apart.
    beginCropUndoGroup(true);
    uncrop(true);
    cropWithShape();
    if (croppingImage())
        return;
    // Nothing to crop again: the image crop stays as it was.
    if (RBDocument* doc = document(); doc && _cropRevertMark)
        doc->undoManager()->revertToMark(*_cropRevertMark);
    abandonCrop();
}

void RBGraphicView::finishCropUnlessCropGraphic(const RBGraphic* graphic)
{
    // A null graphic counts as being outside the crop and commits it. Only the picture and its
    // mask keep the crop open.
    if (!croppingImage() || (graphic && (graphic == croppingImage() || graphic == croppingShape())))
        return;
    // Undo and redo bring selections back; they commit nothing.
    RBDocument* doc = document();
    if (doc && (doc->undoManager()->isUndoing() || doc->undoManager()->isRedoing()))
        return;
    finishCroppingImage();
}
