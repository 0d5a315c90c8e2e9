// Placeholders on the canvas: defining them and setting them up in their sheet
// or alert, and filling them with a dropped picture, which an image graphic
// takes at its placeholder's proportions and a shape or text box takes as a
// fill that the user then places in a re-crop.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/canvas/RBPlaceholderSettings.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <array>

namespace {

// The English text itself is the key into the DialogStrings table. It is read as Latin-1, so a key
// must stay within that character set.
QString dialogString(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("DialogStrings"));
}

// Stored position p (1 to 8) shows in the sheet of a vertical label as
// sheetPositions[p - 1].
constexpr std::array<qint64, 8> sheetPositions { 3, 4, 2, 1, 7, 5, 8, 6 };

// Guards the divisions by picture height further down: a picture that passes has a width and a
// height above zero.
bool hasPixels(const QImage& picture)
{
    return !picture.isNull() && picture.width() > 0 && picture.height() > 0;
}

} // namespace

// Turns a stored label position into the one the sheet shows for a vertical label: stored 1 shows
// as 3, stored 6 as 5. Values outside 1 to 8 pass through unchanged, which also keeps the index
// inside the table.
qint64 RBGraphicView::sheetPositionForVerticalLabel(qint64 stored)
{
    return stored >= 1 && stored <= 8 ? sheetPositions[size_t(stored - 1)] : stored;
}

// The inverse of sheetPositionForVerticalLabel, found by searching the table: shown 3 sits at
// index 0 and gives 1, shown 5 sits at index 5 and gives 6. This works because the table holds
// each number from 1 to 8 exactly once. If an entry changes, that must stay so, or a position
// would not survive a round trip through the sheet.
qint64 RBGraphicView::storedPositionForVerticalLabel(qint64 shown)
{
    for (size_t i = 0; i < sheetPositions.size(); ++i) {
        if (sheetPositions[i] == shown)
            return qint64(i) + 1;
    }
    return shown;
}

// The inspector while a sheet or alert is up.

void RBGraphicView::hidePlaceholderInspector()
{
    _origInspector.setAside();
}

// Counterpart of hidePlaceholderInspector. The handlers that end the sheet and the alerts call it
// whatever the answer was, so cancelling brings the inspector back too. The shared controller may
// be null, hence the check before it is refreshed from this canvas.
void RBGraphicView::restorePlaceholderInspector()
{
    _origInspector.restore();
    if (RBSmartInspectorController)
        RBSmartInspectorController->updateFromGraphicView(this);
}

// Defining and undefining.

void RBGraphicView::defineAsPlaceholder(bool isPlaceholderNow)
{
    // Locked graphics are left out, so a selection of nothing but locked ones does nothing.
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    if (selected.isEmpty())
        return;
    // The argument is the state before the call: true takes the placeholder role away, false opens
    // the dialog that grants it.
    if (isPlaceholderNow) {
        for (const RBGraphicRef& graphic : selected) {
            // While the prompt text is still drawn, the image is at most the pattern that
            // placeholderSheet put there, so it is removed. finishReplacingPlaceholderGraphic
            // turns the flag off once a picture is in, so a filled shape keeps its picture here.
            if (graphic->drawsPlaceholderText()) {
                graphic->setImageFilePath(QString(), false, false, 0);
                graphic->setImage(QImage(), 0);
            }
            graphic->setIsPlaceholder(false);
            graphic->setDrawPlaceholderText(false);
        }
        nameUndoAction(QStringLiteral("Define as Image Placeholder"));
        return;
    }
    hidePlaceholderInspector();
    // The first selected graphic alone picks the dialog. With a text box first and a shape second
    // the alert appears, and its handler skips the shape. With the shape first, the sheet's
    // settings go to both.
    if (selected.front()->isTextBox())
        showTextPlaceholderAlert(false);
    else
        showPlaceholderSheet();
}

