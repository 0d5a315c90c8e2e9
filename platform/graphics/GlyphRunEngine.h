// A paint engine that wants glyph runs as runs: QPainter hands a plain
// engine only the text item of a run, without its glyphs, so the run about
// to be drawn is announced beforehand (drawGlyphRun). An engine may also
// take a clip to text as the text itself instead of its outlines.
#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPaintEngine>
#include <QPointF>

#include <utility>

class QPainter;

namespace platform {

class GlyphRunEngine : public QPaintEngine {
public:
    using QPaintEngine::QPaintEngine;

    // Draws the run with the painter; a glyph-run engine receives it whole.
    static void drawGlyphRun(QPainter& painter, const QPointF& position, const QGlyphRun& run);
    // Clips the painter to outline, the outlines of runs; an engine that
    // clips to text clips to the runs themselves.
    static void clipToGlyphRuns(QPainter& painter, const QList<QGlyphRun>& runs, const QPainterPath& outline);
    // Whether the painter's engine clips to text as text.
    static bool clipsToTextOn(const QPainter& painter);

protected:
    // The run drawTextItem is drawing (null for other text), handed over once.
    const QGlyphRun* takePendingGlyphRun() { return std::exchange(_pendingRun, nullptr); }
    QPointF pendingPosition() const { return _pendingPosition; }
    // The runs that the clip path arriving now stands for, or null.
    const QList<QGlyphRun>* pendingTextClip() const { return _pendingClip; }
    virtual bool clipsToText() const { return false; }

private:
    const QGlyphRun* _pendingRun = nullptr;
    QPointF _pendingPosition;
    const QList<QGlyphRun>* _pendingClip = nullptr;
};

} // namespace platform
