// An editable view of one text container: it draws the container's part of
// the text, a selection and a caret, and edits the storage from keys, the
// mouse and the clipboard. Every change is offered to shouldChangeTextInRange
// (and the delegate) first and announced by didChangeText; selection changes
// pass through the delegate and are posted with the previous selection.
//
// Geometry: the frame is given in the parent's coordinates as the point the
// view turns about and its unrotated size; the rotation is a multiple of 90
// degrees (clockwise on screen, as y grows downwards); the parent's
// coordinates reach the screen at the view's scale. The view's own
// coordinates start at the frame's top-left corner and the text container
// sits at the inset from it.
#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/Range.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainerView.h"

#include <QMimeData>
#include <QPointer>
#include <QTransform>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

namespace platform {

class Font;
class LayoutManager;
class TextContainer;
class TextStorage;
class TextViewDelegate;
class UndoManager;

extern const QString TextDidChangeNotification; // "NSTextDidChangeNotification"
extern const QString TextViewDidChangeSelectionNotification; // "NSTextViewDidChangeSelectionNotification"
// In the selection notice: the previous selection as a range string "{loc, len}".
extern const QString OldSelectedCharacterRangeKey; // "NSOldSelectedCharacterRange"

enum class SelectionGranularity { Character, Word, Paragraph };

class TextView : public QWidget, public TextContainerView {
    Q_OBJECT

public:
    // A view of a container of an existing text system; the view keeps the
    // container and its layout manager alive.
    TextView(const QRectF& frame, std::shared_ptr<TextContainer> container, QWidget* parent = nullptr);
    // A view with a text system of its own, whose container follows the view's width.
    explicit TextView(const QRectF& frame, QWidget* parent = nullptr);
    ~TextView() override;

    TextContainer* textContainer() const { return _container.get(); }
    LayoutManager* layoutManager() const;
    TextStorage* textStorage() const;
    QString string() const;
    // Replaces the whole text, keeping the typing attributes; not undoable.
    void setString(const QString& string);

    TextViewDelegate* delegate() const { return _delegate; }
    void setDelegate(TextViewDelegate* delegate) { _delegate = delegate; }

    QRectF frame() const { return _frame; }
    void setFrame(const QRectF& frame);
    void setFrameOrigin(const QPointF& origin);
    void setFrameSize(const QSizeF& size);
    double frameRotation() const { return _rotation; }
    // Rounded to the nearest multiple of 90 degrees.
    void setFrameRotation(double degrees);
    QSizeF textContainerInset() const { return _inset; }
    void setTextContainerInset(const QSizeF& inset);
    QPointF textContainerOrigin() const { return { _inset.width(), _inset.height() }; }
    // Widget pixels per unit of the parent's coordinates (a zoomed canvas's
    // zoom factor); 1 by default.
    double scale() const { return _scale; }
    void setScale(double scale);
    // From widget coordinates to the view's own and back.
    QPointF viewPointFromWidget(const QPointF& point) const;
    QTransform viewToWidgetTransform() const;

    bool drawsBackground() const { return _drawsBackground; }
    void setDrawsBackground(bool draws);
    ColorRef backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const ColorRef& color);

    bool isEditable() const { return _editable; }
    void setEditable(bool editable) { _editable = editable; }
    bool isSelectable() const { return _selectable; }
    void setSelectable(bool selectable) { _selectable = selectable; }

    // Edits are registered with the undo manager given, when allowed.
    bool allowsUndo() const { return _allowsUndo; }
    void setAllowsUndo(bool allows) { _allowsUndo = allows; }
    UndoManager* undoManager() const { return _undoManager; }
    void setUndoManager(UndoManager* manager) { _undoManager = manager; }

    // A resizable view fits its size to its text after every change, within
    // its minimum size (at first the size it was made with) and maximum size.
    bool isHorizontallyResizable() const { return _horizontallyResizable; }
    void setHorizontallyResizable(bool resizable) { _horizontallyResizable = resizable; }
    bool isVerticallyResizable() const { return _verticallyResizable; }
    void setVerticallyResizable(bool resizable) { _verticallyResizable = resizable; }
    QSizeF minSize() const { return _minSize; }
    void setMinSize(const QSizeF& size) { _minSize = size; }
    QSizeF maxSize() const { return _maxSize; }
    void setMaxSize(const QSizeF& size) { _maxSize = size; }
    void sizeToFit();

    Range selectedRange() const { return _selection; }
    void setSelectedRange(Range range);
    QVariantMap typingAttributes() const { return _typingAttributes; }
    void setTypingAttributes(const QVariantMap& attributes) { _typingAttributes = attributes; }
    // The whole text and the typing attributes take the font.
    void setFont(const Font& font);
    void setFont(const Font& font, Range range);
    Font font() const;
    void setAlignment(TextAlignment alignment, Range range);
    // The selection, or for a caret the whole paragraph; location NotFound when not editable.
    Range rangeForUserCharacterAttributeChange() const;
    Range rangeForUserParagraphAttributeChange() const;

