// The base of every object on a design page: its frame and rotation, group
// membership, fill, stroke, opacity, drop shadow, lock and proportion flags,
// placeholder settings and the fields of the picture pipeline, with the
// undoable setters, geometry, handles and drawing that all graphics share.
#pragma once

#include "labelora/model/RBPlaceholderStyle.h"

#include "platform/foundation/Color.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Image.h"
#include "platform/imaging/Filter.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class RBGraphicOwner;
class RBGradientFill;
class RBGraphicView; // the canvas; graphics only pass it on
class QMouseEvent;

namespace platform {
class GraphicsContext;
class Shadow;
class UndoManager;
} // namespace platform

class RBGraphic : public std::enable_shared_from_this<RBGraphic> {
public:
    // Fill types.
    enum : qint64 { NoFill = 0, SolidFill = 1, LinearGradientFill = 2, RadialGradientFill = 3 };

    // Knob numbers; knob k is bit k - 1 of the knob mask. 0 means no knob.
    enum Knob : int {
        NoKnob = 0,
        UpperLeftKnob = 1,
        UpperMiddleKnob = 2,
        UpperRightKnob = 3,
        MiddleLeftKnob = 4,
        MiddleRightKnob = 5,
        LowerLeftKnob = 6,
        LowerMiddleKnob = 7,
        LowerRightKnob = 8,
        ModifierKnob1 = 9,
        ModifierKnob2 = 10,
        CurvePointKnob = 11,
        EffectLocationKnob0 = 12,
        EffectLocationKnob1 = 13,
        EffectLocationKnob2 = 14,
        EffectLocationKnob3 = 15,
    };
    static constexpr quint64 knobBit(int knob) { return quint64(1) << (knob - 1); }

    // The defaults of a new graphic (no document, nothing registered for undo).
    RBGraphic();
    virtual ~RBGraphic();
    RBGraphic(const RBGraphic&) = delete;
    RBGraphic& operator=(const RBGraphic&) = delete;

    // A new graphic of the same class with every setting, without document.
    // Subclasses name their class in newInstance() and copy their own settings
    // after the base ones.
    virtual std::shared_ptr<RBGraphic> copy() const;
    // The class name.
    virtual QString graphicType() const;

    // The archive dictionary: string keys, every value in property-list form.
    // Subclasses add their keys after the base ones and read theirs after the
    // base has read its own.
    virtual QVariantMap propertyListRepresentation() const;
    virtual void loadPropertyListRepresentation(const QVariantMap& dictionary);
    // The old-style text form of the dictionary.
    QString description() const;
    // A new graphic of the class named under "Class" (one registered with
    // RBGraphicFactory), loaded from the dictionary; null when there is none.
    static std::shared_ptr<RBGraphic> graphicWithPropertyListRepresentation(const QVariantMap& dictionary);

    void setDocument(RBGraphicOwner* document) { _document = document; }
    RBGraphicOwner* document() const { return _document; }
    platform::UndoManager* undoManager() const;

    virtual bool isTextBox() const { return false; }
    virtual bool isShape() const { return false; }
    virtual bool isShapeWithText() const { return false; }

    // Redraws the graphic and posts "RBGraphicDidChange".
    virtual void didChange();
    // Redraws the graphic, first dropping the processed pictures when clearCache is set.
    void refreshGraphic(bool clearCache);

    // Fill and stroke. The colour getters include the graphic's opacity.
    qint64 fillType() const { return _gFlags.fillType; }
    void setFillType(qint64 type);
    platform::ColorRef fillColor() const;
    void setFillColor(const platform::ColorRef& color);
    platform::ColorRef fillColor1() const;
    void setFillColor1(const platform::ColorRef& color);
    bool drawsStroke() const { return _gFlags.drawsStroke; }
    void setDrawsStroke(bool draws);
    platform::ColorRef strokeColor() const;
    void setStrokeColor(const platform::ColorRef& color);
    double strokeLineWidth() const { return _lineWidth; }
    void setStrokeLineWidth(double width);
    // Dash lengths are multiples of the stroke width; a count of 0 draws solid lines.
    std::array<double, 4> getLineDashPattern() const { return _lineDashPattern; }
    std::array<double, 4> getLineDashPatternForDrawing() const;
    qint64 lineDashCount() const { return _lineDashCount; }
    void setLineDash(const std::array<double, 4>& pattern, qint64 count);
    // Gives the path the dash in use (at most four lengths), scaled by the stroke width, phase 0.
    void applyLineDashForDrawing(platform::BezierPath& path) const;
    double graphicAlpha() const { return _graphicAlpha; }
    virtual void setGraphicAlpha(double alpha);

