// The text graphic of a design: an attributed text shown inside the bounds.
// Stand-alone boxes own their text storage; a box of the document's linked
// text flow shows one text container of the flow's shared storage. Besides
// plain text it plays an address role and keeps, for merged output, the texts
// edited per contact and the address chosen per contact. Also the base of
// every shape, which can carry text laid along its outline.
#pragma once

#include "RBGraphic.h"

#include "platform/foundation/Range.h"
#include "platform/text/AttributedString.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

struct PathText;

namespace platform {
class LayoutManager;
class TextContainer;
class TextStorage;
} // namespace platform

// Posted by a box of the linked flow whose bounds changed; object: the box.
extern const QString RBMultitextBoundsChangeNotification; // "RBMultitextBoundsChangeNotification"
// Posted when a per-contact edited text is stored or found; object: the box;
// user info "EditedText" and "EditedTextArrayIndex" (empty when none was found).
extern const QString EditedTextSaved; // "EditedTextSaved"

// Text attribute that marks a merge field; its value is the field's dictionary.
extern const QString ABSFieldAttributeName; // "ABSFieldAttributeName"

class RBTextArea : public RBGraphic {
public:
    // Roles.
    enum : qint64 { PlainTextBox = 0, ReturnAddressBox = 1, DeliveryAddressBox = 2 };
    // Bits of the text resize mask.
    enum : quint64 {
        ResizeLeft = 1,
        ResizeRight = 2,
        ResizeTop = 4,
        ResizeBottom = 8,
        ShrinkFont = 16,
        EnlargeFont = 32,
        WidenSpacing = 64,
    };

    RBTextArea();
    ~RBTextArea() override;

