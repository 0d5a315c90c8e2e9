/*
 * Measures and draws strings by laying them out in one shared storage, layout manager and
 * container, which a call refills before it reads anything back. The measuring functions take
 * their sizes from that layout, and the drawing functions paint its backgrounds first and its
 * glyphs over them. The layout manager handed back describes the latest string laid out, so its
 * results have to be read before another string goes in.
 */
#include "platform/text/StringDrawing.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QPainter>

namespace platform {

namespace {

constexpr double Unlimited = 10000000;

// One storage, layout manager and container for every measurement; used
// only within one call at a time, on the main thread.
class StringLayout {
public:
    static StringLayout& shared()
    {
        static StringLayout layout;
        return layout;
    }

    LayoutManager& layOut(const AttributedString& string, const QSizeF& size, bool usesFontLeading)
    {
        // A side of 0 or less is replaced here because the container would take 0 literally: a
        // size of 200 by 0 gives a container 200 wide and 10000000 high.
        _container->setContainerSize(QSizeF(
            size.width() > 0 ? size.width() : Unlimited, size.height() > 0 ? size.height() : Unlimited));
        _manager->setUsesFontLeading(usesFontLeading);
        _storage->setAttributedString(string);
        // Background layout is switched off in the constructor, so the layout is asked for here,
        // before the caller reads from the manager.
        _manager->ensureLayoutForTextContainer(_container.get());
        return *_manager;
    }
    TextContainer* container() const { return _container.get(); }

private:
    StringLayout()
        : _storage(std::make_shared<TextStorage>())
        , _manager(std::make_shared<LayoutManager>())
        , _container(std::make_shared<TextContainer>())
    {
        _manager->setBackgroundLayoutEnabled(false);
        // A container starts with 5 points of padding at both ends of a line, which would widen
        // the measured sizes and shift the drawn text.
        _container->setLineFragmentPadding(0);
        _manager->addTextContainer(_container);
        _storage->addLayoutManager(_manager);
    }

    std::shared_ptr<TextStorage> _storage;
    std::shared_ptr<LayoutManager> _manager;
    std::shared_ptr<TextContainer> _container;
};

// Unites the boxes of the glyphs. The font gives a box relative to the glyph's own origin, so it
// is first moved to the glyph's position in the layout.
QRectF inkBounds(LayoutManager& manager, Range glyphs)
{
    QRectF bounds;
    for (const QGlyphRun& run : manager.glyphRunsForGlyphRange(glyphs)) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const QRectF glyph = font.boundingRect(indexes[i]).translated(positions[i]);
            // The first box with an extent becomes the start of the union, so the result does not
            // stretch from (0, 0) to the text.
            bounds = bounds.isNull() ? glyph : bounds.united(glyph);
        }
    }
    return bounds;
}

} // namespace

QSizeF attributedStringSize(const AttributedString& string)
{
    StringLayout& layout = StringLayout::shared();
    return layout.layOut(string, {}, true).usedRectForTextContainer(layout.container()).size();
}

QSizeF sizeWithAttributes(const QString& string, const QVariantMap& attributes)
{
    return attributedStringSize(AttributedString(string, attributes));
}

QRectF boundingRectWithSize(const AttributedString& string, const QSizeF& size, unsigned options)
{
    StringLayout& layout = StringLayout::shared();
    LayoutManager& manager = layout.layOut(string, size, options & StringDrawingUsesFontLeading);
    const bool whole = options & StringDrawingUsesLineFragmentOrigin;
    Range firstLine;
    // Called for the glyph range it writes to firstLine; the returned rectangle is not needed
    // here.
    manager.lineFragmentRectForGlyphAtIndex(0, &firstLine);
    const Range glyphs = whole ? manager.glyphRangeForTextContainer(layout.container()) : firstLine;
    QRectF bounds = options & StringDrawingUsesDeviceMetrics
        ? inkBounds(manager, glyphs)
        : (whole ? manager.usedRectForTextContainer(layout.container())
                 : manager.lineFragmentUsedRectForGlyphAtIndex(0));
    // The line's top plus the glyph's y within the line is the baseline, and moving up by that
    // much puts the baseline at y 0. With a top of 0 and a y of 12, a rectangle from 0 to 15
    // becomes one from -12 to 3. An empty string has no glyph to take a baseline from.
    if (!whole && string.length() > 0)
        bounds.translate(
            0, -(manager.lineFragmentRectForGlyphAtIndex(0).top() + manager.locationForGlyphAtIndex(0).y()));
    return bounds;
}

void drawAttributedStringAtPoint(const AttributedString& string, const QPointF& point, QPainter& painter)
{
    StringLayout& layout = StringLayout::shared();
    // Laid out with the same settings as in attributedStringSize, so the size measured there fits
    // the block drawn here.
    LayoutManager& manager = layout.layOut(string, {}, true);
    const Range glyphs = manager.glyphRangeForTextContainer(layout.container());
    manager.drawBackgroundForGlyphRange(glyphs, point, painter);
    manager.drawGlyphsForGlyphRange(glyphs, point, painter);
}

void drawStringAtPoint(
    const QString& string, const QVariantMap& attributes, const QPointF& point, QPainter& painter)
{
    drawAttributedStringAtPoint(AttributedString(string, attributes), point, painter);
}

void drawAttributedStringInRect(const AttributedString& string, const QRectF& rect, QPainter& painter)
{
    StringLayout& layout = StringLayout::shared();
    LayoutManager& manager = layout.layOut(string, rect.size(), true);
    const Range glyphs = manager.glyphRangeForTextContainer(layout.container());
    painter.save();
    // Intersecting keeps a clip the caller has already set, and the save and restore around it
    // give that clip back afterwards.
    painter.setClipRect(rect, Qt::IntersectClip);
    manager.drawBackgroundForGlyphRange(glyphs, rect.topLeft(), painter);
    manager.drawGlyphsForGlyphRange(glyphs, rect.topLeft(), painter);
    painter.restore();
}

} // namespace platform