    // Gradients.
    double gradientAngle() const { return _gradientAngle; }
    void setGradientAngle(double degrees);
    double gradientCenter() const { return _gradientCenter; }
    void setGradientCenter(double center);
    double gradientCenterSize() const;
    void setGradientCenterSize(double size);

    // Lock, groups and proportions.
    bool locked() const { return _locked; }
    void setLocked(bool locked);
    bool isGrouped() const { return _isGrouped; }
    void setIsGrouped(bool grouped);
    qint64 groupedChildrenCount() const { return _groupedChildrenCount; }
    void setGroupedChildrenCount(qint64 count);
    bool constrainProportions() const { return _constrainProportions; }
    void setConstrainProportions(bool constrain);
    void setIsDragTarget(bool target) { _isDragTarget = target; }

    // Placeholders.
    bool isPlaceholder() const { return _isPlaceholder; }
    void setIsPlaceholder(bool placeholder);
    bool drawsPlaceholderText() const { return _drawPlaceholderText; }
    void setDrawPlaceholderText(bool draws);
    double placeholderSizeRatio() const { return _placeholderSizeRatio; }
    void setPlaceholderSizeRatio(double ratio) { _placeholderSizeRatio = ratio; }
    const RBPlaceholderStyle& placeholderStyle() const { return _placeholderStyle; }
    QString placeholderLabel() const { return _placeholderStyle.label; }
    void setPlaceholderLabel(const QString& label);
    qint64 placeholderLabelPosition() const { return _placeholderStyle.labelPosition; }
    void setPlaceholderLabelPosition(qint64 position);
    bool placeholderLabelIsVertical() const { return _placeholderStyle.labelIsVertical; }
    void setPlaceholderLabelIsVertical(bool vertical);
    QString placeholderTypeString() const { return _placeholderTypeString; }
    void setPlaceholderTypeString(const QString& type);
    bool hidePlaceholderOutline() const { return _hidePlaceholderOutline; }
    void setHidePlaceholderOutline(bool hide);
    platform::ColorRef placeholderColor() const { return _placeholderStyle.color; }
    void setPlaceholderColor(const platform::ColorRef& color);
    qint64 placeholderPatternIndex() const { return _placeholderStyle.patternIndex; }
    void setPlaceholderPatternIndex(qint64 index);
    platform::ColorRef placeholderLabelColor() const { return _placeholderStyle.labelColor; }
    void setPlaceholderLabelColor(const platform::ColorRef& color);

    // Zoom of the canvas showing the graphic; a view setting, not undoable.
    double zoomFactor() const { return _zoomFactor; }
    virtual void setZoomFactor(double zoom);

    // Drop shadow: type 0 none, 1 drop shadow. In setShadowInfo -1 (or a null
    // colour) keeps the current value.
    qint64 shadowType() const { return _shadowType; }
    qint64 shadowInfo(qint64* height, qint64* radius, qint64* azimuth, double* alpha,
        platform::ColorRef* color = nullptr) const;
    void setShadowInfo(qint64 type, qint64 height, qint64 radius, qint64 azimuth, double alpha,
        const platform::ColorRef& color);
    const platform::Shadow* shadow() const { return _shadow.get(); }
    // Everything drawn between them casts the shadow (nothing without one).
    // drawingArea, in the current user coordinates, bounds what will be drawn;
    // a null rectangle stands for the whole visible area.
    void startShadow(const QRectF& drawingArea = {}) const;
    void stopShadow() const;