    QString graphicType() const override { return QStringLiteral("RBTextArea"); }
    std::shared_ptr<RBGraphic> copy() const override;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap& dictionary) override;

    // ---- Text ----

    // The box's own storage, or for a box of the linked flow the flow's; may be null.
    std::shared_ptr<platform::TextStorage> contents() const;
    // Replaces every character of the storage (made on first use); plain text
    // takes the attributes at the start of the storage. Undoable.
    void setContents(const platform::AttributedString& text);
    void setContents(const QString& text);
    // The box's own storage, whatever its flow membership.
    std::shared_ptr<platform::TextStorage> ownContents() const { return _contents; }

    void setGraphicAlpha(double alpha) override;
    void scaleOtherSettingsByFactor(double factor) override;

    // ---- Type questions ----

    bool isTextBox() const override { return true; }
    bool isShape() const override { return false; }
    bool isShapeWithText() const override { return false; }
    bool canDrawStroke() const override { return true; }
    bool canDrawFill() const override { return true; }
    bool isEditable() const override { return true; }
    virtual bool supportsImageMask() const { return false; }

    // ---- Geometry and measuring ----

    static QSizeF minSize() { return { 1, 1 }; }
    static QSizeF maxSize() { return { 1000000, 1000000 }; }
    void setBounds(const QRectF& bounds) override;
    void setZoomFactor(double zoom) override;
    // The size the text needs at most maxWidth wide.
    QSizeF requiredSize(double maxWidth) const;
    void makeNaturalSize() override;
    // The height of the text laid out at the box's width; 0 without text.
    double textHeight() const;
    // How many characters of the text, from its start, the box holds in whole
    // lines; the text's length when all of it fits.
    qint64 lengthFittingBox() const;
    // The paragraph alignment of the whole text: 0 left, 1 right, 2 centre,
    // 3 justified; -2 when mixed; 0 for no text.
    qint64 textAlignment() const;
    QSizeF blockAlignmentDelta() const;
    std::optional<platform::BezierPath> shapeBezierPath() const override;
    std::optional<platform::BezierPath> bezierPath() const override;
    QRectF shadowDrawingBoundsWithHandles(bool withHandles) const override;

    // ---- Settings ----

    platform::ColorRef backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const platform::ColorRef& color);
    bool drawsBackgroundColor() const { return _drawsBackgroundColor; }
    void setDrawsBackgroundColor(bool draws);
    quint64 textResizeMask() const { return _textResizeMask; }
    void setTextResizeMask(quint64 mask);
    qint64 textBlockHorizontalAlignment() const { return _horizontalAlignment; }
    void setTextBlockHorizontalAlignment(qint64 alignment);
    qint64 textBlockVerticalAlignment() const { return _verticalAlignment; }
    void setTextBlockVerticalAlignment(qint64 alignment);
    bool isCurved() const { return _isCurved; }
    void setIsCurved(bool curved) { _isCurved = curved; }
    bool isSpiral() const { return _isSpiral; }
    void setIsSpiral(bool spiral);
    bool drawsOnInsideOfCurve() const { return _drawsOnInsideOfCurve; }
    void setDrawsOnInsideOfCurve(bool inside);
    qint64 curveStartingAngle() const { return _curveStartingAngle; }
    void setCurveStartingAngle(qint64 degrees);
    double spiralRate() const { return _spiralRate; }
    void setSpiralRate(double rate);
    double postnetBarcodeWidth() const { return _postnetBarcodeWidth; }
    void setPostnetBarcodeWidth(double width) { _postnetBarcodeWidth = width; }
    bool textIsLocked() const { return _textIsLocked; }
    void setTextIsLocked(bool locked) { _textIsLocked = locked; }
    bool forcesDrawTextOutline() const { return _forceDrawTextOutline; }
    void forceDrawTextOutline(bool force) { _forceDrawTextOutline = force; }
    bool drawsAddressPopup() const { return _drawAddressPopup; }
    void setDrawAddressPopup(bool draws) { _drawAddressPopup = draws; }
    qint64 labelIndexForNewTextEditor() const { return _labelIndexForNewTextEditor; }
    void setLabelIndexForNewTextEditor(qint64 index) { _labelIndexForNewTextEditor = index; }

    double recipientTextHeight() const;
    qint64 textBoxType() const { return _textBoxType; }
    void setTextBoxType(qint64 type);
    // The localised label of the address tab; empty for role 0.
    QString addressTabString() const { return _addressTabStr; }

    // Per-contact fitting factors cached by the renderer.
    QVariantList& shrinkMultipliers();
    QVariantList& expandMultipliers();
    void removeMultipliers();

    // ---- Per-contact records ----

    // Records share their arrays between copies (the arrays are held by pointer).
    using RecordArray = std::shared_ptr<QVariantList>;
    RecordArray editedTextArray() const { return _editedTextArray; }
    void setEditedTextArray(const RecordArray& array);
    RecordArray addressIndexArray() const { return _addressIndexArray; }
    void setAddressIndexArray(const RecordArray& array);
    // text null: looks the existing one up instead of storing.
    void setEditedText(const platform::AttributedString* text, const QString& contactUID);
    // A copy of the text of the first matching record (by contact when one
    // is given, else by label index); nullopt and index -1 when none matches.
    std::optional<platform::AttributedString> editedTextForLabelIndex(
        qint64 labelIndex, const QString& contactUID, qint64* arrayIndex) const;
    void updateEditedText(const platform::AttributedString& text, qint64 arrayIndex);
    void setAddressIndex(qint64 addressIndex, const QString& contactUID);
    qint64 addressIndexForContactUID(const QString& contactUID, qint64* arrayIndex) const;

    // ---- Merge fields ----

    bool containsFields() const;
    // Merge-field runs overlapping the range, in text order; runs that only
    // touch its ends are left out.
    QList<platform::Range> fieldsOverlappingRange(platform::Range range) const;

    // ---- Drawing ----

    void drawInView(RBGraphicView* view, bool isSelected) override;
    // Fills the glyphs of every line of the range with the fill picture or
    // gradient. With clipLinesToBox, a line whose glyphs reach out of the box
    // is clipped to it (the caller set no clip to the box).
    void drawFillImageForGlyphRange(platform::Range glyphRange, platform::LayoutManager& layoutManager,
        platform::TextStorage& text, bool clipLinesToBox = false);
    QRectF textTabBounds() const;
    void drawTab();
    void drawAddressPopup();

    // Where one glyph of curved or spiral text goes: its origin and its
    // turn (radians, to apply as a rotation by -angle about the origin).
    struct CurvedGlyphPlacement {
        QPointF origin;
        double angle = 0;
        double radius = 0;
    };
    // Glyph locations (x, y in the container: line fragment origin plus the
    // glyph's location) laid on the circle or spiral of bounds; usedHeight is
    // the height of the container's used rectangle, firstGlyphIndex the index
    // of the first glyph of the range.
    static std::vector<CurvedGlyphPlacement> curvedGlyphPlacements(const std::vector<QPointF>& glyphLocations,
        const QRectF& bounds, double usedHeight, bool inside, bool spiral, double spiralRate,
        qint64 startingAngle, qint64 firstGlyphIndex);

    // A text as glyph outlines (y up) for laying along a path.
    static PathText pathTextForString(const platform::AttributedString& text);

    // ---- Scaling ----

    static void adjustFontSizeInString(platform::AttributedString* string, double factor);
    // The smallest point size of the text's fonts; 12 for a text without one.
    static double smallestFontSize(const platform::AttributedString& text);
    static void adjustKerningInString(
        platform::AttributedString* string, double factor, bool ignoreStandardKerning);

    // Fitting one line of merged text to a box width W by repeated scaling:
    // shrinking the fonts until 10 points are free, or growing the fonts
    // (or, without growFont, the letter spacing) until less than 15 points
    // are free. Each answers the product of the factors applied. Both stop
    // after MaximumFittingSteps scalings, when a scaling leaves the width as
    // it was, and before a font would go below MinimumFittingFontSize.
    static constexpr int MaximumFittingSteps = 200;
    static constexpr double MinimumFittingFontSize = 4;
    using LineMeasure = std::function<double(const platform::AttributedString&)>;
    // The width of the line as drawn on one line (the default measure).
    static double lineWidth(const platform::AttributedString& line);
    static double shrinkLineToFit(
        platform::AttributedString* line, double boxWidth, const LineMeasure& measure = lineWidth);
    static double growLineToFill(platform::AttributedString* line, double boxWidth, bool growFont,
        const LineMeasure& measure = lineWidth);

    // ---- Linked flow ----

    qint64 multitextContainerIndex() const { return _multitextContainerIndex; }
    bool isInTextFlow() const { return _multitextContainerIndex >= 0; }
    void setMultitextContainerIndex(qint64 index, bool createContainer);
    void setMultitextContainerIndex(
        qint64 index, bool createContainer, bool createTextView, RBGraphicView* view);
    // Whether the canvas is editing this box, or a box of the same flow.
    bool isBeingEditedInView(RBGraphicView* view) const;
    std::shared_ptr<platform::LayoutManager> flowLayoutManager() const;
    // The container of this box in the flow's layout manager; null when none.
    std::shared_ptr<platform::TextContainer> flowTextContainer() const;

    // The process-wide layout manager (one container) for stand-alone boxes.
    static platform::LayoutManager& sharedTextLayoutManager();
    // The layout of the box's own text, kept between draws: it is laid out
    // again only when the text or the box's size changes.
    std::shared_ptr<platform::LayoutManager> ownLayoutManager() const;
    static platform::TextContainer& sharedTextContainer();

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
    // Storage edits call this.
    void contentsChanged();

    QVariantList _fieldRolloverArray;
    bool _hasFieldRolloverArray = false;