    // Editing as the user does it.
    void insertText(const QString& text);
    void insertText(const AttributedString& text);
    void insertNewline();
    void insertTab();
    void deleteBackward();
    void deleteForward();
    void selectAll();
    void moveLeft(bool extend = false);
    void moveRight(bool extend = false);
    void moveUp(bool extend = false);
    void moveDown(bool extend = false);
    void moveToBeginningOfLine(bool extend = false);
    void moveToEndOfLine(bool extend = false);
    // The foreground colour of the selection, or of the typing attributes for a caret.
    void changeColor(const ColorRef& color);
    // Kerning of the selection, or of the typing attributes for a caret, one
    // step at a time (the font's size over 72 points); standard kerning removes it.
    void tightenKerning();
    void loosenKerning();
    void useStandardKerning();
    virtual void copy();
    virtual void cut();
    virtual void paste();
    virtual void pasteAndMatchStyle();
    void undo();
    void redo();
    // A change made as the user makes it: offered to shouldChangeTextInRange,
    // then announced and undoable under the action name; false when refused.
    bool replaceCharactersInRange(Range range, const AttributedString& replacement, const QString& actionName);

    // Drag and drop of text (TextViewDragging.cpp). The selection as it
    // travels: plain text and the archived attributed string.
    std::unique_ptr<QMimeData> mimeDataForSelection() const;
    // Runs the drag of the selection that a press inside it and a move
    // began; answers the action the target took.
    virtual Qt::DropAction dragSelection(const QPointF& pressPoint, const QPointF& mousePoint);
    // The text a drop carries: the archived attributed string, else the plain text.
    static std::optional<AttributedString> draggedText(const QMimeData& data);
    // Inserts the dropped text at the index and selects it.
    virtual void concludeDragOperation(const QMimeData& data, qint64 index);

    // Hooks a subclass may extend; the base versions do the platform's part.
    // An allowed change becomes an undo step when didChangeText follows; a
    // replacement of none means a change of attributes only.
    virtual void keyDown(QKeyEvent* event);
    virtual void mouseDown(QMouseEvent* event);
    virtual Range selectionRangeForProposedRange(Range proposedRange, SelectionGranularity granularity);
    virtual bool shouldChangeTextInRange(Range range, const std::optional<QString>& replacement);
    virtual void didChangeText();
    // A rectangle in the view's coordinates to repaint.
    virtual void setNeedsDisplayInRect(const QRectF& rect);
    void setNeedsDisplay();

    // From the layout manager.
    void textContainerLayoutInvalidated() override;
    void textContainerDisplayInvalidated() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Text dropped on an editable view goes in at the pointer, one undo step.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct UndoRecord;

    void setUp(const QRectF& frame);
    void placeWidget();
    QTransform viewToParentTransform() const;
    void trackContainerSize();
    Range clampedRange(Range range) const;
    void changeSelection(Range range, qint64 anchor);
    void updateTypingAttributes();
    void stepKerning(int direction);
    bool replaceCharacters(
        Range range, const AttributedString& replacement, const QString& actionName, bool typing);
    void registerUndo(Range newRange, const AttributedString& oldText);
    static void undoReplacement(const std::shared_ptr<UndoRecord>& record);
    void restoreReplacement(const std::shared_ptr<UndoRecord>& record);
    AttributedString typedString(const QString& text) const;
    qint64 insertionIndexAtWidgetPoint(const QPointF& point) const;
    Range rangeForGranularity(qint64 index, SelectionGranularity granularity) const;
    void extendSelectionTo(
        qint64 index, bool extend, std::optional<SelectionGranularity> granularity = std::nullopt);
    qint64 verticalNeighbour(qint64 index, int direction);
    void moveVertically(int direction, bool extend);
    qint64 freeEnd() const;
    Range lineAroundIndex(qint64 index) const;
    bool takesDrop(const QDropEvent& event) const;
    bool handleShortcut(QKeyEvent* event);
    bool handleEditingKey(QKeyEvent* event);
    bool handleMovementKey(QKeyEvent* event);
    void drawSelection(QPainter& painter);
    void drawCaret(QPainter& painter);

    std::shared_ptr<TextStorage> _ownedStorage;
    std::shared_ptr<LayoutManager> _layoutManagerRef;
    std::shared_ptr<TextContainer> _container;
    TextViewDelegate* _delegate = nullptr;
    UndoManager* _undoManager = nullptr;
    std::shared_ptr<UndoRecord> _typingRecord;
    struct PendingChange {
        Range newRange;
        AttributedString oldText;
        qint64 expectedLength; // of the text once the change is made
    };
    std::optional<PendingChange> _pendingChange; // allowed, not yet announced
    QString _undoActionName; // of the view's own change being announced
    bool _typing = false;
    bool _changingText = false; // the view is replacing characters itself

    QRectF _frame;
    double _rotation = 0;
    double _scale = 1;
    QSizeF _inset { 0, 0 };
    bool _drawsBackground = true;
    ColorRef _backgroundColor;
    bool _editable = true;
    bool _selectable = true;
    bool _allowsUndo = false;
    bool _horizontallyResizable = false;
    bool _verticallyResizable = true;
    QSizeF _minSize { 0, 0 }; // the first frame's size unless set
    bool _sizeToFitPending = false;
    QSizeF _maxSize { 10000000, 10000000 };

    Range _selection;
    qint64 _anchor = 0; // the end of the selection that stays when it is extended
    SelectionGranularity _dragGranularity = SelectionGranularity::Character;
    std::optional<QPointF> _selectionDragStart; // a press inside the selection
    std::optional<double> _goalX; // kept over up and down moves
    QVariantMap _typingAttributes;
};

} // namespace platform