    // Operations subclasses refine.
    virtual void scaleOtherSettingsByFactor(double factor) { }
    virtual int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) { return 0; }
    // Effect location handles: a drag first remembers the locations, then moves one
    // per mouse position and answers the knob to go on with.
    virtual int moveEffectKnob(int knob, const QPointF& point, bool constrainProportions);
    virtual void saveOriginalEffectLocations();
    virtual bool canDrawStroke() const { return true; }
    virtual bool canDrawFill() const { return true; }
    virtual bool hasNaturalSize() const { return true; }
    virtual bool shouldCreateHiResImageWhenPrinting() const { return fillType() > SolidFill; }
    virtual std::optional<platform::BezierPath> bezierPath() const { return std::nullopt; }
    virtual std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const
    {
        return std::nullopt;
    }
    // The outline hit tests use; graphics that have none answer nullopt and are tested by bezierPath.
    virtual std::optional<platform::BezierPath> shapeBezierPath() const { return std::nullopt; }
    virtual qint64 arrow1Type() const { return 0; }
    virtual qint64 arrow2Type() const { return 0; }
    virtual void drawArrowsInView(RBGraphicView* view, bool drawShadow) { }
    virtual bool isEditable() const;
    virtual void startEditingWithEvent(const QMouseEvent* event, RBGraphicView* view, bool selectContents) { }
    virtual void endEditingInView(RBGraphicView* view) { }
    virtual bool scaledForPrinting() const { return false; }

    // Geometry. Bounds are the unrotated frame in flipped page coordinates;
    // every store raises width and height to at least 1. The graphic is turned
    // about their centre by rotation + group rotation (degrees).
    QRectF bounds() const { return _bounds; }
    virtual void setBounds(const QRectF& bounds);
    virtual void setBoundsNoOtherChanges(const QRectF& bounds);
    QRectF groupBounds() const { return _groupBounds; }
    void setGroupBounds(const QRectF& bounds);
    QPointF visiblePageOrigin() const { return _visiblePageOrigin; }
    void setVisiblePageOrigin(const QPointF& origin) { _visiblePageOrigin = origin; }
    void moveBy(const QPointF& delta);
    void startBoundsManipulation();
    void stopBoundsManipulation();
    bool isManipulatingBounds() const { return _gFlags.manipulatingBounds; }
    virtual void makeNaturalSize();

    double rotation() const { return _rotationDegrees; }
    void setRotation(double degrees);
    double groupRotation() const { return _groupRotationDegrees; }
    void setGroupRotation(double degrees);
    bool flippedHorizontally() const { return _flippedHorizontally; }
    void setFlippedHorizontally(bool flipped);
    bool flippedVertically() const { return _flippedVertically; }
    void setFlippedVertically(bool flipped);
    virtual void flipHorizontally();
    virtual void flipVertically();

    QPointF rotatedPoint(const QPointF& point, bool groupOnly) const;
    QPointF unrotatedPoint(const QPointF& point, bool groupOnly) const;
    QPointF rotatedPoint(const QPointF& point, const QRectF& bounds, bool groupOnly) const;
    QPointF unrotatedPoint(const QPointF& point, const QRectF& bounds, bool groupOnly) const;
    // The rectangle's outline turned by rotation + group rotation about center
    // (the rectangle's centre when none is given).
    platform::BezierPath rotatedPathFromRect(
        const QRectF& rect, const std::optional<QPointF>& center = {}) const;
    virtual QRectF rotatedBounds() const;
    virtual QRectF rotatedDrawingBounds() const;
    QRectF groupRotatedDrawingBounds() const;
    virtual QRectF drawingBounds() const;
    QRectF groupDrawingBounds() const;
    virtual QRectF shadowDrawingBoundsWithHandles(bool withHandles) const;
    virtual bool hitTest(const QPointF& point, bool isSelected) const;

    static QRectF roundRectToIntegerBoundaries(const QRectF& rect);
    static QPointF pinPoint(const QPointF& point, const QRectF& rect);
    // Mirrors and turns what is drawn next about the centre of bounds; answers
    // the context whose state it saved (the caller restores it), or null when
    // there is nothing to do.
    static platform::GraphicsContext* applyTransformForBounds(
        const QRectF& bounds, bool vFlip, bool hFlip, double rotation);

    // Scripting accessors over the bounds.
    double xPosition() const { return _bounds.x(); }
    double yPosition() const { return _bounds.y(); }
    double width() const { return _bounds.width(); }
    double height() const { return _bounds.height(); }
    void setXPosition(double x);
    void setYPosition(double y);
    void setWidth(double width);
    void setHeight(double height);

    // Knobs.
    virtual quint64 knobMask() const;
    int knobUnderPoint(const QPointF& point) const;
    virtual QPointF modifierKnob1Point() const { return {}; }
    virtual QPointF modifierKnob2Point() const { return {}; }
    // The location point i of the effect whose handles are shown, on the page;
    // the zero point while the graphic has no effects.
    QPointF effectLocationKnobPointForIndex(int index) const;
    // The page point of a location of the unit square of the picture.
    QPointF effectHandlePoint(const QPointF& location) const;
    qint64 effectLocationKnobType() const { return _effectLocationKnobType; }
    qint64 effectIndexForEffectKnob() const { return _effectIndexForEffectKnob; }
    void setEffectLocationKnobType(qint64 type, qint64 effectIndex);
    static int flipKnob(int knob, bool horizontal);
    virtual void drawHandlesInView(RBGraphicView* view);
    void drawHandleAtPoint(const QPointF& point, RBGraphicView* view);
    void drawModifierHandleAtPoint(const QPointF& point, RBGraphicView* view);
    void drawEffectLocationHandleAtPoint(const QPointF& point, int knobIndex, RBGraphicView* view);

    // Drawing into the current graphics context; a null view means output.
    virtual void drawInView(RBGraphicView* view, bool isSelected);
    void drawPlaceholderText();
    // The square of the placeholder silhouette in a frame.
    static QRectF placeholderSilhouetteRect(const QRectF& frame);
    // Renders the graphic alone into a new image; changes the receiver's
    // settings, so callers use it on a copy. fi gives the image a top-left origin.
    virtual QImage copyToImageWithScale(
        double scale, double alphaScaleFactor, bool flipVertically, bool flippedImage);
    static double dpiOfImage(const QImage& image, const QSizeF& drawingSize);

    // Pictures, masks, crop, adjustments, effects and colour mask: settings
    // that are kept and copied with the graphic.
    QImage imageOfType(int type) const;
    // Undoable (when shouldUndoImageChanges); kind 1 multiplies the mask into the
    // fill picture, kind 2 into a copy of the unmasked one.
    void setImage(const QImage& image, int type);
    virtual bool shouldUndoImageChanges() const { return true; }
    // The picture of the kind with its representations: a PDF or EPS fill picture keeps its
    // vector data, which print and PDF output draw while imageOfType(0) is still its raster
    // (no mask changed it); other pictures are their bitmaps. Null without one.
    platform::ImageRef pictureOfType(int type) const;
    // setImage with the picture's raster; kind 0 keeps the picture itself as well.
    void setPicture(const platform::ImageRef& picture, int type);
    // Loads the picture of kind 0 to 2 from a file and records its path, undoably;
    // an empty path clears the kind's path and keeps the picture. A file that is
    // missing or no picture changes nothing.
    void setImageFile(const QString& path, int type);
    // With load, setImageFile (then, with locateMask, the mask beside the file);
    // without, only stores the path.
    void setImageFilePath(const QString& path, bool copyImageFile, bool locateMask, int type);
    QString imageFilePathOfType(int type) const;
    // Stores the path of kind 0 to 2, without undo and without loading anything.
    void updateImageFileName(const QString& path, int type) { setImageFilePathField(path, type); }

    // Down-sampling of a large fill picture to the current image resolution.
    void setDownsampleFillImage(bool downsample) { _downsampleFillImage = downsample; }
    bool imageWasDownsampled() const { return _imageWasDownsampled; }
    void setImageWasDownsampled(bool downsampled) { _imageWasDownsampled = downsampled; }
    bool downSampledImageWasResampled() const { return _downSampledImageWasResampled; }
    void setDownSampledImageWasResampled(bool resampled) { _downSampledImageWasResampled = resampled; }
    // With resample (or after a resize during a gesture) the picture is first read again from its file.
    void downsampleFillImage(bool resample);
    virtual bool isImageCrop() const;
    // The fill picture as drawn inside the outline, in the unrotated frame at origin (0, 0):
    // at natural size, tiled or placed by the crop frame. Null without a picture.
    QImage fillImage();
    // Makes the processed picture unless a valid one exists.
    virtual void recacheImage(bool aboutToPrint);
    QImage transformedImage(bool aboutToPrint);
    // The processed picture as a filter image, kept for the screen when effects ran; null otherwise.
    platform::FilterImage transformedCImage(bool aboutToPrint);
    QImage cachedImageOfType(int type) const { return type == 0 ? _cachedImage : QImage(); }
    // The size in pixels the processed picture stands for (it may hold more pixels when printing).
    QSizeF cachedImageSize() const { return _cachedImageSize; }
    // The processed filter image's pixels, rendered once per processed picture; null without one.
    QImage cachedCIBitmap();
    // The processed pixels; the unprocessed picture with a warning when memory runs out.
    static QImage renderedWithoutFailure(const platform::FilterImage& processed, const QImage& unprocessed);
    QPointF perspectiveDrawingOffset() const { return _perspectiveDrawingOffset; }
    // Fills the cache from the picture: adjustments and effects, then scaled to finalSize
    // for the screen, or kept at the picture's resolution when printing.
    void applyEffectsToImage(
        const QImage& image, bool isCroppedImage, const QSizeF& finalSize, bool aboutToPrint);
    // The image scaled (Lanczos) so that its extent is width x height from (0, 0).
    static platform::FilterImage scaleImage(const platform::FilterImage& image, double width, double height);
    // The grey mask of a shaped-mask effect: white where the picture shows, black elsewhere.
    platform::FilterImage imageForMaskEffect(
        const QRectF& maskRect, double blur, bool reversed, qint64 rotation, qint64 shape) const;
    // The size the whole picture now shows at: the crop frame scaled with the graphic.
    QSizeF croppedImageSizeForZoomFactor(double zoom) const;
    void clearCachedImage();
    // Masks.
    void locateMaskForFile(const QString& path);
    void applyMask(const QImage& mask, bool isObjectMask);
    void saveOriginalImage();
    void restoreOriginalImage();
    bool supportsExternalMask() const { return !_image.isNull(); }
    // The colour mask: rendered on demand, recoloured when the fill colour changes.
    void createColorMask();
    QImage colorMaskImage();
    void updateColorMask();
    void colorMaskType(
        qint64* type, qint64* size, qint64* softness, qint64* opacity, qint64* offset, qint64* angle) const;
    QRectF origCropImageBounds() const { return _origCropImageBounds; }
    QRectF origCropGraphicBounds() const { return _origCropGraphicBounds; }
    void setCropImageBounds(const QRectF& imageBounds, const QRectF& shapeBounds);
    qint64 fillImageScaling() const { return _fillImageScaling; }
    void setFillImageScaling(qint64 scaling);
    double fillImageTransparency() const { return _fillImageTransparency; }
    void setFillImageTransparency(double transparency);
    void getFillImageRotation(double* rotation, bool* flippedHorizontally, bool* flippedVertically) const;
    void setFillImageRotation(double rotation, bool flippedHorizontally, bool flippedVertically);
    void getOrigShapeRotation(double* rotation, bool* flippedHorizontally, bool* flippedVertically) const;
    void setOrigShapeRotation(double rotation, bool flippedHorizontally, bool flippedVertically);
    // Colour adjustments, each undoable; 0 is off.
    double brightness() const { return _brightness; }
    void setBrightness(double value);
    double contrast() const { return _contrast; }
    void setContrast(double value);
    double hue() const { return _hue; }
    void setHue(double value);
    double saturation() const { return _saturation; }
    void setSaturation(double value);
    double sharpness() const { return _sharpness; }
    void setSharpness(double value);
    double exposure() const { return _exposure; }
    void setExposure(double value);
    bool hasAdjustments() const;
    QImage maskImage() const { return _maskImage; }
    // Undoable; the processed picture stays.
    void setMaskImage(const QImage& mask);

    // The effect stack, applied in order; each effect has its filters beside it.
    QVariantList effects() const { return _effects; }
    qint64 numEffects() const { return _effects.size(); }
    // The index of the last effect of the kind, or NotFound.
    static constexpr qint64 NotFound = std::numeric_limits<qint64>::max();
    qint64 indexOfEffect(qint64 kind) const;
    // Empty when there is no effect at the index.
    QVariantMap effectDictionaryAtIndex(qint64 index) const;
    // The colour of the effect at the index; null when it has none.
    platform::ColorRef effectColorAtIndex(qint64 index) const;
    std::vector<platform::Filter> effectFilterSubarrayAtIndex(qint64 index) const;
    // Appends an effect; modifiers of 65535 and locations with x 4294967295 take the kind's
    // defaults, a null colour the kind's colour. notifyHUD posts "RBUpdateUtilityWindowsForSelection".
    void addEffect(qint64 kind, qint64 modifier0, qint64 modifier1, qint64 modifier2, qint64 modifier3,
        qint64 modifier4, qint64 modifier5, const QPointF& location0, const QPointF& location1,
        const QPointF& location2, const QPointF& location3, const platform::ColorRef& color, bool notifyHUD);
    void removeEffectAtIndex(qint64 index, bool notifyHUD);
    void setEffectModifier(qint64 value, const QString& key, qint64 index, bool notifyHUD);
    void setEffectColor(const platform::ColorRef& color, qint64 index, bool notifyHUD);
    void setEffectLocation(const QPointF& location, const QString& key, qint64 index);
    // Adds the effects of kinds the receiver has none of yet.
    void copyImageEffectsFromGraphic(const RBGraphic& other);
    void setColorMaskType(
        qint64 type, qint64 size, qint64 softness, qint64 opacity, qint64 offset, qint64 angle);
    qint64 colorMaskType() const { return _colorMaskType; }

