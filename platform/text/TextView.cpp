// Set-up, geometry, selection, drawing and the mouse; editing, keys, undo
// and the clipboard are in TextViewEditing.cpp.
#include "platform/text/TextView.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <cmath>
#include <utility>

namespace platform {

// Ties a Qt widget to a text container: it keeps frame, scale and rotation in step with the
// widget, holds the selection, paints, and turns mouse input into selections. The text is reached
// through the container, whose layout manager leads to the storage; either may be null. Selection
// changes end in changeSelection, which clamps them, asks the delegate and then announces the
// result. Painting maps view coordinates to the widget, and mouse points take the inverse path
// before the layout manager finds a character index.
const QString TextDidChangeNotification = QStringLiteral("NSTextDidChangeNotification");
const QString TextViewDidChangeSelectionNotification
    = QStringLiteral("NSTextViewDidChangeSelectionNotification");
const QString OldSelectedCharacterRangeKey = QStringLiteral("NSOldSelectedCharacterRange");

TextView::TextView(const QRectF& frame, std::shared_ptr<TextContainer> container, QWidget* parent)
    : QWidget(parent)
    , _container(container ? std::move(container) : std::make_shared<TextContainer>())
{
    setUp(frame);
}

// The container must join the manager, and the manager the storage, before setUp runs, since setUp
// looks up the layout manager through the container. The huge height leaves the text room to grow
// downwards, while the width follows the frame.
TextView::TextView(const QRectF& frame, QWidget* parent)
    : QWidget(parent)
    , _ownedStorage(std::make_shared<TextStorage>())
    , _container(std::make_shared<TextContainer>(QSizeF(frame.width(), 10000000)))
{
    auto manager = std::make_shared<LayoutManager>();
    manager->addTextContainer(_container);
    _ownedStorage->addLayoutManager(manager);
    _container->setWidthTracksTextView(true);
    setUp(frame);
}

void TextView::setUp(const QRectF& frame)
{
    // The lock yields a strong reference only when a shared_ptr owns the manager; otherwise the
    // reference stays null.
    if (_container->layoutManager())
        _layoutManagerRef = _container->layoutManager()->weak_from_this().lock();
    _container->setTextView(this);
    _backgroundColor = Color::whiteColor();
    _typingAttributes = { { FontAttributeName, Font().attributeValue() } };
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    setFrame(frame);
    // Taken from _frame rather than the argument, so it has the lengths setFrame has already
    // cleaned of negative and non-finite values.
    _minSize = _frame.size();
    // Comes last so that text already in the storage replaces the default font set above; with an
    // empty text that default stays.
    updateTypingAttributes();
}

TextView::~TextView()
{
    // Another view may have taken over the container since; its link must then be left alone.
    if (_container->textView() == this)
        _container->setTextView(nullptr);
}

LayoutManager* TextView::layoutManager() const
{
    return _container->layoutManager();
}

TextStorage* TextView::textStorage() const
{
    LayoutManager* manager = layoutManager();
    return manager ? manager->textStorage() : nullptr;
}

QString TextView::string() const
{
    TextStorage* storage = textStorage();
    return storage ? storage->string() : QString();
}

// Goes straight to the storage, so neither shouldChangeTextInRange nor didChangeText is called
// from here. The caret returns to the start, and the view is resized at once instead of waiting
// for the event loop.
void TextView::setString(const QString& string)
{
    TextStorage* storage = textStorage();
    if (!storage)
        return;
    storage->setAttributedString(AttributedString(string, _typingAttributes));
    setSelectedRange({ 0, 0 });
    sizeToFit();
}

void TextView::setFrame(const QRectF& frame)
{
    // Negative, infinite and NaN lengths become 0, so later size arithmetic starts from finite
    // values. The origin is taken as it is.
    const auto length = [](double value) { return std::isfinite(value) && value > 0 ? value : 0.0; };
    _frame = QRectF(frame.topLeft(), QSizeF(length(frame.width()), length(frame.height())));
    trackContainerSize();
    placeWidget();
}

void TextView::setFrameOrigin(const QPointF& origin)
{
    setFrame(QRectF(origin, _frame.size()));
}

void TextView::setFrameSize(const QSizeF& size)
{
    setFrame(QRectF(_frame.topLeft(), size));
}

void TextView::setFrameRotation(double degrees)
{
    // Halves round away from zero: 45 gives 90, and 100 gives 90. Whole turns are dropped, so 450
    // becomes 90, but the sign is kept and -90 stays -90. A non-finite angle counts as 0.
    const double quarter = std::isfinite(degrees) ? std::round(degrees / 90) : 0;
    _rotation = std::fmod(quarter * 90, 360);
    placeWidget();
}

void TextView::setTextContainerInset(const QSizeF& inset)
{
    _inset = inset;
    trackContainerSize();
    setNeedsDisplay();
}

// Only the tracked dimensions are replaced; the others keep the container's own size. The inset
// counts on both sides: a frame 200 wide with an inset of 5 gives a container 190 wide.
void TextView::trackContainerSize()
{
    QSizeF size = _container->containerSize();
    if (_container->widthTracksTextView())
        size.setWidth(_frame.width() - 2 * _inset.width());
    if (_container->heightTracksTextView())
        size.setHeight(_frame.height() - 2 * _inset.height());
    _container->setContainerSize(size);
}

// View coordinates turn about the frame origin, then the parent's scale applies.
QTransform TextView::viewToParentTransform() const
{
    // Qt applies these calls to a point in reverse order: rotation, then translation, then scale.
    // With scale 2, origin (10, 20) and rotation 90, the view point (5, 0) turns to (0, 5), moves
    // to (10, 25) and ends at (20, 50).
    QTransform toParent;
    toParent.scale(_scale, _scale);
    toParent.translate(_frame.x(), _frame.y());
    toParent.rotate(_rotation);
    return toParent;
}

QTransform TextView::viewToWidgetTransform() const
{
    // The left factor applies first. The widget's actual position is subtracted, which placeWidget
    // rounded to whole pixels, so the fractional remainder of the frame's position is kept in the
    // transform.
    return viewToParentTransform() * QTransform::fromTranslate(-geometry().x(), -geometry().y());
}

QPointF TextView::viewPointFromWidget(const QPointF& point) const
{
    return viewToWidgetTransform().inverted().map(point);
}

void TextView::setScale(double scale)
{
    // A zero scale would leave the transform without an inverse, which viewPointFromWidget needs;
    // unusable values fall back to 1.
    _scale = std::isfinite(scale) && scale > 0 ? scale : 1;
    placeWidget();
}

// The widget covers the rotated frame.
void TextView::placeWidget()
{
    // Rounds outwards to whole pixels so that no edge of a fractional frame is cut off.
    setGeometry(viewToParentTransform().mapRect(QRectF(QPointF(), _frame.size())).toAlignedRect());
    update();
}

void TextView::setDrawsBackground(bool draws)
{
    _drawsBackground = draws;
    setNeedsDisplay();
}

void TextView::setBackgroundColor(const ColorRef& color)
{
    _backgroundColor = color;
    setNeedsDisplay();
}

void TextView::sizeToFit()
{
    LayoutManager* manager = layoutManager();
    if (!manager || (!_horizontallyResizable && !_verticallyResizable))
        return;
    // The right and bottom edges are used below, not width and height, so any offset of the used
    // area within the container counts too. With a right edge at 100, an inset of 5 and a minimum
    // of 150, the width becomes 150. The minimum must not exceed the maximum, as std::clamp
    // requires.
    const QRectF used = manager->usedRectForTextContainer(_container.get());
    QSizeF size = _frame.size();
    if (_horizontallyResizable)
        size.setWidth(std::clamp(used.right() + 2 * _inset.width(), _minSize.width(), _maxSize.width()));
    if (_verticallyResizable)
        size.setHeight(std::clamp(used.bottom() + 2 * _inset.height(), _minSize.height(), _maxSize.height()));
    // Setting an unchanged size would needlessly pass through the container again, and a layout
    // invalidation from there could schedule another fit.
    if (size != _frame.size())
        setFrameSize(size);
}

// Start and length are limited separately: in a text of 10 characters {8, 5} becomes {8, 2} and
// {12, 3} becomes {10, 0}. A negative length becomes 0.
Range TextView::clampedRange(Range range) const
{
    const qint64 length = string().size();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    return { start, std::clamp<qint64>(range.length, 0, length - start) };
}

void TextView::setSelectedRange(Range range)
{
    changeSelection(range, clampedRange(range).location);
}

// The delegate may answer another range; the anchor stays where the user put it.
void TextView::changeSelection(Range range, qint64 anchor)
{
    const Range old = _selection;
    Range proposed = clampedRange(range);
    // The delegate's answer is clamped again because it may lie outside the text.
    if (_delegate)
        proposed = clampedRange(_delegate->shouldChangeSelection(*this, old, proposed));
    // Set before the early return, so the anchor can move to the other end even when the selected
    // range stays the same.
    _anchor = std::clamp(anchor, proposed.location, maxRange(proposed));
    if (proposed == old)
        return;
    // The new state is complete before anyone is told, so observers and the delegate read the new
    // selection. Observers hear first, then the delegate.
    _selection = proposed;
    _typingRecord.reset();
    updateTypingAttributes();
    setNeedsDisplay();
    NotificationCenter::defaultCenter().postNotification(TextViewDidChangeSelectionNotification, this,
        { { OldSelectedCharacterRangeKey, stringFromRange(old) } });
    if (_delegate)
        _delegate->textViewDidChangeSelection(*this, old);
}

// The attributes of the selection's first character, or for a caret of the
// character before it (after it at the start); unchanged in an empty text.
void TextView::updateTypingAttributes()
{
    TextStorage* storage = textStorage();
    if (!storage || storage->length() == 0)
        return;
    const qint64 index
        = _selection.length > 0 || _selection.location == 0 ? _selection.location : _selection.location - 1;
    // The upper limit covers a selection that still points past the end of a text that has just
    // become shorter.
    _typingAttributes = storage->attributesAtIndex(std::min(index, storage->length() - 1));
}

Font TextView::font() const
{
    return Font::fontFromAttributeValue(_typingAttributes.value(FontAttributeName));
}

void TextView::setNeedsDisplayInRect(const QRectF& rect)
{
    // Maps the rectangle to its bounds in the widget, which also holds under rotation, and adds a
    // pixel on each side beyond the outward rounding.
    update(viewToWidgetTransform().mapRect(rect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void TextView::setNeedsDisplay()
{
    update();
}

// Changes made elsewhere (another view, a panel) resize the view on
// the next turn of the event loop; the view's own changes do at once.
void TextView::textContainerLayoutInvalidated()
{
    setNeedsDisplay();
    // A text shortened from elsewhere may leave the selection past its end; setting it again
    // clamps it. While the view replaces characters itself this is skipped.
    if (!_changingText && maxRange(_selection) > string().size())
        setSelectedRange(_selection);
    if ((!_horizontallyResizable && !_verticallyResizable) || _sizeToFitPending)
        return;
    // Several invalidations in one turn share a single resize. The timer is bound to the view, so
    // it does not fire once the view is destroyed.
    _sizeToFitPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that an invalidation caused by the resize itself can schedule a
        // further fit.
        _sizeToFitPending = false;
        sizeToFit();
    });
}

void TextView::textContainerDisplayInvalidated()
{
    setNeedsDisplay();
}

void TextView::paintEvent(QPaintEvent*)
{
    LayoutManager* manager = layoutManager();
    QPainter painter(this);
    painter.setTransform(viewToWidgetTransform());
    GraphicsContext context(painter, GraphicsContext::Destination::Screen);
    if (_drawsBackground && _backgroundColor)
        painter.fillRect(QRectF(QPointF(), _frame.size()), _backgroundColor->toQColor());
    // drawSelection and drawCaret use the layout manager without testing it, so this check must
    // stay ahead of them.
    if (!manager || !textStorage())
        return;
    // Later steps paint over earlier ones: the selection lies beneath the text's own backgrounds,
    // and the glyphs above both.
    drawSelection(painter);
    const Range glyphs = manager->glyphRangeForTextContainer(_container.get());
    manager->drawBackgroundForGlyphRange(glyphs, textContainerOrigin(), painter);
    manager->drawGlyphsForGlyphRange(glyphs, textContainerOrigin(), painter);
    drawCaret(painter);
}

void TextView::drawSelection(QPainter& painter)
{
    if (_selection.length == 0)
        return;
    const QColor color = Color::selectedTextBackgroundColor()->toQColor();
    for (const QRectF& rect :
        layoutManager()->rectArrayForCharacterRange(_selection, _selection, _container.get()))
        painter.fillRect(rect.translated(textContainerOrigin()), color);
}

void TextView::drawCaret(QPainter& painter)
{
    if (_selection.length > 0 || !_editable || !hasFocus())
        return;
    TextContainer* container = nullptr;
    const QRectF caret
        = layoutManager()->insertionPointRectForCharacterIndex(_selection.location, &container);
    // A layout manager may serve several containers; only the view whose container holds the
    // insertion point draws the caret. Its width is one view unit, so it grows with the scale.
    if (container == _container.get())
        painter.fillRect(
            QRectF(caret.x(), caret.y(), 1, caret.height()).translated(textContainerOrigin()), Qt::black);
}

qint64 TextView::insertionIndexAtWidgetPoint(const QPointF& point) const
{
    LayoutManager* manager = layoutManager();
    if (!manager)
        return 0;
    return manager->characterIndexForInsertionAtPoint(
        viewPointFromWidget(point) - textContainerOrigin(), _container.get());
}

// The index must lie between 0 and the text's length, both included, as the paragraph scan reads
// characters next to it.
Range TextView::rangeForGranularity(qint64 index, SelectionGranularity granularity) const
{
    const QString text = string();
    if (granularity == SelectionGranularity::Character || text.isEmpty())
        return { index, 0 };
    if (granularity == SelectionGranularity::Paragraph) {
        qint64 start = index;
        while (
            start > 0 && text.at(start - 1) != QLatin1Char('\n') && text.at(start - 1) != QLatin1Char('\r'))
            --start;
        qint64 end = index;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        // The line break belongs to the paragraph: in "ab\ncd" index 1 gives {0, 3}. The last
        // paragraph has none, so index 4 gives {3, 2}.
        return { start, std::min<qint64>(end + 1, text.size()) - start };
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(static_cast<int>(std::min<qint64>(index, text.size())));
    // An index on a boundary starts the piece after it, except at the end of the text, which takes
    // the piece before. In "ab cd" index 1 gives {0, 2}, index 2 the space {2, 1}, and index 5
    // gives {3, 2}.
    const qint64 start = finder.isAtBoundary() && index < text.size()
        ? index
        : std::max<qint64>(finder.toPreviousBoundary(), 0);
    finder.setPosition(static_cast<int>(start));
    const qint64 end = finder.toNextBoundary();
    return { start, (end < 0 ? text.size() : end) - start };
}

Range TextView::selectionRangeForProposedRange(Range proposedRange, SelectionGranularity granularity)
{
    if (granularity == SelectionGranularity::Character)
        return proposedRange;
    const Range first = rangeForGranularity(proposedRange.location, granularity);
    // Looks at the last character inside the range, not the position after it, so a range ending
    // at a word's end does not take in what follows. In "ab cd ef" by words, {1, 4} becomes {0,
    // 5}.
    const Range last
        = rangeForGranularity(std::max(maxRange(proposedRange) - 1, proposedRange.location), granularity);
    return unionRange(first, last);
}

void TextView::mousePressEvent(QMouseEvent* event)
{
    // Goes through the virtual mouseDown, so a subclass can take over the press.
    mouseDown(event);
}

void TextView::mouseDown(QMouseEvent* event)
{
    if (!_selectable || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    _dragGranularity = SelectionGranularity::Character;
    _goalX.reset();
    const qint64 index = insertionIndexAtWidgetPoint(event->position());
    // Strictly inside only: with {2, 4} selected, indexes 3 to 5 wait to see whether a drag or a
    // plain click follows, while 2 and 6 set the caret at once.
    if (_selection.length > 0 && !(event->modifiers() & Qt::ShiftModifier) && index > _selection.location
        && index < maxRange(_selection)) {
        _selectionDragStart = event->position();
        return;
    }
    _selectionDragStart.reset();
    extendSelectionTo(insertionIndexAtWidgetPoint(event->position()), event->modifiers() & Qt::ShiftModifier,
        _dragGranularity);
}

// A click inside the selection that dragged nothing places the caret there.
void TextView::mouseReleaseEvent(QMouseEvent*)
{
    if (const std::optional<QPointF> press = std::exchange(_selectionDragStart, std::nullopt))
        extendSelectionTo(insertionIndexAtWidgetPoint(*press), false, SelectionGranularity::Character);
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!_selectable || event->button() != Qt::LeftButton)
        return;
    // Moves made with the button still held then extend the selection word by word.
    _dragGranularity = SelectionGranularity::Word;
    const qint64 index = insertionIndexAtWidgetPoint(event->position());
    const Range word = selectionRangeForProposedRange({ index, 0 }, SelectionGranularity::Word);
    changeSelection(word, word.location);
}

void TextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_selectable || !(event->buttons() & Qt::LeftButton))
        return;
    if (_selectionDragStart) {
        if ((event->position() - *_selectionDragStart).manhattanLength() >= QApplication::startDragDistance()) {
            // Emptied before the drag starts, so the release afterwards does not count as a click
            // and move the caret.
            const QPointF start = *std::exchange(_selectionDragStart, std::nullopt);
            dragSelection(start, event->position());
        }
        return;
    }
    extendSelectionTo(insertionIndexAtWidgetPoint(event->position()), true, _dragGranularity);
}

// Moves the free end of the selection (or the caret) to index; a mouse
// selection goes through selectionRangeForProposedRange at its granularity.
void TextView::extendSelectionTo(qint64 index, bool extend, std::optional<SelectionGranularity> granularity)
{
    // The anchor may lie on either side: with anchor 5 and index 2 the proposal is {2, 3}.
    const qint64 anchor = extend ? _anchor : index;
    const qint64 start = std::min(anchor, index);
    Range proposed { start, std::max(anchor, index) - start };
    if (granularity)
        proposed = selectionRangeForProposedRange(proposed, *granularity);
    changeSelection(proposed, anchor);
    // Observers called by changeSelection may have altered the selection again, so the anchor is
    // fitted to the one now in force.
    _anchor = std::clamp(anchor, _selection.location, maxRange(_selection));
}

} // namespace platform
