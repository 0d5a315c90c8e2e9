// A line of a shaped paragraph, answered in points. Qt sets a font only at a
// whole pixel size, so a paragraph whose fonts have fractional sizes is shaped
// at a finer scale (see shapingScale); its line then divides every length and
// position by that scale, and hands out glyph runs in fonts of the point size.
#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTextLine>

namespace platform {

class ParagraphLine {
public:
    ParagraphLine() = default;
    ParagraphLine(const QTextLine& line, double scale);

    bool isValid() const { return _line.isValid(); }
    // Positions in the paragraph's own text.
    int textStart() const { return _line.textStart(); }
    int textLength() const { return _line.textLength(); }

    double ascent() const;
    double descent() const;
    double leading() const;
    QRectF naturalTextRect() const;
    double naturalTextWidth() const;
    double cursorToX(int position) const;
    int xToCursor(double x, QTextLine::CursorPosition mode) const;
    QList<QGlyphRun> glyphRuns(int from = -1, int length = -1) const;

    void setLineWidth(double width);
    void setPosition(const QPointF& position);

private:
    QTextLine _line;
    double _scale = 1;
};

} // namespace platform