void RBGraphicView::editPlaceholderSettings()
{
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    if (selected.isEmpty())
        return;
    // Only the first graphic supplies the values shown, but saving the sheet writes them to the
    // whole unlocked selection.
    const RBGraphicRef& graphic = selected.front();
    hidePlaceholderInspector();
    if (graphic->isTextBox()) {
        showTextPlaceholderAlert(true);
        return;
    }
    RBPlaceholderSettings* sheet = showPlaceholderSheet();
    const bool vertical = graphic->placeholderLabelIsVertical();
    sheet->setTypeString(graphic->placeholderTypeString());
    sheet->setPromptString(graphic->placeholderLabel());
    const qint64 position = graphic->placeholderLabelPosition();
    // A vertical label's position is stored in another numbering than the sheet's, so it is
    // translated here and translated back in placeholderSheet. Leaving out either half would move
    // the label at each edit.
    sheet->setPromptLocation(vertical ? sheetPositionForVerticalLabel(position) : position);
    sheet->setPromptIsVertical(vertical);
    sheet->setColor(graphic->placeholderColor());
    sheet->setPatternIndex(graphic->placeholderPatternIndex());
    sheet->setLabelColor(graphic->placeholderLabelColor());
    sheet->setHideOutline(graphic->hidePlaceholderOutline());
}

// Opens a fresh sheet with this canvas as its delegate, so that its end arrives in
// placeholderSheet. The returned pointer is borrowed: _placeholderSheet owns the sheet until
// placeholderSheet releases it, and another call here destroys a sheet still held.
RBPlaceholderSettings* RBGraphicView::showPlaceholderSheet()
{
    _placeholderSheet = std::make_unique<RBPlaceholderSettings>(false);
    // Kept until the sheet has ended; a canvas that goes first takes it along.
    _placeholderSheet->setParent(this);
    _placeholderSheet->setDelegate(this);
    _placeholderSheet->beginSheet(window());
    return _placeholderSheet.get();
}

void RBGraphicView::showTextPlaceholderAlert(bool showsSuppressionButton)
{
    auto alert = std::make_shared<platform::Alert>();
    // The order of the buttons is a contract with textPlaceholderSheetDidEnd, which tells them
    // apart by position: first is regular text, second is text with image, and the third changes
    // nothing.
    alert->addButtonWithTitle(dialogString("Regular Text"));
    alert->addButtonWithTitle(dialogString("Text+Image"));
    alert->addButtonWithTitle(dialogString("Cancel"));
    alert->setMessageText(dialogString("What kind of text placeholder do you want?"));
    alert->setInformativeText(
        dialogString("A REGULAR TEXT placeholder is a text box where users can enter their own text.")
        + QStringLiteral("\r\r")
        + dialogString("A TEXT+IMAGE placeholder is a text box onto which an image can be dropped. The image "
                       "will then be cropped to the outlines of the characters in the text."));
    alert->setShowsSuppressionButton(showsSuppressionButton);
    // The answer comes after this method has returned. The guarded pointer turns null if the
    // canvas is gone by then, and the captured alert stays alive for as long as its callback does.
    QPointer<RBGraphicView> view(this);
    alert->beginSheetModalForWindow(window(), [view, alert](qint64 code) {
        if (view)
            view->textPlaceholderSheetDidEnd(code);
    });
}

void RBGraphicView::textPlaceholderSheetDidEnd(qint64 returnCode)
{
    QString type;
    if (returnCode == platform::AlertFirstButtonReturn)
        type = QStringLiteral("RegularText");
    else if (returnCode == platform::AlertSecondButtonReturn)
        type = QStringLiteral("Text+Image");
    // An empty type means Cancel or some other code. The graphics are then left alone, but the
    // inspector is still restored below.
    if (!type.isEmpty()) {
        // The selection is read again now, not remembered from when the alert opened.
        for (const RBGraphicRef& graphic : selectedGraphics(false)) {
            if (!graphic->isTextBox())
                continue;
            graphic->setIsPlaceholder(true);
            graphic->setPlaceholderTypeString(type);
        }
    }
    restorePlaceholderInspector();
}

