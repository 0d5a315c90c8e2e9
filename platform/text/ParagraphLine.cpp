/*
 * Wraps a QTextLine shaped at a scale so that callers see only points. Lengths and positions read
 * from Qt are divided by the scale, those handed to Qt are multiplied by it. Glyph runs also need
 * their font exchanged, which pointSizedRunFont does from a cache kept per thread.
 */
#include "platform/text/ParagraphLine.h"

#include <QHash>
#include <QRawFont>

#include <utility>

namespace platform {

namespace {

// The font of a glyph run shaped at the scale, at the size it is drawn in
// points. Kept: every drawing of a fitted text asks for the same few fonts.
QRawFont pointSizedRunFont(const QRawFont& shaped, double scale)
{
    thread_local QHash<std::pair<QRawFont, double>, QRawFont> fonts;
    // The scale belongs to the key, since one shaped font gives a different size at each scale.
    const std::pair<QRawFont, double> key { shaped, scale };
    if (const auto found = fonts.constFind(key); found != fonts.cend())
        return *found;
    // Emptied as a whole at 256 entries, which bounds the memory; fonts still in use are made
    // again.
    if (fonts.size() >= 256)
        fonts.clear();
    QRawFont font = shaped;
    // A font shaped at 26 pixels with scale 2 is drawn at 13.
    font.setPixelSize(shaped.pixelSize() / scale);
    return *fonts.insert(key, font);
}

} // namespace

ParagraphLine::ParagraphLine(const QTextLine& line, double scale)
    : _line(line)
    , _scale(scale > 0 ? scale : 1)
{
}

double ParagraphLine::ascent() const
{
    return _line.ascent() / _scale;
}

double ParagraphLine::descent() const
{
    return _line.descent() / _scale;
}

double ParagraphLine::leading() const
{
    return _line.leading() / _scale;
}

QRectF ParagraphLine::naturalTextRect() const
{
    const QRectF rect = _line.naturalTextRect();
    return _scale == 1
        ? rect
        : QRectF(rect.x() / _scale, rect.y() / _scale, rect.width() / _scale, rect.height() / _scale);
}

double ParagraphLine::naturalTextWidth() const
{
    return _line.naturalTextWidth() / _scale;
}

double ParagraphLine::cursorToX(int position) const
{
    return _line.cursorToX(position) / _scale;
}

int ParagraphLine::xToCursor(double x, QTextLine::CursorPosition mode) const
{
    return _line.xToCursor(x * _scale, mode);
}

QList<QGlyphRun> ParagraphLine::glyphRuns(int from, int length) const
{
    QList<QGlyphRun> runs = _line.glyphRuns(from, length);
    if (_scale == 1)
        return runs;
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position /= _scale;
        // Read before the font and positions change: Qt may compute the rectangle from them, and
        // it would then be divided twice.
        const QRectF bounds = run.boundingRect();
        run.setRawFont(pointSizedRunFont(run.rawFont(), _scale));
        run.setPositions(positions);
        run.setBoundingRect(QRectF(bounds.topLeft() / _scale, bounds.size() / _scale));
    }
    return runs;
}

void ParagraphLine::setLineWidth(double width)
{
    _line.setLineWidth(width * _scale);
}

void ParagraphLine::setPosition(const QPointF& position)
{
    _line.setPosition(position * _scale);
}

} // namespace platform