protected:
    // A graphic of the receiver's class with the defaults; copy() fills it in.
    virtual std::shared_ptr<RBGraphic> newInstance() const;
    // While a copy is filled in its changes go unannounced: nobody knows the
    // new graphic yet, and it belongs to no document.
    class UnannouncedChanges {
    public:
        explicit UnannouncedChanges(RBGraphic& graphic)
            : _graphic(graphic)
        {
            ++_graphic._unannouncedChanges;
        }
        ~UnannouncedChanges() { --_graphic._unannouncedChanges; }
        UnannouncedChanges(const UnannouncedChanges&) = delete;
        UnannouncedChanges& operator=(const UnannouncedChanges&) = delete;

    private:
        RBGraphic& _graphic;
    };
    // Whether a change registers its inverse now: there is an undo manager taking them.
    bool registersUndo() const;
    // Registers inverse (called with this graphic) with the undo manager; nothing without one.
    void registerUndo(std::function<void(RBGraphic&)> inverse);
    // Registers setter with the stored value as the inverse, then stores value.
    template <typename T, typename Setter> void storeUndoably(T& field, const T& value, Setter setter)
    {
        registerUndo([old = field, setter](RBGraphic& g) { std::invoke(setter, g, old); });
        field = value;
    }
    void invalidateInDocument() const;
    // Draws the named knob image at its screen size with its lower-left corner at lowerLeft.
    void compositeKnobImage(const QString& name, const QPointF& lowerLeft) const;
    void updateGradientFillSettings();
    void updateGradientFillColors();
    // A crop frame without width or height is no crop: the picture's own rectangle then.
    void resetCropUnlessValid(const QSizeF& pictureSize);
    // Direct stores for archive readers and drawing passes: no undo, no change notice.
    void setImageFilePathField(const QString& path, int type);
    void setGraphicAlphaField(double alpha) { _graphicAlpha = alpha; }
    void setDrawsStrokeField(bool draws) { _gFlags.drawsStroke = draws; }