// Called by the sheet, as its delegate, when it ends. Saving writes the settings to each unlocked
// selected graphic, while any other end only restores the inspector and lets go of the sheet.
void RBGraphicView::placeholderSheet(RBPlaceholderSettings* sheet, bool didDismissWithSave)
{
    if (didDismissWithSave && sheet) {
        const QString prompt = sheet->promptString();
        const bool vertical = sheet->promptIsVertical();
        // For a vertical label the sheet's number goes back to the stored one, for example 7
        // becomes 5. A horizontal label uses the same number in both places.
        const qint64 position
            = vertical ? storedPositionForVerticalLabel(sheet->promptLocation()) : sheet->promptLocation();
        for (const RBGraphicRef& graphic : selectedGraphics(false)) {
            // 1.-3.
            graphic->setIsPlaceholder(true);
            graphic->setPlaceholderTypeString(sheet->typeString());
            const qint64 pattern = sheet->patternIndex();
            graphic->setImageFilePath(QString(), false, false, 0);
            // Pattern 0 means no pattern and empties the image. Any other number is part of the
            // resource name, so 3 loads PlaceholderPattern3.
            if (pattern != 0) {
                graphic->setFillImageScaling(1);
                graphic->setImage(platform::imageNamed(QStringLiteral("PlaceholderPattern%1").arg(pattern)), 0);
            } else {
                graphic->setImage(QImage(), 0);
            }
            // 4.
            graphic->setPlaceholderColor(sheet->color());
            graphic->setPlaceholderLabel(prompt);
            graphic->setPlaceholderLabelColor(sheet->labelColor());
            graphic->setPlaceholderPatternIndex(pattern);
            graphic->setPlaceholderLabelPosition(position);
            graphic->setPlaceholderLabelIsVertical(vertical);
            // This flag marks the placeholder as still unfilled: replacePlaceholderGraphic then
            // fills a shape or text box without asking first.
            graphic->setDrawPlaceholderText(true);
            // 5. The placeholder's own thin dashed frame.
            const bool hide = sheet->hideOutline();
            // A stroke the graphic already draws is kept, unless the outline is to be hidden once
            // filled. In that case the dashed frame replaces it, and fillImagePlaceholder switches
            // the stroke off when a picture arrives.
            if (!graphic->drawsStroke() || hide) {
                graphic->setDrawsStroke(true);
                graphic->setStrokeLineWidth(1);
                graphic->setStrokeColor(platform::Color::blackColor());
                graphic->setLineDash({ 5, 5, 0, 0 }, 2);
            }
            graphic->setHidePlaceholderOutline(hide);
        }
        nameUndoAction(QStringLiteral("Define as Image Placeholder"));
    }
    restorePlaceholderInspector();
    // The sheet is released once its own call has returned.
    if (_placeholderSheet.get() == sheet)
        _placeholderSheet.release()->deleteLater();
}

void RBGraphicView::addTextToShape()
{
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    // Only the first unlocked graphic counts, and it must be able to hold text; otherwise nothing
    // happens.
    const auto shape = selected.isEmpty() ? nullptr : std::dynamic_pointer_cast<RBTextArea>(selected.front());
    if (!shape)
        return;
    // Replaces whatever text was there with a sample word in 12 point black, so that editing
    // starts on visible, styled text.
    shape->setContents(platform::AttributedString(QStringLiteral("Text"),
        { { platform::FontAttributeName, platform::Font::userFontOfSize(12).attributeValue() },
            { platform::ForegroundColorAttributeName, QVariant::fromValue(platform::Color::blackColor()) } }));
    startEditingGraphic(shape, nullptr, true);
}

// Filling with a dropped picture.