private:
    // Registers an inverse that is called with this text area.
    template <typename F> void registerTextUndo(F inverse)
    {
        registerUndo([inverse](RBGraphic& g) { inverse(static_cast<RBTextArea&>(g)); });
    }
    void ensureStorage();
    void prepareContentsChange();
    void drawTextBody(RBGraphicView* view, const QRectF& frame);
    void drawCurvedText(platform::LayoutManager& lm, platform::TextContainer& container,
        platform::Range glyphs, const QRectF& frame);

    std::shared_ptr<platform::TextStorage> _contents;
    mutable std::shared_ptr<platform::LayoutManager> _ownLayout;
    quint64 _textResizeMask = 0;
    std::unique_ptr<QVariantList> _shrinkMultipliers;
    std::unique_ptr<QVariantList> _expandMultipliers;
    platform::ColorRef _backgroundColor;
    bool _drawsBackgroundColor = false;
    qint64 _horizontalAlignment = 0;
    qint64 _verticalAlignment = 0;
    double _postnetBarcodeWidth = 0;
    QSizeF _blockAlignmentDelta { 0, 0 };
    double _recipientTextHeight = 0;
    qint64 _multitextContainerIndex = -1;
    qint64 _textBoxType = 0;
    QString _addressTabStr;
    qint64 _labelIndexForNewTextEditor = -1;
    RecordArray _editedTextArray;
    RecordArray _addressIndexArray;
    bool _textIsLocked = true;
    bool _forceDrawTextOutline = false;
    bool _drawAddressPopup = false;
    bool _isCurved = false;
    bool _isSpiral = false;
    bool _drawsOnInsideOfCurve = false;
    qint64 _curveStartingAngle = 270;
    double _spiralRate = 0.2;

