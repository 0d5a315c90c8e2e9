// What an inspector reads from the canvas it follows and asks of it: the
// selection, a crop in progress, where things stand on the screen, the undo
// manager of the design.
#pragma once

#include "labelora/model/RBGraphicsStore.h"

#include <QList>
#include <QRectF>
#include <QString>

class QWidget;
class RBGraphic;
class RBGraphicView;
class RBImage;

namespace platform {
class UndoManager;
}

class RBInspectedCanvas {
public:
    virtual ~RBInspectedCanvas() = default;

    // The canvas as a widget: its window, its screen, and the receiver of keys
    // the inspector does not take.
    virtual QWidget* canvasWidget() = 0;
    virtual QList<RBGraphicRef> selectedGraphics(bool includeLocked) const = 0;
    // True while a picture is being cropped on the canvas.
    virtual bool isCroppingImage() const = 0;
    virtual void finishCroppingImage() = 0;
    // A rectangle of canvas coordinates in y-up screen coordinates.
    virtual QRectF screenFrameOfCanvasRect(const QRectF& canvasRect) const = 0;
    // The frame of the scroll view around the canvas, in y-up screen coordinates.
    virtual QRectF scrollViewScreenFrame() const = 0;
    // The visible frame (without panels and docks) of the screen of the canvas's window.
    virtual QRectF visibleScreenFrame() const = 0;
    virtual platform::UndoManager* undoManager() const = 0;

    // What the panels ask of the canvas when they change graphics.
    // The canvas itself, for the graphics' operations that take it (ending in-place editing).
    virtual RBGraphicView* graphicView() { return nullptr; }
    // The page shown, in canvas coordinates: positions are shown from its origin.
    virtual QRectF visiblePageRect() const { return {}; }
    virtual void invalidateGraphic(const RBGraphicRef& graphic) { }
    // Turns the parent's whole group about the centre of its group bounds.
    virtual void setRotation(double degrees, const RBGraphicRef& parent) { }

    // ---- A crop in progress ----
    // The picture being cropped and its mask; null when no crop is in progress.
    virtual RBImage* croppingImage() const { return nullptr; }
    virtual RBGraphic* croppingShape() const { return nullptr; }
    // The mask is a shape or text box of the design rather than a frame of the crop's own.
    virtual bool croppingWithShapeOrText() const { return false; }
    // The crop panel's operations on the crop in progress; a canvas that does
    // not crop ignores them.
    virtual void zoomCroppedImageToWidth(double) { }
    virtual void rotateCroppedImageByDegrees(double) { }
    virtual void constrainCropImageProportions(bool) { }
    // Width over height; 0 frees the mask.
    virtual void constrainCropProportionsToRatio(double) { }
    virtual void tileCroppedImage(bool) { }
    virtual void cancelCrop() { }
    // Crops the selected picture crop again with its shape.
    virtual void recrop() { }

    // Arranging the selection; the canvas names the undo steps.
    enum AlignEdge {
        AlignLeftEdges,
        AlignRightEdges,
        AlignTopEdges,
        AlignBottomEdges,
        AlignHorizontalCenters,
        AlignVerticalCenters
    };
    virtual void bringForward() { }
    virtual void sendBackward() { }
    virtual void bringToFront() { }
    virtual void sendToBack() { }
    virtual void alignSelection(AlignEdge edge) { }
    virtual void makeSameWidth() { }
    virtual void makeSameHeight() { }
    // Horizontal when tag / 1000 is 12, else vertical.
    virtual void distributeEvenly(qint64 tag) { }

    // Groups: the parent of the graphic's group (null when none), the parent
    // followed by its children, the display name of a graphic's kind, and
    // editing one member of the selected group alone.
    virtual RBGraphicRef groupParentOfGraphic(const RBGraphicRef& graphic, bool checkSelectedLayerOnly) const
    {
        return nullptr;
    }
    virtual QList<RBGraphicRef> groupMembersOfParent(const RBGraphicRef& parent) const { return {}; }
    virtual QString nameForGraphic(const RBGraphic& graphic) const { return {}; }
    virtual void selectSubGraphicInGroup(const RBGraphicRef& graphic) { }

    // With the selection a placeholder, makes it ordinary graphics again;
    // otherwise asks for the kind of placeholder.
    virtual void defineAsPlaceholder(bool isPlaceholderNow) { }
};