bool RBGraphicView::replacePlaceholderGraphic(
    const RBGraphicRef& graphic, const QImage& picture, const QString& path, const QPointF& dropPoint)
{
    // The result is true for a missing graphic, an image graphic or an open line. It is false for
    // shapes and text boxes, whether they are filled at once or wait for the alert's answer.
    if (!graphic)
        return true;
    // 1.
    graphic->setDownsampleFillImage(false);
    // 2. An image graphic takes the picture at the proportions of its placeholder.
    if (dynamic_cast<const RBImage*>(graphic.get())) {
        // An image graphic is filled without a question, even when it already shows a picture.
        fillImagePlaceholder(*graphic, picture, path);
        return true;
    }
    // 3. A line takes nothing.
    if (isOpenLine(*graphic))
        return true;
    // 4.
    PlaceholderRequest request { graphic, picture, picture.isNull() ? path : QString(), dropPoint };
    // Nothing would be lost here: the prompt is still showing, or the text box has no image yet.
    // In the other cases a picture may already be in place, so the user is asked first.
    if (graphic->drawsPlaceholderText() || (graphic->isTextBox() && graphic->imageOfType(0).isNull())) {
        finishReplacingPlaceholderGraphic(request);
        return false;
    }
    hidePlaceholderInspector();
    auto alert = std::make_shared<platform::Alert>();
    alert->setMessageText(dialogString("Do you want to replace the current placeholder image?"));
    alert->setInformativeText(dialogString(
        "If you choose not to replace the current placeholder image, this image will be placed on the canvas."));
    // Must stay the first button, because the handler replaces only on the first button's code and
    // takes any other answer as placing on the canvas.
    alert->addButtonWithTitle(dialogString("Replace Placeholder Image"));
    alert->addButtonWithTitle(dialogString("Place On Canvas"));
    alert->setShowsSuppressionButton(true);
    QPointer<RBGraphicView> view(this);
    // The request is copied into the callback, since this call's arguments are gone when the
    // answer comes. It refers to the graphic weakly, so it does not keep a deleted one alive.
    alert->beginSheetModalForWindow(window(), [view, alert, request](qint64 code) {
        if (view)
            view->replacePlaceholderImageSheetDidEnd(code, request);
    });
    return false;
}

// Puts the picture, or failing that the file at the path, into image slot 0 and tells whether a
// new picture with pixels is now there. Callers must stop on false, since they go on to divide by
// the picture's height.
bool RBGraphicView::loadDroppedPicture(RBGraphic& graphic, const QImage& picture, const QString& path, bool locateMask)
{
    if (!picture.isNull()) {
        if (!hasPixels(picture))
            return false;
        graphic.setImage(picture, 0);
        return true;
    }
    // A failed load could leave the earlier image in place, which would pass the pixel test alone.
    // Comparing cache keys from before and after tells a new picture from the old one.
    const qint64 before = graphic.imageOfType(0).cacheKey();
    graphic.setImageFilePath(path, true, locateMask, 0);
    return hasPixels(graphic.imageOfType(0)) && graphic.imageOfType(0).cacheKey() != before;
}

void RBGraphicView::fillImagePlaceholder(RBGraphic& graphic, const QImage& picture, const QString& path)
{
    if (graphic.hidePlaceholderOutline())
        graphic.setDrawsStroke(false);
    if (!loadDroppedPicture(graphic, picture, path, true))
        return; // nothing to show: the placeholder stays as it was
    // Read back from the graphic, because a picture loaded from a path is available only there.
    const QImage shown = graphic.imageOfType(0);
    const QRectF b = graphic.bounds();
    // The cast avoids integer division: a 300 by 200 picture gives 1.5, not 1.
    const double c = double(shown.width()) / shown.height();
    // A placeholder without a remembered ratio keeps its frame's.
    const double r = graphic.placeholderSizeRatio() > 0 ? graphic.placeholderSizeRatio() : b.width() / b.height();
    // The box of ratio r around the frame.
    const QSizeF box = r * b.height() > b.width() ? QSizeF(r * b.height(), b.height()) : QSizeF(b.width(), b.width() / r);
    QRectF fitted = b;
    // Take a 200 by 100 frame with ratio 2, where the box equals the frame. A square picture would
    // need a height of 200, so the width shrinks to 100 and x moves by 50. A 400 by 100 picture
    // needs only 50, so the height shrinks to 50 and y moves by 25.
    if (box.width() / c > box.height()) {
        // setX keeps the right edge and so changes the width, which is why the width has to be set
        // after it. The same holds for setY and the height below.
        fitted.setX(b.x() + (b.width() - box.height() * c) / 2);
        fitted.setWidth(box.height() * c);
    } else {
        fitted.setY(b.y() + (b.height() - box.width() / c) / 2);
        fitted.setHeight(box.width() / c);
    }
    graphic.setBounds(fitted);
    // replacePlaceholderGraphic turned this off before loading. It comes back on only now that the
    // bounds are final.
    graphic.setDownsampleFillImage(true);
    graphic.downsampleFillImage(false);
}