private:
    // Effect stack and pipeline steps.
    void effectsChanged(bool notifyHUD);
    struct EffectRun;
    platform::FilterImage applyAdjustments(EffectRun& run, platform::FilterImage image);
    platform::FilterImage applyEffect(EffectRun& run, qint64 index, const platform::FilterImage& image);
    platform::FilterImage applyShapedMask(
        EffectRun& run, qint64 kind, const QVariantMap& effect, const platform::FilterImage& image);
    // Rectangles and points are compared exactly; Qt's operators allow a tolerance.
    static bool sameRect(const QRectF& a, const QRectF& b);
    // Inside when minX <= x < maxX and minY <= y < maxY.
    static bool pointInRect(const QPointF& point, const QRectF& rect);
    static QPointF resizeKnobPoint(int knob, const QRectF& frame);
    struct GFlags {
        quint64 fillType : 3;
        quint64 drawsStroke : 1;
        quint64 manipulatingBounds : 1;
        quint64 _pad : 29;
    };
    void applyShadowSettings();
    // Whether output draws the fill picture's vector data rather than the processed bitmap.
    bool drawsFillPictureAsVectors() const;
    // Draws the fill picture's vector data into the frame, placed as fillImage() places it.
    void drawFillPictureAsVectors(const QRectF& frame);
    // Lays the fill picture into the outline of the graphic at origin (frame b, drawn frame r,
    // picture w x h at scale z) by drawing each placement through place.
    void layFillPicture(platform::GraphicsContext& context, const QRectF& b, const QRectF& r, double w,
        double h, double z, const std::function<void(const QRectF&)>& place);

    double _rotationDegrees = 0;
    double _groupRotationDegrees = 0;
    double _zoomFactor = 1.0;
    double _graphicAlpha = 1.0;
    platform::ColorRef _fillColor;
    platform::ColorRef _fillColor1;
    QImage _image;
    platform::ImageRef _picture; // the vector picture _image is the raster of
    qint64 _pictureRasterKey = 0;
    QImage _origImage;
    QImage _objectMask;
    QImage _externalMask;
    QImage _cachedImage;
    QSizeF _cachedImageSize;
    platform::FilterImage _cachedCIImage;
    QImage _cachedCIBitmap;
    QString _imageFilePath;
    QString _objectMaskFilePath;
    QString _externalMaskFilePath;
    QImage _maskImage;
    QRectF _origCropImageBounds;
    QRectF _origCropGraphicBounds;
    QPointF _visiblePageOrigin;
    std::unique_ptr<RBGradientFill> _gradientFill;
    RBGraphicOwner* _document = nullptr;
    QRectF _bounds { 0, 0, 1, 1 };
    QRectF _origBounds;
    // The turned frame last worked out by rotatedDrawingBounds, with the frame and
    // angle it was worked out from; the first change of either makes it stale.
    struct TurnedFrame {
        QRectF bounds;
        double angle = 0;
        QRectF turned;
    };
    mutable std::optional<TurnedFrame> _turnedFrame;
    bool _flippedHorizontally = false;
    bool _flippedVertically = false;
    double _lineWidth = 1.0;
    platform::ColorRef _strokeColor;
    GFlags _gFlags { NoFill, 1, 0, 0 };
    std::array<double, 4> _lineDashPattern { 0, 0, 0, 0 };
    qint64 _lineDashCount = 0;
    std::unique_ptr<platform::Shadow> _shadow;
    qint64 _shadowType = 0;
    qint64 _shadowHeight = 3;
    qint64 _shadowRadius = 3;
    qint64 _shadowAzimuth = 90;
    double _shadowAlpha = 0.25;
    platform::ColorRef _shadowColor;
    double _gradientAngle = 0;
    double _gradientCenter = 1.0;
    double _gradientCenterSize = 0;
    bool _locked = false;
    int _unannouncedChanges = 0;
    bool _isGrouped = false;
    qint64 _groupedChildrenCount = 0;
    QRectF _groupBounds;
    QRectF _origGroupBounds;
    bool _constrainProportions = false;
    bool _isDragTarget = false;
    qint64 _fillImageScaling = 2;
    double _fillImageTransparency = 1.0;
    double _fillImageRotation = 0;
    bool _fillImageFlippedHorizontally = false;
    bool _fillImageFlippedVertically = false;
    double _origShapeRotation = 0;
    bool _origShapeFlippedHorizontally = false;
    bool _origShapeFlippedVertically = false;
    double _brightness = 0;
    double _contrast = 0;
    double _hue = 0;
    double _saturation = 0;
    double _sharpness = 0;
    double _exposure = 0;
    std::optional<platform::Filter> _colorControlsFilter;
    std::optional<platform::Filter> _hueFilter;
    std::optional<platform::Filter> _sharpnessFilter;
    std::optional<platform::Filter> _blurFilter;
    std::optional<platform::Filter> _exposureFilter;
    QVariantList _effects;
    std::vector<std::vector<platform::Filter>> _effectFilters;
    qint64 _effectIndexForEffectKnob = 0;
    qint64 _effectLocationKnobType = 0;
    QPointF _origEffectLocation0;
    QPointF _origEffectLocation1;
    QPointF _origEffectLocation2;
    QPointF _origEffectLocation3;
    QPointF _perspectiveDrawingOffset;
    bool _isPlaceholder = false;
    bool _drawPlaceholderText = false;
    double _placeholderSizeRatio = 0;
    RBPlaceholderStyle _placeholderStyle;
    QString _placeholderTypeString;
    bool _hidePlaceholderOutline = false;
    qint64 _colorMaskType = 0;
    qint64 _colorMaskSize = 0;
    qint64 _colorMaskSoftness = 0;
    qint64 _colorMaskOpacity = 0;
    qint64 _colorMaskOffset = 0;
    qint64 _colorMaskAngle = 0;
    QImage _colorMaskImage;
    bool _imageWasDownsampled = false;
    bool _downSampledImageWasResampled = false;
    bool _downSampledImageBoundsWereChanged = false;
    bool _downsampleFillImage = true;
    bool _skipImageEffects = false;
};
