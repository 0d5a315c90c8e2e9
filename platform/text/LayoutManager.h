// Lays out one text storage through an ordered chain of text containers, and
// draws it. Layout is lazy: each question lays the text out as far as it
// needs (and, with background layout on, the rest follows on a later turn of
// the event loop); an edit of the storage invalidates the layout from the
// edited paragraph on, and a change of a container from that container on.
//
// Glyphs: a glyph index is a character index (UTF-16). A cluster (a surrogate
// pair, a base with combining marks, a ligature) is drawn and measured as the
// glyph of its first character; its other characters are glyphs that are not
// shown and take no room. Coordinates are those of each container: y grows
// downwards from its top edge, lines start at x = 0 and their text after the
// container's line fragment padding.
//
// Made through std::make_shared, like text storage, which holds its layout
// managers.
#pragma once

#include "platform/foundation/Range.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphCache.h"
#include "platform/text/TextFlow.h"

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace platform {

class Font;
class LayoutManagerDelegate;
class TextAttachment;
class TextContainer;
class TextStorage;

class LayoutManager : public std::enable_shared_from_this<LayoutManager> {
public:
    LayoutManager();
    ~LayoutManager();
    LayoutManager(const LayoutManager&) = delete;
    LayoutManager& operator=(const LayoutManager&) = delete;

    TextStorage* textStorage() const { return _textStorage; }
    // Moves every layout manager of the current storage onto the new one.
    void replaceTextStorage(TextStorage& storage);

    LayoutManagerDelegate* delegate() const { return _delegate; }
    void setDelegate(LayoutManagerDelegate* delegate) { _delegate = delegate; }

    // The chain of containers. A container added here leaves its former layout manager.
    void addTextContainer(std::shared_ptr<TextContainer> container);
    void insertTextContainer(std::shared_ptr<TextContainer> container, int index);
    void removeTextContainerAtIndex(int index);
    const std::vector<std::shared_ptr<TextContainer>>& textContainers() const { return _containers; }
    int indexOfTextContainer(const TextContainer* container) const;

    // Settings.
    bool usesFontLeading() const { return _usesFontLeading; }
    void setUsesFontLeading(bool uses);
    bool backgroundLayoutEnabled() const { return _backgroundLayout; }
    void setBackgroundLayoutEnabled(bool enabled);
    // The line height of a font alone: ascender - descender (+ leading when used).
    double defaultLineHeightForFont(const Font& font) const;

    // Invalidation. Glyphs depend only on the characters and attributes, which
    // the storage reports itself; so these make the lines be laid out again
    // without shaping paragraphs that no edit touched. actualRange receives
    // the characters whose layout is now invalid.
    void invalidateGlyphsForCharacterRange(Range range, qint64 changeInLength, Range* actualRange = nullptr);
    void invalidateLayoutForCharacterRange(Range range, Range* actualRange = nullptr);
    void ensureLayoutForTextContainer(const TextContainer* container);
    void ensureLayoutForCharacterRange(Range range);
    void ensureLayoutForAllText();
    // The first character not laid out yet (the text's length when it all is).
    qint64 firstUnlaidCharacterIndex() const;

    // Glyphs and characters.
    qint64 numberOfGlyphs() const;
    Range glyphRangeForCharacterRange(Range range, Range* actualCharacterRange = nullptr) const;
    Range characterRangeForGlyphRange(Range range, Range* actualGlyphRange = nullptr) const;
    qint64 characterIndexForGlyphAtIndex(qint64 glyphIndex) const;
    qint64 glyphIndexForCharacterAtIndex(qint64 characterIndex) const;
    // Terminators, control characters and the later characters of a cluster.
    bool notShownAttributeForGlyphAtIndex(qint64 glyphIndex);

    // Where glyphs went. A glyph that no container took (the text did not
    // fit) has no container and zero rectangles.
    Range glyphRangeForTextContainer(const TextContainer* container);
    TextContainer* textContainerForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange = nullptr);
    QRectF lineFragmentRectForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange = nullptr);
    QRectF lineFragmentUsedRectForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange = nullptr);
    // The glyph's origin on its baseline, relative to its line fragment's top left.
    QPointF locationForGlyphAtIndex(qint64 glyphIndex);
    // The union of the used rectangles of the container's lines (the extra line's too).
    QRectF usedRectForTextContainer(const TextContainer* container);
    // Over the lines of the container, from the glyphs' advances and the lines' used heights.
    QRectF boundingRectForGlyphRange(Range glyphRange, const TextContainer* container);
    Range glyphRangeForBoundingRect(const QRectF& rect, const TextContainer* container);
    // One rectangle per line (a range that runs on past a line reaches its
    // fragment's end); for an empty range the insertion point's.
    QList<QRectF> rectArrayForCharacterRange(
        Range characterRange, Range selectedCharacterRange, const TextContainer* container);
    // The character under the point (the nearest line, then the nearest
    // character); fraction is how far across it the point lies.
    qint64 characterIndexForPoint(
        const QPointF& point, const TextContainer* container, double* fraction = nullptr);
    qint64 glyphIndexForPoint(
        const QPointF& point, const TextContainer* container, double* fraction = nullptr);
    // The insertion index nearest the point: between characters, never inside a cluster.
    qint64 characterIndexForInsertionAtPoint(const QPointF& point, const TextContainer* container);
    // The caret at an insertion index (zero width), and its container.
    QRectF insertionPointRectForCharacterIndex(qint64 index, TextContainer** container = nullptr);

    // The empty line after a final paragraph terminator, or of an empty text.
    QRectF extraLineFragmentRect();
    QRectF extraLineFragmentUsedRect();
    TextContainer* extraLineFragmentTextContainer();

    // Display-only attributes over characters: drawing honours the
    // foreground and background colours and the underline among them; they
    // are not part of the storage and follow its edits (new characters have none).
    QVariantMap temporaryAttributesAtCharacterIndex(qint64 index, Range* effectiveRange = nullptr) const;
    void setTemporaryAttributes(const QVariantMap& attributes, Range characterRange);
    void addTemporaryAttributes(const QVariantMap& attributes, Range characterRange);
    void addTemporaryAttribute(const QString& name, const QVariant& value, Range characterRange);
    void removeTemporaryAttribute(const QString& name, Range characterRange);

    // Drawing at origin, where the glyphs' container has its top-left corner.
    void drawBackgroundForGlyphRange(Range glyphRange, const QPointF& origin, QPainter& painter);
    void drawGlyphsForGlyphRange(Range glyphRange, const QPointF& origin, QPainter& painter);
    // The shaped glyphs of a range, positioned in their container.
    QList<QGlyphRun> glyphRunsForGlyphRange(Range glyphRange);

    // From the text storage and the containers.
    void textStorageEdited(
        TextStorage& storage, unsigned mask, Range newCharacterRange, qint64 changeInLength);
    void textContainerChangedGeometry(TextContainer* container);