void RBGraphicView::finishReplacingPlaceholderGraphic(const PlaceholderRequest& request)
{
    // The graphic may have been deleted while the alert was up; then there is nothing left to
    // fill.
    const RBGraphicRef graphic = request.graphic.lock();
    if (!graphic)
        return;
    // 1. A picture that does not load leaves the placeholder as it was.
    if (!loadDroppedPicture(*graphic, request.droppedImage, request.droppedImageFilename, true))
        return;
    // 2. Cover the frame (photos and papers) or fit inside it (the other kinds).
    const QImage picture = graphic->imageOfType(0);
    const double ratio = double(picture.width()) / picture.height();
    const QRectF b = graphic->bounds();
    const double heightWidth = b.height() * ratio;
    const QString type = graphic->placeholderTypeString();
    const bool covers = type.isEmpty() || type == QLatin1String("Photo") || type == QLatin1String("Paper");
    // In a 100 by 100 frame, a 200 by 100 picture at full height is 200 wide. Covering accepts
    // that, with x moved by -50 and the sides overhanging. Fitting uses the full width instead,
    // giving a height of 50 with y moved by 25.
    const bool fullHeight = covers ? heightWidth > b.width() : b.width() > heightWidth;
    const QRectF frame = fullHeight
        ? QRectF(b.x() + (b.width() - heightWidth) / 2, b.y(), heightWidth, b.height())
        : QRectF(b.x(), b.y() + (b.height() - b.width() / ratio) / 2, b.width(), b.width() / ratio);
    graphic->setCropImageBounds(frame, b);
    // 3.-5.
    if (const QImage mask = graphic->imageOfType(2); !mask.isNull())
        graphic->applyMask(mask, false);
    // As in fillImagePlaceholder, downsampling resumes after the picture's frame is settled.
    graphic->setDownsampleFillImage(true);
    graphic->downsampleFillImage(false);
    if (graphic->drawsPlaceholderText())
        graphic->setDrawPlaceholderText(false);
    // 6. A grouped placeholder leaves its group for the crop; committing groups it again.
    if (!graphic->isImageCrop() || croppingImage())
        return;
    if (graphic->isGrouped()) {
        // Opened before the ungrouping, so that this step falls inside the crop's undo group.
        beginCropUndoGroup(true);
        clearSelection();
        // Selecting one member selects its whole group, which is what ungroup then works on. The
        // selection left afterwards, locked members included, is remembered as the set to group
        // again.
        selectGraphic(graphic);
        ungroup();
        _postCropGroupedGraphics = selectedGraphics(true);
        clearSelection();
        selectGraphic(graphic);
    } else {
        clearSelection();
        selectGraphic(graphic);
    }
    // Both branches above end by selecting the placeholder, the graphic to be cropped.
    recrop();
}

void RBGraphicView::replacePlaceholderImageSheetDidEnd(qint64 returnCode, const PlaceholderRequest& request)
{
    // Back before the crop tools open on the filled placeholder.
    restorePlaceholderInspector();
    if (returnCode == platform::AlertFirstButtonReturn) {
        finishReplacingPlaceholderGraphic(request);
        return;
    }
    // Every answer but the first ends here: the placeholder keeps its picture and the dropped one
    // becomes a graphic of its own.
    const QPointF p = request.dropPoint;
    if (!request.droppedImage.isNull()) {
        const QImage& picture = request.droppedImage;
        const auto image = std::make_shared<RBImage>();
        // Centres the picture on the drop point at one canvas unit per pixel: 200 by 100 dropped
        // at (300, 300) starts at (200, 250).
        image->setBounds(QRectF(
            p.x() - picture.width() / 2.0, p.y() - picture.height() / 2.0, picture.width(), picture.height()));
        image->setImage(picture, 0);
        insertGraphicOnPage(image);
        clearSelection();
        selectGraphic(image);
    } else if (!request.droppedImageFilename.isEmpty()) {
        // Without a decoded picture only the path is known, so reading the file is left to this
        // call.
        makeNewImageFromContentsOfFile(request.droppedImageFilename, p, QSizeF(0, 0));
    }
}