public:
    // ---- Editing and linked flow ----
    // A box is edited in place by a text view that the canvas puts over it:
    // a stand-alone box through a view attached to its own text, a box of the
    // linked flow through the view of its container of the flow.

    // Posted with the box as object, without user info.
    static const QString RBStartEditingMultitextNotification; // "RBStartEditingMultitextNotification"
    static const QString RBStartEditingText; // "RBStartEditingText"
    static const QString RBEndEditingTextNotification; // "RBEndEditingTextNotification"
    static const QString RBEndEditingMultitextNotification; // "RBEndEditingMultitextNotification"
    // The placeholder type whose text gives way to typing.
    static const QString RegularTextPlaceholderType; // "RegularText"

    // The editor text view as the text area uses it; the canvas's text view implements it.
    class TextEditor {
    public:
        virtual ~TextEditor() = default;
        virtual platform::LayoutManager* layoutManager() const = 0;
        virtual platform::TextContainer* textContainer() const = 0;
        // The box that is told of the user's changes; null for none.
        virtual void setDelegate(RBTextArea* delegate) = 0;
        virtual void setTextContainerInset(const QSizeF& inset) = 0;
        virtual void setDrawsBackground(bool draws) = 0;
        virtual void setAllowsUndo(bool allows) = 0;
        virtual void setImportsGraphics(bool imports) = 0;
        virtual void setAutoresizingMask(quint64 mask) = 0;
        virtual bool isHorizontallyResizable() const = 0;
        virtual void setHorizontallyResizable(bool resizable) = 0;
        virtual void setVerticallyResizable(bool resizable) = 0;
        virtual void setMinSize(const QSizeF& size) = 0;
        virtual void setMaxSize(const QSizeF& size) = 0;
        virtual void setFrame(const QRectF& frame) = 0;
        virtual void setFrameOrigin(const QPointF& origin) = 0;
        virtual double frameRotation() const = 0;
        virtual void setFrameRotation(double degrees) = 0;
        virtual void setSelectedRange(platform::Range range) = 0;
        // The whole text and the typing take the font (a font attribute value).
        virtual void setFont(const QVariant& font) = 0;
        virtual void mouseDown(const QMouseEvent* event) = 0;
        virtual void removeFromSuperview() = 0;
    };

    // What editing needs of the canvas side. Installed by it; without one
    // nothing is edited in place. Installing a host forgets the shared editor
    // made by the one before.
    class EditingHost {
    public:
        virtual ~EditingHost() = default;
        // A new text view on the container; it keeps the container and its
        // layout manager alive, and the host owns it until freeTextEditor.
        virtual TextEditor* makeTextEditor(
            const QRectF& frame, const std::shared_ptr<platform::TextContainer>& container)
            = 0;
        virtual void freeTextEditor(TextEditor* editor) = 0;
        // The text view of a container of the linked flow; null when it has none.
        virtual TextEditor* textEditorForContainer(const platform::TextContainer* container) const = 0;
        // The canvas: its subviews, first responder and record of the edit.
        virtual void addSubview(RBGraphicView* view, TextEditor* editor) = 0;
        virtual void makeFirstResponder(RBGraphicView* view, TextEditor* editor) = 0;
        virtual RBGraphic* editingGraphic(RBGraphicView* view) const = 0;
        virtual TextEditor* editorView(RBGraphicView* view) const = 0;
        virtual void setEditingGraphic(RBGraphicView* view, RBGraphic* graphic, TextEditor* editor) = 0;
        // The font selected in the font panel as a font attribute value; invalid for none.
        virtual QVariant selectedFont() const { return {}; }
        // Re-centres the contextual inspector under the selection when it is open.
        virtual void centerWindowUnderSelectedGraphics() { }
    };
    static void setEditingHost(EditingHost* host);
    static EditingHost* editingHost();
    // The editor of stand-alone boxes, made on first use; null before.
    static TextEditor* sharedTextEditor();
    static bool sharedTextEditorInUse();

    void startEditingWithEvent(const QMouseEvent* event, RBGraphicView* view, bool selectContents) override;
    void endEditingInView(RBGraphicView* view) override;
    // Sizes and places the editor over the box and registers it with the canvas.
    void setupEditor(TextEditor* editor, RBGraphicView* view);
    TextEditor* textEditor() const { return _textEditor; }
    // The text view of a new container of the flow, set up over the box.
    void makeMultitextEditor(const std::shared_ptr<platform::TextContainer>& container, RBGraphicView* view);

    // The editor's delegate.
    bool shouldChangeTextInRange(
        TextEditor& editor, platform::Range range, const std::optional<QString>& replacement);
    platform::Range shouldChangeSelection(
        TextEditor& editor, platform::Range oldRange, platform::Range newRange);
    // A stand-alone box grows (never shrinks) to the text typed.
    void textDidChange(TextEditor& editor);

    // One record per merge field with format options: "RBRolloverRectArray"
    // (rectangle strings in the container's coordinates), "RBFieldRange" and
    // "RBFieldDictionary". Cached; nullopt for a box without text.
    std::optional<QVariantList> fieldRolloverArray();
    void resetFieldRolloverArray();

private:
    TextEditor* makeTextAreaEditor();

    TextEditor* _textEditor = nullptr;
};