private:
    friend class TextStorage;
    void setTextStorage(TextStorage* storage);

    void invalidateFromCharacter(qint64 index);
    void invalidateFromContainer(int container);
    void invalidateAll();
    void afterInvalidation();
    void afterTemporaryChange();
    void rebuildGeometry();
    void layoutStep();
    void deliverCompletions();
    void ensureLaidOutThrough(qint64 characterIndex);
    void ensureContainerComplete(int container);
    std::optional<LineFragment> lineForGlyph(qint64 glyphIndex);
    std::optional<LineFragment> nearestLineInContainer(const QPointF& point, int container);
    // The part of a line's text within a range, widened to whole clusters
    // that start in it, in the paragraph's own positions.
    std::pair<qint64, qint64> clusterSpan(const LineFragment& line, Range range) const;
    QRectF segmentRect(const LineFragment& line, Range range) const;
    double glyphLeft(const LineFragment& line, qint64 glyphIndex) const;
    void forLinesInRange(Range glyphRange, const std::function<void(const LineFragment&)>& visit);
    using SegmentVisitor = std::function<void(const LineFragment& line, Range range,
        const AttributeSet& attributes, const AttributeSet& temporary)>;
    // The runs of a range's glyphs, line by line, split where attributes or
    // temporary attributes change; terminators left out.
    void forSegmentsInRange(Range glyphRange, const SegmentVisitor& visit);
    void drawSegment(QPainter& painter, const QPointF& origin, const LineFragment& line, Range range,
        const AttributeSet& attributes, const AttributeSet& temporary);
    void drawAttachments(QPainter& painter, const QPointF& origin, const LineFragment& line, Range range,
        const TextAttachment& attachment);
    void drawSegmentGlyphs(
        QPainter& painter, const QList<QGlyphRun>& runs, const AttributeSet& attributes, const QColor& color);
    void drawDecorations(QPainter& painter, const LineFragment& line, Range range,
        const AttributeSet& attributes, const AttributeSet& temporary, const QColor& color);
    TextContainer* containerAt(int index) const;
    void scheduleBackgroundLayout();

    TextStorage* _textStorage = nullptr;
    LayoutManagerDelegate* _delegate = nullptr;
    std::vector<std::shared_ptr<TextContainer>> _containers;
    std::vector<ContainerGeometry> _geometry;
    TextFlow _flow;
    ParagraphCache _cache;
    AttributedString _temporary; // runs of temporary attributes over the storage's length
    bool _usesFontLeading = true;
    bool _backgroundLayout = true;

    struct PendingCompletion {
        FlowCompletion completion;
        quint64 generation;
    };
    std::deque<PendingCompletion> _completions;
    quint64 _generation = 0; // counts invalidations; completions of an older one are dropped
    bool _delivering = false;
};

} // namespace platform
